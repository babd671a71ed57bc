#pragma once

// Payload of "CallbackScreenVarValue": one variable report of a running
// program. It lives on the raiser's stack for the dispatch only; listeners
// copy what they keep.
class CallbackVarValue {
public:
    CallbackVarValue();
    virtual ~CallbackVarValue();

    int screen;   // phone screen number (byte 4 of the report)
    int extra;    // byte 11 of the report, passed on unchanged
    float value;  // the reported value
};

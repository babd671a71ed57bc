#pragma once

#include <string>

// The outcome of one file transfer: its code, the text shown for it and the module's name.
struct UpdateResultData {
    int code = 0;
    std::string message;
    std::string module;
};

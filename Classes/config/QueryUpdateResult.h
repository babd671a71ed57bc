#pragma once

#include <string>

// The controller's answer to an update query: its code and the text shown for it.
struct QueryUpdateResult {
    int code = 0;
    std::string message;
};

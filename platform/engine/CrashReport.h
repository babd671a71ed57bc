#pragma once
// The crash-report agent. There is no crash-report service on this
// platform: starting the agent logs that it started and records the call.
#include <string>
#include <vector>

namespace engine {

class CrashReport {
public:
    struct Start {
        std::string appId;
        bool debug = false;
    };

    static void initCrashReport(const char* appId, bool debug);

    static bool isStarted() { return !starts().empty(); }
    static const std::vector<Start>& starts();
    static void resetRecord();

private:
    static std::vector<Start>& record();
};

}  // namespace engine

#pragma once
// Runs the desktop app as a user runs it, in a data folder of the test's own, unpaced: its
// frames and its peers on the app's own time, so a run takes the same frames on any machine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace desktoprun {

struct AppRun {
    int status = -1;
    std::string output;
};

// Runs the app with `arguments` (already quoted) and `environment` before it: unpaced, as
// every test runs it, unless `paced` asks for a person's run at the wall's pace.
inline AppRun runApp(const std::string& environment, const std::string& arguments, bool paced = false) {
    const std::string command =
        environment + " '" KIT_DESKTOP_PROGRAM "' " + (paced ? "" : "--unpaced ") + arguments + " 2>&1";
    AppRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class DesktopTest : public ::testing::Test {
protected:
    std::string args(const std::string& rest) const { return "--data '" + dir_.file("data") + "' " + rest; }
    testsupport::TempDir dir_;
};

}  // namespace desktoprun

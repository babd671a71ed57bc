// A drawn path travels from the desktop app's touch screen to the simulated controller.
#include <gtest/gtest.h>

#include <string>

#include "DesktopRun.h"

namespace {

using desktoprun::AppRun;
using desktoprun::runApp;
using DesktopRoadTest = desktoprun::DesktopTest;

TEST_F(DesktopRoadTest, APathDrawnByADragReachesTheControllerAsTurnValues) {
    const std::string script = dir_.file("path.txt");
    // Past the first-use tutorial, one straight stroke (seven 30-point moves, the finger lifts
    // at the eighth step), then play.
    // The controller lives on the app's time too: the waits give it room to connect and to take
    // every point, on any machine.
    dir_.write("path.txt",
               "wait 5s\n"
               "tap skip\n"
               "wait 1s\n"
               "drag 200,200 440,200\n"
               "wait 1s\n"
               "tap playToggle\n"
               "wait 22s\n");
    const AppRun run = runApp("", args("--screen 5 --controller --script '" + script + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    // The first move of 30 gives three points (7.5, 15, 22.5), each of the six later moves,
    // 37.5 from the last point, four, and the end point one more: 28 points, each straight on
    // (180) and sent once.
    std::string expected = "== controller path values:";
    for (int i = 0; i < 28; ++i) expected += " 180";
    EXPECT_NE(run.output.find(expected + "\n"), std::string::npos) << run.output;
}

}  // namespace

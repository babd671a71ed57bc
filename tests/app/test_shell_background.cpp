// Going to the background while the robot drives: the two all-stops must reach the
// controller although the frame loop has stopped. End to end over the Java part's
// Bluetooth class and the simulated controller, time driven by the test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ShellTestKit.h"
#include "app/root/AppDelegate.h"
#include "controller/SimControllerTransport.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"

namespace {

class BackgroundStopTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sim::TransportOptions options;
        options.realTime = false;
        radio_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions java;
        java.transport = radio_;
        java_ = &javapart::installStandIns(java);
    }
    void TearDown() override {
        javapart::uninstallStandIns();
        radio_.reset();
        ShellTest::TearDown();
    }

    // Moves the controller's time on and lets every callback reach the engine, one
    // frame at a time, until the condition holds.
    bool pumpUntil(const std::function<bool()>& done, int rounds = 600) {
        // The condition is tested before each round, so one that already holds costs no time. The
        // default of 600 rounds at 0.02 covers 12 simulated seconds.
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            radio_->sim().tick(0.02);
            java_->settle();
            director()->step(testsupport::kFrameTime);
        }
        return done();
    }

    // Returns a copy of the matching frames received so far, so tests compare against an earlier
    // count.
    std::vector<sim::WireFrame> rockerFrames() {
        std::vector<sim::WireFrame> frames;
        radio_->sim().withController([&frames](sim::SimulatedController& controller) {
            frames = controller.receivedOf(0x02, 0x02, 0x00);
        });
        return frames;
    }

    std::shared_ptr<javapart::SimBluetoothTransport> radio_;
    javapart::StandIns* java_ = nullptr;
};

TEST_F(BackgroundStopTest, BothAllStopsLeaveWhileTheFrameLoopIsStopped) {
    AppDelegate app;
    BlueService* link = BlueService::getInstance();
    link->connect(radio_->sim().address());
    ASSERT_TRUE(pumpUntil([link] { return link->getIsShakeHands(); }));
    link->SwitchState(AppDelegate::kJoystickMode);
    ASSERT_TRUE(pumpUntil([link] { return link->getSwitchNum() == AppDelegate::kJoystickMode; }));
    // Earlier traffic may already hold such frames; only those past this count belong to the
    // background change.
    const std::size_t before = rockerFrames().size();

    app.enterBackground();
    ASSERT_FALSE(director()->isAnimating());
    const unsigned long frames = director()->getTotalFrames();
    ASSERT_TRUE(pumpUntil([&] { return rockerFrames().size() >= before + 2; }));
    // A condition that never holds lets 20 more rounds pass, 0.4 simulated seconds, in which a
    // surplus third frame would show up and break the exact count below.
    pumpUntil([] { return false; }, 20);
    const std::vector<sim::WireFrame> sent = rockerFrames();
    ASSERT_EQ(sent.size(), before + 2);
    for (std::size_t i = before; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i][4], 0x80);
        EXPECT_EQ(sent[i][5], 0x80);
        EXPECT_EQ(sent[i][6], 0x80);
    }
    // Stepping the director went on during the wait, yet no frame may have been counted: the stops
    // did not rely on the frame loop.
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(link->getCommandQueueSize(), 0u);
}

TEST_F(BackgroundStopTest, NothingIsSentInNormalMode) {
    AppDelegate app;
    BlueService* link = BlueService::getInstance();
    link->connect(radio_->sim().address());
    ASSERT_TRUE(pumpUntil([link] { return link->getIsShakeHands(); }));
    link->SwitchState(1);
    ASSERT_TRUE(pumpUntil([link] { return link->getSwitchNum() == 1; }));
    const std::size_t before = rockerFrames().size();
    app.enterBackground();
    // There is no event to wait for when nothing should happen, so a fixed span of 60 rounds, 1.2
    // simulated seconds, is run instead.
    pumpUntil([] { return false; }, 60);
    EXPECT_EQ(rockerFrames().size(), before);
}

}  // namespace

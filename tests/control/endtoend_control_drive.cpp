// Driving the simulated controller with the remote controls under driven time: what the
// controller takes from the wire is exactly what the screens send, at their pace.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/root/AppDelegate.h"
#include "app/PopMenu.h"
#include "control/CustomComponentBase.h"
#include "control/CustomJoystickLayer.h"
#include "control/JoystickLayer.h"
#include "control/SuvsCarLayer.h"
#include "control/VoiceControlScene.h"
#include "engine/Acceleration.h"
#include "engine/Device.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/FileUtils.h"
#include "link/SimulatedLinkKit.h"
#include "link/titlebar/QVBaseLayer.h"
#include "GuidesSeen.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"

namespace {

using Touches = engine::EventTouch::EventCode;

// Each test opens a screen, works its controls, lets time pass with sim_->run() and then compares
// the frames the simulated controller took. Frames pile up in one list for the life of the link,
// so a test remembers receivedCount() before an action and hands it to took() to see just what
// that action caused.
class RemoteEndToEnd : public screenstest::ScreensTest {
protected:
    // The base fixture comes first because the link and the settings here build on it. A failed
    // ASSERT in SetUp makes gtest skip the test body, so no test runs without a connected
    // controller.
    void SetUp() override {
        ScreensTest::SetUp();
        controltest::markGuidesSeen();
        // A global that outlives a single test, so it is set here for each one: the speeds in the
        // expected frames must not depend on what ran before.
        freeModeOtherSpeedRadio = 0.5f;
        sim_ = std::make_unique<simlink::SimulatedLink>();
        ASSERT_TRUE(sim_->connect());
        // Lets the exchange that follows connecting pass before the test opens its screen.
        sim_->run(0.5);
    }
    // Takes down in the reverse order of SetUp: the link goes first, then the service's own state
    // is cleared, and the screens go last.
    void TearDown() override {
        sim_.reset();
        BlueService::getInstance()->resetVariable();
        ScreensTest::TearDown();
    }
    // The first `count` bytes of every frame of group `g`, command `c` the controller took since `from`.
    std::vector<std::string> took(int g, int c, size_t from = 0, int count = 7) {
        // The frames are read inside the callback and turned into text there, so the test keeps
        // copies and not references into the controller's list. The text is two hex digits and a
        // space per byte, which makes byte i start at character 3 * i.
        auto frames = sim_->controller([&](sim::SimulatedController& ctl) {
            std::vector<std::string> out;
            const auto& received = ctl.received();
            // `from` is an index into all received frames, not just those of the wanted group and
            // command; that is why receivedCount() counts every frame too.
            for (size_t i = from; i < received.size(); ++i) {
                const auto& f = received[i].frame;
                // `count` must not exceed the frame's length, as the bytes are read straight from
                // its data. Seven bytes reach both drive values, b4 and b6; steering frames need
                // ten to include the angle.
                if (f.group() == g && f.command() == c) out.push_back(testhex::text(f.bytes().data(), count));
            }
            return out;
        });
        return frames;
    }
    // The mark for took(): frames that arrive later have this index or a higher one.
    size_t receivedCount() {
        return sim_->controller([](sim::SimulatedController& ctl) { return ctl.received().size(); });
    }
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

TEST_F(RemoteEndToEnd, ARockerDragReachesTheControllerAsRockerFrames) {
    ConfigDataManager::getInstance()->setModeType(ModeSelfBalancing);
    ASSERT_NE(layerOf<JoystickLayer>(open(StateJoystickLayer)), nullptr);
    sim_->run(0.5);
    // Entering the screen in self-balancing mode asks for mode 7 twice. Counting from index 0 also
    // proves that nothing asked for another mode earlier.
    EXPECT_EQ(took(1, 5), (std::vector<std::string>{"55 01 05 00 07 00 00", "55 01 05 00 07 00 00"}));
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return static_cast<int>(c.mode()); }), 7);

    const size_t before = receivedCount();
    // The finger goes down and then climbs 4 units a move, 40 in all, with no time run in between,
    // so that all ten moves fall before the controller can take anything.
    testsupport::sendTouches(Touches::BEGAN, {1}, {{211.0f, 200.0f}});
    // Ten moves within one frame: only the latest values wait for the controller.
    for (int i = 1; i <= 10; ++i)
        testsupport::sendTouches(Touches::MOVED, {1}, {{211.0f, 200.0f + 4.0f * i}});
    sim_->run(0.3);
    std::vector<std::string> rockers = took(2, 2, before);
    ASSERT_FALSE(rockers.empty());
    // The side values are centred on 128 and sent negated: A = -70 goes out as 128 + 70 = 198,
    // which is C6. The other side stays at 80, its rest.
    EXPECT_EQ(rockers.back(), "55 02 02 00 C6 00 80");  // A = -70
    // Ten moves may give two frames at most; a frame for each move would mean that values queue up
    // instead of replacing each other.
    EXPECT_LE(rockers.size(), 2u);
    testsupport::sendTouches(Touches::ENDED, {1}, {{211.0f, 240.0f}});
    sim_->run(0.3);
    // Letting go must send the rest value for both sides, or the robot would keep the last speed.
    EXPECT_EQ(took(2, 2, before).back(), "55 02 02 00 80 00 80");
}

TEST_F(RemoteEndToEnd, TheStandingSalvoArrivesAtItsPace) {
    ConfigDataManager::getInstance()->setModeType(ModeSelfBalancing);
    JoystickLayer* layer = layerOf<JoystickLayer>(open(StateJoystickLayer));
    ASSERT_NE(layer, nullptr);
    sim_->run(0.5);
    const size_t before = receivedCount();
    ASSERT_TRUE(tap(layer->getFireButton(), 9));
    sim_->run(1.0);
    // After one second the first shot and the first turn have gone out. B4 is 180, above the
    // centre of 128, while b4 stays at rest.
    EXPECT_EQ(took(2, 2, before), (std::vector<std::string>{"55 02 02 02 15 00 00", "55 02 02 00 80 00 B4"}));
    sim_->run(6.0);
    // The list still counts from the same mark, so it repeats the first two frames. The turn then
    // changes side (46 is 70, below 128) and back again, with a shot before each turn, and the
    // salvo closes with a stop.
    EXPECT_EQ(took(2, 2, before), (std::vector<std::string>{"55 02 02 02 15 00 00", "55 02 02 00 80 00 B4",
                                                            "55 02 02 02 15 00 00", "55 02 02 00 80 00 46",
                                                            "55 02 02 02 15 00 00", "55 02 02 00 80 00 B4",
                                                            "55 02 02 00 80 00 80"}));
}

TEST_F(RemoteEndToEnd, AChatPhraseMovesTheRobot) {
    ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
    ASSERT_TRUE(tempDir_.write(
        VoiceControlScene::kChatFile,
        R"({"chat":[{"myChat":"spin","robotChat":"spinning",)"
        R"("FCommand":{"Command":[{"left":50,"right":-50,"time":0.5},{"left":0,"right":0,"time":-1}]}}]})"));
    // The test's own phrase file is written and its folder added to the search paths before the
    // scene is created, so it is in place whenever the scene looks for it.
    engine::FileUtils::getInstance()->addSearchPath(tempDir_.path(), true);
    VoiceControlScene* voice = VoiceControlScene::create();
    ASSERT_NE(voice, nullptr);
    // The scene object is added to the running scene by hand instead of being opened through the
    // game state, so the phrase is tested without the screen change.
    director()->getRunningScene()->addChild(voice);
    const size_t before = receivedCount();
    // The phrase matches although "spin" is just one word within the sentence, and the call gives
    // back the robot's answer while the drive command runs on by itself.
    EXPECT_EQ(voice->getYourChatCommand("please spin now"), "spinning");
    // One second covers the half second of spinning and the closing 0, 0 step.
    sim_->run(1.0);
    // 256 - 178 = 78, 256 - 78 = B2; then the stop.
    EXPECT_EQ(took(2, 2, before), (std::vector<std::string>{"55 02 02 00 4E 00 B2", "55 02 02 00 80 00 80"}));
}

TEST_F(RemoteEndToEnd, TheCarsLeverAndWheelReachTheControllerOnePendingFrameEach) {
    // Both keys are read by the screen, so they are set before it opens.
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kSliderBoolKey, false);
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kGuideSeenKey, true);
    SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getStartButton()));
    sim_->run(1.0);
    const size_t before = receivedCount();
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(car->getLever(), &at));
    // The height of the lever's rest position in world space. Moves are measured from here and not
    // from the touched point, so the expected speed does not depend on where on the lever the
    // finger landed.
    const float y0 = car->getLever()->getParent()->convertToWorldSpace(car->getLeverStart()).y;
    testsupport::touchBegan(at, 2);
    // A burst of moves within one frame: only the latest value waits for the controller.
    for (float d : {20.0f, 50.0f, 80.0f, 100.0f}) testsupport::touchMoved(engine::Vec2(at.x, y0 + d), 2);
    sim_->run(0.3);
    // Exactly one frame for four moves, holding the value of the last, 100 above rest. The two
    // sides lie on opposite sides of 128: 40 is 64 and BF is 191.
    EXPECT_EQ(took(2, 2, before), (std::vector<std::string>{"55 02 02 00 40 00 BF"}));
    testsupport::touchEnded(engine::Vec2(at.x, y0 + 100.0f), 2);
    sim_->run(0.3);
    EXPECT_EQ(took(2, 2, before).back(), "55 02 02 00 80 00 80");

    const size_t turned = receivedCount();
    // The wheel is worked through its setters and not by touch, which gives an exact value: 30 is
    // 20 below the centre of 50, and at 3.6 degrees a unit that makes -72.
    car->getWheel()->setSelected(true);
    car->getWheel()->setValue(30.0f);  // 20 below the centre: -72 degrees
    sim_->run(0.3);
    // Ten bytes are needed because the angle sits in b7 and b8, high byte first: FF B8 is 65536 -
    // 72.
    const std::vector<std::string> steer = took(2, 6, turned, 10);
    ASSERT_EQ(steer.size(), 1u);
    EXPECT_EQ(steer.front(), "55 02 06 03 01 00 01 FF B8 00");
    sim_->run(0.1);
    // Steering must not bring a drive frame with it; counted from the mark taken just before the
    // wheel turned.
    EXPECT_EQ(took(2, 2, turned).size(), 0u);
}

TEST_F(RemoteEndToEnd, ASpokenCommandFromTheSpeechStandInMovesTheRobot) {
    ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
    // The language is chosen before the screen opens and matches the English phrase queued below.
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    VoiceControlScene* voice = layerOf<VoiceControlScene>(open(StateVoiceControlScene));
    ASSERT_NE(voice, nullptr);
    sim_->run(0.2);
    // The result is queued before the button is pressed, so that it is waiting when listening
    // starts.
    sim_->standIns().voiceUitty().queueRecognition("go forward please");
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(voice->getTalkButton(), &at));
    const size_t before = receivedCount();
    testsupport::touchBegan(at, 5);
    // The button is held for a second like a real talk button, and the time after the release
    // leaves room for the recognition, the answer and the drive.
    sim_->run(1.0);
    testsupport::touchEnded(at, 5);
    sim_->run(1.5);
    // "forward" drives both sides at 158, sent negated: 256 - 158 = 98.
    const std::vector<std::string> rockers = took(2, 2, before);
    ASSERT_FALSE(rockers.empty());
    // The first frame is checked and not the last, since a stop may follow within the time run. 62
    // is the 98 worked out above, on both sides.
    EXPECT_EQ(rockers.front(), "55 02 02 00 62 00 62");
    // The robot says one thing for one command; a second entry would mean the phrase was handled
    // twice.
    EXPECT_EQ(sim_->standIns().xunFeiUtils().spoken().size(), 1u);
}

// However the link drops (the controller goes away, or the user disconnects as the main menu
// and the sign-out do), a lever or wheel value still waiting for the controller's next idle
// frame is never sent to the controller met next: it moves only when a control asks again.
TEST_F(RemoteEndToEnd, AControllerLinkedAgainIsSentNothingThatWaitedBeforeTheDrop) {
    enum class Drop { ControllerGone, UserDisconnect };
    const std::pair<Drop, const char*> drops[] = {{Drop::ControllerGone, "the controller went away"},
                                                  {Drop::UserDisconnect, "the user disconnected"}};
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kSliderBoolKey, false);
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kGuideSeenKey, true);
    // Each way of dropping opens the screen anew. The second pass runs on the link that the first
    // pass made again at its end, which is why the handshake is checked before anything is
    // touched.
    for (const auto& [drop, name] : drops) {
        SCOPED_TRACE(name);
        SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
        ASSERT_NE(car, nullptr);
        ASSERT_TRUE(tap(car->getStartButton()));
        sim_->run(1.0);
        ASSERT_TRUE(BlueService::getInstance()->getIsShakeHands());
        engine::Vec2 at;
        ASSERT_TRUE(testsupport::fingerPointOf(car->getLever(), &at));
        const float y0 = car->getLever()->getParent()->convertToWorldSpace(car->getLeverStart()).y;
        // No time is run between these moves and the drop, so the lever and wheel values are still
        // waiting when the link goes.
        testsupport::touchBegan(at, 2);
        testsupport::touchMoved(engine::Vec2(at.x, y0 + 100.0f), 2);
        car->getWheel()->setSelected(true);
        car->getWheel()->setValue(30.0f);
        // Before the next idle frame takes them, the link drops.
        switch (drop) {
            case Drop::ControllerGone:
                sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); });
                break;
            case Drop::UserDisconnect:
                BlueService::getInstance()->disconnect();
                break;
        }
        sim_->run(0.5);
        ASSERT_FALSE(BlueService::getInstance()->getIsShakeHands());
        // The finger lifts and the wheel is let go while there is no link, so neither can be taken
        // for a new request after the controller is back.
        testsupport::touchEnded(engine::Vec2(at.x, y0 + 100.0f), 2);
        car->getWheel()->setSelected(false);
        sim_->run(0.5);

        // Marked before connecting, so that a value sent during the connection itself is caught as
        // well.
        const size_t before = receivedCount();
        ASSERT_TRUE(sim_->connect());
        sim_->run(1.0);
        EXPECT_EQ(took(2, 2, before), std::vector<std::string>{});
        EXPECT_EQ(took(2, 6, before, 10), std::vector<std::string>{});
        // The wheel turned again steers again (the title bar's disconnection notice still
        // covers the lever).
        car->getWheel()->setSelected(true);
        car->getWheel()->setValue(40.0f);
        sim_->run(0.3);
        // 40 is 10 below the centre, which makes -36 degrees, FF DC. The mark is still the one
        // from before connecting, so this is the sole steering frame since the link came back.
        EXPECT_EQ(took(2, 6, before, 10), (std::vector<std::string>{"55 02 06 03 01 00 01 FF DC 00"}));
        car->getWheel()->setSelected(false);
        // Brings the wheel back to its centre and lets that go out, so the next pass starts with
        // no steering left over.
        car->getWheel()->setValue(50.0f);
        sim_->run(0.3);
    }
}

// The controller met again after a drop knows no tilt mode: tilt steering asks for it twice as
// on entry, sends nothing by itself, and the next tilts steer again. The rockers ask for nothing.
TEST_F(RemoteEndToEnd, TiltSteersAgainAfterTheLinkComesBack) {
    ConfigDataManager::getInstance()->setModeType(ModeSelfBalancing);
    JoystickLayer* layer = layerOf<JoystickLayer>(open(StateJoystickLayer));
    ASSERT_NE(layer, nullptr);
    sim_->run(0.5);
    auto mode = [this] {
        return sim_->controller([](sim::SimulatedController& c) { return static_cast<int>(c.mode()); });
    };
    // Five equal tilts, 0.15 s apart, so that the screen gets a lasting tilt and time to send
    // after each reading.
    auto tilts = [this] {
        engine::Acceleration forward;
        forward.y = 0.5;
        for (int i = 0; i < 5; ++i) {
            engine::Device::deliverAcceleration(forward);
            sim_->run(0.15);
        }
    };
    // ASSERT macros return from the function they stand in, so this lambda must return nothing.
    // The disconnected state is checked in between to prove that there really was a drop.
    auto dropAndReturn = [this] {
        sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); });
        sim_->run(1.0);
        ASSERT_FALSE(BlueService::getInstance()->getIsShakeHands());
        ASSERT_TRUE(sim_->connect());
        sim_->run(1.0);
    };
    ASSERT_TRUE(tap(layer->getTiltButton()));
    sim_->run(3.0);
    // Mode 9 is the tilt mode here, against the 7 the screen enters with.
    ASSERT_EQ(mode(), 9);
    size_t before = receivedCount();
    tilts();
    // Tilting must drive before the drop, or the check after it would prove nothing about coming
    // back.
    ASSERT_FALSE(took(2, 2, before).empty());

    before = receivedCount();
    dropAndReturn();
    EXPECT_EQ(took(1, 5, before), (std::vector<std::string>{"55 01 05 00 09 00 00", "55 01 05 00 09 00 00"}));
    EXPECT_EQ(took(2, 2, before), std::vector<std::string>{});
    EXPECT_EQ(mode(), 9);
    before = receivedCount();
    tilts();
    const std::vector<std::string> steering = took(2, 2, before);
    ASSERT_FALSE(steering.empty());
    // b4 has left its rest value of 80, so the tilt reaches the new connection. The exact speed is
    // left open.
    EXPECT_NE(steering.back().substr(12, 2), "80") << steering.back();

    // The title bar's disconnection dialog lies over the screen: the user closes it by its
    // cancel button and chooses the rockers.
    auto* dialog = director()->getRunningScene()->getChildByTag(QVBaseLayer::kDisconnectDialogTag);
    ASSERT_NE(dialog, nullptr);
    // A std::function, because a plain lambda cannot call itself by name. It searches depth first
    // and wants both the tag and the button type, so another node that shares the tag is passed
    // over; null means that no such button was found.
    std::function<engine::Node*(engine::Node*)> cancel = [&cancel](engine::Node* node) -> engine::Node* {
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == PopMenu::kFirstButtonTag && dynamic_cast<engine::ui::Button*>(child))
                return child;
            if (engine::Node* deeper = cancel(child)) return deeper;
        }
        return nullptr;
    };
    ASSERT_TRUE(tap(cancel(dialog)));
    step(2);
    ASSERT_TRUE(tap(layer->getRockerModeButton()));
    sim_->run(0.5);
    // Marked after the switch to the rockers, so frames sent by the switch itself do not count
    // against the check that reconnecting asks for no mode.
    before = receivedCount();
    dropAndReturn();
    EXPECT_EQ(took(1, 5, before), std::vector<std::string>{});
    // The device is reached through static calls and outlives the test, so it is reset for the
    // tests that follow.
    engine::Device::reset();
}

// The app stops the car as it goes to the background; when it comes back the cruising lever,
// its bar and needle are at rest, so the screen does not show a car driving that stands. Cruise
// stays chosen, nothing drives until the lever moves, and then it drives again.
TEST_F(RemoteEndToEnd, TheCarsCruisingLeverComesBackFromTheBackgroundAtRest) {
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kSliderBoolKey, false);
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kGuideSeenKey, true);
    SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getStartButton()));
    sim_->run(1.0);
    ASSERT_TRUE(tap(car->getCruiseButton()));
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(car->getLever(), &at));
    const engine::Vec2 start = car->getLeverStart();
    const float y0 = car->getLever()->getParent()->convertToWorldSpace(start).y;
    testsupport::touchBegan(at, 2);
    testsupport::touchMoved(engine::Vec2(at.x, y0 + 100.0f), 2);
    // In cruise the lever stays where the finger leaves it: the checks below want it still more
    // than 50 above its start and the same speed as the last frame.
    testsupport::touchEnded(engine::Vec2(at.x, y0 + 100.0f), 2);
    sim_->run(0.5);
    ASSERT_EQ(took(2, 2).back(), "55 02 02 00 40 00 BF");
    ASSERT_GT(car->getLever()->getPositionY(), start.y + 50.0f);
    ASSERT_GT(car->getBar()->getPercent(), 40.0f);

    AppDelegate app;
    const size_t before = receivedCount();
    app.enterBackground();
    sim_->run(1.0);
    // The stop on the way to the background goes out twice and has 80 in b5 as well, unlike the
    // lever's own stop, where b5 is 00.
    EXPECT_EQ(took(2, 2, before), (std::vector<std::string>{"55 02 02 00 80 80 80", "55 02 02 00 80 80 80"}));
    const size_t back = receivedCount();
    app.enterForeground();
    sim_->run(1.0);
    // Coming back must neither repeat the stop nor bring the old cruising speed back.
    EXPECT_EQ(took(2, 2, back), std::vector<std::string>{});
    EXPECT_EQ(car->getLever()->getPosition(), start);
    EXPECT_EQ(car->getBar()->getPercent(), 0.0f);
    // -90 degrees is where the needle rests, matching the empty bar.
    EXPECT_FLOAT_EQ(car->getNeedle()->getRotation(), -90.0f);
    EXPECT_FALSE(car->getImageUp()->isVisible());
    // The lever is put at rest without leaving cruise: the setting is still 1.
    EXPECT_EQ(ConfigDataManager::getInstance()->getConstantSpeed(), 1);

    ASSERT_TRUE(testsupport::fingerPointOf(car->getLever(), &at));
    testsupport::touchBegan(at, 2);
    testsupport::touchMoved(engine::Vec2(at.x, y0 + 100.0f), 2);
    testsupport::touchEnded(engine::Vec2(at.x, y0 + 100.0f), 2);
    sim_->run(0.5);
    // Counted from before the return to the foreground, so this single frame is all that was sent
    // since; lifting the finger adds no stop because cruise is still on.
    EXPECT_EQ(took(2, 2, back), (std::vector<std::string>{"55 02 02 00 40 00 BF"}));
    EXPECT_GT(car->getLever()->getPositionY(), start.y + 50.0f);
}

// However a control screen is left, the last drive frame that reaches the controller is a
// stop: a cruising lever, a held rocker or a running chat command never outlives the screen.
enum class Leave { BackKey, BackButton, SceneReplaced };

// One row of the table: `what` names the case in failure messages, `state` picks the screen, and
// `how` picks the way out and, for the remote, also the way the robot is set going.
struct LeaveCase {
    const char* what;
    eGameState state;
    Leave how;
};

class LeavingStops : public RemoteEndToEnd, public ::testing::WithParamInterface<LeaveCase> {
protected:
    // The custom joystick's component data is static, so it is cleared before the shared teardown
    // and does not reach the next case.
    void TearDown() override {
        gf::CustomComponentBase::resetData();
        RemoteEndToEnd::TearDown();
    }
    // Opens the screen, sets the robot going as a person would and gives the way back out.
    engine::Node* openAndDrive(eGameState state, Leave how) {
        switch (state) {
            case StateSuvsCarLayer: {
                engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kGuideSeenKey, true);
                SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
                if (!car || !tap(car->getStartButton())) return nullptr;
                sim_->run(1.0);
                if (!tap(car->getCruiseButton())) return nullptr;
                engine::Vec2 at;
                if (!testsupport::fingerPointOf(car->getLever(), &at)) return nullptr;
                const float y0 = car->getLever()->getParent()->convertToWorldSpace(car->getLeverStart()).y;
                testsupport::touchBegan(at, 2);
                testsupport::touchMoved(engine::Vec2(at.x, y0 + 100.0f), 2);
                testsupport::touchEnded(engine::Vec2(at.x, y0 + 100.0f), 2);  // cruise keeps it going
                sim_->run(0.3);
                return car->getBackButton();
            }
            case StateJoystickLayer: {
                ConfigDataManager::getInstance()->setModeType(ModeSelfBalancing);
                JoystickLayer* remote = layerOf<JoystickLayer>(open(StateJoystickLayer));
                if (!remote) return nullptr;
                sim_->run(0.5);
                if (how == Leave::BackButton) {
                    // A held rocker locks the back button: the standing salvo turns the robot instead.
                    if (!tap(remote->getFireButton(), 9)) return nullptr;
                    // One second into the salvo its last frame is a turn, and the closing stop is
                    // still seconds away, so the robot is moving when the screen is left.
                    sim_->run(1.0);
                } else {
                    testsupport::sendTouches(Touches::BEGAN, {1}, {{211.0f, 200.0f}});
                    // The finger is not lifted at any point in the case; the stop has to come from
                    // leaving the screen and not from a release.
                    testsupport::sendTouches(Touches::MOVED, {1}, {{211.0f, 240.0f}});  // held
                    sim_->run(0.3);
                }
                return remote->getBackButton();
            }
            case StateVoiceControlScene: {
                ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
                // The command lasts 30 s, far longer than the 2 s or so that the case runs. A stop
                // seen at the end therefore cannot be the command running out.
                EXPECT_TRUE(
                    tempDir_.write(VoiceControlScene::kChatFile,
                                   R"({"chat":[{"myChat":"spin","robotChat":"spinning",)"
                                   R"("FCommand":{"Command":[{"left":50,"right":-50,"time":30}]}}]})"));
                engine::FileUtils::getInstance()->addSearchPath(tempDir_.path(), true);
                VoiceControlScene* voice = layerOf<VoiceControlScene>(open(StateVoiceControlScene));
                if (!voice) return nullptr;
                voice->getYourChatCommand("spin");
                sim_->run(0.5);
                return testsupport::findNode(director()->getRunningScene(), "backBtn");
            }
            // No control is placed here, so nothing drives. The case checks that leaving sends a
            // stop all the same.
            case StateCustomJoystickLayer: {
                engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, true);
                CustomJoystickLayer* custom = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
                if (!custom) return nullptr;
                sim_->run(0.5);
                return custom->getReturnButton();
            }
            // A screen added to the table without a case of its own ends here, and the null fails
            // the test.
            default:
                return nullptr;
        }
    }
};

TEST_P(LeavingStops, TheLastDriveFrameIsAStop) {
    const LeaveCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const size_t before = receivedCount();
    engine::Node* back = openAndDrive(c.state, c.how);
    ASSERT_NE(back, nullptr);
    if (c.state != StateCustomJoystickLayer) {
        const std::vector<std::string> driving = took(2, 2, before);
        ASSERT_FALSE(driving.empty());
        // b4 and b6 joined: "8080" would be a robot at rest. One side off its centre is enough, as
        // with "80B4" in the salvo or "40BF" in cruise.
        ASSERT_NE(driving.back().substr(12, 2) + driving.back().substr(18, 2), "8080");
    }
    // Marked while the robot is still driving, so the frames looked at below were sent by leaving.
    const size_t driven = receivedCount();
    switch (c.how) {
        case Leave::BackKey:
            testsupport::sendBackKey();
            break;
        case Leave::BackButton:
            ASSERT_TRUE(tap(back, 7));
            break;
        case Leave::SceneReplaced:
            ASSERT_TRUE(manager()->changeCurScene(StateRockerChooseScene, GameSceneManager::kTransitionNone));
            break;
    }
    sim_->run(1.5);
    // The screen must really be gone; a stop sent by a screen that stays open would not prove the
    // case.
    ASSERT_EQ(layerOf<SuvsCarLayer>(director()->getRunningScene()), nullptr);
    ASSERT_EQ(layerOf<JoystickLayer>(director()->getRunningScene()), nullptr);
    ASSERT_EQ(layerOf<VoiceControlScene>(director()->getRunningScene()), nullptr);
    ASSERT_EQ(layerOf<CustomJoystickLayer>(director()->getRunningScene()), nullptr);
    const std::vector<std::string> after = took(2, 2, driven);
    ASSERT_FALSE(after.empty());
    // b4 and b6: 80 is the rest of both sides.
    EXPECT_EQ(after.back().substr(12, 2), "80") << after.back();
    EXPECT_EQ(after.back().substr(18, 2), "80") << after.back();
}

// The way out must suit how the robot was set going: the remote's back button is paired with the
// salvo, since a held rocker locks that button. A new screen needs its rows here and a case in
// openAndDrive().
INSTANTIATE_TEST_SUITE_P(
    EveryScreenEveryWay, LeavingStops,
    ::testing::Values(
        LeaveCase{"car, cruise, back key", StateSuvsCarLayer, Leave::BackKey},
        LeaveCase{"car, cruise, back button", StateSuvsCarLayer, Leave::BackButton},
        LeaveCase{"car, cruise, scene replaced", StateSuvsCarLayer, Leave::SceneReplaced},
        LeaveCase{"remote, held rocker, back key", StateJoystickLayer, Leave::BackKey},
        LeaveCase{"remote, salvo, back button", StateJoystickLayer, Leave::BackButton},
        LeaveCase{"remote, held rocker, scene replaced", StateJoystickLayer, Leave::SceneReplaced},
        LeaveCase{"voice, chat command, back key", StateVoiceControlScene, Leave::BackKey},
        LeaveCase{"voice, chat command, back button", StateVoiceControlScene, Leave::BackButton},
        LeaveCase{"voice, chat command, scene replaced", StateVoiceControlScene, Leave::SceneReplaced},
        LeaveCase{"custom joystick, return button", StateCustomJoystickLayer, Leave::BackButton},
        LeaveCase{"custom joystick, scene replaced", StateCustomJoystickLayer, Leave::SceneReplaced}));

}  // namespace

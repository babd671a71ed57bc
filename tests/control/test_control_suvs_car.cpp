// The go-anywhere car's remote control: the throttle table, the wheel's clamp and offset, the
// speedometer's scale by motor code, cruise, the calibration popup and the first-use guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GuidesSeen.h"
#include "control/AllInstructionScene.h"
#include "link/titlebar/QVBaseLayer.h"
#include "control/SuvsCarLayer.h"
#include "app/PopMenu.h"
#include "engine/ui/ListView.h"
#include "screens/settings/ConfigScene.h"
#include "screens/settings/ModeSwithScene.h"
#include "engine/EventCustom.h"
#include "engine/UserDefault.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "link/TimeCommands.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"
#include "support/ScreenAudit.h"

namespace {

// Runs the car's remote control through taps, lever drags, wheel values, tilt readings and speed
// reports, then reads back the command frames it leaves with the link. Settings, stored values and
// link state live in shared instances, so a test sets them before it opens the screen. Most tests
// then go through openCar(), which also presses the start button, and compare the steering or
// drive slot as hex text, where an empty slot reads "none". Lever and wheel change these slots at
// once, while returns to the centre and screen changes need frames to pass.
std::string bytes(const TimeCommands* slot, int count) {
    if (!slot) return "none";
    const auto frame = slot->getCommand()->toFrame();
    return testhex::text(frame.data(), count);
}

class SuvsCarTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // With the guides marked as seen, none of them lies over the screen and takes the taps
        // meant for its buttons. The guide tests clear the car's own flag again.
        controltest::markGuidesSeen();
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // The flag says whether a calibration is stored, the value where its slider stood. Each
        // test starts with none.
        store->setBoolForKey(SuvsCarLayer::kSliderBoolKey, false);
        store->setFloatForKey(SuvsCarLayer::kSliderValueKey, 0.0f);
        store->setBoolForKey(SuvsCarLayer::kGuideSeenKey, true);
        link()->setIsConnected(true);
        link()->setIsShakeHands(true);
    }
    void TearDown() override {
        // The link is reached through a shared instance, so the commands this test left there are
        // dropped before the base fixture takes down the rest.
        link()->clearCommandVector();
        ScreensTest::TearDown();
    }
    static BlueService* link() { return BlueService::getInstance(); }
    // Opens the screen and presses its start button.
    SuvsCarLayer* openCar() {
        SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
        EXPECT_NE(car, nullptr);
        // Google Test's ASSERT macros need a function returning void, so the helper records the
        // failure, returns null and leaves it to the caller to stop.
        if (!car) return nullptr;
        EXPECT_TRUE(tap(car->getStartButton()));
        step(2);
        // The start overlay is gone once the button has worked, so the controls beneath it can be
        // reached.
        EXPECT_EQ(car->getStartOverlay(), nullptr);
        return car;
    }
    // Ten bytes take in the whole angle: bytes 7 and 8 hold the whole degrees, high byte first and
    // negative in two's complement, and byte 9 the hundredths.
    std::string steering() { return bytes(link()->getSteeringSlot(), 10); }
    // Seven bytes reach as far as the two throttle values, in bytes 4 and 6.
    std::string drive() { return bytes(link()->getDriveSlot(), 7); }
};

// A bounding box is given in the parent's coordinates, so the parent converts it and the node must
// have one. Taking minimum and absolute difference keeps the size positive when a negative scale
// swaps the corners.
engine::Rect onScreen(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    const engine::Vec2 a = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 b = parent->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void picturesOf(engine::Node* node, std::vector<engine::Node*>* out) {
    // A hidden node hides its children too, so the walk leaves out the whole branch.
    if (!node->isVisible()) return;
    // Only sprites and image views are collected; other nodes are merely walked through to reach
    // the pictures inside them.
    if (dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::ui::ImageView*>(node))
        out->push_back(node);
    for (engine::Node* child : node->getChildren()) picturesOf(child, out);
}

// The title bar's battery text reads on the bar as on every other screen: none of the car's
// pictures lies behind it.
TEST_F(SuvsCarTest, NoPictureOfTheCarLiesBehindTheBatteryText) {
    // A battery reading has come in (12.0 V), so the bar shows its battery text.
    link()->setIsAccordingVoltage(true);
    link()->setVoltage(4000);
    link()->setVoltageRatio(1000.0);
    link()->setvoltageType(VoltageDisplayNeverRises);
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    QVBaseLayer* bar = nullptr;
    // The title bar is a sibling of the car layer, a direct child of the scene, so it is looked
    // for there and not inside the car.
    for (engine::Node* child : director()->getRunningScene()->getChildren())
        if (auto* found = dynamic_cast<QVBaseLayer*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getLblPower(), nullptr);
    const engine::Rect battery = onScreen(bar->getLblPower());
    // An empty text or an empty list of pictures would let the overlap check pass without
    // comparing anything, so both are ruled out first.
    ASSERT_GT(battery.size.width, 0.0f);
    std::vector<engine::Node*> pictures;
    picturesOf(car, &pictures);
    ASSERT_FALSE(pictures.empty());
    for (engine::Node* picture : pictures)
        EXPECT_FALSE(onScreen(picture).intersectsRect(battery)) << picture->getName();
}

TEST_F(SuvsCarTest, TheThrottleTableOnATravelOf200) {
    struct Row {
        float d;
        bool forward, reverse;
        int first, second;  // of the part applied last
        float percent;
    };
    // Away from rest the two numbers add up to 255: 64 + 191 forward, 191 + 64 in reverse. Forward
    // takes in the full travel of 200, while reverse ends before it: -199 counts and -200 does
    // not. Outside these ranges neither part is set.
    const Row rows[] = {
        {0, true, true, 128, 128, 0.0f},      {1, true, false, 127, 128, 1.28f},
        {100, true, false, 64, 191, 50.39f},  {199, true, false, 0, 255, 100.0f},
        {200, true, false, 0, 255, 100.0f},   {-1, false, true, 128, 127, 0.50f},
        {-100, false, true, 191, 64, 49.61f}, {-199, false, true, 254, 1, 98.72f},
        {201, false, false, 0, 0, 0.0f},      {-200, false, false, 0, 0, 0.0f},
    };
    for (const Row& row : rows) {
        const SuvsCarLayer::Throttle t = SuvsCarLayer::throttleFor(row.d, 200.0f);
        EXPECT_EQ(t.forward, row.forward) << row.d;
        EXPECT_EQ(t.reverse, row.reverse) << row.d;
        // With neither part set there are no values to compare.
        if (!row.forward && !row.reverse) continue;
        // At d = 0 both parts are set, and the reverse one is read because it is applied last.
        const int first = t.reverse ? t.reverseFirst : t.forwardFirst;
        const int second = t.reverse ? t.reverseSecond : t.forwardSecond;
        const float percent = t.reverse ? t.reversePercent : t.forwardPercent;
        EXPECT_EQ(first, row.first) << row.d;
        EXPECT_EQ(second, row.second) << row.d;
        EXPECT_NEAR(percent, row.percent, 0.01f) << row.d;
    }
    // At the start both parts send (128, 128).
    const SuvsCarLayer::Throttle start = SuvsCarLayer::throttleFor(0.0f, 200.0f);
    // The loop reads only the reverse part of the row at 0, so the forward part is checked here.
    EXPECT_EQ(start.forwardFirst, 128);
    EXPECT_EQ(start.forwardSecond, 128);
}

TEST_F(SuvsCarTest, TheLeverDrivesAndCruiseKeepsItWhereItWasLetGo) {
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    // The frames expected below come from the throttle table for a travel of 200, so another
    // travel would give other numbers.
    ASSERT_FLOAT_EQ(car->getTravel(), 200.0f);
    // The audit returns a list of complaints, and an empty list means it found none.
    EXPECT_EQ(screenaudit::auditTouchables(director()->getRunningScene()), std::vector<std::string>{});
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(car->getLever(), &at));
    // The resting place is kept in the coordinates of the lever's parent. In world coordinates it
    // serves as the zero from which the touch heights are measured.
    const engine::Vec2 start = car->getLever()->getParent()->convertToWorldSpace(car->getLeverStart());
    testsupport::touchBegan(at, 1);
    testsupport::touchMoved(engine::Vec2(at.x, start.y + 100.0f), 1);
    EXPECT_EQ(drive(), "55 02 02 00 40 00 BF");  // d = 100: (64, 191)
    EXPECT_NEAR(car->getBar()->getPercent(), 50.39f, 0.01f);
    EXPECT_TRUE(car->getImageUp()->isVisible());
    advance(0.1f);
    EXPECT_NEAR(car->getNeedle()->getRotation(), 0.7f, 0.05f);
    // Past the top the lever keeps its last place and value.
    testsupport::touchMoved(engine::Vec2(at.x, start.y + 260.0f), 1);
    EXPECT_EQ(drive(), "55 02 02 00 40 00 BF");
    testsupport::touchEnded(engine::Vec2(at.x, start.y + 260.0f), 1);
    // Without cruise, letting go puts the lever back and empties the drive slot.
    EXPECT_EQ(car->getLever()->getPosition(), car->getLeverStart());
    EXPECT_EQ(link()->getDriveSlot(), nullptr);  // the rocker stop takes its place
    EXPECT_FLOAT_EQ(car->getBar()->getPercent(), 0.0f);

    ASSERT_TRUE(tap(car->getCruiseButton()));
    EXPECT_EQ(ConfigDataManager::getInstance()->getConstantSpeed(), 1);
    ASSERT_TRUE(testsupport::fingerPointOf(car->getLever(), &at));
    testsupport::touchBegan(at, 1);
    testsupport::touchMoved(engine::Vec2(at.x, start.y - 100.0f), 1);
    testsupport::touchEnded(engine::Vec2(at.x, start.y - 100.0f), 1);
    EXPECT_EQ(drive(), "55 02 02 00 BF 00 40");  // d = -100: (191, 64), kept
    EXPECT_NE(car->getLever()->getPosition(), car->getLeverStart());
    // Emptying the link first makes sure that the last queued frame comes from switching cruise
    // off.
    link()->clearCommandVector();
    ASSERT_TRUE(tap(car->getCruiseButton()));
    EXPECT_EQ(car->getLever()->getPosition(), car->getLeverStart());
    const auto queued = link()->getCommandQueueFrames();
    ASSERT_FALSE(queued.empty());
    // 80 is 128 in hex: the pair (128, 128) that the throttle table gives for a lever at rest.
    EXPECT_EQ(testhex::text(queued.back().data(), 7), "55 02 02 00 80 00 80");
}

TEST_F(SuvsCarTest, TheWheelClampsAtAQuarterTurnAndAddsTheStoredOffset) {
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kSliderBoolKey, true);
    // The offset in degrees is the slider's value less 70, so 100 stands for +30.
    engine::UserDefault::getInstance()->setFloatForKey(SuvsCarLayer::kSliderValueKey, 100.0f);
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    engine::ui::ControlPotentiometer* wheel = car->getWheel();
    // Selected stands for a wheel held by a finger. Once it is not held, it runs back to the
    // centre.
    wheel->setSelected(true);
    wheel->setValue(90.0f);
    // The wheel's centre is 50 and 25 units make a quarter turn, so 75 is 90 degrees to one side
    // and 25 is 90 degrees to the other.
    EXPECT_FLOAT_EQ(wheel->getValue(), 75.0f);
    step(2);
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 00 78 00");  // 90 + 30 = 120
    wheel->setValue(10.0f);
    EXPECT_FLOAT_EQ(wheel->getValue(), 25.0f);
    // FF C4 is -60 in 16-bit two's complement. The clamp applies to the wheel alone; the offset is
    // added after it, which is how 90 could become 120 above.
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 FF C4 00");  // -90 + 30 = -60
    // Let go: back to the centre, angle 0 plus the offset.
    wheel->setSelected(false);
    step(3);
    EXPECT_FLOAT_EQ(wheel->getValue(), 50.0f);
    // 1E is 30: at the centre the stored offset is all that remains of the angle.
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 00 1E 00");
    EXPECT_FALSE(car->isScheduled(SuvsCarLayer::kWheelReturnKey));  // the return check ends with the return
}

TEST_F(SuvsCarTest, AFreshInstallSteersWithoutOffsetAndTiltTurnsStepByStep) {
    // 70 is the slider's neutral place, so the offset is 0.
    ConfigDataManager::getInstance()->setSteeringNum(70);
    SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
    // The screen is opened without openCar() here, because the steering command is checked before
    // the start button is pressed.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 00 00 00");
    ASSERT_TRUE(tap(car->getStartButton()));
    ASSERT_TRUE(tap(car->getTiltButton()));
    EXPECT_EQ(ConfigDataManager::getInstance()->getGyro(), 1);
    // Wheel and tilt exclude each other: while tilt steers, the wheel is hidden, and it comes back
    // when tilt is switched off.
    EXPECT_FALSE(car->getWheel()->isVisible());
    engine::Acceleration tilt;
    tilt.x = 0.5;
    // Each reading adds to the angle instead of setting it. If -0.3 takes off 1.5 degrees, 0.5
    // adds 2.5 at the same rate, so 36 calls reach 90 and the last four show that it stops there.
    for (int i = 0; i < 40; ++i) car->onAcceleration(&tilt, nullptr);
    EXPECT_FLOAT_EQ(car->getTiltMark()->getRotation(), 90.0f);
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 00 5A 00");
    tilt.x = -0.3;  // 1.5 degrees back
    car->onAcceleration(&tilt, nullptr);
    // 58 is 88 whole degrees and 32 is 50 hundredths.
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 00 58 32");  // 88.5
    ASSERT_TRUE(tap(car->getTiltButton()));
    EXPECT_EQ(ConfigDataManager::getInstance()->getGyro(), 0);
    EXPECT_TRUE(car->getWheel()->isVisible());
}

TEST_F(SuvsCarTest, TheSpeedometerScalesByMotorCode) {
    const std::pair<int, int> scales[] = {{0, 190}, {44, 190}, {45, 380}, {46, 209}, {50, 0}};
    // fullScaleFor() is static, so the scales can be checked before a screen is open.
    for (const auto& [code, scale] : scales) EXPECT_EQ(SuvsCarLayer::fullScaleFor(code), scale) << code;
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    struct Report {
        int code, speed;
        float dial;
        const char* number;
    };
    // The dial shows three quarters of the speed's share of the full scale: 95 / 190 * 0.75 =
    // 0.375, and a speed equal to the scale gives 0.75. Code 50 has a scale of 0, and its dial
    // goes to 1.0 instead. The number shows the reported speed unchanged.
    for (const Report& r : {Report{45, 380, 0.75f, "380"}, Report{50, 10, 1.0f, "10"},
                            Report{44, 95, 0.375f, "95"}, Report{46, 0, 0.0f, "0"}}) {
        unsigned char frame[20] = {0x55, 0x02, 0x02, 0x00, 0xCA};
        // The speed goes in high byte first: 380 is 01 7C. The bytes not set here or in the
        // initializer are zero.
        frame[5] = static_cast<unsigned char>(r.speed >> 8);
        frame[6] = static_cast<unsigned char>(r.speed & 0xFF);
        frame[13] = static_cast<unsigned char>(r.code);
        engine::EventCustom event(BlueService::eventName(LinkEvent::DeviceSpeedInfo1));
        // The event carries only a pointer to the local array, which works because the handler is
        // called directly and is done before the array goes out of scope.
        event.setUserData(frame);
        car->Application_UpdateResultCallFunc(&event);
        EXPECT_FLOAT_EQ(car->getSpeedDial()->getValue(), r.dial) << r.code;
        EXPECT_EQ(car->getSpeedNumber()->getString(), r.number) << r.code;
    }
}

TEST_F(SuvsCarTest, ACalibrationIsStoredOnlyWhenConfirmed) {
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getCalibrationButton()));
    engine::Node* popup = car->getChildByTag(SuvsCarLayer::kCalibrationTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screenaudit::auditTouchables(director()->getRunningScene()), std::vector<std::string>{});
    car->showAddArchiveLayer(false);  // a second request changes nothing
    auto* slider = childOfKind<engine::ui::ControlSlider>(popup);
    ASSERT_NE(slider, nullptr);
    slider->setValue(100.0f);
    // The frame goes out while the slider moves, before anything is confirmed, so that the effect
    // can be judged on the car.
    EXPECT_EQ(steering(), "55 02 06 03 01 00 01 00 1E 00");  // the servo follows: 30
    ASSERT_TRUE(tap(popup->getChildByName("Button_2")));     // cancel
    EXPECT_EQ(car->getChildByTag(SuvsCarLayer::kCalibrationTag), nullptr);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SuvsCarLayer::kSliderBoolKey, false));
    // Cancel leaves the stored keys alone, but the number for this run keeps the slider's last
    // place, and the popup opened next starts from it.
    EXPECT_EQ(ConfigDataManager::getInstance()->getSteeringNum(), 100);

    ASSERT_TRUE(tap(car->getCalibrationButton()));
    // The earlier popup was removed by Cancel, so the new one and its slider have to be looked up
    // again.
    popup = car->getChildByTag(SuvsCarLayer::kCalibrationTag);
    slider = childOfKind<engine::ui::ControlSlider>(popup);
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->getValue(), 100.0f);
    slider->setValue(40.0f);
    ASSERT_TRUE(tap(popup->getChildByName("Button_1")));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(SuvsCarLayer::kSliderBoolKey, false));
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey(SuvsCarLayer::kSliderValueKey, 0.0f),
                    40.0f);
    // 40 - 70 = -30, both in the settings for this run and when worked out from the stored value.
    EXPECT_EQ(ConfigDataManager::getInstance()->getSteeringOffsetNum(), -30);
    EXPECT_FLOAT_EQ(SuvsCarLayer::storedOffset(), -30.0f);
}

// A calibration stored in an earlier run stays when its popup is confirmed untouched: the
// slider opens at it and OK keeps it.
TEST_F(SuvsCarTest, ConfirmingAnUntouchedCalibrationKeepsTheStoredOne) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(SuvsCarLayer::kSliderBoolKey, true);
    store->setFloatForKey(SuvsCarLayer::kSliderValueKey, 100.0f);
    ConfigDataManager::getInstance()->setSteeringNum(70);  // as in every new run of the app
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getCalibrationButton()));
    engine::Node* popup = car->getChildByTag(SuvsCarLayer::kCalibrationTag);
    ASSERT_NE(popup, nullptr);
    auto* slider = childOfKind<engine::ui::ControlSlider>(popup);
    ASSERT_NE(slider, nullptr);
    // The stored value wins over this run's number: the slider stands at 100, not at 70.
    EXPECT_FLOAT_EQ(slider->getValue(), 100.0f);
    ASSERT_TRUE(tap(popup->getChildByName("Button_1")));
    EXPECT_EQ(car->getChildByTag(SuvsCarLayer::kCalibrationTag), nullptr);
    // Confirming takes the slider's place as it is, 100 - 70 = 30. Had it opened at 70, OK would
    // have replaced the stored 100.
    EXPECT_EQ(ConfigDataManager::getInstance()->getSteeringOffsetNum(), 30);
    EXPECT_FLOAT_EQ(store->getFloatForKey(SuvsCarLayer::kSliderValueKey, 0.0f), 100.0f);
    EXPECT_FLOAT_EQ(SuvsCarLayer::storedOffset(), 30.0f);
}

// The back key over the calibration answers as its Cancel: the popup goes, the car screen
// stays and nothing is stored.
TEST_F(SuvsCarTest, TheBackKeyCancelsTheCalibration) {
    SuvsCarLayer* car = openCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getCalibrationButton()));
    engine::Node* popup = car->getChildByTag(SuvsCarLayer::kCalibrationTag);
    ASSERT_NE(popup, nullptr);
    auto* slider = childOfKind<engine::ui::ControlSlider>(popup);
    ASSERT_NE(slider, nullptr);
    // Moving the slider first gives the cancel something to throw away; from an untouched slider
    // the test would prove less.
    slider->setValue(40.0f);
    testsupport::sendBackKey();
    step(2);
    // Scene changes get time to finish, so a back key that had also reached the car screen would
    // show in the game state.
    testsupport::settleScenes();
    ASSERT_EQ(manager()->getGameState(), StateSuvsCarLayer);
    EXPECT_EQ(car->getChildByTag(SuvsCarLayer::kCalibrationTag), nullptr);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SuvsCarLayer::kSliderBoolKey, false));
}

TEST_F(SuvsCarTest, TheGuideShowsOnceOnItsFourButtons) {
    // This undoes the flag from SetUp, so that the guide counts as not yet seen.
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kGuideSeenKey, false);
    SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getStartButton()));
    step(2);
    // The flag is written when the guide appears, not when its last step is done.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(SuvsCarLayer::kGuideSeenKey, false));
    auto* guide = childOfKind<AllInstructionScene>(director()->getRunningScene());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStepCount(), 4);
    // The order matters: step i of the guide must point at entry i.
    const engine::ui::Button* buttons[] = {car->getCalibrationButton(), car->getTiltButton(),
                                           car->getCruiseButton(), car->getHornButton()};
    for (int i = 0; i < 4; ++i) {
        engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
        ASSERT_NE(highlight, nullptr) << i;
        // Half the content size is the button's middle in its own coordinates, whatever its anchor
        // is.
        const engine::Vec2 want = buttons[i]->convertToWorldSpace(engine::Vec2(
            buttons[i]->getContentSize().width * 0.5f, buttons[i]->getContentSize().height * 0.5f));
        // A position is given in the parent's coordinates, so here it is the parent that converts
        // it.
        const engine::Vec2 got = highlight->getParent()->convertToWorldSpace(highlight->getPosition());
        EXPECT_NEAR(got.x, want.x, 0.5f) << i;
        EXPECT_NEAR(got.y, want.y, 0.5f) << i;
        advance(1.5f);
        if (i >= 2) {
            auto* description = dynamic_cast<engine::Label*>(highlight->getChildByName("description"));
            ASSERT_NE(description, nullptr);
            // A '#' in the guide texts marks a line break, and none may be left for the reader to
            // see.
            EXPECT_EQ(description->getString().find('#'), std::string::npos) << i;
        }
        // One touch away from the buttons moves the guide one step on, so the fourth touch ends
        // it.
        testsupport::tapAt(engine::Vec2(300.0f, 300.0f), 7);
        step(2);
    }
    EXPECT_EQ(childOfKind<AllInstructionScene>(director()->getRunningScene()), nullptr);
}

// The guide's words beside the top buttons stay clear of the title bar's title and battery.
TEST_F(SuvsCarTest, TheGuidesWordsAtTheTopButtonsLeaveTheTitleBarReadable) {
    link()->setIsAccordingVoltage(true);
    link()->setVoltage(4000);
    link()->setVoltageRatio(1000.0);
    link()->setvoltageType(VoltageDisplayNeverRises);
    engine::UserDefault::getInstance()->setBoolForKey(SuvsCarLayer::kGuideSeenKey, false);
    SuvsCarLayer* car = layerOf<SuvsCarLayer>(open(StateSuvsCarLayer));
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(tap(car->getStartButton()));
    step(2);
    QVBaseLayer* bar = nullptr;
    for (engine::Node* child : director()->getRunningScene()->getChildren())
        if (auto* found = dynamic_cast<QVBaseLayer*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getLblPower(), nullptr);
    auto* guide = childOfKind<AllInstructionScene>(director()->getRunningScene());
    ASSERT_NE(guide, nullptr);
    // The first two steps belong to the calibration and tilt buttons, whose words stand near the
    // title bar.
    for (int i = 0; i < 2; ++i) {
        // The title and description get time to appear before their places are compared.
        advance(1.5f);
        engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
        ASSERT_NE(highlight, nullptr) << i;
        for (const char* name : {"title", "description"}) {
            engine::Node* words = highlight->getChildByName(name);
            ASSERT_NE(words, nullptr) << i << name;
            // The casts give both labels one common type, which the braced list in the loop needs.
            for (engine::Node* barText : {static_cast<engine::Node*>(bar->getTitleLabel()),
                                          static_cast<engine::Node*>(bar->getLblPower())})
                EXPECT_FALSE(onScreen(words).intersectsRect(onScreen(barText)))
                    << "step " << i << ": " << name;
        }
        testsupport::tapAt(engine::Vec2(300.0f, 300.0f), 7);
        step(2);
    }
}

TEST_F(SuvsCarTest, TheBackKeyHonoursTheExitCancelFlag) {
    openCar();
    // The flag uses up one back press: the first press clears it and the screen stays, the second
    // leaves for the chooser.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    testsupport::sendBackKey();
    step(2);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    EXPECT_EQ(manager()->getGameState(), StateSuvsCarLayer);
    testsupport::sendBackKey();
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);
}

// The settings' mode switch to the go-anywhere mode, its question confirmed with OK, then the
// steering-wheel car as the app opens it: the first back press there leaves for the chooser.
TEST_F(SuvsCarTest, AfterTheModeQuestionIsConfirmedTheFirstBackKeyLeaves) {
    ConfigDataManager::getInstance()->setTavoType(1);  // the kit that has the go-anywhere mode
    auto* hub = layerOf<ConfigScene>(open(StateConfigScene));
    ASSERT_NE(hub, nullptr);
    engine::ui::Widget* row = hub->getListView()->getItem(2);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tap(row->getChildren().front()));
    auto* panel = dynamic_cast<ModeSwithScene*>(hub->getShownPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getModeButton(2)));
    // The question takes a moment to come up after the mode button is pressed, so it is looked for
    // only after this wait.
    advance(0.5f);
    auto* question = childOfKind<PopMenu>(director()->getRunningScene());
    ASSERT_NE(question, nullptr);
    // The OK button is a child of the popup's background, so it takes two tag lookups to reach it.
    engine::Node* ok =
        question->getChildByTag(PopMenu::kBackgroundTag)->getChildByTag(PopMenu::kConfirmButtonTag);
    ASSERT_TRUE(tap(ok));
    step(2);
    ASSERT_EQ(childOfKind<PopMenu>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(ConfigDataManager::getInstance()->getModeType(), 13);
    ASSERT_NE(openCar(), nullptr);
    testsupport::sendBackKey();
    testsupport::settleScenes();
    // One press is enough, so confirming the question has not left the exit-cancel flag set, which
    // would have used up that press.
    EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);
}

}  // namespace

// Balance calibration, PID tuning and the balance angle against the simulated controller.
#include "RobotModesTestKit.h"

#include <cstdlib>
#include <filesystem>

#include "KitPaths.h"
#include "PictureTable.h"
#include "engine/TouchTarget.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ImageView.h"

#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/balance/AngleNode.h"
#include "screens/balance/BalanceCalibrationScene.h"
#include "screens/balance/BalanceCommonScene.h"
#include "screens/balance/PIDBalanceAngle.h"
#include "screens/balance/PIDBalanceParameter.h"

namespace {

using robotmodestest::RobotModesTest;

// ---- Calibration ----

using CalibrationTest = RobotModesTest;

// Looks the button up anew on each call instead of keeping a pointer, since the screens that own
// it come and go. The cast gives null when the running scene has no such button.
engine::ui::Button* startButton() {
    return dynamic_cast<engine::ui::Button*>(testsupport::findNode("Button_1"));
}

TEST_F(CalibrationTest, FourStepsToCompletionWithStepFourMeasuredAgain) {
    ASSERT_TRUE(connectSim());
    robot([](sim::RobotModes& r) {
        // Step 4 is scripted to answer 0 and then 2, so it needs two measurements; the first three
        // steps need one each.
        r.scriptCalibration(4, {0, 2});
        return 0;
    });
    openScreen(StateBalanceCalibrationScene);
    ASSERT_NE(runningOf<BalanceCalibrationScene>(), nullptr);
    EXPECT_EQ(config()->getPercentscene(), 3);
    ASSERT_TRUE(tap(startButton()));
    // The start button does not change the screen at once: the mode request has to be sent and
    // answered first, and the scene change is then allowed to settle.
    run(0.6);
    testsupport::settleScenes();
    BalanceCommonScene* steps = runningOf<BalanceCommonScene>();
    ASSERT_NE(steps, nullptr);
    // The link's mode number is back at -1 once the steps are open, so a later press cannot take
    // an old answer for its own.
    EXPECT_EQ(link()->getSwitchNum(), -1);
    // The fifth byte is the mode asked for, 3 for calibration; on leaving, the last message of
    // this kind carries 1 instead.
    EXPECT_EQ(received(0x01, 0x05, 0x00).back(), "55 01 05 00 03 00 00");
    // Four taps produce five measuring messages, because the answer 0 at step 4 makes the screen
    // send that step again without another tap.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(steps->getStep(), step);
        ASSERT_TRUE(tap(steps->getCalibrateButton()));
        run(0.4);
    }
    // Step 4 answered 0 first: measured again at once, then 2 completes.
    EXPECT_EQ(received(0x06, 0x00, 0x00, 6),
              (std::vector<std::string>{"55 06 00 00 CA 01", "55 06 00 00 CA 02", "55 06 00 00 CA 03",
                                        "55 06 00 00 CA 04", "55 06 00 00 CA 04"}));
    // One dialog in total means that the repeated measurement was silent. Leaving waits for the
    // user to confirm this dialog.
    ASSERT_EQ(dialogsOn<BalanceCommonScene>(), (std::vector<std::string>{text("Balance completed")}));
    ASSERT_TRUE(confirmDialog(lastDialogOn<BalanceCommonScene>()));
    run(0.3);
    testsupport::settleScenes();
    EXPECT_EQ(runningName(), "settings");
    EXPECT_EQ(received(0x01, 0x05, 0x00).back(), "55 01 05 00 01 00 00");
}

// Each step shows its own picture (how to hold the controller for that step), and none of
// them carries a word or a number: the instruction beside it says what to do.
TEST_F(CalibrationTest, EachStepShowsItsOwnPictureWithoutWords) {
    // All the .tsv files are read into one table, so a picture's row is found whichever of them
    // lists it.
    skin::PictureTable table;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KIT_SOURCE_DIR) /
                                                                 "resources" / "picture-table"))
        if (entry.path().extension() == ".tsv") table.readFile(entry.path().string());
    ASSERT_TRUE(connectSim());
    robot([](sim::RobotModes& r) {
        // Here step 4 completes with its first answer, so each pass of the loop needs one tap and
        // shows one picture.
        r.scriptCalibration(4, {2});
        return 0;
    });
    openScreen(StateBalanceCalibrationScene);
    ASSERT_TRUE(tap(startButton()));
    run(0.6);
    testsupport::settleScenes();
    BalanceCommonScene* steps = runningOf<BalanceCommonScene>();
    ASSERT_NE(steps, nullptr);
    // At scale 1 one image pixel covers one world unit, which lets the picture's world rectangle
    // be used directly as pixel indexes below.
    const engine::render::SceneRenderer renderer(1.0f);
    std::vector<std::vector<engine::render::Pixel>> shown;
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(steps->getStep(), step);
        auto* picture = dynamic_cast<engine::ui::ImageView*>(testsupport::findNode(steps, "Image_1"));
        ASSERT_NE(picture, nullptr);
        const std::string file = picture->getRenderFile();
        bool found = false;
        // The layout names the picture as the search paths find it: the row's path ends in it.
        auto endsIn = [](const std::string& whole, const std::string& tail) {
            return whole.size() >= tail.size() &&
                   whole.compare(whole.size() - tail.size(), tail.size(), tail) == 0;
        };
        // Matching on "/" plus the file name keeps a file from matching a longer name that merely
        // ends in the same letters: "/a1.png" does not match a path that ends in "/ba1.png".
        for (const skin::PictureRow& row : table.rows()) {
            if (row.path != file && !endsIn(row.path, "/" + file)) continue;
            found = true;
            EXPECT_TRUE(row.label.empty()) << row.path << " carries \"" << row.label << "\"";
        }
        // Without this check a picture that has no row in the table would pass, since the label
        // test inside the loop would never run.
        EXPECT_TRUE(found) << file;
        const engine::Rect area = engine::TouchTarget::worldRect(picture);
        // The scene is drawn before the button is tapped, because the tap moves on to the next
        // step and its picture.
        const engine::render::Image image = renderer.renderRunningScene();
        std::vector<engine::render::Pixel> pixels;
        // World y counts upwards and image rows count downwards, so the rows are mirrored: in an
        // image 540 high, a rectangle from y = 100 to 300 covers rows 240 to 439.
        for (int y = int(image.height() - area.getMaxY()); y < int(image.height() - area.getMinY()); ++y)
            for (int x = int(area.getMinX()); x < int(area.getMaxX()); ++x)
                pixels.push_back(image.pixel(x, y));
        ASSERT_FALSE(pixels.empty());
        shown.push_back(std::move(pixels));
        ASSERT_TRUE(tap(steps->getCalibrateButton()));
        run(0.4);
    }
    // Any two steps differ in a good part of the picture, not in a digit's few pixels.
    for (std::size_t a = 0; a < shown.size(); ++a) {
        // Starting at a + 1 compares each pair once and no picture with itself: four steps give
        // six pairs.
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            // The pixels are compared by index, so the areas must be of equal size; otherwise the
            // loop would read past the end of the shorter list.
            ASSERT_EQ(shown[a].size(), shown[b].size());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < shown[a].size(); ++i) {
                const auto& p = shown[a][i];
                const auto& q = shown[b][i];
                // A pixel counts as different when its three channel differences add up to more
                // than 30. A change of 10 in every channel makes exactly 30 and does not count, so
                // slight shading is ignored.
                differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
            }
            // At least a twentieth of the area has to differ: for 40,000 pixels that is 2,000.
            EXPECT_GE(differ, shown[a].size() / 20) << "steps " << a + 1 << " and " << b + 1
                                                    << " look alike: " << differ << " of " << shown[a].size();
        }
    }
}

TEST_F(CalibrationTest, ResultsDecideEachStep) {
    // The layer is created on its own and the results are handed to takeResult directly, so the
    // rule for each value is tested without a link or a simulated controller.
    BalanceCommonScene* steps = BalanceCommonScene::create(1);
    director()->getRunningScene()->addChild(steps);
    step(1);
    // 0, 2 and any other value advance steps 1 to 3; only 1 fails.
    steps->takeResult(1);
    EXPECT_TRUE(dialogsIn(steps).empty());  // shown 0.1 s later
    advance(0.15f);
    EXPECT_EQ(steps->getStep(), 1);
    EXPECT_EQ(dialogsIn(steps), (std::vector<std::string>{text("Calibration failed")}));
    // The earlier failure leaves the layer usable: a good result still advances it although the
    // failure dialog was never confirmed.
    steps->takeResult(0);
    advance(0.15f);
    EXPECT_EQ(steps->getStep(), 2);
    // The whole number is compared and not just a part of it: this value is none of 0, 1 and 2,
    // and step 2 still moves on because only 1 fails there.
    steps->takeResult(0x01000002);
    advance(0.15f);
    EXPECT_EQ(steps->getStep(), 3);
    steps->takeResult(2);
    advance(0.15f);
    EXPECT_EQ(steps->getStep(), 4);
    // Step 4 ignores a value that is none of 0, 1 and 2.
    steps->takeResult(7);
    advance(0.15f);
    EXPECT_EQ(steps->getStep(), 4);
    // The list still holds just the dialog from the first result, so the ignored value at step 4
    // brought up neither a failure nor a completion message.
    EXPECT_EQ(dialogsIn(steps), (std::vector<std::string>{text("Calibration failed")}));
}

TEST_F(CalibrationTest, FailedMeasurementKeepsTheStepAndTheTipTimesOut) {
    ASSERT_TRUE(connectSim());
    robot([](sim::RobotModes& r) {
        // Step 1 is scripted to answer 1, the one value that fails, so the step number must not
        // change.
        r.scriptCalibration(1, {1});
        return 0;
    });
    BalanceCommonScene* steps = BalanceCommonScene::create(1);
    director()->getRunningScene()->addChild(steps);
    step(1);
    // Calibration mode first, as the start screen asks for it.
    link()->SwitchState(3);
    run(0.2);
    ASSERT_TRUE(tap(steps->getCalibrateButton()));
    run(0.5);
    EXPECT_EQ(steps->getStep(), 1);
    EXPECT_EQ(steps->getWaitTip(), nullptr);  // the failure removed it
    EXPECT_EQ(dialogsIn(steps), (std::vector<std::string>{text("Calibration failed")}));
    // The failure dialog is confirmed before the next try, so that it is not in the way of the
    // second tap.
    ASSERT_TRUE(confirmDialog(lastDialogIn(steps)));
    // A second try: the controller stays silent, the tip goes after 5 s without a message.
    robot([](sim::RobotModes& r) {
        // With the controller muted no result can arrive, so only the tip's own timer can end the
        // wait.
        r.setCalibrationMuted(true);
        return 0;
    });
    ASSERT_TRUE(tap(steps->getCalibrateButton()));
    run(0.2);
    EXPECT_NE(steps->getWaitTip(), nullptr);
    advance(5.0f);
    EXPECT_EQ(steps->getWaitTip(), nullptr);
    EXPECT_EQ(steps->getStep(), 1);
    // The button has to take touches again after the timeout, or the user could not repeat the
    // step.
    EXPECT_TRUE(steps->getCalibrateButton()->isTouchEnabled());
}

TEST_F(CalibrationTest, WithoutTheLinkTheStepOffersTheConnection) {
    BalanceCommonScene* steps = BalanceCommonScene::create(2);
    ASSERT_NE(steps, nullptr);
    director()->getRunningScene()->addChild(steps);
    step(1);
    // No connection is made in this test. The call must therefore lead to the connection dialog,
    // and the button stays locked while that dialog is open.
    steps->clickCalibration(2);
    advance(0.15f);
    EXPECT_FALSE(steps->getCalibrateButton()->isTouchEnabled());
    ASSERT_TRUE(config()->getIsCanelExit());  // the two-button dialog is up
    // The back key is spent on the dialog and clears its guard; the settings screen must not come
    // up from this one key.
    testsupport::sendBackKey();
    step(2);
    EXPECT_FALSE(config()->getIsCanelExit());
    EXPECT_NE(runningName(), "settings");
}

TEST_F(CalibrationTest, ModeNotConfirmedShowsTheMessage) {
    connect();  // hands shaken, but nothing answers the mode request
    openScreen(StateBalanceCalibrationScene);
    // Set after the screen has opened and just before the press: -1 is the value the screen finds
    // when no mode has been confirmed, and it is what brings up the message.
    link()->setSwitchNum(-1);
    ASSERT_TRUE(tap(startButton()));
    // The 0.7 s cover the delay after which the screen looks at the mode number; checking at once
    // would find no dialog yet.
    advance(0.7f);
    EXPECT_EQ(dialogsOn<BalanceCalibrationScene>(),
              (std::vector<std::string>{text("mode switch unsuccessful")}));
    ASSERT_TRUE(confirmDialog(lastDialogOn<BalanceCalibrationScene>()));
    EXPECT_TRUE(dialogsOn<BalanceCalibrationScene>().empty());
    // Any other value: nothing, and a second press asks again.
    link()->setSwitchNum(1);
    // Emptying the queue drops the request of the first press, so the single entry checked below
    // must come from the second one.
    link()->clearCommandVector();
    ASSERT_TRUE(tap(startButton()));
    EXPECT_EQ(queued(5), (std::vector<std::string>{"55 01 05 00 03"}));
    advance(0.7f);
    EXPECT_TRUE(dialogsOn<BalanceCalibrationScene>().empty());
    EXPECT_NE(runningOf<BalanceCalibrationScene>(), nullptr);
}

// ---- PID tuning ----

TEST(PidNumbers, ValuesNumbersAndSliderPercents) {
    struct Case {
        int tag, percent;
        long value, shown;
    };
    // Values run evenly between each slider's ends: tag 0 from 36000 to 60000, 240 per percent;
    // tag 1 from 500 to 10000, 95 per percent; tag 2 from 22 to 50, 0.28 per percent. So 50 gives
    // 48000, 5250 and 36. For tag 2, 1 percent is 22.28, rounded to 22 and shown as 0, while 2
    // percent is 22.56, rounded to 23 and shown as 4.
    const Case cases[] = {{0, 50, 48000, 50},   {1, 50, 5250, 50}, {2, 50, 36, 50},      {0, 0, 36000, 0},
                          {0, 100, 60000, 100}, {1, 0, 500, 0},    {1, 100, 10000, 100}, {2, 0, 22, 0},
                          {2, 100, 50, 100},    {2, 1, 22, 0},     {2, 2, 23, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.percent);
        const long value = PIDBalanceParameter::valueForPercent(c.tag, c.percent);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(PIDBalanceParameter::numberShown(c.tag, value), c.shown);
    }
    // The slider's percent and the number beside it are worked out separately and may differ:
    // 36200 is 200 / 240 = 0.83 percent above the lower end, which puts the slider at 1 but shows
    // 0.
    EXPECT_EQ(PIDBalanceParameter::percentForValue(0, 36200), 1);
    EXPECT_EQ(PIDBalanceParameter::numberShown(0, 36200), 0);
    // Halves are rounded away from zero on both sides, so -2.5 becomes -3 and not -2.
    EXPECT_DOUBLE_EQ(PIDBalanceParameter::round_double(2.5), 3.0);
    EXPECT_DOUBLE_EQ(PIDBalanceParameter::round_double(-2.5), -3.0);
}

using PidTest = RobotModesTest;

TEST_F(PidTest, ReleasedSlidersSendTheirValues) {
    ASSERT_TRUE(connectSim());
    openScreen(StatePIDBalanceParameter);
    PIDBalanceParameter* screen = runningOf<PIDBalanceParameter>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(config()->getPercentscene(), 4);
    for (int tag = 0; tag < 3; ++tag) {
        engine::ui::Slider* slider = screen->getSlider(tag);
        ASSERT_NE(slider, nullptr);
        // A finger on the middle of the bar, then lifted.
        const engine::Size size = slider->getContentSize();
        const engine::Vec2 middle =
            slider->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        testsupport::touchBegan(middle);
        // The bar follows the finger at once, before it is lifted. The message is counted after
        // the release, and the exact lists below allow just one for each slider.
        EXPECT_EQ(slider->getPercent(), 50) << tag;
        testsupport::touchEnded(middle);
        run(0.2);
    }
    // The last two bytes hold the value, high byte first: BB 80 is 48000, 14 82 is 5250 and 00 24
    // is 36, the middle of each slider's range.
    EXPECT_EQ(received(0x03, 0x00, 0x03), (std::vector<std::string>{"55 03 00 03 00 BB 80"}));
    EXPECT_EQ(received(0x03, 0x00, 0x04), (std::vector<std::string>{"55 03 00 04 00 14 82"}));
    EXPECT_EQ(received(0x03, 0x00, 0x0A), (std::vector<std::string>{"55 03 00 0A 00 00 24"}));
    EXPECT_EQ(screen->getNumberText(2)->getString(), "50");
    // The controller's own state is read as well, which shows that the messages were understood
    // and not merely sent.
    const auto pid = robot([](sim::RobotModes& r) { return r.pid(); });
    EXPECT_EQ(pid.angleP, 48000u);
    EXPECT_EQ(pid.angleD, 5250u);
    EXPECT_EQ(pid.speed, 36u);
}

TEST_F(PidTest, RestoreShowsTheReportedValuesAfterOk) {
    ASSERT_TRUE(connectSim());
    robot([](sim::RobotModes& r) {
        sim::RobotModes::Pid tuned;
        // These are the upper ends of the three ranges, so the sliders open at 100 and the return
        // to 50 can be seen.
        tuned.angleP = 60000;
        tuned.angleD = 10000;
        tuned.speed = 50;
        r.setPid(tuned);
        return 0;
    });
    // The values are fetched before the screen opens, because the sliders take their first
    // position from what has been reported by then.
    link()->GetPIDCallfunc();
    run(0.3);
    openScreen(StatePIDBalanceParameter);
    PIDBalanceParameter* screen = runningOf<PIDBalanceParameter>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSlider(0)->getPercent(), 100);
    ASSERT_TRUE(tap(screen->getRoot()->getChildByName("btn3")));
    run(0.5);
    // The two buttons send the same command and differ in the last byte: 02 for this one, 01 for
    // btn2 in the next test.
    EXPECT_EQ(received(0x03, 0x00, 0x07, 5), (std::vector<std::string>{"55 03 00 07 02"}));
    ASSERT_EQ(dialogsOn<PIDBalanceParameter>(),
              (std::vector<std::string>{text("Parameter setting success")}));
    ASSERT_TRUE(confirmDialog(lastDialogOn<PIDBalanceParameter>()));
    // The controller now reports its middle values, and each comes out as 50 although the ranges
    // differ. They are read after the dialog has been confirmed, as the sliders are updated then.
    EXPECT_EQ(screen->getSlider(0)->getPercent(), 50);
    EXPECT_EQ(screen->getNumberText(1)->getString(), "50");
    EXPECT_EQ(screen->getSlider(2)->getPercent(), 50);
}

TEST_F(PidTest, NoReportWithinThreeSecondsFails) {
    ASSERT_TRUE(connectSim());
    robot([](sim::RobotModes& r) {
        r.setPidSilent(true);
        return 0;
    });
    openScreen(StatePIDBalanceParameter);
    PIDBalanceParameter* screen = runningOf<PIDBalanceParameter>();
    ASSERT_TRUE(tap(screen->getRoot()->getChildByName("btn2")));
    run(0.3);
    EXPECT_EQ(received(0x03, 0x00, 0x07, 5), (std::vector<std::string>{"55 03 00 07 01"}));
    EXPECT_NE(screen->getWaitTip(), nullptr);
    // Together with the 0.3 s already run this goes well past the three seconds, so the check does
    // not hang on the exact frame in which the timer ends.
    advance(3.3f);
    EXPECT_EQ(screen->getWaitTip(), nullptr);
    EXPECT_EQ(dialogsOn<PIDBalanceParameter>(), (std::vector<std::string>{text("Parameter save failed")}));
    // A late report, before the next button press, is ignored.
    link()->GetPIDCallfunc();
    run(0.3);
    EXPECT_EQ(dialogsOn<PIDBalanceParameter>().size(), 1u);
}

// ---- Balance angle ----

TEST(BalanceAngleTable, ChosenIndexAndValues) {
    // An angle has to lie close to an entry to choose it: 9049 still gives index 4, but 9100 falls
    // back to 0. The fallback is not the nearest entry, as 20000 also gives 0, while an angle of 0
    // gives 4.
    const std::pair<long, int> opened[] = {{27000, 0}, {30000, 0}, {22500, 1}, {18000, 2}, {13500, 3},
                                           {9000, 4},  {20000, 0}, {9049, 4},  {9100, 0},  {0, 4}};
    for (const auto& [angle, index] : opened)
        EXPECT_EQ(PIDBalanceAngle::indexForAngle(angle), index) << angle;
    const int values[] = {27000, 22500, 18000, 13500, 9000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(AngleNode::angleValue(i), values[i]);
    // An index outside 0 to 4 on either side yields 18000, the same value as index 2, instead of
    // reading past the table.
    EXPECT_EQ(AngleNode::angleValue(5), 18000);
    EXPECT_EQ(AngleNode::angleValue(-1), 18000);
}

using AngleTest = RobotModesTest;

TEST_F(AngleTest, EveryAngleTappedIsSentOnce) {
    ASSERT_TRUE(connectSim());
    // The angle must be set before the screen opens, as the chosen index is derived from it: 27000
    // gives index 0.
    config()->setPidAngle(27000);
    openScreen(StatePIDBalanceAngle);
    PIDBalanceAngle* screen = runningOf<PIDBalanceAngle>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(config()->getTempIndex(), 0);
    EXPECT_EQ(config()->getPercentscene(), 5);
    // The last two bytes are the angle, high byte first: 57 E4 is 22500 and 23 28 is 9000. Entry 0
    // is left empty because that angle's message is added after the loop.
    const char* expected[] = {"", "55 03 00 09 00 57 E4", "55 03 00 09 00 46 50", "55 03 00 09 00 34 BC",
                              "55 03 00 09 00 23 28"};
    std::vector<std::string> sent;
    // Index 0 comes last because it is already chosen when the screen opens, and tapping the
    // chosen item sends nothing. By the end it is a real change again.
    for (int index : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(index);
        auto* item = dynamic_cast<AngleNode*>(screen->getRow()->getChildByTag(index));
        ASSERT_NE(item, nullptr);
        // The row scrolls so the chosen item stays in view.
        screen->getRow()->setInnerContainerPosition(engine::Vec2(
            static_cast<float>(config()->getScrollPositionByIndex(index, config()->getNodeSizeWidth())), 0));
        step(1);
        ASSERT_TRUE(tap(item->getRoot()->getChildByName("Image_1")));
        run(0.8);
        EXPECT_EQ(config()->getTempIndex(), index);
        EXPECT_TRUE(config()->getIsAngleAction());
        if (index != 0) sent.push_back(expected[index]);
    }
    sent.push_back("55 03 00 09 00 69 78");
    // Comparing the full list checks the order and also that no tap sent its angle twice.
    EXPECT_EQ(received(0x03, 0x00, 0x09), sent);
    EXPECT_EQ(robot([](sim::RobotModes& r) { return int(r.pid().angle); }), 27000);
}

TEST_F(AngleTest, TappingTheChosenItemSendsNothingAndLeavingClearsTheChoice) {
    ASSERT_TRUE(connectSim());
    // 18000 opens the screen with index 2 chosen, so the tap below lands on the item that is
    // already selected.
    config()->setPidAngle(18000);
    openScreen(StatePIDBalanceAngle);
    PIDBalanceAngle* screen = runningOf<PIDBalanceAngle>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(config()->getTempIndex(), 2);
    auto* item = dynamic_cast<AngleNode*>(screen->getRow()->getChildByTag(2));
    screen->getRow()->setInnerContainerPosition(engine::Vec2(
        static_cast<float>(config()->getScrollPositionByIndex(2, config()->getNodeSizeWidth())), 0));
    step(1);
    ASSERT_TRUE(tap(item->getRoot()->getChildByName("Image_2")));
    run(0.5);
    EXPECT_TRUE(received(0x03, 0x00, 0x09).empty());
    testsupport::sendBackKey();
    run(0.3);
    testsupport::settleScenes();
    EXPECT_EQ(runningName(), "settings");
    // Leaving sets the index to -1, which is no valid entry, so the choice made here does not
    // carry over to the next screen.
    EXPECT_EQ(config()->getTempIndex(), -1);
    // As after calibration, leaving ends with a request for mode 1.
    EXPECT_EQ(received(0x01, 0x05, 0x00).back(), "55 01 05 00 01 00 00");
}

}  // namespace

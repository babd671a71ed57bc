// The update progress screen: the bar and its percentage text through a run of several
// files, each confirmed file recorded and deleted, the completion, failure and link-lost
// dialogs of the link, the tip lines and the sensor and voice-library runs.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "UpdateTestKit.h"
#include "engine/Label.h"
#include "engine/ClippingNode.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "update/ProgressLayer.h"

namespace {

using updatetest::entry;
using updatetest::UpdateTest;

// The two bar helpers are checked as plain functions first; the other tests run the whole screen
// on the messages a link raises, one for the frames left of the current file and one for a file's
// result. A test fills the file list, calls show(), and then raises messages through framesLeft()
// and result(). The list has to be filled before show(), because the bar's shares stay tied to the
// starting number of files while confirmed entries leave the list. The percentage follows a
// message at once, whereas dialogs and tip texts need a little time to pass.
TEST(ProgressText, HundredthsRoundedAtTheThirdDecimal) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0.00%"},      {33.3333f, "33.33%"}, {66.6667f, "66.67%"},
                 {99.996f, "100.00%"}, {12.344f, "12.34%"},  {100.0f, "100.00%"}};
    for (const auto& c : cases) EXPECT_EQ(ProgressLayer::percentText(c.value), c.text) << c.value;
}

TEST(ProgressBar, EachOfThreeFilesMovesTheBarByAThird) {
    // The files already done count whole and the current one by its sent share. With 2 of 3 files
    // left and 50 of 100 frames left that is (1 + 0.5) / 3, or 50%. With one frame left of the
    // first file it is 0.99 / 3, or 33%.
    const struct {
        int filesLeft, framesLeft;
        const char* text;
    } cases[] = {{3, 100, "0.00%"}, {3, 1, "33.00%"},   {2, 100, "33.33%"},
                 {2, 50, "50.00%"}, {1, 100, "66.67%"}, {1, 0, "100.00%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressLayer::percentText(ProgressLayer::barValue(c.filesLeft, 3, c.framesLeft, 100)),
                  c.text)
            << c.filesLeft << " files left, " << c.framesLeft << " frames left";
    }
}

class ProgressTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        // These are screens a run's dialogs can lead to; registering plain ones lets a test follow
        // the game state there.
        for (eGameState state : {StateAllUpdateLayer, StateFirmwareUpdateScene, StateSoundUpdateScene})
            manager()->registerScreen(state, shelltest::screen("state" + std::to_string(state)));
        handshake();
        link()->setIsPronMove(true);
    }
    // Each call replaces the running scene and overwrites progress_, so a pointer kept from an
    // earlier call must not be used. The two frames let the new scene take over before its layer
    // is looked up. The default of four lines matches the four tip lines passed here.
    ProgressLayer* show(const std::string& kind, int lines = 4) {
        director()->replaceScene(ProgressLayer::createScene("one\ntwo\nthree\nfour", kind, lines));
        step(2);
        progress_ = layerOf<ProgressLayer>(director()->getRunningScene());
        return progress_;
    }
    // The total is set before the message goes out, since the handler needs it to turn the frames
    // left into a share. The message carries the address of a parameter, which is valid only
    // during the raise.
    void framesLeft(LeftNumCount left, int total = 100) {
        link()->setMaxNum(total);
        raise("LeftNumMessage", &left);
    }
    void result(int code, int module, int file = 0) {
        // Only three bytes matter here: the result code at 4, the module at 5 and the library
        // file's id at 6. The others stay zero. In these tests code 5 confirms a file, and modules
        // 200, 202 and 203 answer for the controller, balance and voice parts.
        std::array<unsigned char, 20> frame{};
        frame[4] = static_cast<unsigned char>(code);
        frame[5] = static_cast<unsigned char>(module);
        frame[6] = static_cast<unsigned char>(file);
        raise("errorMessgae", frame.data());
    }
    PopMenu* endDialog() {
        // The dialog appears slightly after the result that asks for it, so looking for it at once
        // would find nothing.
        advance(0.05f);
        return dialogOn();
    }

    // The pointer is borrowed from the running scene and becomes invalid when that scene is
    // replaced.
    ProgressLayer* progress_ = nullptr;
};

TEST_F(ProgressTest, AFirmwareRunRecordsEachConfirmedFileAndEndsInTheCompletionDialog) {
    setFirmware(
        {entry("1", "bal.bin", "1.1.0"), entry("2", "voice.bin", "1.2.0"), entry("3", "cc.bin", "1.6.0")});
    ASSERT_NE(show(ProgressLayer::kKindFirmware), nullptr);
    EXPECT_EQ(progress_->getPercentage(), "0.00%");
    EXPECT_EQ(progress_->getFileTotal(), 3);
    EXPECT_EQ(link()->getTimeoutHanglling(), ProgressLayer::kIdleTimeoutWhileShown);

    framesLeft(100);
    EXPECT_EQ(progress_->getPercentage(), "0.00%");
    framesLeft(50);
    // Half of the first of three files is a sixth of the run, hence 16.67%.
    EXPECT_EQ(progress_->getPercentage(), "16.67%");

    // One confirmation does three things: it stores the file's version as the link's version for
    // that module, deletes the file from disk and takes its entry off the list.
    result(5, 202);
    EXPECT_EQ(link()->getVersionFirmStrBalance(), "1.1.0");
    EXPECT_FALSE(exists("sensor/bal.bin"));
    EXPECT_EQ(config()->getFirmVector().size(), 2u);
    framesLeft(100);
    EXPECT_EQ(progress_->getPercentage(), "33.33%");

    result(5, 203);
    EXPECT_EQ(link()->getVersionFirmStrVoice(), "1.2.0");
    framesLeft(100);
    EXPECT_EQ(progress_->getPercentage(), "66.67%");
    result(5, 200);
    EXPECT_EQ(link()->getVersionFirmStrCC(), "1.6.0");
    // The last confirmation fills the bar by itself, without a further message about frames.
    EXPECT_EQ(progress_->getPercentage(), "100.00%");
    EXPECT_FALSE(progress_->getProgressFlag());
    EXPECT_FALSE(exists("sensor/"));

    // Later progress changes nothing.
    framesLeft(90);
    EXPECT_EQ(progress_->getPercentage(), "100.00%");
    PopMenu* dialog = endDialog();
    EXPECT_EQ(message(dialog), text("updating completed"));
    confirm(dialog);
    advance(0.3f);
    EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);
    // The idle timeout used while the screen is shown has to be put back on leaving, or it would
    // stay in force for the screens that follow.
    EXPECT_EQ(link()->getTimeoutHanglling(), ProgressLayer::kIdleTimeoutAfter);
}

TEST_F(ProgressTest, AnotherModuleNumberDeletesNothingButEndsARunWithNothingLeft) {
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    show(ProgressLayer::kKindFirmware);
    // Module 201 matches no entry, so the file, its entry and the version stay as they were and
    // the run goes on. The confirmation from module 200 is what ends it.
    result(5, 201);
    EXPECT_EQ(config()->getFirmVector().size(), 1u);
    EXPECT_TRUE(exists("sensor/cc.bin"));
    EXPECT_EQ(link()->getVersionFirmStrCC(), "");
    EXPECT_TRUE(progress_->getProgressFlag());
    result(5, 200);
    EXPECT_FALSE(progress_->getProgressFlag());
}

TEST_F(ProgressTest, EveryFailureResultAsksForTheFailureDialogAndRecordsNothing) {
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    show(ProgressLayer::kKindFirmware);
    // Codes 2 and 0 both count as failures, and each raises its own dialog, hence the count of
    // two.
    result(2, 200);
    result(0, 200);
    advance(0.05f);
    EXPECT_EQ(dialogCount(), 2);
    EXPECT_EQ(message(dialogOn()), text("Update Data error"));
    EXPECT_EQ(link()->getVersionFirmStrCC(), "");
    EXPECT_TRUE(exists("sensor/cc.bin"));
    confirm(dialogOn());
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
}

TEST_F(ProgressTest, ALostLinkShowsTheReconnectDialog) {
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    show(ProgressLayer::kKindFirmware);
    framesLeft(40);
    raise("deviceDisconnected", nullptr);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    PopMenu* dialog = endDialog();
    EXPECT_EQ(message(dialog), text("Bluetooth disconnected"));
    // The unfinished file stays on the list when the link drops.
    EXPECT_EQ(config()->getFirmVector().size(), 1u);
}

TEST_F(ProgressTest, TheThumbStaysOnTheScreenAtNoneAndAtAll) {
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    show(ProgressLayer::kKindFirmware);
    engine::ui::ControlSlider* bar = progress_->getSlider();
    engine::Sprite* thumb = bar->getThumbSprite();
    ASSERT_FALSE(thumb->getChildren().empty());
    const engine::Vec2 origin = director()->getVisibleOrigin();
    const engine::Size visible = director()->getVisibleSize();
    // The two ends of the bar are where the thumb reaches furthest to the left and to the right.
    for (float value : {0.0f, 100.0f}) {
        bar->setValue(value);
        // The thumb's child is measured as well, because it can reach further out than the thumb
        // itself.
        for (engine::Node* node : {static_cast<engine::Node*>(thumb), thumb->getChildren().front()}) {
            const engine::Size size = node->getContentSize();
            const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2::ZERO);
            const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
            EXPECT_GE(low.x, origin.x - 0.5f) << value;
            EXPECT_LE(high.x, origin.x + visible.width + 0.5f) << value;
        }
    }
    // The bar still spans most of the screen.
    const float barWidth = bar->getContentSize().width * bar->getScaleX() * bar->getParent()->getScaleX();
    EXPECT_GT(barWidth, visible.width * 0.85f);
}

// At rest the window shows one tip line whole, with the tails of "g" and "p", in both languages.
TEST_F(ProgressTest, TheTipWindowIsOneWholeLineHigh) {
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    for (eLanguageType language : {LanguageEnglish, LanguageChinese}) {
        config()->setLanguageType(language);
        show(ProgressLayer::kKindFirmware);
        // The stencil of the clipping node decides what is visible, so its height is the height of
        // the window.
        engine::Node* stencil = progress_->getTipWindow()->getStencil();
        ASSERT_NE(stencil, nullptr);
        EXPECT_NEAR(stencil->getContentSize().height, progress_->getTipLabel()->getLineHeight(), 0.01f)
            << language;
    }
}

TEST_F(ProgressTest, TheTipLinesShowOnceTheBarMovesAndTheLastFrameSaysWhatFollows) {
    setFirmware({entry("1", "bal.bin", "1.1.0"), entry("3", "cc.bin", "1.6.0")});
    show(ProgressLayer::kKindFirmware);
    framesLeft(100);
    EXPECT_FALSE(progress_->getTipLabel()->isVisible());
    // This message moves the bar from 0% to 25%, but the tip is decided on the value the bar had
    // before it. The tip therefore appears with the next message.
    framesLeft(50);
    // The bar had not moved before this message.
    EXPECT_FALSE(progress_->getTipLabel()->isVisible());
    framesLeft(40);
    EXPECT_TRUE(progress_->getTipLabel()->isVisible());
    advance(0.05f);
    EXPECT_EQ(progress_->getTipLabel()->getString(), "one\ntwo\nthree\nfour");
    framesLeft(1);
    advance(0.05f);
    // The last frame of a file that has another behind it announces the verifying; the last frame
    // of the final file, below, announces the updating of the program.
    EXPECT_EQ(progress_->getTipLabel()->getString(), text("Verifying"));
    result(5, 202);
    framesLeft(50);
    framesLeft(1);
    advance(0.05f);
    EXPECT_EQ(progress_->getTipLabel()->getString(), text("updating program"));
}

TEST_F(ProgressTest, AVoiceLibraryRunEndsWhenEveryFileIsConfirmed) {
    setVoiceLibrary({entry("4", "v4.bin", "3.1.0"), entry("9", "v9.bin", "3.2.0")});
    show(ProgressLayer::kKindVoiceLibrary, 3);
    EXPECT_EQ(progress_->getKindCode(), 2);
    // File 9 is confirmed before file 4, which shows that entries are matched by id and not by
    // their order in the list.
    result(5, 203, 9);
    ASSERT_EQ(config()->getSoundVector().size(), 1u);
    EXPECT_EQ(config()->getSoundVector()[0].id, "4");
    result(5, 200, 4);
    EXPECT_EQ(config()->getSoundVector().size(), 1u) << "only the voice module confirms library files";
    result(5, 203, 4);
    EXPECT_TRUE(config()->getSoundVector().empty());
    // Once the list is empty, the link takes over the library version held in the configuration.
    EXPECT_EQ(link()->getVersionSoundStr(), config()->getSversionSoundStr());
    EXPECT_FALSE(exists("sound/"));
    EXPECT_EQ(message(endDialog()), text("updating completed"));
}

TEST_F(ProgressTest, AVoiceLibraryRunWaitsForTheLinksFollowUpQuestions) {
    setVoiceLibrary({entry("4", "v4.bin", "3.1.0")});
    show(ProgressLayer::kKindVoiceLibrary, 3);
    // While these entries wait on the link, the confirmed last file does not end the run: no
    // dialog comes even after half a second. Once they are cleared, the run ends within 0.15
    // seconds.
    link()->setFirmwareStructVersion({entry("5", "", "3.1.0"), entry("6", "", "3.1.0")});
    result(5, 203, 4);
    advance(0.5f);
    EXPECT_TRUE(progress_->getProgressFlag());
    EXPECT_EQ(dialogCount(), 0);
    link()->setFirmwareStructVersion({});
    advance(0.15f);
    EXPECT_FALSE(progress_->getProgressFlag());
    EXPECT_EQ(message(endDialog()), text("updating completed"));
}

TEST_F(ProgressTest, ASensorRunFollowsTheFramesOfItsOneFile) {
    show(ProgressLayer::kKindSensor);
    framesLeft(75);
    EXPECT_EQ(progress_->getPercentage(), "25.00%");
    EXPECT_EQ(progress_->getFileTotal(), 1);
    // A confirmation does not end a sensor run, unlike the other two kinds.
    result(5, 200);
    EXPECT_TRUE(progress_->getProgressFlag());
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    // Replacing the scene takes the progress screen away, and its leaving sets the link's update
    // state back to normal.
    director()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
}

TEST_F(ProgressTest, NothingUnderTheScreenCanBeTouched) {
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    show(ProgressLayer::kKindFirmware);
    bool touched = false;
    auto* under = engine::ui::Button::create();
    under->setContentSize(engine::Size(200, 200));
    under->ignoreContentAdaptWithSize(false);
    under->setPosition(engine::Vec2(480, 270));
    under->addClickEventListener([&](engine::Ref*) { touched = true; });
    // The order of -1 puts the button beneath the progress screen. The tap lands 10 units from the
    // button's position, so the button would take it if the screen let touches through.
    director()->getRunningScene()->addChild(under, -1);
    testsupport::tapAt(engine::Vec2(470, 260));
    EXPECT_FALSE(touched);
}

}  // namespace

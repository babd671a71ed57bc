// The sound panel: the app-sound switch, the robot volume sent once per release, and
// both kept in config.json across a restart.
#include "SettingsTestKit.h"

#include "engine/FileUtils.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ControlSwitch.h"
#include "screens/settings/MusicConfigScene.h"

namespace {

using settingstest::SettingsTest;

using SoundPanelTest = SettingsTest;

// Moving the controls to the stored values must not run their handlers as if the user had acted.
// The configuration is therefore read back after opening, and the queue must hold no volume frame.
TEST_F(SoundPanelTest, OpeningShowsTheStoredValuesAndSendsNothing) {
    connect();
    config()->setAppEffect(0);
    config()->setRobotVolume(9.0);
    MusicConfigScene* panel = show(MusicConfigScene::create());
    EXPECT_FALSE(panel->getSoundSwitch()->isOn());
    EXPECT_EQ(panel->getSoundSwitch()->getThumbSprite()->getName(), "ui_set_grayball.png");
    EXPECT_EQ(config()->getAppEffect(), 0);
    EXPECT_FLOAT_EQ(panel->getVolumeSlider()->getValue(), 9.0f);
    EXPECT_DOUBLE_EQ(config()->getRobotVolume(), 9.0);
    // Entering asks for normal mode; no volume frame.
    EXPECT_EQ(queued(5), (std::vector<std::string>{"55 01 05 00 01"}));
}

TEST_F(SoundPanelTest, SwitchSetsTheAppEffectAndItsBall) {
    MusicConfigScene* panel = show(MusicConfigScene::create());
    // The switch has to start on, so that the first setOn(false) below is a real change.
    ASSERT_TRUE(panel->getSoundSwitch()->isOn());
    panel->getSoundSwitch()->setOn(false);
    EXPECT_EQ(config()->getAppEffect(), 0);
    EXPECT_EQ(panel->getSoundSwitch()->getThumbSprite()->getName(), "ui_set_grayball.png");
    panel->getSoundSwitch()->setOn(true);
    EXPECT_EQ(config()->getAppEffect(), 1);
    EXPECT_EQ(panel->getSoundSwitch()->getThumbSprite()->getName(), "ui_set_redball.png");
}

// The stored value and the sent one differ on purpose: 7.9 is kept with its fraction, while the
// frame carries the whole part, 07, without rounding up to 8.
TEST_F(SoundPanelTest, AReleaseStoresTheValueAndSendsItTruncated) {
    connect();
    config()->setRobotVolume(3.0);
    MusicConfigScene* panel = show(MusicConfigScene::create());
    link()->clearCommandVector();
    engine::ui::ControlSlider* slider = panel->getVolumeSlider();
    // The engine's slider reports its final value when the finger lifts; a set value
    // while not held stands for that report.
    slider->setSelected(true);
    slider->setValue(12.0f);  // while held: ignored
    EXPECT_DOUBLE_EQ(config()->getRobotVolume(), 3.0);
    EXPECT_TRUE(queued().empty());
    slider->setSelected(false);
    slider->setValue(7.9f);
    // The slider works in float and the configuration in double, so 7.9 does not arrive exactly
    // and a small tolerance is needed.
    EXPECT_NEAR(config()->getRobotVolume(), 7.9, 1e-5);
    EXPECT_EQ(queued(5), (std::vector<std::string>{"55 02 03 00 07"}));
}

// Without a link the value is not stored either, so 4 stays. The slider is disabled until the
// dialog appears about a tenth of a second later, which keeps further moves out in the meantime.
TEST_F(SoundPanelTest, WithoutTheHandshakeTheVolumeStaysAndTheConnectDialogShows) {
    config()->setRobotVolume(4.0);
    MusicConfigScene* panel = show(MusicConfigScene::create());
    panel->getVolumeSlider()->setValue(11.0f);
    EXPECT_DOUBLE_EQ(config()->getRobotVolume(), 4.0);
    EXPECT_FALSE(panel->getVolumeSlider()->isEnabled());
    EXPECT_TRUE(dialogTexts().empty());
    advance(0.12f);
    EXPECT_TRUE(panel->getVolumeSlider()->isEnabled());
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{text("Bluetooth not connected")}));
    EXPECT_TRUE(queued().empty());
}

TEST_F(SoundPanelTest, VolumeIsDroppedWhileOtherFramesWait) {
    connect();
    MusicConfigScene* panel = show(MusicConfigScene::create());  // leaves the mode switch queued
    // The queue is not empty at this point, so the volume is stored as 5 but its frame is left
    // out. Other tests clear the queue first in order to see the volume frame.
    panel->getVolumeSlider()->setValue(5.0f);
    EXPECT_DOUBLE_EQ(config()->getRobotVolume(), 5.0);
    EXPECT_EQ(queued(5), (std::vector<std::string>{"55 01 05 00 01"}));
}

TEST_F(SoundPanelTest, LeavingWritesConfigJsonAndTheValuesSurviveARestart) {
    connect();
    MusicConfigScene* panel = show(MusicConfigScene::create());
    link()->clearCommandVector();
    panel->getSoundSwitch()->setOn(false);
    panel->getVolumeSlider()->setValue(6.5f);
    // The file is written when the panel leaves the scene, not at each change, so the restart
    // below depends on this call.
    panel->removeFromParent();  // leaving the scene writes the file
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "config.json";
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(path));

    // Without this the values would still be in memory and the checks would prove nothing about
    // the file. The next config() call starts from a new object that LoadingJson() fills.
    ConfigDataManager::destroyInstance();  // a new launch
    config()->LoadingJson("config.json");
    EXPECT_EQ(config()->getAppEffect(), 0);
    // The file keeps the volume as a whole number.
    EXPECT_DOUBLE_EQ(config()->getRobotVolume(), 6.0);
}

// The offsets count from the middle of the box, negative to the left. The English sound label
// stands 23 further left than the Chinese one (-148 against -125), whereas for the volume label
// the Chinese one stands 4.5 further left (-140 against -135.5).
TEST_F(SoundPanelTest, EnglishLabelsStandFurtherLeftThanChinese) {
    struct Case {
        eLanguageType language;
        float soundDx, volumeDx;
    };
    for (const Case& c : {Case{LanguageEnglish, -148.0f, -135.5f}, Case{LanguageChinese, -125.0f, -140.0f}}) {
        // The positions are fixed while the panel is built, so each language needs its own panel,
        // created after the change.
        config()->setLanguageType(c.language);
        MusicConfigScene* panel = MusicConfigScene::create();
        const engine::Size box = SettingsPanel::boxSize();
        EXPECT_FLOAT_EQ(panel->getSoundLabel()->getPositionX(), box.width / 2.0f + c.soundDx);
        EXPECT_FLOAT_EQ(panel->getVolumeLabel()->getPositionX(), box.width / 2.0f + c.volumeDx);
    }
}

}  // namespace

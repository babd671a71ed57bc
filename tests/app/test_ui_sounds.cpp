// Sound effects and music through the engine's audio.
#include <gtest/gtest.h>
#include "KitPaths.h"

#include <filesystem>
#include <string>

#include "app/AudioCache.h"
#include "config/ConfigDataManager.h"
#include "engine/AudioEngine.h"
#include "support/TempDir.h"

namespace {

// Checks effects and music by reading the list of calls the audio engine keeps, so nothing has to
// be heard. Both audio singletons are destroyed before each test, which is why an empty list or
// its last entry can be tied to the test's own actions. The setting that mutes effects lives in a
// third singleton, dropped after each test. The final test uses none of this and looks for the
// sound files on disk.
class SoundTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        engine::AudioEngine::destroyInstance();
        AudioCache::destroyInstance();
    }
    void TearDown() override {
        AudioCache::destroyInstance();
        ConfigDataManager::destroyInstance();
    }
    static AudioCache* sounds() { return AudioCache::getInstance(); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static void setAppSound(int value) { ConfigDataManager::getInstance()->setAppEffect(value); }
};

TEST_F(SoundTest, EffectsWithSoundsOffAndNotForcedNeverReachTheEngine) {
    // Not only 0 means off: 2 and -1 must mute as well, while the tests that want sound use 1.
    for (int setting : {0, 2, -1}) {
        setAppSound(setting);
        EXPECT_EQ(sounds()->playEffect("warn.wav", false, false), 0xFFFFFFFFu) << setting;
        // Leaving out the last argument must mean not forced. The line above spells out the
        // number, which pins the value of the constant.
        EXPECT_EQ(sounds()->playEffect("warn.wav", true), AudioCache::kNoSound) << setting;
    }
    // Not even a stop was sent, so a muted effect does not cut off one that is already playing.
    EXPECT_TRUE(audio()->calls().empty());
}

TEST_F(SoundTest, ForcedEffectPlaysWithSoundsOff) {
    setAppSound(0);
    const unsigned int id = sounds()->playEffect("wireless_car_blow.wav", false, true);
    ASSERT_NE(id, AudioCache::kNoSound);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    const engine::AudioEngine::Call& play = audio()->calls().back();
    EXPECT_EQ(play.operation, "playEffect");
    EXPECT_EQ(play.path, "Music/wireless_car_blow.wav");
    EXPECT_TRUE(play.found);
    EXPECT_FALSE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    EXPECT_FLOAT_EQ(play.pan, 0.0f);
    EXPECT_FLOAT_EQ(play.gain, 1.0f);
}

TEST_F(SoundTest, StartingAnEffectStopsTheOneBefore) {
    setAppSound(1);
    const unsigned int first = sounds()->playEffect("wirelwss_btn_click.wav");
    const unsigned int second = sounds()->playEffect("backbtn.wav", true, false);
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    EXPECT_TRUE(audio()->isEffectPlaying(second));
    ASSERT_EQ(audio()->playingEffects().size(), 1u);
    EXPECT_TRUE(audio()->playingEffects()[0].loop);
    // Every play is preceded by stopping all effects.
    const auto& calls = audio()->calls();
    // Two plays make two pairs of stop and play, so four calls. The check also keeps the index
    // size() - 2 below from wrapping around on a short list.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[calls.size() - 2].operation, "stopAllEffects");
    EXPECT_EQ(calls.back().operation, "playEffect");
}

TEST_F(SoundTest, StopsPassToTheEngine) {
    setAppSound(1);
    const unsigned int a = sounds()->playEffect("path.wav");
    sounds()->stopEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    const unsigned int b = sounds()->playEffect("path.wav");
    sounds()->stopAllEffects();
    EXPECT_FALSE(audio()->isEffectPlaying(b));
}

TEST_F(SoundTest, BackgroundMusicIgnoresTheSoundSetting) {
    setAppSound(0);
    sounds()->playBackgroundMusic("selectcar.wav", true);
    EXPECT_EQ(audio()->backgroundMusicPath(), "Music/selectcar.wav");
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    sounds()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->calls().back().release);
}

TEST_F(SoundTest, PathsAndInstanceLifeCycle) {
    EXPECT_EQ(sounds()->fullPathForAudioName("path.wav"), "Music/path.wav");
    // A null name is treated as empty and leaves just the folder.
    EXPECT_EQ(sounds()->fullPathForAudioName(nullptr), "Music/");
    // The effect is forced, so it is the null name and not the setting that prevents it from
    // playing.
    EXPECT_EQ(sounds()->playEffect(nullptr, false, true), AudioCache::kNoSound);
    AudioCache* first = sounds();
    EXPECT_EQ(sounds(), first);
    EXPECT_TRUE(first->init());
    AudioCache::destroyInstance();
    AudioCache::destroyInstance();  // twice is harmless
    // Only checks that a new instance is made on demand. Comparing it with the old pointer would
    // be unreliable, as the new object may get the same address.
    EXPECT_NE(sounds(), nullptr);
}

TEST(ShippedSounds, EveryNamedSoundIsUnderMusic) {
    const char* const names[] = {
        "wirelwss_btn_click.wav",
        "warn.wav",
        "backbtn.wav",
        "rockerm.wav",
        "key_01.wav",
        "Switch-interface.wav",
        "configscene_list.wav",
        "drap.wav",
        "popmenu.wav",
        "path.wav",
        "programdownload.wav",
        "select_module.wav",
        "select_onemodule.wav",
        "selectcar.wav",
        "selecttavo.wav",
        "wireless_car_start.wav",
        "wireless_car_wheel_killed.wav",
        "wireless_car_blow.wav",
    };
    // The names have to match the files letter for letter, unusual spellings included. EXPECT lets
    // the loop go on, so one run reports all the files that are absent.
    for (const char* name : names) {
        const std::filesystem::path path =
            std::filesystem::path(KIT_SOURCE_DIR) / "resources" / "Music" / name;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
    }
}

}  // namespace

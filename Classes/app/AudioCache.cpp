/*
 * Plays effects and background music through the engine's AudioEngine, building paths from bare
 * file names. The lazily created singleton holds no playback state of its own, and unforced
 * effects first pass the setting in ConfigDataManager.
 */
#include "app/AudioCache.h"

#include "app/base/SingletonRegistry.h"
#include "config/ConfigDataManager.h"
#include "engine/AudioEngine.h"

namespace {

constexpr const char* kSoundFolder = "Music/";
constexpr float kPitch = 1.0f;
constexpr float kPan = 0.0f;
constexpr float kGain = 1.0f;

}  // namespace

AudioCache* AudioCache::s_instance = nullptr;

AudioCache* AudioCache::getInstance() {
    if (!s_instance) {
        s_instance = SingletonRegistry::joined(new AudioCache(), &destroyInstance);
        s_instance->init();
    }
    return s_instance;
}

void AudioCache::destroyInstance() {
    // The pointer is cleared before the release, so a getInstance call made during it creates a
    // new object instead of returning the one going away.
    AudioCache* instance = s_instance;
    s_instance = nullptr;
    if (instance) instance->release();
}

bool AudioCache::init() { return true; }

std::string AudioCache::fullPathForAudioName(const char* name) const {
    return std::string(kSoundFolder) + (name ? name : "");
}

unsigned int AudioCache::playEffect(const char* name, bool loop, bool force) {
    if (!name) return kNoSound;
    if (!force && ConfigDataManager::getInstance()->getAppEffect() != 1) return kNoSound;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Comes after both refusals, so a call that returns kNoSound leaves the effect now playing
    // alone.
    audio->stopAllEffects();
    return audio->playEffect(fullPathForAudioName(name), loop, kPitch, kPan, kGain);
}

void AudioCache::stopEffect(unsigned int id) { engine::AudioEngine::getInstance()->stopEffect(id); }

void AudioCache::stopAllEffects() { engine::AudioEngine::getInstance()->stopAllEffects(); }

void AudioCache::playBackgroundMusic(const char* name, bool loop) {
    if (!name) return;
    engine::AudioEngine::getInstance()->playBackgroundMusic(fullPathForAudioName(name), loop);
}

void AudioCache::stopBackgroundMusic(bool release) {
    engine::AudioEngine::getInstance()->stopBackgroundMusic(release);
}

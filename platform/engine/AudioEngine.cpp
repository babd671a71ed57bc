/*
 * Turns playback requests into changes of in-memory lists and flags, and adds each request to the
 * call record even when it changes nothing. An effect enters effects_ in playEffect and stays
 * until a stop call removes it, while music is a single path with playing and paused flags.
 * Looking up a sound file only fills the record's found flag and never blocks a request. Nothing
 * here locks, so calls must not overlap between threads.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <memory>

#include "engine/FileUtils.h"

namespace engine {

namespace {

// After destroyInstance the next getInstance builds a fresh engine whose ids start at 1 again;
// pointers obtained earlier are then dangling.
std::unique_ptr<AudioEngine>& holder() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// 1.7 becomes 1 and -0.2 becomes 0.
float clampVolume(float volume) { return std::max(0.0f, std::min(1.0f, volume)); }

bool soundFileExists(const std::string& path) { return FileUtils::getInstance()->isFileExist(path); }

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    std::unique_ptr<AudioEngine>& instance = holder();
    if (!instance) instance.reset(new AudioEngine());
    return instance.get();
}

void AudioEngine::destroyInstance() { holder().reset(); }

// The reference points into calls_, so fill in the remaining fields before the next record() or
// clearCalls(), which can invalidate it.
AudioEngine::Call& AudioEngine::record(const std::string& operation, const std::string& path,
                                       unsigned int id) {
    Call call;
    call.operation = operation;
    call.path = path;
    call.id = id;
    calls_.push_back(call);
    return calls_.back();
}

// Null for an unknown id. The pointer holds only until effects_ next changes.
AudioEngine::Effect* AudioEngine::findEffect(unsigned int id) {
    for (Effect& effect : effects_) {
        if (effect.id == id) return &effect;
    }
    return nullptr;
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    unsigned int id = nextId_++;
    // After 0xFFFFFFFE is handed out the counter goes back to 1, so it skips both reserved values.
    if (nextId_ == 0xFFFFFFFFu) nextId_ = 1;  // 0 and -1 mean "nothing played" to callers
    Effect effect;
    effect.id = id;
    effect.path = path;
    effect.loop = loop;
    effect.pitch = pitch;
    effect.pan = pan;
    effect.gain = gain;
    effects_.push_back(effect);
    Call& call = record("playEffect", path, id);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.found = soundFileExists(path);
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    record("stopEffect", std::string(), id);
    effects_.erase(
        std::remove_if(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; }),
        effects_.end());
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    effects_.clear();
}

void AudioEngine::pauseEffect(unsigned int id) {
    record("pauseEffect", std::string(), id);
    // An id that is unknown or already stopped leaves the effects alone, but the call is still
    // recorded.
    if (Effect* effect = findEffect(id)) effect->paused = true;
}

void AudioEngine::resumeEffect(unsigned int id) {
    record("resumeEffect", std::string(), id);
    if (Effect* effect = findEffect(id)) effect->paused = false;
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (Effect& effect : effects_) effect.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    // Effects paused one by one through pauseEffect resume here too, as no note is kept of who
    // paused them.
    for (Effect& effect : effects_) effect.paused = false;
}

void AudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path).found = soundFileExists(path);
    // Effects and music share this list, which holds a path once however often it is preloaded.
    if (std::find(preloaded_.begin(), preloaded_.end(), path) == preloaded_.end()) preloaded_.push_back(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    // Only the preload entry goes; effects already playing from this path stay in effects_.
    preloaded_.erase(std::remove(preloaded_.begin(), preloaded_.end(), path), preloaded_.end());
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    // The record shows the clamped volume, not the one asked for. The gain of each effect is left
    // as it was.
    record("setEffectsVolume").volume = effectsVolume_;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Call& call = record("playBackgroundMusic", path);
    call.loop = loop;
    call.found = soundFileExists(path);
    // A new track simply replaces the current one, with no stop recorded, and starts unpaused even
    // if the old one was paused.
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").release = releaseData;
    musicPlaying_ = false;
    musicPaused_ = false;
    // Without releaseData the path stays readable after the stop, so a non-empty path does not
    // mean that music plays.
    if (releaseData) musicPath_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Guarded so that a pause with no music does not leave the paused flag set.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    // musicPlaying_ is untouched, so resuming after a stop does not start the music again.
    musicPaused_ = false;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path).found = soundFileExists(path);
    if (std::find(preloaded_.begin(), preloaded_.end(), path) == preloaded_.end()) preloaded_.push_back(path);
}

bool AudioEngine::isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record("setBackgroundMusicVolume").volume = musicVolume_;
}

// False for a paused effect as well as for an unknown id, matching how paused music is reported.
bool AudioEngine::isEffectPlaying(unsigned int id) const {
    for (const Effect& effect : effects_) {
        if (effect.id == id) return !effect.paused;
    }
    return false;
}

}  // namespace engine

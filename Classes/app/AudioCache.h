#pragma once

#include <string>

#include "engine/Ref.h"

// The one way the app plays its short sounds. Every sound lies under "Music/" in the
// resources, so callers pass bare file names. One effect at a time: starting one stops the
// others. Effects obey the app-sound setting unless forced. Engine thread only.
class AudioCache : public engine::Ref {
public:
    // The id playEffect gives when nothing was played.
    static constexpr unsigned int kNoSound = 0xFFFFFFFFu;

    static AudioCache* getInstance();
    // Releases the instance; the next getInstance creates a new one.
    static void destroyInstance();

    virtual bool init();

    // The engine's sound id, or kNoSound when sounds are off and `force` is false (or the
    // name is null).
    unsigned int playEffect(const char* name, bool loop = false, bool force = false);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    // Background music ignores the app-sound setting.
    void playBackgroundMusic(const char* name, bool loop);
    void stopBackgroundMusic(bool release);
    // "Music/" + name.
    std::string fullPathForAudioName(const char* name) const;

private:
    AudioCache() = default;
    ~AudioCache() override = default;

    static AudioCache* s_instance;
};

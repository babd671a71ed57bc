#pragma once
// The engine's simple audio: short effects and one background music track.
// This stand-in plays nothing; it keeps what would be heard (the effects
// and music that play, volumes, pauses) and a record of every call, which
// tests read. Engine thread only.
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    struct Call {
        std::string operation;  // "playEffect", "stopEffect", "playBackgroundMusic", ...
        std::string path;       // as the caller gave it
        unsigned int id = 0;    // the effect concerned, 0 when none
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;   // the volume set by the volume calls
        bool release = false;  // stopBackgroundMusic's flag
        bool found = false;    // the sound file was found through the search paths
    };

    struct Effect {
        unsigned int id = 0;
        std::string path;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        bool paused = false;
    };

    static AudioEngine* getInstance();
    // Forgets every effect, the music, the volumes and the record.
    static void destroyInstance();

    // Starts an effect and returns its id (never 0 nor 0xFFFFFFFF); a sound file that is
    // missing still gets an id, as on the phone.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // 0..1, clamped.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void preloadBackgroundMusic(const std::string& path);
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // What would be heard now. An effect plays until it is stopped: the
    // stand-in knows no sound lengths.
    const std::vector<Effect>& playingEffects() const { return effects_; }
    bool isEffectPlaying(unsigned int id) const;
    const std::string& backgroundMusicPath() const { return musicPath_; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    const std::vector<std::string>& preloaded() const { return preloaded_; }

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    AudioEngine() = default;
    Call& record(const std::string& operation, const std::string& path = std::string(), unsigned int id = 0);
    Effect* findEffect(unsigned int id);

    std::vector<Effect> effects_;
    std::vector<Call> calls_;
    std::vector<std::string> preloaded_;
    unsigned int nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine

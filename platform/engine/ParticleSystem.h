#pragma once
// A particle effect loaded from a property-list file. The stand-in keeps the
// settings a screen reads and runs the emission clock (so an effect with a
// duration stops, and removes itself when asked to); no particle is simulated.
#include <string>

#include "engine/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.0f;

    // Null when the file is missing or not a property list.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int totalParticles);
    bool initWithFile(const std::string& plistFile);
    bool initWithTotalParticles(int totalParticles);

    const std::string& getFile() const { return file_; }
    const std::string& getTextureFile() const { return textureFile_; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int total) { totalParticles_ = total; }
    float getEmissionElapsed() const { return elapsed_; }

    bool isActive() const { return active_; }
    void stopSystem();
    // Starts emitting again from the beginning.
    void resetSystem();
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    std::string getDescription() const override;

private:
    std::string file_;
    std::string textureFile_;
    float duration_ = DURATION_INFINITY;
    int totalParticles_ = 0;
    float elapsed_ = 0.0f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

// The quad-drawing flavour has nothing of its own in the stand-in.
using ParticleSystemQuad = ParticleSystem;

}  // namespace engine

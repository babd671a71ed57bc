/*
 * Builds a particle effect from a settings file or a bare particle count, then runs its emission
 * clock. Entering the scene schedules update, which adds each step to elapsed_ until the duration
 * is reached; leaving unschedules it. stopSystem, resetSystem and update share active_, which
 * decides whether that clock runs.
 */
#include "engine/ParticleSystem.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace engine {

namespace {
// One delete serves both failures, a null allocation and a refused init, since deleting null does
// nothing.
ParticleSystem* make(bool (ParticleSystem::*initFn)(const std::string&), const std::string& arg) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && (system->*initFn)(arg)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return make(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int totalParticles) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(totalParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty() || !files->isFileExist(path)) {
        log("ParticleSystem: no particle file \"%s\"", plistFile.c_str());
        return false;
    }
    ValueMap settings = files->getValueMapFromFile(path);
    // An empty map counts as failure, so a list with no entries is refused too.
    if (settings.empty()) {
        log("ParticleSystem: \"%s\" is not a particle property list", plistFile.c_str());
        return false;
    }
    file_ = plistFile;
    auto number = [&settings](const char* key, double fallback) {
        auto it = settings.find(key);
        return it == settings.end() ? fallback : it->second.asDouble();
    };
    duration_ = static_cast<float>(number("duration", DURATION_INFINITY));
    totalParticles_ = static_cast<int>(number("maxParticles", 0));
    auto texture = settings.find("textureFileName");
    if (texture != settings.end()) textureFile_ = texture->second.asString();
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    return true;
}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (totalParticles < 0) return false;
    totalParticles_ = totalParticles;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    return true;
}

void ParticleSystem::stopSystem() { active_ = false; }

// After a finish without auto-removal the update stays scheduled, so a node still on stage emits
// again from the next step.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
}

// elapsed_ is not cleared here, so an effect that leaves and returns resumes its clock.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    if (!active_) return;
    elapsed_ += dt;
    // With a duration of 2 and steps of 0.5, the fourth update reaches 2.0 and stops; a zero
    // duration ends on the first update.
    if (duration_ < 0.0f || elapsed_ < duration_) return;
    active_ = false;
    if (autoRemoveOnFinish_) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

std::string ParticleSystem::getDescription() const { return "ParticleSystem"; }

}  // namespace engine

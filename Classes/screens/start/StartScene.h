#pragma once

#include <string>

#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The first screen of every launch: a splash picture for one second, then the way
// on: a saved sign-in is restored into the account services and the server client
// leaves for product selection once login and notices are done; without one the login
// screen opens. Engine thread only.
class StartScene : public engine::Layer {
public:
    static constexpr float kSplashSeconds = 1.0f;
    static constexpr const char* kSplashPicture = "pagebackground.png";

    // A scene holding a start screen at z-order 1 (the scene alone when the layer
    // cannot be built).
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(StartScene)

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void ShowBack() {}
    std::string getDescription() const override { return "StartScene"; }

    // Where the app goes after the splash; runs once, from the picture's actions.
    void startUpDecision();

    engine::Sprite* getSplash() const { return m_splash; }

private:
    engine::Sprite* m_splash = nullptr;
};

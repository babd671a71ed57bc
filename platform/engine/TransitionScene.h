#pragma once
// A scene that takes over for a while to animate the change from the running
// scene (out) to a new one (in), then hands over to the new one.
//
// Order of calls: at the start the out scene gets onExitTransitionDidStart and
// the in scene onEnter; at the end, the out scene gets onExit and the in
// scene onEnterTransitionDidFinish, and the in scene becomes the running
// scene. Touches are blocked while it runs.
#include "engine/Scene.h"

namespace engine {

class ActionInterval;

class TransitionScene : public Scene {
public:
    // Two-phase creation for subclasses: new T, initWithDuration, autorelease.
    template <typename T>
    static T* createTransition(float duration, Scene* scene) {
        T* transition = new (std::nothrow) T();
        if (transition && transition->initWithDuration(duration, scene)) {
            transition->autorelease();
            return transition;
        }
        delete transition;
        return nullptr;
    }

    TransitionScene() = default;

    // Takes the director's running scene as the out scene. Fails for a null
    // scene or when the scene is already the running one.
    virtual bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    bool isInSceneOnTop() const { return isInSceneOnTop_; }
    bool isFinished() const { return finished_; }

    // Called by init: decides which scene is drawn on top.
    virtual void sceneOrder();
    // Called by onEnter after the in scene's onEnter: place the scenes.
    virtual void initScenes();

    void onEnter() override;
    void onExit() override;

    // Ends the transition: both scenes get their plain placement back and
    // the in scene replaces this one within the same frame.
    void finish();

    std::string getDescription() const override;

protected:
    void setInSceneOnTop(bool onTop) { isInSceneOnTop_ = onTop; }
    // Runs `action` on `scene`, followed by finish().
    void runThenFinish(Scene* scene, ActionInterval* action);

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0.0f;
    bool isInSceneOnTop_ = true;
    bool finished_ = false;

private:
    friend class Director;
    using Scene::init;
    bool entered_ = false;
};

}  // namespace engine

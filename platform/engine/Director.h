#pragma once
// The frame loop's owner: the scene stack, the view, the scheduler, the
// action manager and the event dispatcher.
//
// A frame (step) runs, in order: functions posted to the run queue, the
// scheduler (actions first, then per-frame updates and timers), a pending
// scene change, then the autorelease pool; last, the settings changed in the
// frame are handed to the background writer. Scene changes asked for with
// runWithScene/replaceScene/pushScene/popScene take effect in the next step.
// While the loop is stopped (app in the background) a step only drains the
// run queue (and releases what that work autoreleased, and hands on the
// settings it changed), so work posted from other threads still reaches the engine; no
// timer, action or frame count moves.
#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

class Director {
public:
    // Asked for by every node's dispatcher, scheduler and picture size: the
    // made director is read without a call.
    static Director* getInstance() {
        Director* director = instance_.load(std::memory_order_acquire);
        return director ? director : makeInstance();
    }

    // ----- scenes
    Scene* getRunningScene() const { return runningScene_; }
    // The first scene; same as pushScene on an empty stack, replaceScene otherwise.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last scene ends the director.
    void popScene();
    std::size_t getSceneCount() const { return sceneStack_.size(); }
    // Ends the frame loop after this frame; the scenes are exited and released.
    void end();
    bool isEnded() const { return ended_; }
    // A new run in the same process (tests): the scenes go as at the end, then the director runs
    // again from frame 0 and time 0.
    void restart();

    // ----- view and sizes
    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* view);
    // Design size in points (the view's design resolution; 1920x1080 without a view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // ----- frame loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of dt seconds (see the top of this file).
    void step(float dt);
    // Runs the functions posted so far; step calls it first. Returns how many ran.
    std::size_t drainRunQueue();
    // Frames stepped while animating.
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }
    // Sum of the dt of the frames stepped while animating.
    double getTotalTime() const { return totalTime_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // True when the scene being replaced gets cleaned up (false for a push).
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

private:
    static Director* makeInstance();
    inline static std::atomic<Director*> instance_{nullptr};
    Director();
    ~Director() = default;
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void applyNextScene();
    void purgeScenes();

    std::vector<Scene*> sceneStack_;  // retained
    Scene* runningScene_ = nullptr;   // retained
    Scene* nextScene_ = nullptr;      // retained while pending
    bool sendCleanupToScene_ = false;
    bool ended_ = false;
    bool endPending_ = false;

    GLView* view_ = nullptr;  // retained
    float contentScaleFactor_ = 1.0f;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    unsigned long totalFrames_ = 0;
    float deltaTime_ = 0.0f;
    double totalTime_ = 0.0;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
};

}  // namespace engine

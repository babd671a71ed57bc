/*
 * Runs the frame loop and owns the scene stack. Scene calls only edit the stack and leave the
 * wanted scene in nextScene_; step() makes the switch after the scheduler update, so a scene is
 * not torn down in the middle of its own update. The stack, nextScene_ and runningScene_ each hold
 * their own reference to a scene. Ending is deferred in the same way through endPending_.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/ObjectCache.h"
#include "engine/Ref.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"

namespace engine {

Director* Director::makeInstance() {
    // Never destroyed: nodes that die during process exit still reach it.
    static Director* instance = new Director();
    // Release order lets a thread that reads the pointer with acquire order see a fully built
    // director.
    instance_.store(instance, std::memory_order_release);
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {
    ActionManager* actions = actionManager_;
    // Actions advance as an ordinary scheduler target, marked as never paused so that a general
    // pause of targets does not stop them all.
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::PRIORITY_SYSTEM, false);
    scheduler_->setTargetNeverPaused(actions, true);
}

// ----- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // A first scene after end() starts the director again, as a relaunched app does.
    ended_ = false;
    if (sceneStack_.empty()) {
        pushScene(scene);
    } else {
        log("Director::runWithScene: a scene already runs, replacing it");
        replaceScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the top is released, since both may be the same scene. With A running,
    // replacing it by B turns the stack [A] into [B], while A lives on through runningScene_ until
    // the switch.
    scene->retain();
    sceneStack_.back()->release();
    sceneStack_.back() = scene;
    sendCleanupToScene_ = true;
    scene->retain();
    // A scene still pending from an earlier call in the frame is dropped without ever being
    // entered: the last request wins.
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene stays on the stack to be returned to, so it must exit without cleanup.
    sendCleanupToScene_ = false;
    scene->retain();
    sceneStack_.push_back(scene);
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    sceneStack_.back()->release();
    sceneStack_.pop_back();
    // Popping the last scene leaves nothing to switch to, so the director ends instead; the scene
    // keeps running until step() purges it.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    Scene* below = sceneStack_.back();
    below->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = below;
}

void Director::end() { endPending_ = true; }

void Director::restart() {
    if (runningScene_ || nextScene_ || !sceneStack_.empty()) {
        GLView* view = view_;
        // purgeScenes() ends the view if one is set, so it is hidden during the purge. The flags
        // are reset afterwards because the purge also sets ended_.
        view_ = nullptr;  // the view outlives a restart
        purgeScenes();
        view_ = view;
    }
    ended_ = false;
    endPending_ = false;
    animating_ = true;
    totalFrames_ = 0;
    totalTime_ = 0.0;
    deltaTime_ = 0.0f;
}

void Director::applyNextScene() {
    Scene* next = nextScene_;  // the pending reference becomes the running one
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    // Happens when, for instance, a scene is pushed and popped within one frame. The running scene
    // is left alone and only the extra pending reference is given back.
    if (next == old) {
        next->release();
        return;
    }
    auto inStack = [this](const Scene* s) {
        return std::find(sceneStack_.begin(), sceneStack_.end(), s) != sceneStack_.end();
    };
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    runningScene_ = next;
    if (oldTransition) {
        // The transition hands over (its in scene comes next) or is cut short.
        const bool handOver = next == oldTransition->getInScene();
        oldTransition->finished_ = handOver;
        oldTransition->onExitTransitionDidStart();
        oldTransition->onExit();
        oldTransition->cleanup();
        Scene* out = oldTransition->getOutScene();
        // A scene still on the stack will be shown again, so it keeps its actions and timers; only
        // one that has left the stack is cleaned up.
        if (out && out != next && !inStack(out)) out->cleanup();
        Scene* in = oldTransition->getInScene();
        if (!handOver && in && in != next && !inStack(in)) in->cleanup();
    } else if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_ && !inStack(old)) old->cleanup();
    }
    // A scene going under a transition keeps running until the transition
    // ends; the transition exits it then.

    const bool alreadyRunning = oldTransition && next == oldTransition->getInScene();
    if (!alreadyRunning && !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Released last, because the checks above still ask the old transition for its scenes and this
    // may be the final reference.
    if (old) old->release();
}

void Director::purgeScenes() {
    endPending_ = false;
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        // The member is cleared before the exit hooks run, so code called from them finds no
        // running scene.
        Scene* running = runningScene_;
        runningScene_ = nullptr;
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        running->release();
    }
    for (Scene* s : sceneStack_) s->release();
    sceneStack_.clear();
    ended_ = true;
    if (view_) view_->end();
}

// ----- view and sizes

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    if (view_) return view_->getDesignResolutionSize();
    return Size(GLView::DEFAULT_FRAME_WIDTH, GLView::DEFAULT_FRAME_HEIGHT);
}

Size Director::getWinSizeInPixels() const { return getWinSize() * contentScaleFactor_; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

void Director::setContentScaleFactor(float scale) {
    // Zero or negative scales are ignored and the previous one stays.
    if (scale > 0.0f) contentScaleFactor_ = scale;
}

// ----- frame loop

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval_ = seconds;
}

std::size_t Director::drainRunQueue() { return scheduler_->runPostedFunctions(); }

void Director::step(float dt) {
    // Comes before the ended and paused check, so work posted from other threads is still done in
    // the background.
    drainRunQueue();
    if (ended_ || !animating_) {
        // Background: posted work still runs; what it autoreleased goes now.
        AutoreleasePool::getInstance().clear();
        ObjectCache::frameEnded();
        UserDefault::flushInstanceInBackground();
        return;
    }
    if (dt < 0.0f) dt = 0.0f;
    deltaTime_ = dt;
    ++totalFrames_;
    totalTime_ += dt;
    scheduler_->update(dt);
    // A switch asked for during the update takes effect in the same frame. The purge follows it,
    // so an end requested in that frame also takes down the scene just entered.
    if (nextScene_) applyNextScene();
    if (endPending_) purgeScenes();
    // Cleared after the switch and purge, so objects autoreleased by their hooks go in this frame
    // too.
    AutoreleasePool::getInstance().clear();
    ObjectCache::frameEnded();
    // What the frame changed in the settings, in one write, off this thread.
    UserDefault::flushInstanceInBackground();
}

}  // namespace engine

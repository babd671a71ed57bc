/*
 * Steps the engine by hand, one fixed frame at a time, so a test decides how much time passes.
 * setUpEngine ties the engine clock to the director's total time, which Director::step moves on.
 * The finger and key helpers hand their events straight to the dispatcher without stepping a
 * frame. The waiting helpers sleep on the wall clock for other threads and step frames to let the
 * results run. EngineFixture puts setUpEngine before each test and afterwards drops the running
 * scene's callbacks and the driven clock.
 */
#include "support/EngineFixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/GLView.h"
#include "engine/HttpClient.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/TransitionScene.h"

namespace testsupport {

using engine::Director;

// The view is created once and stays with the director for later tests; its sizes, the clock
// sources and the seed are set again on every call, so an earlier test's changes to them do not
// carry over.
engine::Scene* setUpEngine(engine::Scene* scene) {
    Director* director = Director::getInstance();
    engine::Clock::setSecondsSource([] { return Director::getInstance()->getTotalTime(); });
    // Rounds to the nearest millisecond where a plain cast would cut: 1/60 s is 16.67 ms and reads
    // as kDrivenEpochMillis + 17.
    engine::Clock::setMillisSource([] {
        return kDrivenEpochMillis +
               static_cast<long long>(std::llround(Director::getInstance()->getTotalTime() * 1000.0));
    });
    engine::Random::setSource(nullptr);
    engine::Random::setSeed(20240601u);

    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create("test");
        director->setOpenGLView(view);
    }
    view->setFrameSize(1920.0f, 1080.0f);
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setContentScaleFactor(2.0f);
    director->setAnimationInterval(1.0 / 60.0);
    director->startAnimation();

    if (!scene) scene = engine::Scene::create();
    director->runWithScene(scene);
    stepFrames(1);
    return scene;
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->step(kFrameTime);
}

// The float division can land a hair above a whole number, and ceil would then add a frame. With
// 1e-3 taken off, 0.5 s gives 30 frames and not 31, while 0.51 s (30.6 frames) still gives 31.
// Zero or negative seconds step nothing.
void advanceSeconds(float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f));
    stepFrames(frames > 0 ? frames : 0);
}

// Even a scene that is already settled costs one frame, the one that confirms it. If that frame
// brings in another scene, the loop starts over with the new one, within the same maxFrames.
bool settleScenes(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine::Scene* running = Director::getInstance()->getRunningScene();
        if (running && !dynamic_cast<engine::TransitionScene*>(running)) {
            // One more frame applies a change asked for but not taken yet.
            Director::getInstance()->step(kFrameTime);
            if (Director::getInstance()->getRunningScene() == running) return true;
            continue;
        }
        Director::getInstance()->step(kFrameTime);
    }
    return false;
}

engine::Node* findNode(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    return root->findChildByName(name);
}

engine::Node* findNode(const std::string& name) {
    return findNode(Director::getInstance()->getRunningScene(), name);
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

void sendTouches(engine::EventTouch::EventCode code, const std::vector<int>& ids,
                 const std::vector<engine::Vec2>& points) {
    Director::getInstance()->getEventDispatcher()->dispatchTouches(code, ids, points);
}

void touchBegan(const engine::Vec2& point, int id) {
    sendTouches(engine::EventTouch::EventCode::BEGAN, {id}, {point});
}

void touchMoved(const engine::Vec2& point, int id) {
    sendTouches(engine::EventTouch::EventCode::MOVED, {id}, {point});
}

void touchEnded(const engine::Vec2& point, int id) {
    sendTouches(engine::EventTouch::EventCode::ENDED, {id}, {point});
}

void touchCancelled(const engine::Vec2& point, int id) {
    sendTouches(engine::EventTouch::EventCode::CANCELLED, {id}, {point});
}

// No frame passes between the two events. A test of a held finger calls touchBegan, steps, then
// touchEnded.
void tapAt(const engine::Vec2& point, int id) {
    touchBegan(point, id);
    touchEnded(point, id);
}

// ADD_FAILURE marks the test as failed but lets it run on, so the caller must look at the result
// before using the point.
bool fingerPointOf(const engine::Node* node, engine::Vec2* point) {
    std::string why;
    if (engine::TouchTarget::fingerPoint(node, point, &why)) return true;
    ADD_FAILURE() << "cannot touch: " << why;
    return false;
}

bool tapNode(const engine::Node* node, int id) {
    engine::Vec2 point;
    if (!fingerPointOf(node, &point)) return false;
    tapAt(point, id);
    return true;
}

// Both events live on the stack and are valid only while they are being dispatched.
void sendBackKey() {
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&press);
    engine::EventKeyboard release(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&release);
}

// The predicate is asked before each frame and once more after the last, so a maxFrames of 0 still
// asks once. The default 3000 frames are 50 s of driven time.
bool waitForRunQueue(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        if (engine::engineRunQueue().pending() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Director::getInstance()->step(kFrameTime);
    }
    return predicate();
}

// Both counts must be zero in the same pass: an answered request may still have its reply queued,
// and running that reply in a step may send another request. The 30 s deadline is renewed for each
// pass; when it runs out, a frame is stepped anyway.
bool settleReplies(int maxFrames) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    for (int i = 0; i < maxFrames; ++i) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (client->requestsUnanswered() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (client->requestsUnanswered() == 0 && engine::engineRunQueue().pending() == 0) return true;
        Director::getInstance()->step(kFrameTime);
    }
    return false;
}

bool waitForAnswers() { return engine::engineRunQueue().waitForExpected(std::chrono::seconds(30)); }

void EngineFixture::SetUp() { scene_ = setUpEngine(); }

namespace {

// Timers and actions of the test's scenes may hold the test's locals: none of them runs again.
void quietTree(engine::Node* node) {
    if (!node) return;
    node->unscheduleAllCallbacks();
    node->stopAllActions();
    for (engine::Node* child : node->getChildren()) quietTree(child);
}

}  // namespace

// The scene is quieted but not replaced, so it stays the director's running scene until something
// else is run.
void EngineFixture::TearDown() {
    quietTree(Director::getInstance()->getRunningScene());
    // No frame runs here: callbacks of the test may hold its locals, gone by now.
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    engine::AutoreleasePool::getInstance().clear();
    engine::Clock::useSystemClock();
    engine::Random::setSource(nullptr);
}

Director* EngineFixture::director() const { return Director::getInstance(); }

}  // namespace testsupport

#include "engine/TransitionScene.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {

namespace {
void placePlainly(Scene* scene) {
    scene->setPosition(Vec2::ZERO);
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setVisible(true);
}
}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    scene->retain();
    inScene_ = scene;
    outScene_ = Director::getInstance()->getRunningScene();
    if (!outScene_) outScene_ = Scene::create();
    outScene_->retain();
    if (inScene_ == outScene_) return false;
    sceneOrder();
    return true;
}

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

void TransitionScene::sceneOrder() { isInSceneOnTop_ = true; }

void TransitionScene::initScenes() {}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!entered_) {
        entered_ = true;
        getEventDispatcher()->blockTouches();
    }
    if (outScene_->isRunning()) outScene_->onExitTransitionDidStart();
    // The in scene enters where it will end, as on the phone: what it places
    // from the visible corners in onEnter lands on the screen. Only then is
    // it moved to the transition's start.
    if (!inScene_->isRunning()) inScene_->onEnter();
    initScenes();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (entered_) {
        entered_ = false;
        getEventDispatcher()->unblockTouches();
    }
    if (outScene_->isRunning()) outScene_->onExit();
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Cut short by another scene change: the in scene leaves as well.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void TransitionScene::finish() {
    if (finished_) return;
    Director* director = Director::getInstance();
    if (director->getRunningScene() != this) return;
    finished_ = true;
    placePlainly(inScene_);
    placePlainly(outScene_);
    director->replaceScene(inScene_);
}

void TransitionScene::runThenFinish(Scene* scene, ActionInterval* action) {
    TransitionScene* self = this;
    auto done = CallFunc::create([self]() {
        // Only while this transition still runs; a cut-short one is gone.
        if (Director::getInstance()->getRunningScene() == self) self->finish();
    });
    scene->runAction(Sequence::create(action, done, nullptr));
}

std::string TransitionScene::getDescription() const { return "TransitionScene"; }

}  // namespace engine

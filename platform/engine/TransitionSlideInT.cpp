/*
 * Places the in scene one window height above the origin, then moves both scenes down by that
 * height with the same duration and ease, so they travel as one sheet.
 */
#include "engine/TransitionSlideInT.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"

namespace engine {

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    return createTransition<TransitionSlideInT>(duration, scene);
}

ActionInterval* TransitionSlideInT::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionSlideInT::sceneOrder() { isInSceneOnTop_ = false; }

void TransitionSlideInT::initScenes() {
    inScene_->setPosition(0.0f, Director::getInstance()->getWinSize().height);
}

void TransitionSlideInT::onEnter() {
    TransitionScene::onEnter();
    const float height = Director::getInstance()->getWinSize().height;
    // The out scene's move goes first so it is done before finish() resets it.
    outScene_->runAction(easeActionWithAction(MoveBy::create(duration_, Vec2(0.0f, -height))));
    // From +height, a move by -height ends the in scene at 0. Only this action leads to finish(),
    // so the transition ends once.
    runThenFinish(inScene_, easeActionWithAction(MoveBy::create(duration_, Vec2(0.0f, -height))));
}

std::string TransitionSlideInT::getDescription() const { return "TransitionSlideInT"; }

}  // namespace engine

/*
 * Hands over between two scenes by moving only the outgoing one. onEnter takes the plain move from
 * action(), wraps it in the easing and gives the result to runThenFinish.
 */
#include "app/TransitionMoveOutR.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"

TransitionMoveOutR* TransitionMoveOutR::create(float duration, engine::Scene* scene) {
    return createTransition<TransitionMoveOutR>(duration, scene);
}

// False puts the outgoing scene in front; behind the resting incoming scene its move would be
// hidden.
void TransitionMoveOutR::sceneOrder() { setInSceneOnTop(false); }

void TransitionMoveOutR::initScenes() { inScene_->setPosition(0.0f, 0.0f); }

engine::ActionInterval* TransitionMoveOutR::action() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return engine::MoveBy::create(duration_, engine::Vec2(window.width - 0.5f, 0.0f));
}

engine::ActionInterval* TransitionMoveOutR::easeActionWithAction(engine::ActionInterval* action) {
    return engine::EaseOut::create(action, 2.0f);
}

void TransitionMoveOutR::onEnter() {
    engine::TransitionScene::onEnter();
    runThenFinish(outScene_, easeActionWithAction(action()));
}

/*
 * Starts the in scene one window height below the origin and eases it up to rest there, over an
 * out scene that this class never moves.
 */
#include "engine/TransitionMoveInB.h"

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"

namespace engine {

TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    return createTransition<TransitionMoveInB>(duration, scene);
}

ActionInterval* TransitionMoveInB::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionMoveInB::initScenes() {
    inScene_->setPosition(0.0f, -Director::getInstance()->getWinSize().height);
}

void TransitionMoveInB::onEnter() {
    // The base calls initScenes() in here, so the in scene is already below the edge when its move
    // starts.
    TransitionScene::onEnter();
    runThenFinish(inScene_, easeActionWithAction(MoveTo::create(duration_, Vec2::ZERO)));
}

std::string TransitionMoveInB::getDescription() const { return "TransitionMoveInB"; }

}  // namespace engine

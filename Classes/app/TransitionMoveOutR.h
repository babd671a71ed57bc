#pragma once
// The outgoing scene slides off to the right and uncovers the incoming scene, which
// stays still beneath it.
#include "engine/TransitionEaseScene.h"
#include "engine/TransitionScene.h"

class TransitionMoveOutR : public engine::TransitionScene, public engine::TransitionEaseScene {
public:
    static TransitionMoveOutR* create(float duration, engine::Scene* scene);
    void sceneOrder() override;
    void initScenes() override;
    // A move by (window width - 0.5, 0) over the duration.
    engine::ActionInterval* action();
    // Ease-out with rate 2.
    engine::ActionInterval* easeActionWithAction(engine::ActionInterval* action) override;
    void onEnter() override;
    std::string getDescription() const override { return "TransitionMoveOutR"; }
};

#pragma once
// The in scene moves up from below the bottom edge over the out scene.
#include "engine/TransitionEaseScene.h"
#include "engine/TransitionScene.h"

namespace engine {

class TransitionMoveInB : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);

    // Ease-out with rate 2.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void initScenes() override;
    void onEnter() override;

    std::string getDescription() const override;
};

}  // namespace engine

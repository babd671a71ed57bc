#pragma once
// The in scene slides down from above the top edge and pushes the out scene
// down and off the screen.
#include "engine/TransitionEaseScene.h"
#include "engine/TransitionScene.h"

namespace engine {

class TransitionSlideInT : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);

    // Ease-out with rate 2.
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    void sceneOrder() override;
    void initScenes() override;
    void onEnter() override;

    std::string getDescription() const override;
};

}  // namespace engine

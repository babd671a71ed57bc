#pragma once
// Interface of transitions whose animation goes through an ease.
namespace engine {

class ActionInterval;

class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    // The action wrapped in the transition's ease.
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

}  // namespace engine

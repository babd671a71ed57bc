#pragma once
// Base classes of actions: something that changes a node over frames.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override = default;

    // A fresh copy that has not started.
    virtual Action* clone() const = 0;
    // The opposite action, or null when there is none.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    // Called once when the action starts on `target` (not retained).
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is cleared.
    virtual void stop();
    // Called every frame with the frame time.
    virtual void step(float dt);
    // Progress in [0, 1]; interval actions map it onto the target.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was run on; stays set after stop.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;
    float duration_ = 0.0f;
};

}  // namespace engine

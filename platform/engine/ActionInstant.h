/*
 * Declares actions with no running time: their duration stays at the default 0 unless set, and the
 * whole effect happens in a single update. Each subclass supplies update and clone, while the base
 * tracks whether step has run.
 */
#pragma once
// Actions that happen at once, on their first frame.
#include <functional>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// Reversing gives null here, so a Sequence or Spawn holding such an action cannot be reversed
// unless the subclass overrides reverse.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    // Turns true only through step; a composite that calls update directly keeps track of
    // completion itself.
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    // Performs the action (update(1)).
    void step(float dt) override;

protected:
    ActionInstant() = default;
    bool done_ = false;
};

// Sets an absolute position and does not remember the old one, so it has no reverse.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Takes the target out of its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// Holds its own copy of the function, so whatever the function captures lives at least as long as
// the action.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function);
    CallFunc* clone() const override;
    void update(float t) override;
    // Calls the function now (also used by update).
    void execute();

private:
    std::function<void()> function_;
};

}  // namespace engine

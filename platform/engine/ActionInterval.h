/*
 * Declares the actions that spread a change over a duration, and the containers that combine them.
 * ActionManager calls step each frame; the base turns elapsed time into progress, and a subclass
 * applies that progress to the node in update. Classes that aim at an end value read the node when
 * they start, so one action object carries the state of one run at a time. The containers pass
 * start, stop and progress on to the actions they hold.
 */
#pragma once
// Actions that take time. ActionInterval is the base to subclass: override
// startWithTarget (call the base) and update(t) with t running from 0 to 1.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Subclass init methods hand their length to this, as DelayTime and Animate do; it is not
    // virtual.
    bool initWithDuration(float duration);

    // Pure, so a concrete class has to supply its own copy. A class derived from a concrete one
    // must override it again, or its clone would come back as the parent type.
    ActionInterval* clone() const override = 0;
    // Null means that there is no reverse; ScaleTo, RotateTo, FadeTo and TintTo inherit this
    // answer. Check it before use: in Sequence::create(move, move->reverse()) a null second entry
    // is skipped, and the way back is missing without an error.
    ActionInterval* reverse() const override { return nullptr; }

    bool isDone() const override;
    // May run many times on one object, since Repeat and RepeatForever start the same inner action
    // again. An override therefore has to reset all state of a run, as Animate does with its frame
    // index.
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and calls update with the clamped progress.
    void step(float dt) override;

    // The sum is kept in double because many small frame times added up in a float would drift;
    // only the result is narrowed.
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    ActionInterval() = default;
    double elapsed_ = 0.0;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Has no update of its own and moves through MoveBy::update. The distance depends on where the
// node stands at the start: to reach (50, 0) from (10, 0) it is (40, 0), which is known only in
// startWithTarget.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    // Same parameter types as MoveBy::init, but the vector is a position and not an offset.
    // Neither is virtual, so the static type of the pointer decides which one runs.
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Goes back to null, as the inherited MoveBy::reverse would answer for an offset that is not
    // fixed before the start.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
    float deltaX_ = 0.0f, deltaY_ = 0.0f;
};

// Multiplies the node's scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    // The end scale depends on the scale found here: a node at 2 with a factor of 1.5 ends at 3,
    // while one at 1 ends at 1.5. The update of ScaleTo then does the rest.
    void startWithTarget(Node* target) override;
};

// Turns the short way round to the given angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
    // Signed turn from the start angle, the short way: from 350 to 10 degrees it is +20, not -340.
    float delta_ = 0.0f;
};

// Unlike RotateTo it has a reverse, since a turn by an amount can be undone without knowing the
// start angle.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

class FadeTo : public ActionInterval {
public:
    // Opacity is 0..255. A larger int variable passed here is cut to eight bits, so 300 becomes
    // 44.
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t to_ = 255;
    std::uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // Declared with the shared base FadeTo, because an override returning FadeIn could not hand
    // out a FadeOut.
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

// Toggles visibility `blinks` times; the original visibility comes back at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool init(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    // An action can be stopped from outside in the middle of a blink, while the node is hidden, so
    // the visibility has to be put back here and not only at the last update.
    void stop() override;
    void update(float t) override;

private:
    int blinks_ = 0;
    bool originalVisible_ = true;
};

// `jumps` parabolic hops of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

// Relates to JumpBy as MoveTo does to MoveBy: the inherited update does the hops, and the offset
// to end_ depends on the node's position at the start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    // Not null, so a reversed Sequence can keep its pauses.
    DelayTime* reverse() const override;
    // Nothing to animate: the inherited step still counts the time, which is what holds back the
    // next action in a Sequence.
    void update(float) override {}
};

// For ProgressTimer targets: percentage from the current value (ProgressTo) or
// from a given one, 0..100.
class ProgressFromTo : public ActionInterval {
public:
    // Both ends are given, so unlike ProgressTo it needs no startWithTarget of its own and can be
    // reversed.
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    float from_ = 0.0f;
    float to_ = 0.0f;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

// Runs actions one after the other. Retains them.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // create(a, b, c) or the classic null-terminated create(a, b, c, nullptr);
    // null entries are skipped.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        // The cast gives each argument the element type, including a closing nullptr, and rejects
        // at compile time a pointer that is not a FiniteTimeAction.
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    // ActionManager knows just the outer action, so a child in progress, say a Blink, gets its
    // stop only if the container passes it on. The same holds for Spawn, Repeat and RepeatForever.
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    // Raw pointers whose references are counted by hand, unlike the RefPtr members of Animate:
    // each retain needs its release in the destructor.
    std::vector<FiniteTimeAction*> actions_;
    // Same indexes as actions_. Durations of 1, 2 and 1 seconds give 1, 3 and 4; progress 0.5 is
    // second 2 and falls to the action at index 1.
    std::vector<float> ends_;  // cumulative end time of each action
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs actions together; lasts as long as the longest. Retains them.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> actions_;
    // One flag per action, as the short ones end before the whole: beside a 3 second action, a 1
    // second one is over at a third of the progress.
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    // The count is unsigned, so a negative argument turns into a huge number of rounds.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 1;
    // Full rounds so far. With times_ at 4, progress 0.6 is 2.4 rounds: two completed and 0.4 into
    // the third.
    unsigned int completed_ = 0;
    bool innerRunning_ = false;
};

// Restarts an interval action whenever it ends; never done.
class RepeatForever : public ActionInterval {
public:
    // Takes an ActionInterval and not any FiniteTimeAction, so an action without a duration, which
    // would restart endlessly within a frame, is refused by the compiler.
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Overrides step instead of update, because without a total length there is no progress from 0
    // to 1 to pass on.
    void step(float dt) override;
    // ActionManager drops an action once isDone is true, so this one runs until it is removed.
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine

/*
 * Runs actions that take time: step turns frame times into progress t, and update(t) writes the
 * matching state to the target node. Start values are read in startWithTarget, so an action can be
 * created long before it runs and be started again later. Composite actions retain their children
 * and drive them from their own progress, except that RepeatForever steps its child with the frame
 * time. Code reached through a child may stop the composite and clear target_, so the composites
 * check target_ again after calling into children.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ProgressTimer.h"

namespace engine {

namespace {
// Frame times are floats; an action this close to its end counts as ended.
constexpr double kEndMargin = 1e-6;

// Rounds to the nearest byte and clamps first, because an ease can push t outside [0, 1]. From 0
// to 255, t = 0.5 gives 127.5 and so 128, while t = 1.1 gives 280.5 and is held at 255.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    float v = from + (static_cast<float>(to) - from) * t;
    return static_cast<std::uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

// Dropping nulls up front lets the composites call their children without checking each pointer.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (a) out.push_back(a);
    }
    return out;
}

// Children are cloned rather than shared, since each one holds running state such as its target
// and start values.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions) out.push_back(a->clone());
    return out;
}
}  // namespace

// ----- ActionInterval

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration counts as 0, which makes the action finish on its first step.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

// With a duration of 0 this is true even before the first step.
bool ActionInterval::isDone() const { return elapsed_ + kEndMargin >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Restarting rewinds the clock, which lets Repeat and RepeatForever reuse one child object.
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The last step passes exactly 1, so the end state is reached even when a frame overshoots.
    // For a duration of 2, an elapsed time of 0.5 gives 0.25 and 2.3 gives 1. A zero duration
    // keeps this value and avoids the division.
    float t = 1.0f;
    if (duration_ > 0.0f && elapsed_ + kEndMargin < duration_) {
        t = static_cast<float>(std::min(1.0, std::max(0.0, elapsed_ / duration_)));
    }
    update(t);
}

// ----- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAndInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ holds the position this action last wrote; update compares it with the node's real
    // position to detect moves made by others.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others meanwhile shift the path, so moves can run together.
    Vec2 current = target_->getPosition();
    // With delta (100, 0), t = 0.5 writes (50, 0). If another move then puts the node at (50, 10),
    // start_ becomes (0, 10) and t = 0.6 writes (60, 10).
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAndInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    // delta_ cannot be known yet, because it depends on where the node is when the action starts.
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Fixed once at the start. Moves made by others are added to the path, so the node ends at
    // end_ only if nothing else shifts it meanwhile.
    delta_ = end_ - target->getPosition();
}

// ----- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAndInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so the scaling continues from whatever an earlier
    // action left behind.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAndInit<ScaleBy>(duration, scaleX, scaleY);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so there is no reverse action; a Sequence containing it then
    // returns null from reverse too.
    if (endX_ == 0.0f || endY_ == 0.0f) return nullptr;
    return create(duration_, 1.0f / endX_, 1.0f / endY_);
}

// Here endX_ and endY_ are factors, not final scales. The base call fills the start values and
// deltas for absolute scales, and the deltas are then replaced. A start of 2 with factor 3 gives a
// delta of 4 and ends at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// ----- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAndInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reduced to less than one full turn, so that the difference below can be corrected by a
    // single turn.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_ - start_, 360.0f);
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
    // node turns to 370, the same direction as 10. A difference of exactly 180 is left as it is.
    if (delta_ > 180.0f) delta_ -= 360.0f;
    if (delta_ < -180.0f) delta_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAndInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Neither the start nor the delta is reduced, so turning by 720 degrees really makes two full
    // turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ----- FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAndInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fading starts from the node's current opacity, so an interrupted fade can be followed by
    // another without a jump.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    // The end value is fixed at 255, which is why clone needs only the duration.
    auto* action = createAndInit<FadeIn>(duration, static_cast<std::uint8_t>(255));
    return action;
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    return createAndInit<FadeOut>(duration, static_cast<std::uint8_t>(0));
}

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ----- TintTo

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAndInit<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    to_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // The three channels are interpolated and clamped separately.
    target_->setColor(
        Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

// ----- Blink

Blink* Blink::create(float duration, int blinks) { return createAndInit<Blink>(duration, blinks); }

bool Blink::init(float duration, int blinks) {
    // A negative count is refused. Zero is accepted: the time passes and update leaves the node
    // alone.
    if (blinks < 0) return false;
    blinks_ = blinks;
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(duration_, blinks_); }

// Blinking looks the same backwards, so the reverse is a plain copy.
Blink* Blink::reverse() const { return create(duration_, blinks_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that the node gets back the visibility it had, which may have been hidden.
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Stopping in the middle of a hidden half must not leave the node hidden. This has to come
    // before the base stop, which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_ || blinks_ == 0) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is one hidden half followed by one shown half.
    const float slice = 1.0f / static_cast<float>(blinks_);
    // With 2 blinks a slice is 0.5: t = 0.6 lies 0.1 into its slice and is hidden, while t = 0.9
    // lies 0.4 into it and is shown.
    const float within = std::fmod(t, slice);
    target_->setVisible(within > slice / 2.0f);
}

// ----- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAndInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    // Zero jumps are allowed: the arc stays flat and the node simply moves along delta_.
    if (jumps < 0) return false;
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

// The height keeps its sign, so the way back also arcs in the same vertical direction.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Position within the current jump, from 0 to 1. With 2 jumps, t = 0.25 gives 0.5, the top of
    // the first arc.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // At the end the arc adds nothing; without this, an eased t above 1 would begin another jump.
    if (t >= 1.0f) frac = 0.0f;
    // The factor 4 makes the parabola peak at height_, since 0.5 * 0.5 * 4 is 1. The straight move
    // along delta_.y is added on top.
    const float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    const float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    // As in MoveBy, displacement caused by others is folded into the starting point.
    start_ += current - previous_;
    Vec2 next = start_ + Vec2(x, y);
    target_->setPosition(next);
    previous_ = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAndInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    // The zero delta only fills the slot until startWithTarget works out the real one.
    return JumpBy::init(duration, Vec2(), height, jumps);
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

// ----- DelayTime

DelayTime* DelayTime::create(float duration) { return createAndInit<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(duration_); }

// Returns an equal delay instead of null, so that a Sequence with pauses can still be reversed.
DelayTime* DelayTime::reverse() const { return create(duration_); }

// ----- ProgressFromTo / ProgressTo

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAndInit<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

void ProgressFromTo::update(float t) {
    // The cast gives null both for a cleared target and for a node of another type. Nothing is
    // drawn from it then, but the action's time still runs.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createAndInit<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    // The 0 is used as the starting percentage only if the target turns out not to be a
    // ProgressTimer.
    return ProgressFromTo::init(duration, 0.0f, percentage);
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Progress goes on from what the timer shows at the start.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

// ----- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAndInit<Sequence>(actions);
}

// Builds ends_ as running totals in step with actions_: durations 1, 0 and 2 give ends 1, 1 and 3,
// and a total of 3. The durations are read here, so changing a child's duration later does not
// move these boundaries.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = withoutNulls(actions);
    float total = 0.0f;
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        total += a->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Sequence* Sequence::clone() const { return create(cloneAll(actions_)); }

// Both the order and each child are reversed, so A then B becomes reverse B then reverse A. One
// child without a reverse makes the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. Each starts when its turn comes, so a MoveTo reads the position
    // its predecessors left.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running child needs stopping: earlier ones were stopped on completion and later
    // ones have not started. The target check skips a child that has already been stopped.
    if (currentStarted_ && current_ < actions_.size() && actions_[current_]->getTarget()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes the children whose time has passed, then gives the current one its local progress. With
// durations 1 and 2, a jump to t = 0.5 means now = 1.5: the first child gets 1 and is stopped, and
// the second starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    // Each check of target_ catches a callback that stopped this sequence.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
            if (!target_) return;
        }
        const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        // Testing t itself completes the remaining children on the last frame even if rounding
        // leaves now slightly short of the end.
        if (t >= 1.0f || now + kEndMargin >= end) {
            // Sent even when a long frame skips the child's whole span, so short moves and instant
            // actions still take effect.
            action->update(1.0f);
            // After a stop from within the child, the sequence's state has already been reset and
            // must not be advanced.
            if (!target_) return;
            action->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        const double span = end - begin;
        action->update(span > 0.0 ? static_cast<float>((now - begin) / span) : 1.0f);
        return;
    }
}

// ----- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAndInit<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = withoutNulls(actions);
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        // The longest child sets the duration; shorter ones finish early and are stopped on their
        // own.
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        // As with Sequence, one child without a reverse makes the group irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) {
        // Starting a child may stop the whole group, and the remaining children must then stay
        // unstarted.
        if (!target_) return;
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Children that finished earlier were already stopped in update and are skipped.
        if (!finished_[i] && actions_[i]->getTarget()) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// Converts shared progress into each child's own. With durations 1 and 4, t = 0.5 means now = 2:
// the first child gets 1 and is stopped, unless it ended earlier, and the second gets 0.5.
void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const double d = a->getDuration();
        const bool ends = t >= 1.0f || now + kEndMargin >= d;
        a->update(ends ? 1.0f : static_cast<float>(now / d));
        // If the update stopped the group, stop has already dealt with this child, so it is not
        // stopped again.
        if (ends && target_) {
            finished_[i] = true;
            a->stop();
        }
    }
}

// ----- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAndInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    times_ = times;
    // The total covers all rounds: 4 rounds of 1.5 seconds take 6. With times of 0 the action ends
    // at once and never starts its child.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The child is started by update, when its first round is due.
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_ && inner_->getTarget()) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Progress counted in rounds. With 4 rounds, t = 0.6 gives 2.4: two rounds are complete and
    // the third is 0.4 through. At the end the exact count is used, free of rounding.
    const double cycles = t >= 1.0f ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    // Runs as many rounds as one frame covers. A child of zero duration therefore performs all its
    // rounds on the first step.
    while (target_ && completed_ < times_ && cycles + kEndMargin >= completed_ + 1.0) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
            if (!target_) return;
        }
        inner_->update(1.0f);
        if (!target_) return;
        // Stopping and starting again makes the child read fresh start values, so a repeated
        // MoveBy continues from where the last round ended.
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    // Reached with all rounds done, or after a child stopped the repeat; in either case no new
    // round may begin.
    if (!target_ || completed_ >= times_) return;
    if (!innerRunning_) {
        inner_->startWithTarget(target_);
        innerRunning_ = true;
        if (!target_) return;
    }
    // The whole rounds are subtracted, leaving the fraction of the current one.
    inner_->update(static_cast<float>(cycles - completed_));
}

// ----- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAndInit<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    // The duration is that of a single round.
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Started at once, unlike in Repeat, because step goes straight to the child.
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

// The child is stepped rather than updated, so it keeps its own clock, and this action's elapsed
// time is not advanced here.
void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Carry the overshoot into the next round, at most one round's worth.
    double over = inner_->getElapsed() - inner_->getDuration();
    // Restarting resets the child's elapsed time, which is why the overshoot is read first. The
    // child is not stopped between rounds.
    inner_->startWithTarget(target_);
    if (over > 0.0 && inner_->getDuration() > 0.0f) {
        // Whole missed rounds are dropped: for a 1-second child, an overshoot of 2.3 steps the new
        // round by 0.3. The duration check above keeps fmod from getting a zero divisor.
        over = std::fmod(over, static_cast<double>(inner_->getDuration()));
        inner_->step(static_cast<float>(over));
    }
}

}  // namespace engine

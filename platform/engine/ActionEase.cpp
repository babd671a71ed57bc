/*
 * Computes eased progress and feeds it to a wrapped interval action. The wrapper keeps the clock:
 * its inherited step works out t, update bends it through easeTime, and the inner action only
 * receives update calls, so its own elapsed time does not advance. Start and stop are passed on so
 * that the inner action can read and release its target.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

namespace tween {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas that each peak at 1, since 7.5625 is 2.75 squared. For t = 0.5 the second
// applies: 0.5 - 0.5455 = -0.0455, giving 0.0156 + 0.75 = 0.7656.
float bounceTime(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float sineOut(float t) { return std::sin(t * kPi / 2.0f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// Dips below 0 before rising: t = 0.5 gives about -0.088.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
float backOut(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float elasticIn(float t, float period) {
    // The ends are returned exactly, because the decaying sine leaves a small remainder at t = 0.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = 0.3f;
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}
float elasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = 0.3f;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float bounceOut(float t) { return bounceTime(t); }
float bounceIn(float t) { return 1.0f - bounceTime(1.0f - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return (1.0f - bounceTime(1.0f - 2.0f * t)) * 0.5f;
    return bounceTime(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

float easeIn(float t, float rate) { return std::pow(t, rate); }
// A zero rate falls back to linear progress instead of dividing by zero.
float easeOut(float t, float rate) { return rate == 0.0f ? t : std::pow(t, 1.0f / rate); }

}  // namespace tween

bool ActionEase::init(ActionInterval* inner) { return init(inner, 0.0f); }

bool ActionEase::init(ActionInterval* inner, float parameter) {
    // Nothing is retained when this fails, so the destructor then finds a null inner_.
    if (!inner || !initWithDuration(inner->getDuration())) return false;
    inner->retain();
    inner_ = inner;
    parameter_ = parameter;
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // An inner action whose target is already cleared is not stopped twice.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(easeTime(t)); }

}  // namespace engine

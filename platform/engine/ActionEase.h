#pragma once
// Eases: wrap an interval action and bend its progress curve. Every ease is
// one curve function; ActionEase does the wrapping once for all of them.
#include "engine/ActionInterval.h"
#include "engine/Ref.h"

namespace engine {

// Progress curves, t in [0, 1]; exposed for tests and custom transitions.
namespace tween {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
}  // namespace tween

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    bool init(ActionInterval* inner, float parameter);
    ~ActionEase() override;

    ActionEase* clone() const override = 0;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The curve: eased progress for progress t.
    virtual float easeTime(float t) const = 0;

    ActionInterval* getInnerAction() const { return inner_; }
    // Rate or period, for the eases that have one.
    float getParameter() const { return parameter_; }

protected:
    ActionEase() = default;
    ActionInterval* inner_ = nullptr;  // retained
    float parameter_ = 0.0f;
};

namespace detail {
// create/clone for an ease without a parameter.
template <typename Self>
class PlainEase : public ActionEase {
public:
    static Self* create(ActionInterval* inner) { return createAndInit<Self>(inner); }
    ActionEase* clone() const override { return inner_ ? create(inner_->clone()) : nullptr; }
};

// create/clone for an ease with a rate or period.
template <typename Self>
class ParamEase : public ActionEase {
public:
    static Self* create(ActionInterval* inner, float parameter) {
        return createAndInit<Self>(inner, parameter);
    }
    ActionEase* clone() const override { return inner_ ? create(inner_->clone(), parameter_) : nullptr; }
};
}  // namespace detail

class EaseSineIn : public detail::PlainEase<EaseSineIn> {
public:
    float easeTime(float t) const override { return tween::sineIn(t); }
};
class EaseSineOut : public detail::PlainEase<EaseSineOut> {
public:
    float easeTime(float t) const override { return tween::sineOut(t); }
};
class EaseSineInOut : public detail::PlainEase<EaseSineInOut> {
public:
    float easeTime(float t) const override { return tween::sineInOut(t); }
};
class EaseBackIn : public detail::PlainEase<EaseBackIn> {
public:
    float easeTime(float t) const override { return tween::backIn(t); }
};
class EaseBackOut : public detail::PlainEase<EaseBackOut> {
public:
    float easeTime(float t) const override { return tween::backOut(t); }
};
class EaseBounceIn : public detail::PlainEase<EaseBounceIn> {
public:
    float easeTime(float t) const override { return tween::bounceIn(t); }
};
class EaseBounceOut : public detail::PlainEase<EaseBounceOut> {
public:
    float easeTime(float t) const override { return tween::bounceOut(t); }
};
class EaseBounceInOut : public detail::PlainEase<EaseBounceInOut> {
public:
    float easeTime(float t) const override { return tween::bounceInOut(t); }
};

// t to the power rate.
class EaseIn : public detail::ParamEase<EaseIn> {
public:
    float easeTime(float t) const override { return tween::easeIn(t, parameter_); }
};
// t to the power 1/rate.
class EaseOut : public detail::ParamEase<EaseOut> {
public:
    float easeTime(float t) const override { return tween::easeOut(t, parameter_); }
};

class EaseElasticIn : public detail::ParamEase<EaseElasticIn> {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    using ParamEase::create;
    static EaseElasticIn* create(ActionInterval* inner) { return create(inner, DEFAULT_PERIOD); }
    float easeTime(float t) const override { return tween::elasticIn(t, parameter_); }
};
class EaseElasticOut : public detail::ParamEase<EaseElasticOut> {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    using ParamEase::create;
    static EaseElasticOut* create(ActionInterval* inner) { return create(inner, DEFAULT_PERIOD); }
    float easeTime(float t) const override { return tween::elasticOut(t, parameter_); }
};

}  // namespace engine

#pragma once
// A dial: a track, a radial progress timer and a thumb, with a value between
// the minimum and maximum (0..1 by default). A finger that lands on the dial
// selects it and turning around the centre changes the value, a whole turn
// clockwise being the whole range. The thumb turns and the progress fills
// with the value.
#include <string>

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/Control.h"

namespace engine {
namespace ui {

class ControlPotentiometer : public Control {
public:
    // A missing picture leaves that part empty (logged).
    static ControlPotentiometer* create(const std::string& trackFile, const std::string& progressFile,
                                        const std::string& thumbFile);

    ControlPotentiometer() = default;
    ~ControlPotentiometer() override = default;
    bool initWithTrackSprite(Sprite* track, ProgressTimer* progress, Sprite* thumb);

    // Clamped; always sends VALUE_CHANGED.
    void setValue(float value);
    float getValue() const { return value_; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return maximum_; }

    Sprite* getTrackSprite() const { return track_; }
    ProgressTimer* getProgressTimer() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

    bool isTouchInside(const Touch* touch) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    std::string getDescription() const override;

private:
    using Control::init;
    void layout();

    Sprite* track_ = nullptr;  // children
    ProgressTimer* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    float value_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    Vec2 previousLocation_;
};

}  // namespace ui
}  // namespace engine

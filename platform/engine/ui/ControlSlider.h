#pragma once
// A slider control: background, progress and thumb sprites, a float value
// between the minimum and maximum, limited further to the allowed range.
// A finger on it sets the value from its x position.
#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Control.h"

namespace engine {
namespace ui {

class ControlSlider : public Control {
public:
    // A missing picture leaves that part empty (logged).
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    // Null sprites are replaced by empty ones.
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);

    ControlSlider() = default;
    ~ControlSlider() override = default;
    bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    // Clamped; always sends VALUE_CHANGED.
    void setValue(float value);
    float getValue() const { return value_; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return maximum_; }
    void setMinimumAllowedValue(float value);
    float getMinimumAllowedValue() const { return minimumAllowed_; }
    void setMaximumAllowedValue(float value);
    float getMaximumAllowedValue() const { return maximumAllowed_; }

    Sprite* getBackgroundSprite() const { return background_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

    bool isTouchInside(const Touch* touch) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    std::string getDescription() const override;

private:
    using Control::init;
    float valueAt(const Touch* touch) const;
    void layout();

    Sprite* background_ = nullptr;  // children
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    float value_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    float minimumAllowed_ = 0.0f;
    float maximumAllowed_ = 1.0f;
};

}  // namespace ui
}  // namespace engine

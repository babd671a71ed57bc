#pragma once
// A two-state switch: a mask the size of the switch, the on and off sides
// (each with an optional label), and a thumb at the side that is on. A tap
// toggles it; a drag decides by the half the finger is lifted on. Setting it
// from code sends VALUE_CHANGED like a finger does.
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Control.h"

namespace engine {
namespace ui {

class ControlSwitch : public Control {
public:
    // Null sprites are replaced by empty ones; labels may be null.
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                 Label* offLabel);

    ControlSwitch() = default;
    ~ControlSwitch() override = default;
    bool initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                            Label* offLabel);

    // Always sends VALUE_CHANGED.
    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }

    Sprite* getMaskSprite() const { return mask_; }
    Sprite* getOnSprite() const { return onSprite_; }
    Sprite* getOffSprite() const { return offSprite_; }
    Sprite* getThumbSprite() const { return thumb_; }
    Label* getOnLabel() const { return onLabel_; }
    Label* getOffLabel() const { return offLabel_; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    std::string getDescription() const override;

private:
    using Control::init;
    void layout();

    Sprite* mask_ = nullptr;  // children
    Sprite* onSprite_ = nullptr;
    Sprite* offSprite_ = nullptr;
    Sprite* thumb_ = nullptr;
    Label* onLabel_ = nullptr;
    Label* offLabel_ = nullptr;
    bool on_ = true;
    bool moved_ = false;
    Vec2 touchStart_;
};

}  // namespace ui
}  // namespace engine

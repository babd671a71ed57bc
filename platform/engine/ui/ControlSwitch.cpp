/*
 * Holds one on/off state and shows it by which parts are visible and at which end the thumb
 * stands. While a finger is down nothing on the switch moves: the start point is recorded, moves
 * only note whether the finger has travelled too far for a tap, and the release works out the new
 * state. That state goes through setOn, the same path code uses, which redraws and notifies even
 * if nothing changed.
 */
#include "engine/ui/ControlSwitch.h"

#include "engine/Touch.h"

namespace engine {
namespace ui {

namespace {
// A finger that travels less than this (points) taps the switch.
constexpr float kTapTravel = 5.0f;
// Lets layout use the four sprites without null checks; labels get no such substitute and are
// tested wherever they are used.
Sprite* spriteOrEmpty(Sprite* sprite) { return sprite ? sprite : Sprite::create(); }
}  // namespace

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    return create(mask, on, off, thumb, nullptr, nullptr);
}

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                     Label* offLabel) {
    ControlSwitch* control = new ControlSwitch();
    if (control->initWithMaskSprite(mask, on, off, thumb, onLabel, offLabel)) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

bool ControlSwitch::initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                       Label* offLabel) {
    if (!Control::init()) return false;
    mask_ = spriteOrEmpty(mask);
    onSprite_ = spriteOrEmpty(on);
    offSprite_ = spriteOrEmpty(off);
    thumb_ = spriteOrEmpty(thumb);
    onLabel_ = onLabel;
    offLabel_ = offLabel;
    setContentSize(mask_->getContentSize());
    for (Node* part :
         {static_cast<Node*>(mask_), static_cast<Node*>(onSprite_), static_cast<Node*>(offSprite_),
          static_cast<Node*>(onLabel_), static_cast<Node*>(offLabel_), static_cast<Node*>(thumb_)}) {
        // Only a label can be null here.
        if (part) addChild(part);
    }
    mask_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    // A new switch is on. Calling layout directly instead of setOn means no event is sent while it
    // is being built.
    on_ = true;
    layout();
    return true;
}

void ControlSwitch::setOn(bool on, bool) {
    on_ = on;
    layout();
    sendEvents(EventType::VALUE_CHANGED);
}

void ControlSwitch::layout() {
    float width = contentSize_.width;
    float middle = contentSize_.height / 2.0f;
    float thumbHalf = thumb_->getContentSize().width / 2.0f;
    // With a switch 100 wide and a thumb 40 wide, the thumb's centre is at 80 when on and 20 when
    // off, flush with the edge either way.
    thumb_->setPosition(Vec2(on_ ? width - thumbHalf : thumbHalf, middle));
    onSprite_->setVisible(on_);
    offSprite_->setVisible(!on_);
    onSprite_->setPosition(Vec2(width / 2.0f, middle));
    offSprite_->setPosition(Vec2(width / 2.0f, middle));
    // Each label sits in the half the thumb has left free.
    if (onLabel_) {
        onLabel_->setVisible(on_);
        // In the same example the free part runs from 0 to 60 and the label is placed at 30.
        onLabel_->setPosition(Vec2((width - 2.0f * thumbHalf) / 2.0f, middle));
    }
    if (offLabel_) {
        offLabel_->setVisible(!on_);
        // Here the free part runs from 40 to 100, which puts the label at 70.
        offLabel_->setPosition(Vec2(2.0f * thumbHalf + (width - 2.0f * thumbHalf) / 2.0f, middle));
    }
}

bool ControlSwitch::onTouchBegan(Touch* touch, Event* event) {
    if (!Control::onTouchBegan(touch, event)) return false;
    // Must be reset for each touch, or a tap following a drag would be treated as a drag.
    moved_ = false;
    touchStart_ = getTouchLocation(touch);
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event* event) {
    // Once set it stays set: a finger that wanders off and comes back to its start still counts as
    // a drag.
    if ((getTouchLocation(touch) - touchStart_).length() >= kTapTravel) moved_ = true;
    Control::onTouchMoved(touch, event);
}

void ControlSwitch::onTouchEnded(Touch* touch, Event* event) {
    // A listener called from setOn may release the switch, and the base call below still needs it.
    RefPtr<ControlSwitch> keep(this);
    // After a drag on a switch 100 wide, lifting at x 50 or beyond gives on, less gives off,
    // whatever the state was before. A tap ignores the position and inverts the state.
    bool on = moved_ ? getTouchLocation(touch).x >= contentSize_.width / 2.0f : !on_;
    setOn(on, true);
    Control::onTouchEnded(touch, event);
}

// The state is left alone, since it changes only on release.
void ControlSwitch::onTouchCancelled(Touch* touch, Event* event) { Control::onTouchCancelled(touch, event); }

std::string ControlSwitch::getDescription() const { return "ControlSwitch"; }

}  // namespace ui
}  // namespace engine

/*
 * Maps a finger's x position across the content width to a value, and shows the value as a cut-off
 * progress picture and a moved thumb. Two ranges are at work: the minimum and maximum give the
 * scale for drawing and touch, while the allowed bounds only limit the value. A touch goes through
 * valueAt, which knows the scale alone, and then setValue, which applies both ranges, redraws and
 * notifies. Changing a bound runs setValue again, so it sends the event too.
 */
#include "engine/ui/ControlSlider.h"

#include <algorithm>

#include "engine/Touch.h"

namespace engine {
namespace ui {

namespace {
Sprite* spriteOrEmpty(Sprite* sprite) { return sprite ? sprite : Sprite::create(); }
// Null for an empty name is fine here, since initWithSprites puts a blank sprite in its place.
Sprite* spriteFromFile(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(spriteFromFile(backgroundFile), spriteFromFile(progressFile), spriteFromFile(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    ControlSlider* slider = new ControlSlider();
    if (slider->initWithSprites(background, progress, thumb)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!Control::init()) return false;
    background_ = spriteOrEmpty(background);
    progress_ = spriteOrEmpty(progress);
    thumb_ = spriteOrEmpty(thumb);
    // The background alone decides the slider's size, and with it the thumb's travel and the touch
    // scale.
    setContentSize(background_->getContentSize());
    background_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    progress_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    addChild(background_);
    addChild(progress_);
    addChild(thumb_);
    layout();
    return true;
}

void ControlSlider::setValue(float value) {
    // The tighter bound wins on each side: with a range of 0..10 and 2..8 allowed, 9 becomes 8.
    float low = std::max(minimum_, minimumAllowed_);
    float high = std::min(maximum_, maximumAllowed_);
    value_ = std::max(low, std::min(high, value));
    layout();
    sendEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
    minimum_ = value;
    // Resets the allowed minimum as well, so a narrower one has to be set after this call.
    minimumAllowed_ = value;
    if (minimum_ >= maximum_) maximum_ = minimum_ + 1.0f;
    maximumAllowed_ = std::max(maximumAllowed_, minimum_);
    setValue(value_);
}

void ControlSlider::setMaximumValue(float value) {
    maximum_ = value;
    // Replaces an earlier allowed maximum too; set a narrower one afterwards.
    maximumAllowed_ = value;
    if (maximum_ <= minimum_) minimum_ = maximum_ - 1.0f;
    minimumAllowed_ = std::min(minimumAllowed_, maximum_);
    setValue(value_);
}

void ControlSlider::setMinimumAllowedValue(float value) {
    // Not checked against the minimum: a lower figure is stored but has no effect, because
    // setValue takes the higher of the two.
    minimumAllowed_ = value;
    setValue(value_);
}

void ControlSlider::setMaximumAllowedValue(float value) {
    maximumAllowed_ = value;
    setValue(value_);
}

void ControlSlider::layout() {
    float range = maximum_ - minimum_;
    // On a slider 200 wide, 2.5 on 0..10 gives 0.25, so the progress picture is cut to 50 and the
    // thumb stands at x 50. The cut is measured in the background's width, not the progress
    // picture's own.
    float fraction = range > 0.0f ? (value_ - minimum_) / range : 0.0f;
    float width = contentSize_.width;
    float middle = contentSize_.height / 2.0f;
    background_->setPosition(Vec2(0.0f, middle));
    progress_->setPosition(Vec2(0.0f, middle));
    // The progress picture shows up to the thumb.
    progress_->setTextureRect(Rect(0.0f, 0.0f, width * fraction, progress_->getTextureRect().size.height));
    thumb_->setPosition(Vec2(width * fraction, middle));
}

float ControlSlider::valueAt(const Touch* touch) const {
    // Without a width there is no scale, so the touch leaves the value as it is and the division
    // is avoided.
    if (contentSize_.width <= 0.0f) return value_;
    float fraction = getTouchLocation(touch).x / contentSize_.width;
    // A finger dragged beyond either end counts as being at that end.
    fraction = std::max(0.0f, std::min(1.0f, fraction));
    return minimum_ + fraction * (maximum_ - minimum_);
}

bool ControlSlider::isTouchInside(const Touch* touch) const {
    if (Control::isTouchInside(touch)) return true;
    // The thumb may stand out of the background.
    Vec2 local = thumb_->convertToNodeSpace(touch->getLocation());
    const Size& size = thumb_->getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* event) {
    if (!Control::onTouchBegan(touch, event)) return false;
    selected_ = true;
    // A touch sets the value at once, so a tap without a move is enough.
    setValue(valueAt(touch));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event* event) {
    // setValue still needs the slider after the base call, whatever the handlers there release.
    RefPtr<ControlSlider> keep(this);
    Control::onTouchMoved(touch, event);
    setValue(valueAt(touch));
}

void ControlSlider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ControlSlider> keep(this);
    // Cleared before the last setValue, so a listener can tell the final value from those sent
    // during the drag.
    selected_ = false;
    setValue(valueAt(touch));
    Control::onTouchEnded(touch, event);
}

void ControlSlider::onTouchCancelled(Touch* touch, Event* event) {
    // The value stays where the last move put it; a cancelled touch does not restore the earlier
    // one.
    selected_ = false;
    Control::onTouchCancelled(touch, event);
}

std::string ControlSlider::getDescription() const { return "ControlSlider"; }

}  // namespace ui
}  // namespace engine

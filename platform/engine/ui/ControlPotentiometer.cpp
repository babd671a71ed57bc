/*
 * Turns a finger's rotation around the centre into a value and shows it as a radial fill and a
 * turned thumb. Moves are measured as the angle between two successive touch points, the earlier
 * one kept in previousLocation_, so grabbing the dial anywhere does not make it jump. Finger moves
 * and new bounds alike end in setValue, which clamps, redraws and notifies.
 */
#include "engine/ui/ControlPotentiometer.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace engine {
namespace ui {

namespace {
constexpr float kPi = 3.14159265358979f;
// An empty name skips the load, and a failed load falls back to the same blank sprite.
Sprite* spriteFromFile(const std::string& file) {
    Sprite* sprite = file.empty() ? nullptr : Sprite::create(file);
    return sprite ? sprite : Sprite::create();
}
}  // namespace

ControlPotentiometer* ControlPotentiometer::create(const std::string& trackFile,
                                                   const std::string& progressFile,
                                                   const std::string& thumbFile) {
    ProgressTimer* progress = ProgressTimer::create(spriteFromFile(progressFile));
    ControlPotentiometer* dial = new ControlPotentiometer();
    // The dial belongs to this function until autorelease hands it to the pool, so a failed init
    // has to delete it directly.
    if (progress &&
        dial->initWithTrackSprite(spriteFromFile(trackFile), progress, spriteFromFile(thumbFile))) {
        dial->autorelease();
        return dial;
    }
    delete dial;
    return nullptr;
}

bool ControlPotentiometer::initWithTrackSprite(Sprite* track, ProgressTimer* progress, Sprite* thumb) {
    if (!Control::init() || !track || !progress || !thumb) return false;
    track_ = track;
    progress_ = progress;
    thumb_ = thumb;
    progress_->setType(ProgressTimer::Type::RADIAL);
    setContentSize(track_->getContentSize());
    Vec2 centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    for (Node* part :
         {static_cast<Node*>(track_), static_cast<Node*>(progress_), static_cast<Node*>(thumb_)}) {
        part->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        part->setPosition(centre);
        addChild(part);
    }
    // Calls layout rather than setValue, so building a dial sends no event.
    layout();
    return true;
}

void ControlPotentiometer::setValue(float value) {
    value_ = std::max(minimum_, std::min(maximum_, value));
    layout();
    // Sent last, so that listeners find the value, fill and thumb already in agreement.
    sendEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float value) {
    minimum_ = value;
    // Moves the other bound to keep the range from being empty: on 0..1 a minimum of 5 gives 5..6,
    // and the clamp then lifts a value of 0 to 5.
    if (minimum_ >= maximum_) maximum_ = minimum_ + 1.0f;
    setValue(value_);
}

void ControlPotentiometer::setMaximumValue(float value) {
    maximum_ = value;
    if (maximum_ <= minimum_) minimum_ = maximum_ - 1.0f;
    setValue(value_);
}

void ControlPotentiometer::layout() {
    float range = maximum_ - minimum_;
    // A value of 0.25 on 0..1 fills 25 percent and turns the thumb 90 degrees. At the maximum the
    // thumb is back where it started and only the fill tells the two ends apart.
    float percent = range > 0.0f ? (value_ - minimum_) / range : 0.0f;
    progress_->setPercentage(percent * 100.0f);
    thumb_->setRotation(percent * 360.0f);
}

bool ControlPotentiometer::isTouchInside(const Touch* touch) const {
    Vec2 local = getTouchLocation(touch);
    Vec2 centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    // The larger side sets the radius, so a 100 by 60 dial answers within 50 of its centre, beyond
    // its top and bottom edges.
    float radius = std::max(contentSize_.width, contentSize_.height) / 2.0f;
    return (local - centre).length() <= radius;
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event* event) {
    if (!Control::onTouchBegan(touch, event)) return false;
    selected_ = true;
    previousLocation_ = getTouchLocation(touch);
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event*) {
    Vec2 centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    Vec2 location = getTouchLocation(touch);
    Vec2 from = previousLocation_ - centre;
    Vec2 to = location - centre;
    // Stored before the early return below, so the next move is measured from this point even when
    // this one is skipped.
    previousLocation_ = location;
    // A point exactly on the centre has no angle to compare.
    if (from.lengthSquared() <= 0.0f || to.lengthSquared() <= 0.0f) return;
    // Clockwise is positive, the way the dial's rotation turns.
    float degrees = (from.getAngle() - to.getAngle()) * 180.0f / kPi;
    // Angles jump at the half turn. From -170 to 170 the difference is -340, which becomes 20, the
    // short way round.
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    // On 0..100 a quarter turn clockwise adds 25. Turning past an end is dropped by the clamp, not
    // stored up, so turning back takes effect at once.
    setValue(value_ + degrees / 360.0f * (maximum_ - minimum_));
}

void ControlPotentiometer::onTouchEnded(Touch* touch, Event* event) {
    selected_ = false;
    Control::onTouchEnded(touch, event);
}

void ControlPotentiometer::onTouchCancelled(Touch* touch, Event* event) {
    selected_ = false;
    Control::onTouchCancelled(touch, event);
}

std::string ControlPotentiometer::getDescription() const { return "ControlPotentiometer"; }

}  // namespace ui
}  // namespace engine

/*
 * Keeps hue, saturation and brightness beside the node's colour and converts between the two
 * forms. Code comes in through setColor, which derives the three numbers from the colour; a finger
 * comes in through pick, which changes the numbers and derives the colour from them. Both touch
 * handlers hand pick a point in the node's own space, and pick measures it from the centre of the
 * content size.
 */
#include "engine/ui/ControlColourPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace engine {
namespace ui {

namespace {
constexpr float kPi = 3.14159265358979f;
}

ControlColourPicker* ControlColourPicker::create() { return createAndInit<ControlColourPicker>(); }

bool ControlColourPicker::init() {
    if (!Control::init()) return false;
    setContentSize(Size(kDefaultSide, kDefaultSide));
    setColor(Color3B::WHITE);
    return true;
}

void ControlColourPicker::setColor(const Color3B& color) {
    Control::setColor(color);
    float hue = 0.0f;
    // The hue goes to a local first because rgbToHsv reports 0 for a grey, which would turn the
    // ring back to red.
    rgbToHsv(color, &hue, &saturation_, &brightness_);
    // A grey has no hue of its own; keep the one the ring shows.
    if (saturation_ > 0.0f) hue_ = hue;
}

Color3B ControlColourPicker::hsvToRgb(float hue, float saturation, float value) {
    hue = std::fmod(hue, 360.0f);
    // fmod keeps the sign of its first argument, so -30 is still -30 here and becomes 330.
    if (hue < 0.0f) hue += 360.0f;
    saturation = std::max(0.0f, std::min(1.0f, saturation));
    value = std::max(0.0f, std::min(1.0f, value));
    // c is the spread between the strongest and weakest channel, x the middle channel's share and
    // m the floor added to all three. Hue 210, saturation 0.5, value 0.8 gives c 0.4, h 3.5, x 0.2
    // and m 0.4, so the bytes are 102, 153, 204.
    float c = value * saturation;
    float h = hue / 60.0f;
    float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (h < 1.0f) {
        r = c, g = x;
    } else if (h < 2.0f) {
        r = x, g = c;
    } else if (h < 3.0f) {
        g = c, b = x;
    } else if (h < 4.0f) {
        g = x, b = c;
    } else if (h < 5.0f) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    float m = value - c;
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::max(0.0f, std::min(1.0f, v)) * 255.0f));
    };
    return Color3B(byte(r + m), byte(g + m), byte(b + m));
}

void ControlColourPicker::rgbToHsv(const Color3B& color, float* hue, float* saturation, float* value) {
    float r = color.r / 255.0f;
    float g = color.g / 255.0f;
    float b = color.b / 255.0f;
    float high = std::max(r, std::max(g, b));
    float low = std::min(r, std::min(g, b));
    float delta = high - low;
    float h = 0.0f;
    if (delta > 0.0f) {
        if (high == r) {
            h = 60.0f * std::fmod((g - b) / delta, 6.0f);
        } else if (high == g) {
            h = 60.0f * ((b - r) / delta + 2.0f);
        } else {
            h = 60.0f * ((r - g) / delta + 4.0f);
        }
        // Only the red case can go negative, when blue exceeds green: (255, 0, 51) gives -12,
        // which becomes 348.
        if (h < 0.0f) h += 360.0f;
    }
    if (hue) *hue = h;
    // Black has no highest channel to divide by, so its saturation is 0.
    if (saturation) *saturation = high > 0.0f ? delta / high : 0.0f;
    if (value) *value = high;
}

bool ControlColourPicker::pick(const Vec2& local) {
    Vec2 centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    float outer = std::min(contentSize_.width, contentSize_.height) / 2.0f;
    float inner = outer * kRingInnerShare;
    Vec2 d = local - centre;
    float distance = d.length();
    if (distance >= inner && distance <= outer) {
        float degrees = std::atan2(d.y, d.x) * 180.0f / kPi;
        hue_ = degrees < 0.0f ? degrees + 360.0f : degrees;
    } else {
        // The square fits inside the ring.
        float half = inner / std::sqrt(2.0f);
        // At the default side the outer radius is 80, the inner 60 and half about 42.4, so a point
        // 50 to the right of the centre lies in the gap and changes nothing. With an empty size
        // half is 0, but the divisions below are not reached.
        if (std::fabs(d.x) > half || std::fabs(d.y) > half) return false;
        saturation_ = (d.x + half) / (2.0f * half);
        brightness_ = (d.y + half) / (2.0f * half);
    }
    // Calls the base setter, not this class's override: the override would recompute the numbers
    // from rounded bytes, and at brightness 0 it would lose the saturation just picked.
    Control::setColor(hsvToRgb(hue_, saturation_, brightness_));
    sendEvents(EventType::VALUE_CHANGED);
    return true;
}

bool ControlColourPicker::onTouchBegan(Touch* touch, Event* event) {
    if (!canTakeTouch()) return false;
    Vec2 local = getTouchLocation(touch);
    Vec2 centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    // The whole disc takes the touch, the gap included, so a drag may start where pick returns
    // false.
    if ((local - centre).length() > std::min(contentSize_.width, contentSize_.height) / 2.0f) return false;
    if (!Control::onTouchBegan(touch, event)) return false;
    // A VALUE_CHANGED listener may drop the last other reference; this one keeps the picker alive
    // until the method returns.
    RefPtr<ControlColourPicker> keep(this);
    pick(local);
    return true;
}

void ControlColourPicker::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<ControlColourPicker> keep(this);
    Control::onTouchMoved(touch, event);
    // The part is chosen afresh on each move: a drag that crosses from ring to square stops
    // changing the hue and starts changing saturation and brightness.
    pick(getTouchLocation(touch));
}

std::string ControlColourPicker::getDescription() const { return "ControlColourPicker"; }

}  // namespace ui
}  // namespace engine

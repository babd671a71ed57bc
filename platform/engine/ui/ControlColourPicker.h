#pragma once
// A colour picker: a hue ring around a saturation and brightness square.
// A finger on the ring picks the hue (the angle, counter-clockwise from the
// right), a finger in the square the saturation (left to right) and the
// brightness (bottom to top); each pick sets the node's colour and sends
// VALUE_CHANGED. Setting the colour from code sends nothing: tint actions
// set it too.
#include "engine/ui/Control.h"

namespace engine {
namespace ui {

class ControlColourPicker : public Control {
public:
    // The size of a new picker; setContentSize changes it.
    static constexpr float kDefaultSide = 160.0f;
    // The ring's inner radius as a share of the outer one.
    static constexpr float kRingInnerShare = 0.75f;

    static ControlColourPicker* create();

    ControlColourPicker() = default;
    ~ControlColourPicker() override = default;
    bool init() override;

    // Also takes the colour's hue, saturation and brightness.
    void setColor(const Color3B& color) override;
    float getHue() const { return hue_; }
    float getSaturation() const { return saturation_; }
    float getBrightness() const { return brightness_; }

    // Hue in degrees, saturation and value in 0..1.
    static Color3B hsvToRgb(float hue, float saturation, float value);
    static void rgbToHsv(const Color3B& color, float* hue, float* saturation, float* value);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    std::string getDescription() const override;

private:
    // False when the point is on neither part.
    bool pick(const Vec2& local);

    float hue_ = 0.0f;
    float saturation_ = 0.0f;
    float brightness_ = 1.0f;
};

}  // namespace ui
}  // namespace engine

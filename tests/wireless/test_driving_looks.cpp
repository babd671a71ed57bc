// What a person sees of the car's controls: the constant-speed box reads as a check box and
// shows its tick when ticked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrivingTestKit.h"
#include "engine/TouchTarget.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/CheckBox.h"

namespace {

class Looks : public drivingtest::DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        // The control guide was seen before.
        engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 2);
        addCar();
        linkCar();
    }
};

double luminance(const engine::render::Pixel& p) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(p.r / 255.0) + 0.7152 * linear(p.g / 255.0) + 0.0722 * linear(p.b / 255.0);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The pixels of the image inside the rectangle (world points, origin bottom left).
std::vector<engine::render::Pixel> pixelsIn(const engine::render::Image& image, const engine::Rect& r) {
    std::vector<engine::render::Pixel> out;
    for (int y = std::max(0, int(image.height() - r.getMaxY()));
         y < std::min(image.height(), int(image.height() - r.getMinY())); ++y)
        for (int x = std::max(0, int(r.getMinX())); x < std::min(image.width(), int(r.getMaxX())); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

double medianLight(std::vector<engine::render::Pixel> pixels) {
    std::vector<double> lights;
    for (const auto& p : pixels) lights.push_back(luminance(p));
    std::nth_element(lights.begin(), lights.begin() + lights.size() / 2, lights.end());
    return lights[lights.size() / 2];
}

// Unticked, the box's outline stands out from its inside and the screen (3:1, as for any
// control a person must find); ticked, a tick is drawn in it that stands out as much.
TEST_F(Looks, TheConstantSpeedBoxReadsAsACheckBoxAndShowsItsTick) {
    openScreen();
    run(1.0);
    engine::ui::CheckBox* box = layer_->getCruiseBox();
    ASSERT_NE(box, nullptr);
    const engine::Rect area = engine::TouchTarget::worldRect(box);
    const engine::render::SceneRenderer renderer(1.0f);
    const std::vector<engine::render::Pixel> off = pixelsIn(renderer.renderRunningScene(), area);
    ASSERT_FALSE(off.empty());
    const double inside = medianLight(off);
    double outline = 1.0;
    for (const auto& p : off) outline = std::max(outline, contrast(luminance(p), inside));
    EXPECT_GE(outline, 3.0) << "the unticked box is a blank square";

    ASSERT_TRUE(tap(box));
    run(0.2);
    ASSERT_TRUE(box->isSelected());
    const std::vector<engine::render::Pixel> on = pixelsIn(renderer.renderRunningScene(), area);
    ASSERT_EQ(on.size(), off.size());
    std::size_t ticked = 0;
    double tick = 1.0;
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (on[i].r == off[i].r && on[i].g == off[i].g && on[i].b == off[i].b) continue;
        ++ticked;
        tick = std::max(tick, contrast(luminance(on[i]), inside));
    }
    EXPECT_GE(ticked, on.size() / 20) << "the tick covers too little of the box";
    EXPECT_GE(tick, 3.0);
}

}  // namespace

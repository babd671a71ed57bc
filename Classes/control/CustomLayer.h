#pragma once
// The dimming mask behind the voice screen's help panel: it swallows every touch, and a tap
// (a finger that moved no more than 16) closes the panel while it is shown.
#include <cstdint>

#include "engine/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class CustomLayer : public engine::Layer {
public:
    static constexpr float kTapSlop = 16.0f;
    static constexpr std::uint8_t kDimOpacity = 153;

    static CustomLayer* create();
    ~CustomLayer() override = default;

    bool init() override;
    std::string getDescription() const override { return "CustomLayer"; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    bool m_isTap = false;
};

#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
}  // namespace engine

// Base of the configuration pop-ups: darkens the screen with black at alpha 178 and
// swallows every touch; subclasses add their content on top.
class PopupBaseLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(PopupBaseLayer)

    PopupBaseLayer();
    ~PopupBaseLayer() override;

    bool init() override;
    // Replaces the background by a new window-sized layer of the colour.
    void setBgLayerColor(engine::Color4B& color);

    engine::LayerColor* getBgLayer() const { return m_bgLayer; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }

protected:
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;  // retained
    engine::LayerColor* m_bgLayer = nullptr;                        // a child
};

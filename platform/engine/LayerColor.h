#pragma once
// A layer filled with one colour; the colour's alpha is the opacity.
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    // Colour and opacity together.
    Color4B getColor4B() const { return Color4B(color_, opacity_); }
    void changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
    void changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    std::string getDescription() const override;
};

}  // namespace engine

/*
 * Sets up layers of one colour: init() and the shorter initWithColor() both end in the longer one,
 * which splits the colour and sets the size.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"

namespace engine {

namespace {
// Forwards either argument list to the matching initWithColor(). A failed allocation or init gives
// null; deleting null does nothing.
template <typename... Args>
LayerColor* makeLayerColor(Args&&... args) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(std::forward<Args>(args)...)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
}  // namespace

LayerColor* LayerColor::create() { return createAndInit<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) { return makeLayerColor(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeLayerColor(color, width, height);
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Color4B(10, 20, 30, 128) becomes colour 10, 20, 30 and opacity 128. The displayed values are
    // set too, so both pairs start equal.
    color_ = displayedColor_ = Color3B(color);
    opacity_ = displayedOpacity_ = color.a;
    setContentSize(Size(width, height));
    blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return true;
}

std::string LayerColor::getDescription() const { return "LayerColor"; }

}  // namespace engine

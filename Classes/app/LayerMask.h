#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

// The screen mask: a full-screen black layer at alpha 204 that swallows every touch under
// dialogs and waits. The titled variant adds a turning spinner and a line of text, and can
// start hidden and show itself when the first touch on it ends. A screen's title bar drawn
// above the mask dims itself under the same shade (see QVBaseLayer).
class LayerMask : public engine::Layer {
public:
    // Tag of the background colour layer.
    static constexpr int kBackgroundTag = 100;

    ENGINE_CREATE_FUNC(LayerMask)
    // Null only when the layer cannot initialise.
    static LayerMask* createWithTitle(std::string title, bool showMask);

    LayerMask() = default;
    ~LayerMask() override = default;

    bool init() override;
    virtual bool init(std::string title, bool showMask);
    // The background and the swallowing touch listener; returns the background.
    engine::LayerColor* initResources();

    // Replaces the title of a titled mask; a plain mask has none and gets none.
    void setShowTitle(std::string title);
    // Colour and alpha of the background; nothing without one.
    void setColorBg(const engine::Color4B& color);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Label* getTitleLabel() const { return m_titleLabel; }
    engine::Sprite* getSpinner() const { return m_spinner; }
    engine::LayerColor* getBackground() const;

    void onEnter() override;
    void onExit() override;
    // The masks on a running screen now, shown or not, in the order they entered.
    static const std::vector<LayerMask*>& onStage();
    // True while its shade is drawn: the mask, its background and their parents are shown.
    bool isShading() const;

private:
    engine::Label* m_titleLabel = nullptr;  // a child of the background
    engine::Sprite* m_spinner = nullptr;    // a child of the background
    engine::LayerColor* m_bgLayer = nullptr;
};

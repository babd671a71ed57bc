/*
 * Sets up a darkened layer whose listener claims touches for itself; setBgLayerColor swaps the
 * background and leaves the listener alone.
 */
#include "app/PopupBaseLayer.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"

namespace {

constexpr std::uint8_t kPopupAlpha = 178;

}  // namespace

PopupBaseLayer::PopupBaseLayer() = default;

PopupBaseLayer::~PopupBaseLayer() {
    // Balances the retain in init; null when init failed before creating the listener.
    if (m_touchListener) m_touchListener->release();
}

bool PopupBaseLayer::init() {
    if (!engine::Layer::init()) return false;
    m_bgLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kPopupAlpha));
    if (!m_bgLayer) return false;
    addChild(m_bgLayer, 0);

    m_touchListener = engine::EventListenerTouchOneByOne::create();
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    return true;
}

void PopupBaseLayer::setBgLayerColor(engine::Color4B& color) {
    // The old layer goes first, or it would stay as a child under the new one.
    if (m_bgLayer && m_bgLayer->getParent()) m_bgLayer->removeFromParent();
    m_bgLayer = engine::LayerColor::create(color);
    if (m_bgLayer) addChild(m_bgLayer, 0);
}

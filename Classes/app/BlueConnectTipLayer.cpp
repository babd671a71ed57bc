/*
 * Drives an overlay with three looks on one panel: an icon with a spinner, the spinner alone, or a
 * looping frame animation with a progress bar. init loads the layout, finds its parts by name,
 * fits them to the screen and starts in the first look; the add methods then switch looks by
 * hiding what the others showed. Sprites are created on first use and kept. After init the root
 * and panel exist, while the text, the bar and its background may be null and are tested before
 * use.
 */
#include "app/BlueConnectTipLayer.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

engine::Sprite* pictureOrEmpty(const std::string& path) {
    if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    // Empty, but it asked for the picture: a missing one shows where it belongs.
    engine::Sprite* empty = engine::Sprite::create();
    empty->setTexture(path);
    return empty;
}

}  // namespace

bool BlueConnectTipLayer::init() {
    if (!engine::Layer::init()) return false;
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!m_root) m_root = engine::Node::create();
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Must come before adaptUI: setToScreenCentor does nothing for a node without a parent.
    addChild(m_root, 10);
    m_panel = dynamic_cast<engine::ui::Layout*>(m_root->getChildByName("Panel"));
    // The cast gives null for a missing child and for one of another type; either way a new panel
    // steps in, so later code uses m_panel untested.
    if (!m_panel) {
        m_panel = engine::ui::Layout::create();
        m_root->addChild(m_panel);
    }
    m_tip = dynamic_cast<engine::ui::Text*>(m_panel->getChildByName("Text_tip"));
    m_bar = dynamic_cast<engine::ui::LoadingBar*>(m_panel->getChildByName("LoadingBar"));
    m_barBg = dynamic_cast<engine::ui::ImageView*>(m_panel->getChildByName("Image_bg"));
    adaptUI();
    hidePercntage();
    addNormalEffect();
    // What lies under the shade waits with it: while the overlay shows, no touch reaches the
    // screen below (a tap there would start another operation in the middle of this one).
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Returning false while hidden leaves the touch to the listeners below.
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isShown(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

bool BlueConnectTipLayer::isShown() const {
    // The overlay's own flag is not enough, since a hidden ancestor hides it too.
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void BlueConnectTipLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_root, true);
    // A factor of 0.8 leaves the root at 0.4. The call above sets the scale afresh, so running
    // adaptUI again does not halve it twice.
    m_root->setScale(m_root->getScaleX() / 2.0f, m_root->getScaleY() / 2.0f);
    adapt->setToScreenCentor(m_root);
    // Comes last because it divides by the root's final scale: with the root at 0.5 and no other
    // scaling above it, the panel's own scale doubles and it still covers the visible area.
    adapt->setFillScreen(m_panel);
}

void BlueConnectTipLayer::setTipString(std::string text) {
    if (m_tip) m_tip->setString(text);
}

void BlueConnectTipLayer::stopConfig() {
    hidePercntage();
    if (m_config) {
        m_config->setVisible(false);
        // Hiding alone would leave the endless animation running unseen.
        m_config->stopAllActions();
    }
}

void BlueConnectTipLayer::ensureSpinner() {
    // Icon and spinner are created together, so a test of m_icon answers for both here and in the
    // other methods.
    if (m_icon) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size size = m_panel->getContentSize();
    const engine::Vec2 middle(size.width / 2.0f, size.height / 2.0f);
    m_icon = pictureOrEmpty(config->fullPathForSkin("icon_bluetooth_bluelist.png"));
    m_icon->setPosition(middle);
    m_icon->setScale(1.5f);
    m_panel->addChild(m_icon, 0);
    m_spinner = pictureOrEmpty(config->fullPathForSkin("ui_lang_white.png"));
    m_spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_spinner->setScale(1.5f);
    m_panel->addChild(m_spinner);
    m_spinner->setPosition(middle);
    m_spinner->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(1.0f, kSpinDegreesPerSecond)));
}

void BlueConnectTipLayer::addNormalEffect() {
    stopConfig();
    m_panel->setBackgroundColorOpacity(kNormalOpacity);
    if (m_icon) {
        m_icon->setVisible(true);
        m_spinner->setVisible(true);
        return;
    }
    ensureSpinner();
}

void BlueConnectTipLayer::addWaitEffect() {
    stopConfig();
    m_panel->setBackgroundColorOpacity(kNormalOpacity);
    // Makes sure both sprites exist before they are used below; hiding the icon is what sets this
    // look apart from addNormalEffect.
    ensureSpinner();
    m_icon->setVisible(false);
    m_spinner->setVisible(true);
}

void BlueConnectTipLayer::addConfigEffect() {
    if (m_icon) {
        m_icon->setVisible(false);
        m_spinner->setVisible(false);
    }
    // Reset before the bar is shown, so progress from an earlier run does not appear.
    setPercentage(0.0f);
    if (m_bar) m_bar->setVisible(true);
    if (m_barBg) m_barBg->setVisible(true);
    m_panel->setBackgroundColorOpacity(kConfigOpacity);
    const engine::Size size = m_panel->getContentSize();
    if (!m_config) {
        m_config = engine::Sprite::create();
        m_config->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_config->setPosition(engine::Vec2(size.width * 0.475f, size.height * 0.4985f + 8.0f));
        m_config->setScale(1.9f);
        m_panel->addChild(m_config, 1000);
    }
    m_config->setVisible(true);
    // The sprite is reused, so without this a second call would run two animations on it at once.
    m_config->stopAllActions();
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < kConfigFrames; ++i) {
        char name[64];
        // Pads the frame number to five digits: 7 gives 480p_00007.png and 12 gives
        // 480p_00012.png. The two patterns keep that width up to 99.
        std::snprintf(
            name, sizeof name,
            i < 10 ? "skin001/Texture/tinified/480p_0000%d.png" : "skin001/Texture/tinified/480p_000%d.png",
            i);
        animation->addSpriteFrameWithFile(name);
    }
    animation->setDelayPerUnit(kConfigFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    m_config->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

void BlueConnectTipLayer::hideNormalEffect() {
    if (m_icon) {
        m_icon->setVisible(false);
        m_spinner->setVisible(false);
    }
    // The bar goes too, but a running frame animation is left to hideConfigEffect.
    hidePercntage();
}

void BlueConnectTipLayer::hideConfigEffect() { stopConfig(); }

void BlueConnectTipLayer::setPercentage(float percent) {
    if (m_bar) m_bar->setPercent(percent);
}

// Without a bar, setPercentage drops its value and this reads 0.
float BlueConnectTipLayer::getPercentage() const { return m_bar ? m_bar->getPercent() : 0.0f; }

void BlueConnectTipLayer::hidePercntage() {
    if (m_bar) m_bar->setVisible(false);
    if (m_barBg) m_barBg->setVisible(false);
}

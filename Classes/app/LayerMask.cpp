/*
 * Builds a layer that claims touches over a dimming colour layer, optionally with a rotating
 * picture and a caption. Both init variants go through initResources, which creates the background
 * and registers the touch listener; the titled one then hangs spinner and label on that
 * background, so hiding it hides them too. Entering and leaving a running scene adds the mask to
 * and takes it from a shared list, and isShading tells whether a mask darkens anything at the
 * moment.
 */
#include "app/LayerMask.h"

#include <algorithm>
#include <utility>

#include "config/ConfigDataManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

namespace {

constexpr std::uint8_t kMaskAlpha = 204;
constexpr const char* kSpinnerPicture = "ui_lang_white.png";
constexpr const char* kTitleFont = "fonts/LanTing_Regular.ttf";
constexpr float kTitleFontSize = 22.0f;
constexpr float kTitleGap = 70.0f;
constexpr float kSpinnerDegreesPerSecond = 180.0f;

// The one shared list, created on first use. It holds bare pointers and owns nothing; onEnter and
// onExit keep it free of masks that have left.
std::vector<LayerMask*>& stage() {
    static std::vector<LayerMask*> masks;
    return masks;
}

}  // namespace

LayerMask* LayerMask::createWithTitle(std::string title, bool showMask) {
    return engine::createAndInit<LayerMask>(std::move(title), showMask);
}

bool LayerMask::init() {
    if (!engine::Layer::init()) return false;
    return initResources() != nullptr;
}

engine::LayerColor* LayerMask::initResources() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    m_bgLayer =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kMaskAlpha), visible.width, visible.height);
    if (!m_bgLayer) return nullptr;
    m_bgLayer->setPosition(director->getVisibleOrigin());
    addChild(m_bgLayer, 0, kBackgroundTag);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return m_bgLayer;
}

bool LayerMask::init(std::string title, bool showMask) {
    // Calls the base init and initResources directly instead of init(), so background and listener
    // are each set up once.
    if (!engine::Layer::init() || !initResources()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    // A missing picture leaves an empty spinner rather than failing the whole mask.
    const std::string picture = ConfigDataManager::getInstance()->fullPathForSkin(kSpinnerPicture);
    m_spinner = engine::Sprite::create(picture);
    if (!m_spinner) {
        m_spinner = engine::Sprite::create();
        m_spinner->setTexture(picture);
    }
    m_spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Child positions are relative to the background, which already sits at the visible origin, so
    // the origin is not added again.
    m_spinner->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    m_spinner->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(1.0f, kSpinnerDegreesPerSecond)));
    m_bgLayer->addChild(m_spinner);

    m_titleLabel = engine::Label::createWithSystemFont(title, kTitleFont, kTitleFontSize);
    // With a spinner 60 high the title sits 30 + 70 = 100 below the spinner's centre.
    m_titleLabel->setPosition(
        m_spinner->getPositionX(),
        m_spinner->getPositionY() - m_spinner->getContentSize().height * 0.5f - kTitleGap);
    m_bgLayer->addChild(m_titleLabel);

    m_bgLayer->setVisible(showMask);
    return true;
}

engine::LayerColor* LayerMask::getBackground() const {
    return dynamic_cast<engine::LayerColor*>(getChildByTag(kBackgroundTag));
}

void LayerMask::setShowTitle(std::string title) {
    if (m_titleLabel) m_titleLabel->setString(title);
}

void LayerMask::setColorBg(const engine::Color4B& color) {
    engine::LayerColor* background = getBackground();
    if (!background) return;
    background->setColor(engine::Color3B(color.r, color.g, color.b));
    background->setOpacity(color.a);
}

// Claims the touch even while the background is hidden; without true, onTouchEnded would not be
// called for it.
bool LayerMask::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void LayerMask::onTouchEnded(engine::Touch*, engine::Event*) {
    if (engine::LayerColor* background = getBackground()) background->setVisible(true);
}

void LayerMask::onEnter() {
    engine::Layer::onEnter();
    stage().push_back(this);
}

void LayerMask::onExit() {
    std::vector<LayerMask*>& masks = stage();
    masks.erase(std::remove(masks.begin(), masks.end(), this), masks.end());
    engine::Layer::onExit();
}

// The live list, not a copy: a mask entering or leaving while a caller iterates invalidates its
// iterators.
const std::vector<LayerMask*>& LayerMask::onStage() { return stage(); }

bool LayerMask::isShading() const {
    const engine::LayerColor* background = getBackground();
    if (!background || !background->isVisible() || background->getDisplayedOpacity() == 0) return false;
    // Starts at the mask itself and climbs to the root; one hidden ancestor is enough for false.
    for (const engine::Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

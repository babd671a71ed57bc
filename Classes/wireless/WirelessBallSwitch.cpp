/*
 * Builds an on/off switch from two parts: a hidden engine control that reports the starting state,
 * and a ball that carries the state in its x position. build() has to come before addBall(), which
 * needs the background and works out the two resting places; place() then puts the ball at one of
 * them. A tap starts the slide and hands the new state to the callback from onToggle(), without
 * touching the hidden control.
 */
#include "wireless/WirelessBallSwitch.h"

#include <utility>

#include "config/ConfigDataManager.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"

namespace {

const engine::Color3B kSwitchLabelColour(172, 221, 252);
constexpr float kSwitchLabelSize = 18.0f;

}  // namespace

engine::Size WirelessBallSwitch::boxSize() {
    engine::Sprite* box =
        engine::Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin(kBoxPicture));
    return box ? box->getContentSize() : engine::Size::ZERO;
}

engine::Sprite* WirelessBallSwitch::skinSprite(const std::string& name) {
    const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(name);
    if (engine::FileUtils::getInstance()->isFileExist(path))
        if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    // The blank sprite lets build() set anchor and position without a null check.
    return engine::Sprite::create();
}

void WirelessBallSwitch::build(engine::Node* panel, const engine::Vec2& at, bool on,
                               std::function<void(bool)> onSwitch) {
    m_background = skinSprite("ui_switch_bg.png");
    m_background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_background->setPosition(at);
    panel->addChild(m_background);
    auto label = []() {
        engine::Label* out = engine::Label::createWithTTF("", kRegularFont, kSwitchLabelSize);
        if (out) out->setColor(kSwitchLabelColour);
        return out;
    };
    m_control = engine::ui::ControlSwitch::create(
        skinSprite("ui_switch_mask.png"), skinSprite("ui_switch_on.png"), skinSprite("ui_switch_off.png"),
        skinSprite(kBallOn), label(), label());
    if (!m_control) return;
    // Attached before the state is set: setting it reports the first state too.
    m_control->addHandler(
        m_control,
        [onSwitch = std::move(onSwitch)](engine::Ref* sender, engine::ui::Control::EventType) {
            auto* self = static_cast<engine::ui::ControlSwitch*>(sender);
            if (engine::Sprite* thumb = self->getThumbSprite()) {
                const std::string path =
                    ConfigDataManager::getInstance()->fullPathForSkin(self->isOn() ? kBallOn : kBallOff);
                // A missing picture leaves the thumb as it is, and the state is still reported
                // below.
                if (engine::FileUtils::getInstance()->isFileExist(path)) thumb->setTexture(path);
            }
            if (onSwitch) onSwitch(self->isOn());
        },
        engine::ui::Control::EventType::VALUE_CHANGED);
    m_control->setOn(on);
    m_control->setPosition(at);
    m_control->setVisible(false);
    panel->addChild(m_control, kSwitchZ);
}

void WirelessBallSwitch::addBall(const WirelessBallSwitch* measure) {
    m_ball = engine::ui::ImageView::create(ConfigDataManager::getInstance()->fullPathForSkin(kBallOn));
    if (!m_ball || !m_background) return;
    m_ball->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_background->addChild(m_ball);
    m_ball->setPositionY(m_background->getBoundingBox().size.height / 2.0f);
    // Falls back to this switch's own sizes when `measure` is null or has no ball yet; m_ball is
    // already set here, so the fallback can be measured.
    const WirelessBallSwitch& from = measure && measure->m_ball ? *measure : *this;
    const float background = from.m_background->getBoundingBox().size.width;
    const float ball = from.m_ball->getBoundingBox().size.width;
    // Both places keep 5% of the background's width free beside the ball: with a background 100
    // wide and a ball 40 wide, on is 75 and off is 25.
    m_onX = 0.95f * background - 0.5f * ball;
    m_offX = 0.05f * background + 0.5f * ball;
    m_ball->setTouchEnabled(true);
    m_ball->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED ||
            type == engine::ui::Widget::TouchEventType::CANCELED)
            tapped();
    });
}

void WirelessBallSwitch::place(bool on) {
    if (!m_ball) return;
    m_ball->setPositionX(on ? m_onX : m_offX);
    m_ball->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(on ? kBallOn : kBallOff));
}

void WirelessBallSwitch::onToggle(std::function<void(bool)> toggled) { m_toggled = std::move(toggled); }

// An exact comparison, so a ball part way through its slide counts as on; without a ball the
// switch is off.
bool WirelessBallSwitch::isOn() const { return m_ball && m_ball->getPositionX() != m_offX; }

void WirelessBallSwitch::tapped() {
    // A tap during the slide is dropped, because a position in between does not tell isOn() where
    // the ball is heading.
    if (!m_ball || m_ball->getNumberOfRunningActions() > 0) return;
    const bool on = !isOn();
    m_ball->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(on ? kBallOn : kBallOff));
    m_ball->runAction(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(on ? m_onX : m_offX, m_ball->getPositionY())));
    // The state is passed as an argument because the slide has only just begun and isOn() still
    // gives the old one.
    if (m_toggled) m_toggled(on);
}

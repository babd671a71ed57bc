#include "wireless/WirelessPerfenceSetLayer.h"

#include <algorithm>

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ImageView.h"
#include "wireless/WirelessBallSwitch.h"

namespace {

constexpr float kRowShare = 0.225f;
constexpr float kGap = 10.0f;
constexpr float kRowGap = 20.0f;
constexpr float kTitleSize = 18.0f;
constexpr float kTipSize = 12.0f;
constexpr std::uint8_t kTipOpacity = 153;

}  // namespace

void WirelessPerfenceSetLayer::announce(int state) {
    int value = state == 1 ? 1 : 0;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMirrorEvent, &value);
}

bool WirelessPerfenceSetLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size box = WirelessBallSwitch::boxSize();
    CultrureService* texts = CultrureService::getInstance();
    const float rowY = box.height * kRowShare;

    m_title = engine::Label::createWithSystemFont(texts->getString("Remote Controller Mirror"),
                                                  WirelessBallSwitch::kBoldFont, kTitleSize);
    m_title->setColor(engine::Color3B(255, 255, 255));
    m_title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float titleW = m_title->getContentSize().width;
    m_title->setPosition(engine::Vec2(box.width / 2.0f - titleW / 2.0f - kGap, rowY));
    addChild(m_title);

    engine::Label* tip = engine::Label::createWithSystemFont(texts->getString("Remote Controller Mirror tip"),
                                                             WirelessBallSwitch::kBoldFont, kTipSize);
    tip->setColor(engine::Color3B(255, 255, 255));
    tip->setOpacity(kTipOpacity);
    tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tip->setPosition(engine::Vec2(box.width / 2.0f, rowY * 0.5f));
    addChild(tip);

    const int stored = engine::UserDefault::getInstance()->getIntegerForKey(kMirrorKey, 0);
    m_switch.build(this, engine::Vec2(box.width / 2.0f, rowY), stored == 1,
                   [this](bool on) { switchChange(m_switch.getControl(), on ? 1 : 0); });
    // The title and the switch are centred together with a gap between them.
    const float bgW = m_switch.getBackground()->getContentSize().width;
    const float titleX = box.width / 2.0f - (titleW + bgW + kRowGap) / 2.0f + titleW / 2.0f;
    const float bgX = titleX + titleW / 2.0f + kRowGap + bgW / 2.0f;
    m_title->setPositionX(titleX);
    m_switch.getBackground()->setPositionX(bgX);
    if (m_switch.getControl()) m_switch.getControl()->setPositionX(bgX);

    engine::Sprite* picture = WirelessBallSwitch::skinSprite(kPicture);
    const engine::Size size = picture->getContentSize();
    if (size.width > 0 && size.height > 0) {
        picture->setScale(std::min(0.9f * box.width / size.width, 0.75f * box.height / size.height));
        picture->setPosition(engine::Vec2(
            box.width / 2.0f,
            rowY + 2.0f * m_title->getContentSize().height + picture->getBoundingBox().size.height / 2.0f));
    }
    addChild(picture);

    m_switch.addBall(nullptr);
    m_switch.place(stored == 1);
    announce(stored);
    m_switch.onToggle([](bool on) { announce(on ? 1 : 0); });
    return true;
}

void WirelessPerfenceSetLayer::switchChange(engine::Ref*, int event) { announce(event); }

void WirelessPerfenceSetLayer::onExit() {
    engine::Layer::onExit();
    ConfigDataManager::getInstance()->SaveConfigJson("config.json");
}

#include "sensors/SensorNodeLayer.h"

#include <cmath>
#include <cstdio>

#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/Text.h"

namespace {

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

const engine::Vec2 kGaugeAt(-133.0f, -5.0f);
constexpr float kGaugeRotation = -135.0f;
constexpr int kDialogZOrder = 100;

}  // namespace

SensorNodeLayer* SensorNodeLayer::create(std::string name, std::string second, std::string third,
                                         std::string fourth, std::string fifth, int index, int kind) {
    auto* layer = new SensorNodeLayer();
    if (layer->init(std::move(name), std::move(second), std::move(third), std::move(fourth), std::move(fifth),
                    index, kind)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

engine::Rect SensorNodeLayer::touchArea() { return engine::Rect(-120.0f, -80.0f, 245.5f, 240.0f); }

engine::Node* SensorNodeLayer::child(const std::string& name) const {
    return m_root ? m_root->getChildByName(name) : nullptr;
}

bool SensorNodeLayer::init(std::string name, std::string, std::string, std::string, std::string, int index,
                           int kind) {
    if (!engine::Layer::init()) return false;
    m_active = false;
    m_kind = kind;
    m_batteryLevel = engine::Random::integer(1, 100);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    m_index = index;
    m_root = engine::LayoutLoader::createNode(skin(kLayout));
    if (!m_root) {
        engine::log("SensorNodeLayer: the row layout cannot be loaded");
        return false;
    }
    m_root->setName("sensorNode");
    addChild(m_root);

    m_sensorBt = dynamic_cast<engine::ui::Button*>(child("sensorBt"));
    m_searchBt = dynamic_cast<engine::ui::Button*>(child("sensorSearchBt"));
    m_deleteBt = dynamic_cast<engine::ui::Button*>(child("sensorDelete"));
    m_bigDeleteBt = dynamic_cast<engine::ui::Button*>(child("sensorBigDeleteBt"));
    if (m_sensorBt)
        m_sensorBt->addClickEventListener([this](engine::Ref* sender) { senorActiveCall(sender); });
    if (m_searchBt)
        m_searchBt->addClickEventListener([this](engine::Ref* sender) { sensorSearchCall(sender); });
    for (engine::ui::Button* del : {m_deleteBt, m_bigDeleteBt}) {
        if (del) del->addClickEventListener([this](engine::Ref* sender) { sensorDeleteCall(sender); });
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(child("sensorName"))) label->setString(name);

    if (m_kind == kBatteryKind) {
        if (m_bigDeleteBt) m_bigDeleteBt->setVisible(false);
        buildGauge();
    } else {
        if (m_searchBt) m_searchBt->setVisible(false);
        if (m_deleteBt) m_deleteBt->setVisible(false);
    }
    return true;
}

void SensorNodeLayer::buildGauge() {
    if (engine::Node* log = child("sensorBatteryLog")) log->setVisible(true);
    if (auto* number = dynamic_cast<engine::ui::Text*>(child("batteryNum"))) {
        number->setVisible(true);
        number->setString(std::to_string(m_batteryLevel));
    }
    const std::string track = skin("helpInterface/sensorBatteryBg.png");
    const std::string thumb = skin("helpInterface/sensorBatteryThumb.png");
    m_activeGauge =
        engine::ui::ControlPotentiometer::create(track, skin("helpInterface/sensorBatteryActive.png"), thumb);
    m_inactiveGauge =
        engine::ui::ControlPotentiometer::create(track, skin("helpInterface/sensorBatteryDis.png"), thumb);
    for (engine::ui::ControlPotentiometer* gauge : {m_activeGauge, m_inactiveGauge}) {
        if (!gauge) continue;
        gauge->setPosition(kGaugeAt);
        gauge->setEnabled(false);
        gauge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        gauge->setValue(0.0f);
        gauge->setRotation(kGaugeRotation);
        gauge->addHandler(
            this,
            [this](engine::Ref* sender, engine::ui::Control::EventType) {
                potentiometerValueChanged(sender);
            },
            engine::ui::Control::EventType::VALUE_CHANGED);
        m_root->addChild(gauge);
    }
    schedule([this](float dt) { updateBar(dt); }, kBarSeconds, "updateBar");
    if (m_activeGauge) m_activeGauge->setVisible(m_active);
    if (m_inactiveGauge) m_inactiveGauge->setVisible(!m_active);
}

void SensorNodeLayer::potentiometerValueChanged(engine::Ref* sender) {
    if (auto* gauge = dynamic_cast<engine::ui::ControlPotentiometer*>(sender))
        engine::log("potentiometer value %f", gauge->getValue());
}

void SensorNodeLayer::updateBar(float) {
    if (!m_activeGauge || !m_inactiveGauge) return;
    if (m_activeGauge->getValue() < m_batteryLevel * 0.75f / 100.0f) {
        m_activeGauge->setValue(m_activeGauge->getValue() + kBarStep);
        m_inactiveGauge->setValue(m_inactiveGauge->getValue() + kBarStep);
    }
}

void SensorNodeLayer::senorActiveCall(engine::Ref*) {
    m_active = !m_active;
    engine::Node* marker = child("sensorActive_" + std::to_string(m_kind - kMarkerBase));
    if (m_kind == kBatteryKind) {
        if (m_activeGauge) m_activeGauge->setVisible(m_active);
        if (m_inactiveGauge) m_inactiveGauge->setVisible(!m_active);
    }
    if (!marker) return;
    if (m_active) {
        marker->setScale(0.1f);
        marker->runAction(engine::ScaleTo::create(kToggleSeconds, 1.0f));
    } else {
        marker->runAction(engine::ScaleTo::create(kToggleSeconds, 0.0f));
    }
}

void SensorNodeLayer::sensorSearchCall(engine::Ref*) {}

void SensorNodeLayer::sensorDeleteCall(engine::Ref*) {
    engine::RefPtr<SensorNodeLayer> self(this);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kDeleteDelay), engine::CallFunc::create([self] {
            auto* texts = CultrureService::getInstance();
            engine::CallFunc* confirm = engine::CallFunc::create([self] { self->reOrderSenAfterDelte(2); });
            PopMenu* dialog = PopMenu::create("", texts->getString("isDeleteSensor"), texts->getString("OK"),
                                              texts->getString("Cancel"), 2, confirm, nullptr);
            // The dialog covers the whole screen, so it goes on the running scene.
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            if (dialog && scene) scene->addChild(dialog, kDialogZOrder);
        }),
        nullptr));
}

void SensorNodeLayer::reOrderSenAfterDelte(int firstTag) {
    engine::Node* parent = getParent();
    if (!parent) return;
    const int count = static_cast<int>(parent->getChildrenCount());
    for (int tag = firstTag; tag < count - 1; ++tag) {
        // A position without a row is skipped.
        engine::Node* row = parent->getChildByTag(tag);
        if (!row) continue;
        row->runAction(
            engine::MoveBy::create(kSlideSeconds, engine::Vec2(-row->getContentSize().width, 0.0f)));
    }
    removeFromParent();
}

bool SensorNodeLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_tap = true;
    if (!m_touchEnabled || !touch) return false;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    if (!touchArea().containsPoint(at)) return false;
    m_touchStart = touch->getLocation();
    return true;
}

void SensorNodeLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch) return;
    const engine::Vec2 at = touch->getLocation();
    if (std::fabs(at.x - m_touchStart.x) > kTapSlop || std::fabs(at.y - m_touchStart.y) > kTapSlop)
        m_tap = false;
}

void SensorNodeLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void SensorNodeLayer::onEnter() { engine::Layer::onEnter(); }

void SensorNodeLayer::onExit() { engine::Layer::onExit(); }

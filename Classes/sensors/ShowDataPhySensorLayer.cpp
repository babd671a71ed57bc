/*
 * Builds and refreshes the common part of a live-value pop-up. init sets up labels, layout and
 * input without knowing the sensor; initData then binds the panel to one register id, draws the
 * first readings and subscribes to that id's events. From then on a status event redraws through
 * the virtual initTx, and a delete event or the close button takes the panel off its parent. The
 * static helpers turn raw reading bytes into display text for the subclasses.
 */
#include "sensors/ShowDataPhySensorLayer.h"

#include <cmath>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

bool ShowDataPhySensorLayer::init() {
    if (!engine::Layer::init()) return false;
    initInsData();
    initUI();
    initOnlyTxt();
    initClick();
    return true;
}

void ShowDataPhySensorLayer::initUI() {
    if (LayerMask* mask = LayerMask::create()) addChild(mask);
}

engine::Node* ShowDataPhySensorLayer::loadLayout(const std::string& file, const std::string& frame) {
    m_layout = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(file));
    // An empty node stands in for a layout that failed to load, so the calls below have something
    // to work on. The title and buttons then stay null, which is why their users test them first.
    if (!m_layout) m_layout = engine::Node::create();
    m_layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_layout->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    addChild(m_layout);
    engine::Node* holder = m_layout->getChildByName(frame);
    if (holder) {
        m_title = dynamic_cast<engine::ui::Text*>(holder->getChildByName("Text_1"));
        m_hidden = dynamic_cast<engine::ui::Button*>(holder->getChildByName("Button_2"));
        m_close = dynamic_cast<engine::ui::Button*>(holder->getChildByName("Button_2_0"));
    }
    if (m_hidden) m_hidden->setVisible(false);
    AdaptUIManager::getInstance()->setScaleScreenMin(m_layout, true);
    return m_layout;
}

void ShowDataPhySensorLayer::initData(Sensor& sensor) {
    // Set first, because both event names below are built from it.
    m_registerId = sensor.registerId;
    if (m_title) {
        m_title->setString(sensor.name);
        GlobalFunction::setScaleByWidth(m_title, 500.0f);
    }
    // Draws the current readings at once; otherwise the panel would show none until the next
    // status event.
    initTx(sensor);
    auto* status = engine::EventListenerCustom::create(
        "sensorStatus" + m_registerId, [this](engine::EventCustom* event) {
            if (auto* record = static_cast<Sensor*>(event->getUserData())) initTx(*record);
        });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(status, this);
    auto* removal = engine::EventListenerCustom::create("sensorDelete" + m_registerId,
                                                        [this](engine::EventCustom*) { removeFromParent(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(removal, this);
}

void ShowDataPhySensorLayer::initTx(Sensor&) {}

void ShowDataPhySensorLayer::initClick() {
    if (m_close) {
        m_close->addClickEventListener([this](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kBackSound, false, false);
            // Comes last, since leaving the parent can release the panel that this handler
            // captured.
            removeFromParent();
        });
    }
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
}

void ShowDataPhySensorLayer::onExit() {
    // Drops the status, delete and touch listeners together. They are registered in initData and
    // initClick, not in onEnter, so a panel added back to a scene would no longer react to them.
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Layer::onExit();
}

float ShowDataPhySensorLayer::numberOf(const SensorStatus& reading) {
    // The casts pass each byte as 0 to 255, so a negative char is not sign-extended on the way.
    return GlobalFunction::getfloatByChar(static_cast<unsigned char>(reading.valueHigh),
                                          static_cast<unsigned char>(reading.valueLow),
                                          static_cast<unsigned char>(reading.valueHundredths));
}

std::string ShowDataPhySensorLayer::numberText(float value) {
    char buffer[48];
    // 3.0 equals its truncation and gives " 3", while 3.14159 gives " 3.14"; both keep the leading
    // space.
    if (value == std::trunc(value)) {
        std::snprintf(buffer, sizeof buffer, " %d", static_cast<int>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, " %.2f", value);
    }
    return buffer;
}

std::string ShowDataPhySensorLayer::keyStateText(float value) {
    CultrureService* texts = CultrureService::getInstance();
    // Truncation goes toward zero, so 0.9 counts as released.
    const int k = static_cast<int>(value);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s:%d(%s)", texts->getString("KeyState").c_str(), k,
                  texts->getString(k != 0 ? "PressDown" : "Release").c_str());
    return buffer;
}

void ShowDataPhySensorLayer::setFitted(engine::Node* node, const std::string& text, float width) {
    // A null node or one that is not a text is skipped without effect.
    auto* label = dynamic_cast<engine::ui::Text*>(node);
    if (!label) return;
    label->setString(text);
    GlobalFunction::setScaleByWidth(label, width);
}

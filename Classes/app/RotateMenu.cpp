#include "app/RotateMenu.h"

#include <cmath>

#include "app/AudioCache.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

}  // namespace

RotateMenu::~RotateMenu() {
    for (engine::MenuItem* item : m_items) item->release();
}

bool RotateMenu::init() {
    if (!engine::Layer::init()) return false;
    m_angle = 0.0f;
    setIgnoreAnchorPointForPosition(false);
    m_selectedItem = nullptr;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setContentSize(engine::Size(window.width / 6.0f * 2.0f, window.height / 6.0f * 2.0f));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    scheduleOnce([this](float) { functionTest(); }, kListenDelay, "functionTest");
    m_touchArea = engine::Rect(182.0f, 57.0f, 300.0f, 248.0f);
    return true;
}

void RotateMenu::functionTest() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void RotateMenu::addMenuItem(engine::MenuItem* item) {
    if (!item) return;
    item->setPosition(engine::Vec2(getContentSize().width / 2.0f, getContentSize().height / 2.0f));
    addChild(item);
    m_items.push_back(item);
    item->retain();
    m_unitAngle = static_cast<float>(kTwoPi / static_cast<double>(m_items.size()));
    m_angle = 0.0f;
    updatePositionWithAnimation();
}

void RotateMenu::updatePosition() {
    const engine::Size size = getContentSize();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        engine::MenuItem* item = m_items[i];
        item->setPosition(engine::Vec2(
            size.width / 3.0f + kItemSpacing * static_cast<float>(i) - kItemSpacing, size.height / 2.0f));
        item->setLocalZOrder(-static_cast<int>(size.height / 2.0f));
        item->setOpacity(static_cast<int>(std::cos(itemAngle(i)) * 63.0f + 192.0f));
    }
}

void RotateMenu::stopItems() {
    for (engine::MenuItem* item : m_items) item->stopAllActions();
}

void RotateMenu::updatePositionWithAnimation() {
    stopItems();
    const engine::Size size = getContentSize();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        engine::MenuItem* item = m_items[i];
        const engine::Vec2 target(
            size.width / 2.0f + 45.0f + kItemSpacing * static_cast<float>(i) - kItemSpacing,
            size.height / 2.0f);
        item->runAction(engine::MoveTo::create(m_animationDuration, target));
        item->runAction(engine::FadeTo::create(m_animationDuration,
                                               static_cast<int>(std::cos(itemAngle(i)) * 60.0f + 195.0f)));
        item->setLocalZOrder(-static_cast<int>(size.height / 2.0f));
    }
    scheduleOnce([this](float dt) { actionEndCallBack(dt); }, m_animationDuration, "actionEndCallBack");
}

void RotateMenu::actionEndCallBack(float) {
    m_selectedItem = getCurrentItem();
    if (m_selectedItem) m_selectedItem->selected();
}

engine::MenuItem* RotateMenu::getCurrentItem() const {
    if (m_items.empty()) return nullptr;
    const long n = static_cast<long>(m_items.size());
    const double unit = m_unitAngle;
    const long k = static_cast<long>((kTwoPi - static_cast<double>(m_angle)) / unit + unit * 0.1);
    long index = k % n;
    if (index < 0) index += n;
    return m_items[static_cast<std::size_t>(index)];
}

float RotateMenu::disToAngle(float dx) const {
    const float half = getContentSize().width / 2.0f;
    return half > 0.0f ? m_unitAngle * dx / half : 0.0f;
}

void RotateMenu::rectify(bool forward) {
    const float full = static_cast<float>(kTwoPi);
    while (m_angle < 0.0f) m_angle += full;
    while (m_angle > full) m_angle -= full;
    if (m_unitAngle <= 0.0f) return;
    const float b = forward ? 2.0f * m_unitAngle / 3.0f : m_unitAngle / 3.0f;
    m_angle = m_unitAngle * static_cast<float>(static_cast<int>((m_angle + b) / m_unitAngle));
}

void RotateMenu::rotateAngle(float da) {
    stopItems();
    if (m_selectedItem) m_selectedItem->unselected();
    m_angle += da;
    updatePositionWithAnimation();
}

bool RotateMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_touchArea.containsPoint(touch->getLocation())) return false;
    stopItems();
    if (m_selectedItem) m_selectedItem->unselected();
    return true;
}

void RotateMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_touchArea.containsPoint(touch->getLocation())) return;
    m_angle += disToAngle(touch->getDelta().x);
    updatePosition();
}

void RotateMenu::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const float travel = std::fabs(touch->getLocation().x - touch->getStartLocation().x);
    if (disToAngle(travel) < m_unitAngle / 6.0f && m_selectedItem && m_selectedItem->getParent()) {
        const engine::Vec2 local = m_selectedItem->getParent()->convertToNodeSpace(touch->getLocation());
        if (m_selectedItem->getBoundingBox().containsPoint(local)) m_selectedItem->activate();
    }
    updatePositionWithAnimation();
    AudioCache::getInstance()->playEffect(kTurnSound);
}

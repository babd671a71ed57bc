#include "link/titlebar/QVBaseLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/base/SingletonRegistry.h"
#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kTitleFont = "fonts/LanTing_Bold.ttf";
constexpr float kTitleFontSize = 24.0f;
constexpr const char* kBatteryFont = "LanTing_Light.ttf";
constexpr float kBatteryFontSize = 18.0f;
constexpr std::uint8_t kBatteryOpacity = 128;
constexpr const char* kWarnSound = "warn.wav";

// Rows of the threshold table that are fixed; the rows between lie on straight lines.
struct ThresholdRow {
    int index;
    double volts;
};
// clang-format off
constexpr ThresholdRow kThresholdRows[] = {
    {0, 12.70740019},  {10, 12.37419669}, {20, 12.04089581}, {21, 12.00467381},
    {22, 11.97205453}, {50, 11.4902629},  {80, 11.23310613}, {90, 11.07010711},
    {95, 10.96504382}, {99, 10.18257059}, {100, 0.0},
};
// clang-format on

std::array<double, QVBaseLayer::kThresholdCount> buildThresholds() {
    std::array<double, QVBaseLayer::kThresholdCount> table{};
    for (std::size_t row = 0; row + 1 < std::size(kThresholdRows); ++row) {
        const ThresholdRow& from = kThresholdRows[row];
        const ThresholdRow& to = kThresholdRows[row + 1];
        for (int i = from.index; i <= to.index; ++i) {
            const double t = static_cast<double>(i - from.index) / (to.index - from.index);
            table[i] = from.volts + (to.volts - from.volts) * t;
        }
        table[from.index] = from.volts;
        table[to.index] = to.volts;
    }
    return table;
}

CultrureService* texts() { return CultrureService::getInstance(); }

engine::ActionInstant* dialogAction(const std::function<void()>& fn) {
    engine::CallFunc* action = engine::CallFunc::create(fn);
    return action;
}

// True when the scene draws the node before the other one, neither holding the other.
bool drawnBefore(const engine::Node* node, const engine::Node* other) {
    std::vector<const engine::Node*> path;  // from the node up to its root
    for (const engine::Node* n = node; n; n = n->getParent()) path.push_back(n);
    const engine::Node* otherChild = other;
    for (const engine::Node* n = other->getParent(); n; otherChild = n, n = n->getParent()) {
        const auto at = std::find(path.begin(), path.end(), n);
        if (at == path.end()) continue;
        if (at == path.begin()) return false;
        const engine::Node* nodeChild = *(at - 1);
        if (nodeChild == otherChild) return false;
        if (nodeChild->getLocalZOrder() != otherChild->getLocalZOrder())
            return nodeChild->getLocalZOrder() < otherChild->getLocalZOrder();
        return nodeChild->getOrderOfArrival() < otherChild->getOrderOfArrival();
    }
    return false;
}

}  // namespace

const char* const QVBaseLayer::kDisconnectedEvent = "deviceDisconnected";
const char* const QVBaseLayer::kAllDisconnectedEvent = "deviceAllDisconnected";
const char* const QVBaseLayer::kVoltageEvent = "deviceVoltage";
const char* const QVBaseLayer::kChargingModeEvent = "chargingModeEvent";

QVBaseLayer* QVBaseLayer::create() { return engine::createAndInit<QVBaseLayer>(); }

QVBaseLayer* QVBaseLayer::create(int kind) { return engine::createAndInit<QVBaseLayer>(kind); }

namespace {

QVBaseLayer* s_sharedBar = nullptr;

}  // namespace

QVBaseLayer* QVBaseLayer::getInstance() {
    if (!s_sharedBar) s_sharedBar = SingletonRegistry::joined(new QVBaseLayer(), &destroyInstance);
    return s_sharedBar;
}

void QVBaseLayer::destroyInstance() {
    QVBaseLayer* bar = s_sharedBar;
    s_sharedBar = nullptr;
    if (bar) bar->release();
}

QVBaseLayer::~QVBaseLayer() {
    removeListeners();
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (manager->getCurBaseLayer() == this) manager->setCurBaseLayer(nullptr);
}

bool QVBaseLayer::init() { return init(2); }

bool QVBaseLayer::init(int kind) {
    if (!engine::Layer::init()) return false;
    m_isAlreadyAdd = false;
    m_dialogKind = kind;
    m_popContainer = engine::Node::create();
    addChild(m_popContainer, kPopContainerZOrder);
    return true;
}

engine::Vec2 QVBaseLayer::topCentre() const {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height);
}

void QVBaseLayer::onEnter() {
    engine::Layer::onEnter();
    GameSceneManager::getInstance()->setCurBaseLayer(this);
    getVoltagefun();
    scheduleUpdate();
    followShades();
}

void QVBaseLayer::update(float dt) {
    engine::Layer::update(dt);
    followShades();
}

void QVBaseLayer::followShades() {
    // The screen's layer and its dialogs lie under the bar: their mask would leave the bar
    // bright above it.
    const LayerMask* under = nullptr;
    for (const LayerMask* mask : LayerMask::onStage()) {
        if (mask->getScene() == getScene() && mask->isShading() && drawnBefore(mask, this)) under = mask;
    }
    // The texts are drawn above the mask, their ground under it: a box of shade behind them
    // would darken that ground twice. Each text takes the colour the shade would give it.
    engine::Color3B tint(255, 255, 255);
    if (under) {
        const engine::LayerColor* background = under->getBackground();
        const int alpha = background->getDisplayedOpacity();
        const engine::Color3B shade = background->getColor();
        auto mix = [alpha](std::uint8_t over) {
            return static_cast<std::uint8_t>((255 * (255 - alpha) + over * alpha) / 255);
        };
        tint = engine::Color3B(mix(shade.r), mix(shade.g), mix(shade.b));
    }
    for (engine::Node* text : {static_cast<engine::Node*>(m_title), static_cast<engine::Node*>(m_lblPower)}) {
        if (text) text->setColor(tint);
    }
}

void QVBaseLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    addListeners();
}

void QVBaseLayer::onExit() {
    engine::Layer::onExit();
    unscheduleUpdate();
    removeListeners();
    // Nobody may reach a bar that has left the screen through the manager.
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (manager->getCurBaseLayer() == this) manager->setCurBaseLayer(nullptr);
}

void QVBaseLayer::addListeners() {
    if (m_listeners[0]) return;  // entered again without leaving: keep the ones we have
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    const std::array<std::pair<const char*, void (QVBaseLayer::*)(engine::EventCustom*)>, 4> handlers = {{
        {kDisconnectedEvent, &QVBaseLayer::Application_DisconnectedCallFunc},
        {kAllDisconnectedEvent, &QVBaseLayer::Application_DisconnectedAllCallFunc},
        {kVoltageEvent, &QVBaseLayer::Application_ElectrivcityShowFunc},
        {kChargingModeEvent, &QVBaseLayer::Application_EventChargingModeEvent},
    }};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        auto handler = handlers[i].second;
        engine::EventListenerCustom* listener = engine::EventListenerCustom::create(
            handlers[i].first, [this, handler](engine::EventCustom* event) { (this->*handler)(event); });
        listener->retain();
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        m_listeners[i] = listener;
    }
}

void QVBaseLayer::removeListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom*& listener : m_listeners) {
        if (!listener) continue;
        dispatcher->removeEventListener(listener);
        listener->release();
        listener = nullptr;
    }
}

void QVBaseLayer::initTitle(std::string title) {
    const engine::Vec2 top = topCentre();
    if (m_title) {
        m_title->setString(title);
        return;
    }
    m_title = engine::Label::createWithTTF(title, kTitleFont, kTitleFontSize, engine::Size::ZERO,
                                           engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    const bool batteryShown = m_lblPower && m_lblPower->isVisible();
    m_title->setPosition(engine::Vec2(top.x, top.y - (batteryShown ? kTitleDropWithBattery : kTitleDrop)));
    addChild(m_title, kTitleZOrder);
    AdaptUIManager::getInstance()->setScaleScreenMin(m_title, true);
}

void QVBaseLayer::afterDelay(const std::function<void()>& fn) {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kPromptDelay), engine::CallFunc::create(fn)));
}

bool QVBaseLayer::toConnect() {
    BlueService* link = BlueService::getInstance();
    if (m_isAlreadyAdd) return link->getIsConnected();
    m_isAlreadyAdd = true;
    if (link->getIsShakeHands()) return true;
    afterDelay([this]() {
        AudioCache::getInstance()->playEffect(kWarnSound);
        engine::ActionInstant* confirm = dialogAction([this]() {
            GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                            GameSceneManager::kTransitionMoveIn);
            m_isAlreadyAdd = false;
        });
        engine::ActionInstant* cancel = dialogAction([this]() { m_isAlreadyAdd = false; });
        PopMenu* dialog =
            PopMenu::create("", texts()->getString("Bluetooth not connected"), texts()->getString("Connect"),
                            texts()->getString("Cancel"), 2, confirm, cancel);
        if (dialog) {
            addChild(dialog, kPromptZOrder);
        } else {
            m_isAlreadyAdd = false;  // no prompt shown: the next call may try again
        }
    });
    return false;
}

bool QVBaseLayer::toInsertMouth() {
    if (m_isAlreadyAdd) return true;
    m_isAlreadyAdd = true;
    if (BlueService::getInstance()->getIsShakeHands()) {
        afterDelay([this]() {
            AudioCache::getInstance()->playEffect(kWarnSound);
            engine::ActionInstant* confirm = dialogAction([this]() { m_isAlreadyAdd = false; });
            PopMenu* dialog = PopMenu::create("", texts()->getString("Electrical socket"),
                                              texts()->getString("OK"), "", 1, confirm, nullptr);
            if (dialog) {
                addChild(dialog, kPromptZOrder);
            } else {
                m_isAlreadyAdd = false;
            }
        });
    }
    return true;
}

void QVBaseLayer::hideBatteryText() {
    if (!m_lblPower) return;
    m_lblPower->setVisible(false);
    if (m_title) {
        const engine::Vec2 top = topCentre();
        m_title->setPosition(engine::Vec2(top.x, top.y - kTitleDrop));
    }
}

void QVBaseLayer::Application_DisconnectedCallFunc(engine::EventCustom* /*event*/) {
    hideBatteryText();
    AudioCache::getInstance()->playEffect(kWarnSound);
    engine::ActionInstant* confirm = dialogAction([]() {
        GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                        GameSceneManager::kTransitionMoveIn);
    });
    PopMenu* dialog =
        PopMenu::create("", texts()->getString("Bluetooth disconnected"), texts()->getString("Re-connect"),
                        texts()->getString("Cancel"), m_dialogKind, confirm, nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (dialog && running) running->addChild(dialog, kDisconnectDialogZOrder, kDisconnectDialogTag);
}

void QVBaseLayer::Application_DisconnectedAllCallFunc(engine::EventCustom* /*event*/) { hideBatteryText(); }

void QVBaseLayer::Application_ElectrivcityShowFunc(engine::EventCustom* /*event*/) {
    afterDelay([this]() { getVoltagefun(); });
}

void QVBaseLayer::Application_EventChargingModeEvent(engine::EventCustom* /*event*/) { getVoltagefun(); }

const std::array<double, QVBaseLayer::kThresholdCount>& QVBaseLayer::voltageThresholds() {
    static const std::array<double, kThresholdCount> table = buildThresholds();
    return table;
}

int QVBaseLayer::percentForVoltage(double volts) {
    const double v = std::min(std::max(volts, 0.0), kFullVoltage);
    const auto& table = voltageThresholds();
    int index = 1;
    for (int i = 0; i < kThresholdCount; ++i) {
        if (v >= table[i]) {
            index = i;
            break;
        }
    }
    return 100 - index;
}

int QVBaseLayer::smoothPercent(int percent, std::array<int, 6>& history, int& electricityTag) {
    if (electricityTag == 0) {
        electricityTag = 1;
        history.fill(percent);
        return percent;
    }
    for (int i = 5; i >= 1; --i) history[i] = history[i - 1];
    int sum = percent;
    int minimum = percent;
    for (int i = 1; i <= 5; ++i) {
        sum += history[i];
        minimum = std::min(minimum, history[i]);
    }
    history[0] = percent;
    const int shown = (sum - minimum) / 5;
    engine::log("minminmin----->%d", minimum);
    engine::log("endshow----->%d", shown);
    engine::log("endshowTag----->%d", sum);
    return shown;
}

void QVBaseLayer::getVoltagefun() {
    BlueService* link = BlueService::getInstance();
    if (!link->getIsAccordingVoltage()) return;
    const double volts = static_cast<double>(link->getVoltage()) / link->getVoltageRatio() * 3.0;
    engine::log("voltage------>%f", volts);
    if (!std::isfinite(volts)) return;  // no usable divisor: keep what is shown

    ConfigDataManager* config = ConfigDataManager::getInstance();
    int tag = config->getElectricityTag();
    const int shown = smoothPercent(percentForVoltage(volts), config->getBatteryHistory(), tag);
    config->setElectricityTag(tag);

    std::string batteryText;
    switch (link->getvoltageType()) {
        case 0:
            link->setPrevoltage(shown);
            batteryText = CultrureService::fillNumber(texts()->getString("Charging"), shown);
            break;
        case 1:
            if (shown < link->getPrevoltage()) link->setPrevoltage(shown);
            batteryText =
                CultrureService::fillNumber(texts()->getString("Electricity"), link->getPrevoltage());
            break;
        default:
            break;
    }

    const engine::Vec2 top = topCentre();
    if (m_lblPower) {
        m_lblPower->setVisible(true);
        m_lblPower->setString(batteryText);
    } else {
        m_lblPower = engine::Label::createWithSystemFont(batteryText, kBatteryFont, kBatteryFontSize,
                                                         engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                                         engine::TextVAlignment::TOP);
        m_lblPower->setOpacity(kBatteryOpacity);
        m_lblPower->setPosition(engine::Vec2(top.x, top.y - kBatteryDrop));
        addChild(m_lblPower);
        AdaptUIManager::getInstance()->setScaleScreenMin(m_lblPower, true);
    }
    if (m_title) m_title->setPosition(engine::Vec2(top.x, top.y - kTitleDropWithBattery));
}

engine::Node* QVBaseLayer::addChildByMenuNode(engine::Node* node, const engine::Vec2& position) {
    if (node && m_popContainer) {
        node->setPosition(position);
        m_popContainer->addChild(node);
    }
    return node;
}

bool QVBaseLayer::isPopChildrenNull() const {
    return !m_popContainer || m_popContainer->getChildrenCount() == 0;
}

void QVBaseLayer::removePopAllChildren() {
    if (m_popContainer) m_popContainer->removeAllChildren();
}

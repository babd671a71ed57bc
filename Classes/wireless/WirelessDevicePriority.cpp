#include "wireless/WirelessDevicePriority.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessBallSwitch.h"

namespace {

constexpr float kListTop = 73.0f;
constexpr float kHeadingTop = 55.0f;
constexpr float kFootY = 20.0f;
constexpr float kHeadingSize = 21.0f;
constexpr float kTipSize = 25.0f;
constexpr float kFootSize = 16.0f;
constexpr float kFootWidth = 0.9f;
constexpr std::uint8_t kFootOpacity = 217;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

engine::Label* label(const std::string& content, float size) {
    engine::Label* out = engine::Label::createWithTTF(content, WirelessBallSwitch::kBoldFont, size);
    out->setColor(engine::Color3B(255, 255, 255));
    return out;
}

}  // namespace

WirelessDevicePriority::~WirelessDevicePriority() {
    // The overlay lives on the running scene; a switch cut short by leaving the panel must not
    // leave it covering the settings.
    if (m_tipLayer.get() && m_tipLayer->getParent()) m_tipLayer->removeFromParent();
}

bool WirelessDevicePriority::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size box = WirelessBallSwitch::boxSize();
    m_layout = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (m_layout) {
        m_layout->setScale(m_layout->getScale() * 0.5f);
        m_layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_layout->setPosition(engine::Vec2(
            0.5f * box.width + 5.0f,
            box.height - kListTop - m_layout->getContentSize().height * m_layout->getScaleY() / 2.0f));
        addChild(m_layout);
        if (engine::Node* tip = m_layout->getChildByName("Text_tip")) tip->setVisible(false);
    }

    m_tip = label(text("test_rudder"), kTipSize);
    m_tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_tip->setPosition(engine::Vec2(0.5f * box.width, 0.5f * box.height));
    addChild(m_tip);
    m_list =
        m_layout ? dynamic_cast<engine::ui::ListView*>(m_layout->getChildByName("ListView_device")) : nullptr;
    if (m_list) {
        if (engine::ui::Widget* first = m_list->getItem(0)) m_template = first;
        m_list->removeAllItems();
        m_list->setScrollBarOpacity(0);
    }
    engine::Label* heading = label(text("tip_select_main_device"), kHeadingSize);
    heading->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    heading->setPosition(engine::Vec2(0.5f * box.width, box.height - kHeadingTop));
    addChild(heading);
    engine::Label* foot = label(text("tip_device_group"), kFootSize);
    foot->setOpacity(kFootOpacity);
    // A note longer than the box wraps inside it rather than shrinking out of reach.
    foot->setDimensions(kFootWidth * box.width, 0.0f);
    foot->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    foot->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    foot->setPosition(engine::Vec2(0.5f * box.width, kFootY));
    addChild(foot);

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(meshevent::kNormalConnectSuccess,
                                            [this](engine::EventCustom*) { onConnected(); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(meshevent::kFindNewDevice,
                                            [this](engine::EventCustom*) { refreshDeviceVec(); }),
        this);

    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (ConnectDeviceInfo* current = link->getCurConnectDevice()) {
        m_modules.emplace_back(current);
        m_tip->setVisible(false);
        appendRow(current);
        link->startScan("", false);
    } else {
        m_tip->setString(text("tip_no_device_connect"));
    }
    return true;
}

void WirelessDevicePriority::onExit() {
    engine::Layer::onExit();
    // Leaving at shutdown must not bring the link back.
    if (WirelessBlueService* link = WirelessBlueService::existingInstance()) link->stopScan();
    ConfigDataManager::getInstance()->SaveConfigJson("config.json");
}

std::vector<ConnectDeviceInfo*> WirelessDevicePriority::getModules() const {
    std::vector<ConnectDeviceInfo*> out;
    for (const auto& module : m_modules) out.push_back(module.get());
    return out;
}

void WirelessDevicePriority::appendRow(ConnectDeviceInfo* module) {
    if (!m_list || !m_template.get()) return;
    auto* row = dynamic_cast<engine::ui::Widget*>(m_template->clone());
    if (!row) return;
    row->setUserObject(module);
    m_list->pushBackCustomItem(row);
    updateItem(row, static_cast<int>(m_list->getItems().size()) - 1);
}

void WirelessDevicePriority::updateItem(engine::ui::Widget* row, int index) {
    auto* module = row ? dynamic_cast<ConnectDeviceInfo*>(row->getUserObject()) : nullptr;
    if (!module) return;
    if (auto* number = dynamic_cast<engine::ui::Text*>(row->getChildByName("Text"))) {
        number->setString(std::to_string(index + 1));
        number->setVisible(false);
    }
    row->setTag(index);
    const int kind = module->getDeviceType();
    if (auto* name = dynamic_cast<engine::ui::Text*>(row->getChildByName("Text_name"))) {
        const int n = engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
        name->setString(text(kind == 2 ? "test_rudder_small" : "test_motor") + std::to_string(n));
    }
    engine::RefPtr<ConnectDeviceInfo> kept(module);
    if (auto* testButton = dynamic_cast<engine::ui::Button*>(row->getChildByName("Button_sure"))) {
        testButton->setTag(static_cast<std::uint16_t>(module->dstAddr));
        testButton->addClickEventListener([this, kept](engine::Ref*) { test(kept.get()); });
    }
    if (auto* mainButton = dynamic_cast<engine::ui::Button*>(row->getChildByName("Button_setMain"))) {
        mainButton->addClickEventListener([this, kept](engine::Ref*) { makeMain(kept.get()); });
        ConnectDeviceInfo* current = WirelessBlueService::getInstance()->getCurConnectDevice();
        mainButton->setEnabled(!(current && current->deviceBDAddr == module->deviceBDAddr));
    }
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(row->getChildByName("Image_icon"))) {
        if (kind == 2 || kind == 1)
            icon->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(
                kind == 2 ? "icon_duoji.png" : "icon_dianji.png"));
    }
}

void WirelessDevicePriority::updateUI() {
    if (!m_list) return;
    const std::vector<engine::ui::Widget*> rows = m_list->getItems();
    std::vector<engine::RefPtr<engine::ui::Widget>> kept(rows.begin(), rows.end());
    for (const auto& row : kept) updateItem(row.get(), static_cast<int>(m_list->getIndex(row.get())));
}

void WirelessDevicePriority::refreshDeviceVec() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    std::vector<ConnectDeviceInfo*> found = link->getNativeDianJiVec();
    for (ConnectDeviceInfo* servo : link->getNativeDuoJiVec()) found.push_back(servo);
    for (ConnectDeviceInfo* module : found) {
        const bool known = std::any_of(m_modules.begin(), m_modules.end(), [module](const auto& held) {
            return held->deviceBDAddr == module->deviceBDAddr;
        });
        if (known) continue;
        m_modules.emplace_back(module);
        appendRow(module);
    }
}

void WirelessDevicePriority::test(ConnectDeviceInfo* module) {
    if (m_connecting) return;
    m_pending = module;
    if (!module) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (!link->getCurConnectDevice()) {
        m_connecting = true;
        link->connect(module);
        scheduleOnce([this](float) { m_connecting = false; }, kConnectSeconds, kConnectKey);
        return;
    }
    if (module->getDeviceType() == 1)
        link->dianjiTest(module->dstAddr);
    else if (module->getDeviceType() == 2)
        link->duojiTest(module->dstAddr);
    else
        return;
    m_pending = nullptr;
}

void WirelessDevicePriority::showBlueTipLayer() {
    if (m_tipLayer.get() && m_tipLayer->getParent()) m_tipLayer->removeFromParent();
    m_tipLayer = BlueConnectTipLayer::create();
    if (!m_tipLayer.get()) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(m_tipLayer.get(), kTipZ);
}

bool WirelessDevicePriority::isConnecting() const { return m_tipLayer.get() && m_tipLayer->isVisible(); }

void WirelessDevicePriority::hideTipLater() {
    if (m_tipLayer.get())
        m_tipLayer->runAction(
            engine::Sequence::create({engine::DelayTime::create(kTipSeconds), engine::Hide::create()}));
}

void WirelessDevicePriority::makeMain(ConnectDeviceInfo* module) {
    if (isScheduled(kSwitchKey) || m_tip->isVisible() || !module) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    link->stopScan();
    engine::RefPtr<ConnectDeviceInfo> chosen(module);
    link->disconnect(true);
    showBlueTipLayer();
    if (m_tipLayer.get()) m_tipLayer->setTipString(text("Connecting device"));
    scheduleOnce([chosen](float) { WirelessBlueService::getInstance()->connect(chosen.get()); },
                 kDelaySeconds, kDelayKey);
    scheduleOnce(
        [this](float) {
            if (m_tipLayer.get()) m_tipLayer->setTipString(text("tip_connect_fail"));
            hideTipLater();
        },
        kSwitchSeconds, kSwitchKey);
}

void WirelessDevicePriority::onConnected() {
    unschedule(kSwitchKey);
    updateUI();
    if (m_tipLayer.get()) {
        m_tipLayer->setTipString(text("tip_connect_success"));
        hideTipLater();
    }
    WirelessBlueService* link = WirelessBlueService::getInstance();
    link->checkVersion();
    link->startScan("", false);
}

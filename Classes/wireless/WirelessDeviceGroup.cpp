#include "wireless/WirelessDeviceGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/UIManager.h"
#include "config/ConfigDataManager.h"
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
#include "wireless/WirelessCarSelectGroup.h"

namespace {

constexpr float kServoX = 0.051282052f;
constexpr float kMotorX = 0.5470086f;
constexpr float kColumnTop = 0.78571427f;
constexpr float kTitleY = 0.8857143f;
constexpr float kTitleSize = 21.0f;
constexpr float kTipSize = 25.0f;
constexpr float kFootSize = 16.0f;
constexpr float kFootWidth = 0.9f;
constexpr float kFootY = 25.0f;
constexpr std::uint8_t kFootOpacity = 217;
constexpr float kHelpX = 0.9f;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

engine::Label* label(const std::string& content, float size) {
    engine::Label* out = engine::Label::createWithTTF(content, WirelessBallSwitch::kBoldFont, size);
    out->setColor(engine::Color3B(255, 255, 255));
    return out;
}

// A label wider than `limit` takes the scale 0.75·W over its width.
void fitWidth(engine::Label* out, float limit, float boxWidth) {
    const float width = out->getContentSize().width;
    if (width > limit) out->setScale(0.75f * boxWidth / width);
}

std::string moduleName(const ConnectDeviceInfo* module) {
    const std::string kind = text(module->getDeviceType() == 2 ? "test_rudder_small" : "test_motor");
    const int number = engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
    return kind + std::to_string(number);
}

}  // namespace

bool sortVecByGroup(ConnectDeviceInfo* a, ConnectDeviceInfo* b) { return a->groupIndex < b->groupIndex; }

std::function<void()>& WirelessDeviceGroup::helpHook() {
    static std::function<void()> hook;
    return hook;
}

bool WirelessDeviceGroup::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size box = WirelessBallSwitch::boxSize();
    const float xs[2] = {kServoX * box.width, kMotorX * box.width};
    for (int column = 0; column < 2; ++column) {
        engine::Node* layout =
            engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
        if (!layout) continue;
        // Half size, or less where the box is too narrow for two columns of rows.
        const float room = (1.0f - kMotorX - kServoX) * box.width;
        const float width = layout->getContentSize().width;
        const float half = width > 0.0f ? std::min(0.5f, room / width) : 0.5f;
        layout->setScale(layout->getScale() * half);
        layout->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        layout->setPosition(engine::Vec2(
            xs[column],
            kColumnTop * box.height - layout->getContentSize().height * layout->getScaleY() / 2.0f));
        addChild(layout);
        m_columns[column] = layout;
        auto* list = dynamic_cast<engine::ui::ListView*>(layout->getChildByName("ListView_device"));
        m_lists[column] = list;
        if (!list) continue;
        if (engine::ui::Widget* first = list->getItem(0)) m_templates[column] = first;
        list->removeAllItems();
        list->setScrollBarOpacity(0);
    }

    engine::Label* foot = label(text("tip_device_group_2"), kFootSize);
    foot->setOpacity(kFootOpacity);
    // A note longer than the box wraps inside it rather than shrinking out of reach.
    foot->setDimensions(kFootWidth * box.width, 0.0f);
    foot->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    foot->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    foot->setPosition(engine::Vec2(0.5f * box.width, kFootY));
    addChild(foot);
    const std::pair<const char*, float> titles[] = {{"test_rudder", kServoX}, {"test_motor", kMotorX}};
    for (int i = 0; i < 2; ++i) {
        engine::Label* title = label(text(titles[i].first), kTitleSize);
        title->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        title->setPosition(engine::Vec2(titles[i].second * box.width, kTitleY * box.height));
        fitWidth(title, 0.9f * box.width, box.width);
        addChild(title);
        if (i == 0) {
            m_tip = label(text("test_rudder"), kTipSize);
            m_tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            m_tip->setPosition(engine::Vec2(0.5f * box.width, 0.5f * box.height));
            addChild(m_tip);
        }
    }
    const std::string help = ConfigDataManager::getInstance()->fullPathForSkin(kHelpPicture);
    auto* helpButton = engine::ui::Button::create(help, help);
    helpButton->setName("Button_help");
    helpButton->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    helpButton->setPosition(engine::Vec2(kHelpX * box.width, kTitleY * box.height));
    helpButton->addClickEventListener([](engine::Ref*) {
        if (helpHook()) helpHook()();
    });
    addChild(helpButton);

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
        if (current->getDeviceType() == 1) m_motors.emplace_back(current);
        if (current->getDeviceType() == 2) m_servos.emplace_back(current);
        m_tip->setVisible(false);
        std::vector<ConnectDeviceInfo*> one{current};
        listViewAddNewItem(one);
        link->startScan("", false);
    } else {
        m_tip->setString(text("tip_no_device_connect"));
    }
    return true;
}

void WirelessDeviceGroup::onExit() {
    // Leaving at shutdown must not bring the link back.
    if (WirelessBlueService* link = WirelessBlueService::existingInstance()) link->stopScan();
    engine::Layer::onExit();
}

std::vector<ConnectDeviceInfo*> WirelessDeviceGroup::getServos() const {
    std::vector<ConnectDeviceInfo*> out;
    for (const auto& module : m_servos) out.push_back(module.get());
    return out;
}

std::vector<ConnectDeviceInfo*> WirelessDeviceGroup::getMotors() const {
    std::vector<ConnectDeviceInfo*> out;
    for (const auto& module : m_motors) out.push_back(module.get());
    return out;
}

engine::ui::Widget* WirelessDeviceGroup::appendRow(int column, ConnectDeviceInfo* module) {
    engine::ui::ListView* list = m_lists[column];
    if (!list || !m_templates[column].get()) return nullptr;
    auto* row = dynamic_cast<engine::ui::Widget*>(m_templates[column]->clone());
    if (!row) return nullptr;
    row->setUserObject(module);
    list->pushBackCustomItem(row);
    updateItem(row, static_cast<int>(list->getItems().size()) - 1);
    return row;
}

void WirelessDeviceGroup::listViewAddNewItem(std::vector<ConnectDeviceInfo*>& modules) {
    for (ConnectDeviceInfo* module : modules) {
        const int kind = module->getDeviceType();
        if (kind == 1) appendRow(1, module);
        if (kind == 2) appendRow(0, module);
    }
}

void WirelessDeviceGroup::updateItem(engine::ui::Widget* row, int index) {
    auto* module = row ? dynamic_cast<ConnectDeviceInfo*>(row->getUserObject()) : nullptr;
    if (!module) return;
    if (auto* number = dynamic_cast<engine::ui::Text*>(row->getChildByName("Text")))
        number->setString(std::to_string(index + 1));
    if (auto* name = dynamic_cast<engine::ui::Text*>(row->getChildByName("Text_name")))
        name->setString(moduleName(module));
    row->setTag(index);
    engine::RefPtr<ConnectDeviceInfo> kept(module);
    if (auto* testButton = dynamic_cast<engine::ui::Button*>(row->getChildByName("Button_sure_0")))
        testButton->addClickEventListener([this, kept](engine::Ref*) { test(kept.get()); });
    const int group = module->groupIndex;
    auto choose = [this, kept](engine::Ref*) {
        AudioCache::getInstance()->playEffect(kClickSound);
        m_pending = kept;
        selectGroup(kept.get());
    };
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(row->getChildByName("Panel_group"))) {
        panel->setVisible(group != -1);
        panel->setTouchEnabled(group != -1);
        panel->addClickEventListener(choose);
        if (auto* icon = dynamic_cast<engine::ui::ImageView*>(panel->getChildByName("Image_icon"));
            icon && group != -1) {
            const std::string picture = UIManager::getGroupImageById(group);
            if (!picture.empty())
                icon->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(picture));
        }
        auto* colour = dynamic_cast<engine::ui::Text*>(panel->getChildByName("Text_1"));
        if (colour != nullptr && group != -1) colour->setString(text(UIManager::getColorName(group)));
    }
    if (auto* chooseButton = dynamic_cast<engine::ui::Button*>(row->getChildByName("Button_sure"))) {
        chooseButton->setVisible(group == -1);
        chooseButton->setTouchEnabled(group == -1);
        chooseButton->addClickEventListener(choose);
    }
}

void WirelessDeviceGroup::refreshDeviceListView() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    for (engine::ui::ListView* list : m_lists)
        if (list) list->removeAllItems();
    for (int column = 0; column < 2; ++column) {
        for (const auto& module : column == 0 ? m_servos : m_motors) {
            module->groupIndex = link->checkGroupIndex(module.get());
            appendRow(column, module.get());
        }
    }
}

void WirelessDeviceGroup::updateUI() {
    auto byGroup = [](const engine::RefPtr<ConnectDeviceInfo>& a,
                      const engine::RefPtr<ConnectDeviceInfo>& b) {
        return sortVecByGroup(a.get(), b.get());
    };
    std::stable_sort(m_servos.begin(), m_servos.end(), byGroup);
    std::stable_sort(m_motors.begin(), m_motors.end(), byGroup);
    refreshDeviceListView();
}

void WirelessDeviceGroup::refreshDeviceVec() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    auto has = [](const Modules& list, const ConnectDeviceInfo* module) {
        return std::any_of(list.begin(), list.end(),
                           [module](const auto& held) { return held->deviceBDAddr == module->deviceBDAddr; });
    };
    std::vector<ConnectDeviceInfo*> added;
    for (ConnectDeviceInfo* motor : link->getNativeDianJiVec()) {
        if (has(m_motors, motor)) continue;
        m_motors.emplace_back(motor);
        added.push_back(motor);
    }
    for (ConnectDeviceInfo* servo : link->getNativeDuoJiVec()) {
        if (has(m_servos, servo)) continue;
        m_servos.emplace_back(servo);
        added.push_back(servo);
    }
    listViewAddNewItem(added);
}

void WirelessDeviceGroup::connectFirst(ConnectDeviceInfo* module) {
    m_connecting = true;
    WirelessBlueService::getInstance()->connect(module);
    // An unconfirmed connection also drops a waiting group choice, so group taps answer again.
    scheduleOnce(
        [this](float) {
            m_connecting = false;
            m_selecting = false;
        },
        kConnectSeconds, kConnectKey);
}

void WirelessDeviceGroup::test(ConnectDeviceInfo* module) {
    if (m_connecting) return;
    m_pending = module;
    if (!module) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (!link->getCurConnectDevice()) {
        connectFirst(module);
        return;
    }
    const int unicast = module->dstAddr;
    if (module->getDeviceType() == 1)
        link->dianjiTest(unicast);
    else if (module->getDeviceType() == 2)
        link->duojiTest(unicast);
    else
        return;
    m_pending = nullptr;
}

void WirelessDeviceGroup::selectGroup(ConnectDeviceInfo* module) {
    if (m_connecting || m_selecting) return;
    m_selecting = true;
    m_pending = module;
    if (!module) return;
    if (!WirelessBlueService::getInstance()->getCurConnectDevice()) {
        connectFirst(module);
        return;
    }
    m_selecting = false;
    WirelessCarSelectGroup* popup = WirelessCarSelectGroup::create();
    if (!popup) return;
    popup->setOwnerLayer(this);
    setUserObject(m_pending.get());
    popup->updateUI();
    m_pending = nullptr;
    popup->setTag(kPopupTag);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(popup);
}

void WirelessDeviceGroup::onConnected() {
    if (!m_pending.get()) return;
    unschedule(kConnectKey);
    m_connecting = false;
    if (m_selecting) {
        m_selecting = false;
        scheduleOnce([this](float) { selectGroup(m_pending.get()); }, kSelectDelay, kActionKey);
        return;
    }
    scheduleOnce([this](float) { test(m_pending.get()); }, kTestDelay, kActionKey);
}

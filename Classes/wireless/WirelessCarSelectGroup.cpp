/*
 * Shows the groups as check boxes and turns a tap into a new group for the module that the owner
 * layer carries as its user object. The opener sets the owner layer first and then calls updateUI,
 * since init has no module to draw from. A tap goes through setGroupIndex, which asks isCanSet,
 * changes the module and the saved data at once, hides the pop-up and sends the subscriptions
 * later. Two pending flags record which requests are still owed, so that onExit can send them if
 * the pop-up is removed early.
 */
#include "wireless/WirelessCarSelectGroup.h"

#include <cstdint>
#include <string>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "app/UIManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessDeviceGroup.h"

namespace {

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Returns the module kind a group holds, or 0 when the map has no entry for it; callers read 0 as
// a free group.
int kindOfGroup(int group) {
    const auto& map = WirelessBlueService::getInstance()->getGroupMap();
    const auto found = map.find(group);
    return found == map.end() ? 0 : found->second;
}

}  // namespace

WirelessCarSelectGroup::~WirelessCarSelectGroup() = default;

bool WirelessCarSelectGroup::init() {
    if (!engine::Layer::init()) return false;
    rootNode = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!rootNode) return false;
    addChild(rootNode);
    // Nothing below the pop-up takes a touch while it is open.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returns false once setGroupIndex has hidden the pop-up, so touches reach the screen below
    // while the delayed requests are still waiting.
    swallow->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisible(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);

    if (auto* close = dynamic_cast<engine::ui::Button*>(rootNode->getChildByName("Button_remove_0"))) {
        close->setTitleText(text("Cancel"));
        close->addClickEventListener([this](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kClickSound);
            redrawOwner();
            // This runs inside a listener owned by a child button. The extra reference keeps the
            // pop-up, and with it the running lambda, alive through the removal; autorelease gives
            // it back later.
            retain();
            removeFromParent();
            autorelease();
        });
    }
    engine::Node* frame = rootNode->getChildByName("Panel_frame_small");
    for (int n = 1; frame && n <= kGroups; ++n) {
        engine::Node* panel = frame->getChildByName("Panel_group_" + std::to_string(n));
        if (!panel) continue;
        panel->setTag(n);
        if (auto* box = dynamic_cast<engine::ui::CheckBox*>(panel->getChildByName("check_box"))) {
            // The tag is the group number, 1 to 6, that the listener passes on. Only SELECTED
            // counts, so clearing a box changes no group.
            box->setTag(n);
            box->addEventListener([this, box](engine::Ref*, engine::ui::CheckBox::EventType type) {
                if (type == engine::ui::CheckBox::EventType::SELECTED) setGroupIndex(box->getTag());
            });
        }
    }
    if (auto* leave = dynamic_cast<engine::ui::Button*>(rootNode->getChildByName("Button_remove"))) {
        leave->setTitleText(text("text_remove_group"));
        leave->addClickEventListener([this](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kClickSound);
            // -1 lies outside 1 to 6, so isCanSet accepts it without looking at kinds and no group
            // subscription follows; the car group is still added back.
            setGroupIndex(-1);
        });
    }
    if (frame)
        if (auto* title = dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_title")))
            title->setString(text("title_select_group"));
    adaptUI();
    return true;
}

void WirelessCarSelectGroup::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(rootNode, true);
    // Halves the scale that setScaleScreenMin has just set, so this must come after it and must
    // run once per fit: a second halving alone would leave a quarter.
    rootNode->setScaleX(rootNode->getScaleX() * 0.5f);
    rootNode->setScaleY(rootNode->getScaleY() * 0.5f);
    adapt->setToScreenCentor(rootNode);
    if (engine::Node* background = rootNode->getChildByName("Panel_bg")) adapt->setFillScreen(background);
}

// Null when there is no owner, when it is not a WirelessDeviceGroup or when its user object is of
// another type. The owner is a plain pointer and has to stay alive while the pop-up uses it.
ConnectDeviceInfo* WirelessCarSelectGroup::module() const {
    auto* owner = dynamic_cast<WirelessDeviceGroup*>(ownerLayer);
    return owner ? dynamic_cast<ConnectDeviceInfo*>(owner->getUserObject()) : nullptr;
}

void WirelessCarSelectGroup::redrawOwner() {
    if (auto* owner = dynamic_cast<WirelessDeviceGroup*>(ownerLayer)) owner->updateUI();
}

std::string WirelessCarSelectGroup::getGroupName(int group) const {
    switch (kindOfGroup(group)) {
        case 1:
            return text("group_motor");
        case 2:
            return text("group_steer");
        case 0:
            return text("group_none");
        default:
            return std::string();
    }
}

void WirelessCarSelectGroup::updateUI() {
    ConnectDeviceInfo* target = module();
    engine::Node* frame = rootNode->getChildByName("Panel_frame_small");
    if (!target || !frame) return;
    const int own = target->groupIndex;
    for (int n = 1; n <= kGroups; ++n) {
        engine::Node* panel = frame->getChildByName("Panel_group_" + std::to_string(n));
        if (!panel) continue;
        if (auto* box = dynamic_cast<engine::ui::CheckBox*>(panel->getChildByName("check_box"))) {
            box->setSelected(n == own);
            // The module's own group cannot be tapped, so its tick cannot be cleared by hand. With
            // groupIndex -1 no row matches and all boxes stay open to touch.
            box->setTouchEnabled(n != own);
        }
        if (engine::Node* background = panel->getChildByName("Image_bg")) background->setVisible(n != own);
        auto* name = dynamic_cast<engine::ui::Text*>(panel->getChildByName("Text_name"));
        if (!name) continue;
        if (n == own) {
            name->setString(getGroupName(n));
            name->setTextColor(engine::Color4B(255, 255, 255, 255));
            continue;
        }
        // A group in use shows the name of its kind, a free one the name of its colour.
        name->setString(kindOfGroup(n) != 0 ? getGroupName(n) : text(UIManager::getColorName(n)));
        name->setTextColor(UIManager::getGroupColorById(n));
    }
}

bool WirelessCarSelectGroup::isCanSet(ConnectDeviceInfo* target, int group) {
    if (group < 1 || group > kGroups) return true;
    const int kind = kindOfGroup(group);
    // A free group takes any kind; otherwise the kinds must match. If group 3 holds kind 1, a
    // module of type 2 is refused and one of type 1 is accepted.
    if (kind == 0 || kind == target->getDeviceType()) return true;
    engine::RefPtr<WirelessCarSelectGroup> self(this);
    // The tap has already ticked the refused box while groupIndex is unchanged, so updateUI puts
    // the tick back. The action holds a counted reference, which keeps the pop-up alive for as
    // long as the action exists.
    engine::CallFunc* redraw = engine::CallFunc::create([self]() { self->updateUI(); });
    PopMenu* refusal =
        PopMenu::create("", text("tip_select_group_error"), text("OK"), "", 1, redraw, nullptr);
    if (refusal)
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            scene->addChild(refusal, kRefusalZ);
    return false;
}

void WirelessCarSelectGroup::setGroupIndex(int group) {
    if (isBusy) return;
    isBusy = true;
    ConnectDeviceInfo* target = module();
    if (!target) return;
    if (!isCanSet(target, group)) {
        isBusy = false;
        return;
    }
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // The later steps work from these members and not from the owner layer. m_changing is a
    // counted reference, so the module's record outlives a list that drops it in the meantime.
    m_changing = target;
    m_unicast = static_cast<std::uint16_t>(target->dstAddr);
    m_group = group;
    target->groupIndex = group;
    // This clears the car group as well, which is why that one is added again for every choice,
    // even when the module leaves its group.
    link->deleteAllSubscription(m_unicast, m_unicast);
    m_carGroupPending = true;
    m_groupPending = group >= 1 && group <= kGroups;
    scheduleOnce(
        [this](float) {
            m_carGroupPending = false;
            WirelessBlueService* service = WirelessBlueService::getInstance();
            service->addSubscription(m_unicast, m_unicast, service->getMotorGroupAddress());
            isBusy = false;
        },
        kCarGroupDelay, kCarGroupKey);
    // Comes after groupIndex is set, so that the module handed over already carries the new group.
    link->updateNativeMeshDeviceGroupIndex(target);
    link->updateGroupMap();
    redrawOwner();
    setVisible(false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kGroupDelay), engine::CallFunc::create([this]() {
             // Writes the choice again, in case the record's groupIndex was changed during the
             // 0.75 s wait.
             if (m_changing.get()) m_changing->groupIndex = m_group;
             if (m_groupPending) {
                 m_groupPending = false;
                 WirelessBlueService::getInstance()->addSubscription(
                     m_unicast, m_unicast, WirelessBlueService::getSubAddress(m_group));
             }
             retain();
             removeFromParent();
             autorelease();
         })}));
}

// Each flag is cleared before its request, so a request goes out once. Removal at 0.3 s sends
// both, car group first; at 0.6 s only the chosen group is left; after the normal end at 0.75 s
// there is nothing to send.
void WirelessCarSelectGroup::sendPending() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (m_carGroupPending) {
        m_carGroupPending = false;
        link->addSubscription(m_unicast, m_unicast, link->getMotorGroupAddress());
    }
    if (m_groupPending) {
        m_groupPending = false;
        link->addSubscription(m_unicast, m_unicast, WirelessBlueService::getSubAddress(m_group));
    }
}

void WirelessCarSelectGroup::onExit() {
    // Removed before its requests went out (the settings screen's back key): the saved list
    // already holds the new group, so the module is told now rather than never.
    sendPending();
    engine::Layer::onExit();
}

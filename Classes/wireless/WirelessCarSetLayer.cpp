/*
 * Fills the settings hub with this product's rows and shows the chosen row's panel in a shared
 * container. One static table drives it: the list is built from it, and rowChosen uses the row
 * index to find the function that creates the panel. The car-specific panels come from hooks in
 * carPanels, which other code installs. The back key first deals with whatever lies on top and
 * closes the layer only when nothing there holds it back.
 */
#include "wireless/WirelessCarSetLayer.h"

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "net/screens/UserCenterScene.h"
#include "net/screens/WebPageLayer.h"
#include "screens/AboutUsScene.h"
#include "screens/LanguageConfigScene.h"
#include "screens/SettingsPanel.h"
#include "update/VersioninformationScene.h"

namespace {

// Gives each screen class a plain function without arguments, the form the table stores.
template <typename T>
engine::Node* makePanel() {
    return T::create();
}

// The row number is part of the type because the table's functions take no arguments. The hook is
// looked up at each call, so it may be installed after the table is built; without it the row
// yields no panel.
template <int row>
engine::Node* carPanel() {
    const auto& create = WirelessCarSetLayer::carPanels().create;
    return create ? create(row) : nullptr;
}

}  // namespace

// One set of hooks shared by all instances, created at the first call and so independent of the
// order in which static objects start.
WirelessCarSetLayer::CarPanels& WirelessCarSetLayer::carPanels() {
    static CarPanels panels;
    return panels;
}

const std::vector<SettingsHubLayer::Category>& WirelessCarSetLayer::rows() {
    // The order has to match the row constants: rowChosen indexes the table directly, and carPanel
    // hands its constant to the hook. The last number is the z-order of the panel in the
    // container.
    static const std::vector<Category> table = {
        {"personal Center", "icon_userCenter_gray.png", "icon_userCenter_yellow.png",
         &makePanel<UserCenterScene>, 0},
        {"Preference Settings", "icon_like.png", "icon_like_select.png", &carPanel<kPreference>, 0},
        {"device_priority", "icon_respon.png", "icon_respon_sel.png", &carPanel<kPriority>, 0},
        {"device_group", "icon_deservice.png", "icon_deservice_sel.png", &carPanel<kGroup>, 0},
        {"Sound", "sound_set_gray.png", "sound_set_yellow.png", &carPanel<kSound>, 0},
        {"Language", "ui_languageselect_grayball.png", "ui_langeageselect_yellowball.png",
         &makePanel<LanguageConfigScene>, 0},
        {"About us", "icon_aboutus_gray.png", "icon_aboutus_yellow.png", &makePanel<AboutUsScene>, 90},
    };
    return table;
}

WirelessCarSetLayer::WirelessCarSetLayer() : SettingsHubLayer(rows(), 50.0f) {}

bool WirelessCarSetLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    buildFrame();

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Label* title = engine::Label::createWithTTF(CultrureService::getInstance()->getString("Setting"),
                                                        SettingsPanel::kBoldFont, 24.0f);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setScaleScreenMin(title, true);
    title->setPosition(adapt->getToLTInByDis(title, -1.0f, 55.0f, 1));
    title->setPosition(adapt->getToLTInByRatio(title, 0.5f, -1.0f, 1));
    addChild(title, 10);

    for (const Category& row : rows()) {
        engine::log("%s", ConfigDataManager::getInstance()->fullPathForSkin(row.greyIcon).c_str());
        engine::log("%s", ConfigDataManager::getInstance()->fullPathForSkin(row.yellowIcon).c_str());
    }
    LeftListInit();
    return true;
}

void WirelessCarSetLayer::LeftListInit() {
    buildList(kUserCenter);
    m_curIndex = kUserCenter;
    // With any other value the list is built but the container gets no panel here. close sets the
    // value back to 0, so the next opening starts with the user centre.
    if (ConfigDataManager::getInstance()->getPercentscene() == 0) {
        if (engine::Node* panel = rows()[kUserCenter].create()) {
            panel->setTag(kUserCenter);
            m_container->addChild(panel);
        }
    }
    updateArrows();
}

void WirelessCarSetLayer::rowChosen(int index) {
    if (index != kSound) ConfigDataManager::getInstance()->setIsEnterOtherScene(true);
    // Done before the range check, so an index outside the table, or a row whose function returns
    // null, leaves the container empty.
    m_container->removeAllChildren();
    if (index < 0 || index >= kRowCount) return;
    const Category& row = rows()[index];
    if (engine::Node* panel = row.create()) {
        // keyBackReleased finds the priority panel by this tag.
        panel->setTag(index);
        m_container->addChild(panel, row.zOrder);
    }
}

void WirelessCarSetLayer::close() {
    ConfigDataManager::getInstance()->setPercentscene(0);
    // May destroy the layer, so callers must not touch its members afterwards.
    removeFromParent();
}

void WirelessCarSetLayer::backBtnClick(engine::Ref*, int event) {
    // The handler is called for other touch phases too; only the lift of the finger closes the
    // layer.
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    close();
}

void WirelessCarSetLayer::keyBackReleased() {
    engine::Node* priority = m_container ? m_container->getChildByTag(kPriority) : nullptr;
    // While the priority panel reports that it is connecting, the back key does nothing at all.
    if (priority && carPanels().isConnecting && carPanels().isConnecting(priority)) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        // One press removes one page and leaves the settings open. The cast guards against another
        // kind of node that carries the same tag.
        for (int tag : {kWebViewTag, kSecondWebViewTag}) {
            if (auto* page = dynamic_cast<UserWebView*>(scene->getChildByTag(tag))) {
                page->removeFromParent();
                return;
            }
        }
        if (auto* version = dynamic_cast<VersioninformationScene*>(scene->getChildByTag(kVersionTag))) {
            version->removeFromParent();
            return;
        }
        // What is left under this tag is the group selection pop-up.
        scene->removeChildByTag(kSelectGroupTag);
    }
    close();
}

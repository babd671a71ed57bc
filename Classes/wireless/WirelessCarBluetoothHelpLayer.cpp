/*
 * Builds a small help pop-up from a layout, fills in its texts and removes itself when its button
 * is pressed. createScene wraps it in a scene of its own, while create gives the bare layer to add
 * elsewhere.
 */
#include "wireless/WirelessCarBluetoothHelpLayer.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

engine::Scene* WirelessCarBluetoothHelpLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    if (WirelessCarBluetoothHelpLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool WirelessCarBluetoothHelpLayer::init() {
    if (!engine::Layer::init()) return false;
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!m_root) {
        engine::log("WirelessCarBluetoothHelpLayer: layout %s could not be loaded", kLayout);
        // An empty node stands in for the layout, so adaptUI can use m_root without a null check
        // and init still succeeds.
        m_root = engine::Node::create();
    }
    addChild(m_root);
    CultrureService* texts = CultrureService::getInstance();
    engine::Node* frame = m_root->getChildByName("Panel_frame_small");
    if (frame) {
        if (auto* exit = dynamic_cast<engine::ui::Button*>(frame->getChildByName("Button_exit"))) {
            exit->setTitleText(texts->getString("OK"));
            exit->addClickEventListener([this](engine::Ref*) {
                AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
                removeFromParent();
            });
        }
        if (auto* title = dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_title")))
            title->setString(texts->getString("tip_title_blue_help"));
        if (auto* content = dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_content")))
            content->setString(texts->getString("tip_blue_connect_intro"));
    }
    adaptUI();
    return true;
}

void WirelessCarBluetoothHelpLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_root, true);
    // Halves whatever scale the line above has set, for example 1.2 to 0.6, so it has to follow
    // it. Centring comes after the final scale is known.
    m_root->setScale(m_root->getScaleX() * 0.5f, m_root->getScaleY() * 0.5f);
    adapt->setToScreenCentor(m_root);
    if (engine::Node* bg = m_root->getChildByName("Panel_bg")) adapt->setFillScreen(bg);
}

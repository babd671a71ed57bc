#include "wireless/WirelessHelpLayer.h"

#include <algorithm>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

float WirelessHelpLayer::contentScale(float width, float height, float heightLimit) {
    if (width <= kWidthLimit && height <= heightLimit) return 1.0f;
    if (width <= 0.0f || height <= 0.0f) return 1.0f;
    return std::min(kWidthLimit / width, kHeightTarget / height);
}

bool WirelessHelpLayer::init() {
    if (!engine::Layer::init()) return false;
    m_root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(m_kind.layout));
    if (!m_root) {
        engine::log("WirelessHelpLayer: layout %s could not be loaded", m_kind.layout);
        return false;
    }
    addChild(m_root);
    CultrureService* texts = CultrureService::getInstance();
    engine::Node* frame = m_root->getChildByName("Panel_frame_small");
    if (auto* exit =
            frame ? dynamic_cast<engine::ui::Button*>(frame->getChildByName("Button_exit")) : nullptr) {
        exit->setTitleText(texts->getString("OK"));
        exit->addClickEventListener([this](engine::Ref*) { close(); });
    }
    if (auto* title = frame ? dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_title")) : nullptr)
        title->setString(texts->getString(m_kind.titleKey));
    m_content = frame ? dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_content")) : nullptr;
    if (m_content) {
        m_content->setString(texts->getString(m_kind.contentKey));
        const engine::Size size = m_content->getContentSize();
        const float scale = contentScale(size.width, size.height, m_kind.heightLimit);
        if (scale != 1.0f) m_content->setScale(scale);
    }
    adaptUI();
    return true;
}

void WirelessHelpLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 scale = adapt->setScaleScreenMin(m_root, true);
    m_root->setScale(scale.x * 0.5f, scale.y * 0.5f);
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setToScreenCentor(m_root);
    adapt->setFillScreen(m_root->getChildByName("Panel_bg"));
}

void WirelessHelpLayer::close() {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    retain();
    closing();
    removeFromParent();
    autorelease();
}

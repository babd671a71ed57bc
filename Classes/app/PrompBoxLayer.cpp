/*
 * Shows a prompt box built from a layout file over a touch-blocking mask. initUI looks the widgets
 * up by name and wires both buttons to replaceable callbacks; the other methods then adjust text,
 * visibility and position. A widget that the layout lacks, or has as another type, becomes null
 * and is skipped by the methods that need it, and init succeeds even when the layout does not
 * load.
 */
#include "app/PrompBoxLayer.h"

#include "app/AdaptUIManager.h"
#include "app/GlobalFunction.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

bool PrompBoxLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void PrompBoxLayer::initUI() {
    if (LayerMask* mask = LayerMask::create()) addChild(mask);
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!root) return;
    addChild(root, 2);
    GlobalFunction::StudioChangeLanguage(root);
    m_TxtTitle = dynamic_cast<engine::ui::Text*>(root->findChildByName("txt_title"));
    m_LvContent = dynamic_cast<engine::ui::ListView*>(root->findChildByName("lv_content"));
    if (m_LvContent)
        m_TxtContent = dynamic_cast<engine::ui::Text*>(m_LvContent->findChildByName("txt_content"));
    m_TxtContent2 = dynamic_cast<engine::ui::Text*>(root->findChildByName("txt_content2"));
    m_Btn1 = dynamic_cast<engine::ui::Button*>(root->findChildByName("btn_cancel"));
    m_Btn2 = dynamic_cast<engine::ui::Button*>(root->findChildByName("btn_OK"));
    m_ImgBg = dynamic_cast<engine::ui::ImageView*>(root->findChildByName("img_bg"));

    auto close = [this](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        if (event == engine::ui::Widget::TouchEventType::ENDED) removeFromParent();
    };
    // Both buttons close the box by default. The listeners below read the callbacks at each event,
    // so replacing one later takes effect without registering again.
    m_callback1 = close;
    m_callback2 = close;
    if (m_Btn1) {
        m_Btn1->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
            if (m_callback1) m_callback1(sender, event);
        });
    }
    if (m_Btn2) {
        m_Btn2->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
            if (m_callback2) m_callback2(sender, event);
        });
    }
    AdaptUIManager::getInstance()->setScaleScreenMin(root, true);
    AdaptUIManager::getInstance()->setToScreenCentor(root);
}

void PrompBoxLayer::setTitleString(const std::string& text) {
    if (m_TxtTitle) GlobalFunction::setTextScaleByBgWidth(m_TxtTitle, text, kTextMargin);
}

void PrompBoxLayer::showSetTxtContent2(const std::string& text) {
    if (m_LvContent) m_LvContent->setVisible(false);
    if (!m_TxtContent2) return;
    m_TxtContent2->setVisible(true);
    GlobalFunction::setTextScaleByBgWidth(m_TxtContent2, text, kTextMargin);
}

void PrompBoxLayer::hideTitle() {
    if (m_TxtTitle) m_TxtTitle->setVisible(false);
    // The list takes the background picture's position now that the title is gone; copying
    // coordinates works only while both share the same parent space.
    if (m_LvContent && m_ImgBg) m_LvContent->setPosition(m_ImgBg->getPosition());
}

void PrompBoxLayer::hideLvContent() {
    if (m_LvContent) m_LvContent->setVisible(false);
    if (m_TxtTitle && m_ImgBg) m_TxtTitle->setPosition(m_ImgBg->getPosition());
}

// The argument is the number 1 or 2, not a digit character; other values change nothing. The
// button that stays takes the width and the x of the background picture. A hidden button is not
// shown again here, so calling this for both leaves none visible.
void PrompBoxLayer::hideBtn(char which) {
    engine::ui::Button* hidden = which == 1 ? m_Btn1 : which == 2 ? m_Btn2 : nullptr;
    engine::ui::Button* kept = which == 1 ? m_Btn2 : which == 2 ? m_Btn1 : nullptr;
    if (!hidden || !kept || !m_ImgBg || !m_Btn2) return;
    hidden->setVisible(false);
    const float height = m_Btn2->getContentSize().height;
    // Turned off first, or the button would keep its picture's own size instead of the one set
    // next.
    kept->ignoreContentAdaptWithSize(false);
    kept->setContentSize(engine::Size(m_ImgBg->getContentSize().width, height));
    kept->setPositionX(m_ImgBg->getPositionX());
}

/*
 * Builds the screen on which an angle is picked from a horizontal row of items. init prepares the
 * config and calls initUI, which fills the row from three parallel lists and then has
 * initScrollViewPositon scroll to the stored angle. Item tags, the scroll position and the
 * temporary index in the config all count the items from 0. onExit resets that index.
 */
#include "screens/PIDBalanceAngle.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/AngleNode.h"
#include "screens/SettingsPanel.h"

int PIDBalanceAngle::indexForAngle(long angle) {
    // The stored angle is in hundredths: 22500 becomes 225 and gives index 1. The division drops
    // the rest, so 22599 gives 1 too, while 20000 becomes 200, matches no case and ends at 0.
    const long a = angle / 100;
    if (a >= 270) return 0;
    if (a == 225) return 1;
    if (a == 180) return 2;
    if (a == 135) return 3;
    if (a <= 90) return 4;
    return 0;
}

engine::Scene* PIDBalanceAngle::createScene() {
    return SettingsPanel::sceneWith(PIDBalanceAngle::create(), "Angle gravity");
}

bool PIDBalanceAngle::init() {
    if (!engine::Layer::init()) return false;
    // The high order keeps it above children added at the default order, such as the layout root.
    addChild(ClipLayer::create(), 1024);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setPercentscene(5);
    config->setIsEnterOtherScene(false);
    listenToBackKey();
    initUI();
    return true;
}

void PIDBalanceAngle::initUI() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    engine::Node* root = loadLayout(kLayout);
    addChild(root);
    adapt->setScaleScreenMin(root, true);
    adapt->setToScreenCentor(root);
    if (engine::Node* background = root->getChildByName("Image_2")) adapt->setFillScreen(background);
    addSeparator(1);
    if (auto* hint = dynamic_cast<engine::ui::Text*>(root->getChildByName("Text_1")))
        hint->setString(text("Slide to select the angle"));
    wireBackButton(dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_1")));

    // Made only to read the picture's width, which spaces the items; it is not added to a node.
    engine::Sprite* measure = engine::Sprite::create(config->fullPathForSkin("ui_Angle1.png"));
    const float width = measure ? measure->getContentSize().width : 0.0f;
    config->setNodeSizeWidth(width);
    const float itemWidth = static_cast<float>(static_cast<int>(width));

    m_row = dynamic_cast<engine::ui::ScrollView*>(root->getChildByName("ScrollView_1"));
    // initScrollViewPositon uses m_row unchecked, so it must not be reached without a row.
    if (!m_row) return;
    const std::vector<std::string> images = config->getImageArr();
    const std::vector<std::string> chosen = config->getImageSelectArr();
    const std::vector<std::string> texts = config->getAngleArr();
    m_row->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    // Two extra widths leave an empty slot before the first item and one after the last.
    m_row->setInnerContainerSize(engine::Size(width * (texts.size() + 2), m_row->getContentSize().height));
    m_row->setBounceEnabled(false);
    m_row->setScrollBarColor(engine::Color3B::WHITE);
    adapt->setWorldConentSize(m_row, engine::Size(visible.width, visible.height - 110.0f));
    m_row->setPosition(adapt->getToLBInByDis(m_row, 0.0f, 0.0f, 2));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The texts decide how many items there are; a shorter picture list gives an empty path
        // instead of a read past its end.
        const std::string image = i < images.size() ? config->fullPathForSkin(images[i]) : std::string();
        const std::string selected = i < chosen.size() ? config->fullPathForSkin(chosen[i]) : std::string();
        AngleNode* item = AngleNode::create(image, selected, texts[i], static_cast<int>(i));
        if (!item) continue;
        // Item i stands in slot i + 1. With a width of 200, item 2 is at 730, and a scroll of -400
        // brings it to 330, where item 0 stands unscrolled.
        item->setPosition(engine::Vec2(itemWidth * (i + 1) + itemWidth / 2.0f + 30.0f, 200.0f));
        item->setTag(static_cast<int>(i));
        m_row->addChild(item);
    }
    config->setIsAngleAction(true);
    initScrollViewPositon();
}

void PIDBalanceAngle::initScrollViewPositon() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const int index = indexForAngle(config->getPidAngle());
    m_row->setInnerContainerPosition(engine::Vec2(-config->getNodeSizeWidth() * index, 0.0f));
    config->setTempIndex(index);
    if (auto* item = dynamic_cast<AngleNode*>(m_row->getInnerContainer()->getChildByTag(index)))
        item->showChosen(true);
}

void PIDBalanceAngle::backBtnClick() {
    AudioCache::getInstance()->playEffect(kBackSound);
    backToSettings();
}

void PIDBalanceAngle::onExit() {
    // -1 lies outside the 0 to 4 that indexForAngle returns, so it matches no item's tag.
    ConfigDataManager::getInstance()->setTempIndex(-1);
    RobotModeScreen::onExit();
}

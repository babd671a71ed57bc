/*
 * Carries the common behaviour of the card screens: it loads the layout, wires the menu, fades the
 * delete zone and handles the back key, while derived classes supply the palettes, the slide sound
 * and the back action. loadLayout has to succeed first, since it sets the root node that other
 * methods use without a check and the category list that the tabs, titles and delete zone depend
 * on. listInit then numbers the tabs and opens the first one, and each later tap goes through
 * onClickRadioButton to cardpalette, which updates the current tab held here.
 */
#include "cards/editor/CardEditorLayer.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "cards/editor/CardPaletteList.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/MenuItemToggle.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "program/ProgrammingData.h"

namespace {

constexpr int kDeleteZoneZ = 5;

// These are lookup keys for getString, in the order of the panels, not the words shown on screen.
const char* const kPanelTitles[6] = {"Cycle class",       "Delay class",       "Operation class",
                                     "Conditional class", "Peripherals class", "CustomVarClass"};

}  // namespace

// Hiding the zone only fades it, so the box keeps its full size; a caller must also ask
// isDeleteZoneShown before treating a drop as a delete.
engine::Rect CardEditorLayer::getDeleteZoneBox() const {
    return m_deleteZone != nullptr ? m_deleteZone->getBoundingBox() : engine::Rect();
}

void CardEditorLayer::showLayerColor(bool show) {
    // Menu and delete zone take turns: the menu is hidden while the zone is shown.
    if (engine::Node* menu = m_rootNode->getChildByName("Node_1")) menu->setVisible(!show);
    m_isDeleteZoneShown = show;
    if (m_deleteZone == nullptr) return;
    m_deleteZone->runAction(engine::FadeTo::create(0.2f, show ? 80 : 0));
    // The icon fades by its own action, since it goes to full opacity while the zone stops at 80
    // of 255.
    if (engine::Node* recycle = m_deleteZone->getChildByTag(kRecycleTag)) {
        recycle->runAction(show ? static_cast<engine::Action*>(engine::FadeIn::create(0.2f))
                                : static_cast<engine::Action*>(engine::FadeOut::create(0.2f)));
    }
}

void CardEditorLayer::unlockPlayToggle() {
    if (m_playToggle == nullptr) return;
    m_playToggle->stopAllActions();
    m_playToggle->setEnabled(true);
}

void CardEditorLayer::listInit() {
    // No tab has the tag -1, so the first click below counts as a new tab and opens its palette.
    m_curTab = -1;
    engine::ui::Button* first =
        cardpalette::numberTabs(m_categoryList, [this](engine::Ref* sender) { onClickRadioButton(sender); });
    if (first != nullptr) onClickRadioButton(first);
}

void CardEditorLayer::onClickRadioButton(engine::Ref* sender) {
    // m_curTab is passed by reference and changed before the palette is requested. A sender that
    // is not a button arrives as null and is ignored.
    cardpalette::clickTab(m_categoryList, dynamic_cast<engine::ui::Button*>(sender), m_curTab,
                          [this](int tab) { return paletteOfTab(tab); });
}

void CardEditorLayer::showMenuList(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::Node* menu = m_rootNode->getChildByName("Node_1");
    // A tap during a slide is dropped, so each move ends before the next begins and the steps of
    // -width and +width cancel out.
    if (node == nullptr || node->getName() != "Button_1" || menu == nullptr ||
        menu->getNumberOfRunningActions() > 0) {
        return;
    }
    AudioCache::getInstance()->playEffect(menuSound());
    const float width = m_categoryList != nullptr ? m_categoryList->getContentSize().width : 0;
    menu->runAction(engine::MoveBy::create(0.3f, engine::Vec2(m_isMenuShown ? -width : width, 0)));
    m_isMenuShown = !m_isMenuShown;
    if (engine::Node* arrow = menu->getChildByName("icon_arrow_1"))
        arrow->runAction(engine::RotateBy::create(0.3f, -180));
}

void CardEditorLayer::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void CardEditorLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running != nullptr && running->getChildByName("showDialHelp") != nullptr) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag stands for one key release: it is cleared here, and the next release goes on to the
    // back button.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    // The key has no button to name, so every backBtnClick must accept a null sender.
    backBtnClick(nullptr);
}

void CardEditorLayer::listenToKeys() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyPressed(code, e);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(code, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

bool CardEditorLayer::loadLayout(const std::string& path, engine::ui::ScrollView** scrollOut) {
    m_rootNode = engine::LayoutLoader::createNode(path);
    if (m_rootNode == nullptr) return false;
    addChild(m_rootNode);
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_rootNode->getChildByName("ScrollView_1"));
    m_canvas = engine::Node::create();
    if (scroll != nullptr) {
        scroll->getInnerContainer()->addChild(m_canvas);
        scroll->setScrollBarColor(engine::Color3B(255, 255, 255));
        scroll->setScrollBarOpacity(25);
        // The scroll view leaves touches unswallowed, so listeners behind it still receive them.
        scroll->setSwallowTouches(false);
        scroll->jumpToPercentHorizontal(50);
    } else {
        // A layout without a scroll view still gets a canvas, fixed directly on the root.
        m_rootNode->addChild(m_canvas);
    }
    if (scrollOut != nullptr) *scrollOut = scroll;

    // showMenuList takes its direction from this flag, so it has to agree with the menu's place in
    // the fresh layout.
    m_isMenuShown = true;
    engine::Node* menu = m_rootNode->getChildByName("Node_1");
    m_categoryList =
        menu != nullptr ? dynamic_cast<engine::ui::ListView*>(menu->getChildByName("ListView_1")) : nullptr;
    if (m_categoryList != nullptr) m_categoryList->setScrollBarOpacity(0);
    if (menu != nullptr) {
        if (auto* slide = dynamic_cast<engine::ui::Button*>(menu->getChildByName("Button_1"))) {
            slide->addClickEventListener([this](engine::Ref* sender) { showMenuList(sender); });
        }
    }
    // This is the root's own "Button_1"; the one under "Node_1" is the slide button, and the
    // lookup by parent keeps them apart.
    if (auto* back = dynamic_cast<engine::ui::Button*>(m_rootNode->getChildByName("Button_1"))) {
        back->addClickEventListener([this](engine::Ref* sender) { backBtnClick(sender); });
    }
    return true;
}

void CardEditorLayer::setPanelTitles() {
    if (m_categoryList != nullptr) {
        CultrureService* texts = CultrureService::getInstance();
        for (int i = 0; i < 6; ++i) {
            // Panels are named from 1 and the titles counted from 0, so "Panel_1" gets "Cycle
            // class". A missing panel is skipped.
            engine::Node* panel = m_categoryList->getChildByName("Panel_" + std::to_string(i + 1));
            if (panel == nullptr) continue;
            if (auto* title = dynamic_cast<engine::ui::Button*>(panel->getChildByName("Button_1"))) {
                title->setTitleText(texts->getString(kPanelTitles[i]));
            }
        }
    }
    // Runs even when the layout has no category list.
    ProgrammingData::getInstance()->refreshTextData();
}

void CardEditorLayer::buildDeleteZone() {
    const engine::Size list =
        m_categoryList != nullptr ? m_categoryList->getContentSize() : engine::Size(334, 460);
    m_deleteZone = cardpalette::deleteZone(list, kRecycleTag);
    addChild(m_deleteZone, kDeleteZoneZ);
    m_isDeleteZoneShown = false;
}

/*
 * Builds the help menu as a list and carries out the chosen row. init reads the captions in the
 * order of the entries table and helpTwoInit adds one row for each, so a row's index is also its
 * index in the table. A selection passes through listViewCallback to choose, which changes the
 * game state, asks before opening another app, or replaces the scene with a web page. The back
 * button and the key handler lead home instead.
 */
#include "screens/manuals/GamesHelpScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/PlatformInterface.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TransitionMoveInB.h"
#include "engine/TransitionSlideInT.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "net/LoginService.h"
#include "net/NetSettings.h"
#include "net/screens/WebPageLayer.h"
#include "screens/settings/SettingsPanel.h"

namespace {

// Position of "Build manual" in the entries table, counted from 0. If rows are added above it or
// reordered, this number must follow, or choose will show the dialog for a different row.
constexpr int kEntryBuildManual = 2;

}  // namespace

const std::vector<GamesHelpScene::Entry>& GamesHelpScene::entries() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A row with state 0 needs either a path or a branch of its own in choose.
    static const std::vector<Entry> table = {
        {"teaching", StateNoviceTeachingLayer, ""},
        {"instructions", StateProgramInstructLayer, ""},
        {"Build manual", 0, ""},
        {"CommonProblems", 0, "/feedback/userHelp"},
        {"UserFeedback", 0, "/Feedback/index"},
    };
    return table;
}

std::string GamesHelpScene::pageAddress(const std::string& path) {
    // The parts are joined as they are, so the path brings its own leading slash and must not
    // carry a query already. "/Feedback/index" in English becomes the host followed by
    // "/Feedback/index?language=en".
    return makerWebHost() + path + "?language=" + ConfigDataManager::getInstance()->getCurLanguage();
}

engine::Scene* GamesHelpScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GamesHelpScene* layer = GamesHelpScene::create()) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(CultrureService::getInstance()->getString("Help interface"));
        // Order 2 draws the title bar above the menu layer, which is added at the default order.
        scene->addChild(bar, 2);
    }
    return scene;
}

bool GamesHelpScene::init() {
    if (!engine::Layer::init()) return false;
    // The captions must be read before helpTwoInit runs, because it takes both the number of rows
    // and their texts from m_texts. They are not read again, so another language shows once the
    // menu is built anew.
    for (const Entry& entry : entries())
        m_texts.push_back(CultrureService::getInstance()->getString(entry.key));
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* separator = SettingsPanel::titleSeparator();
    separator->setPosition(adapt->getToLTInByDis(separator, -1.0f, 110.0f, AnchorPointCenter));
    addChild(separator, 1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    helpTwoInit();
    return true;
}

void GamesHelpScene::helpTwoInit() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    // Without the layout the background and back button are left out, but the list below is still
    // built.
    if (root) {
        addChild(root);
        if (engine::Node* background = root->getChildByName("Image_bg")) adapt->setFillScreen(background);
        if (auto* back = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_back"))) {
            adapt->setScaleScreenMin(back, true);
            back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
            back->addClickEventListener([](engine::Ref*) {
                AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
                GameSceneManager::getInstance()->home();
            });
        }
    }

    // The row and line pictures are loaded here just to be measured, since the list gets its size
    // before the rows exist.
    const engine::Size row = SettingsPanel::skinSprite("ui_GameHelpBg.png")->getContentSize();
    const engine::Size line = SettingsPanel::skinSprite("ui_GameHelpLine.png")->getContentSize();
    m_listView = engine::ui::ListView::create();
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setTouchEnabled(true);
    m_listView->setBounceEnabled(false);
    // Tall enough for every entry: with room for four, the fifth showed only as a sliver.
    const float rows = static_cast<float>(m_texts.size());
    m_listView->setContentSize(engine::Size(row.width + 25.0f, rows * (row.height + line.height)));
    for (const std::string& text : m_texts) {
        auto* item = engine::ui::Widget::create();
        auto* button = engine::ui::Button::create(config->fullPathForSkin("ui_GameHelpBg1.png"),
                                                  config->fullPathForSkin("ui_GameHelpBg.png"));
        const engine::Size size = button->getContentSize();
        item->setContentSize(size);
        // Anchored at its lower left corner and left at the origin, the button covers the item
        // exactly, as the item has the button's size.
        button->setAnchorPoint(engine::Vec2::ZERO);
        button->setTouchEnabled(true);
        button->setName("bg");
        item->addChild(button);
        engine::Sprite* arrow = SettingsPanel::skinSprite("ui_GameHelpArrow.png");
        // The arrow is placed by its centre, which leaves half its width free at the right. In a
        // row 600 wide, an arrow 20 wide is centred at 580 and ends at 590.
        arrow->setPosition(engine::Vec2(size.width - arrow->getContentSize().width, size.height / 2.0f));
        item->addChild(arrow);
        engine::Sprite* rowLine = SettingsPanel::skinSprite("ui_GameHelpLine.png");
        rowLine->setOpacity(127);
        rowLine->setPosition(engine::Vec2(size.width / 2.0f, rowLine->getContentSize().height));
        item->addChild(rowLine);
        engine::Label* label = engine::Label::createWithTTF(text, SettingsPanel::kRegularFont, 20.0f);
        label->setColor(engine::Color3B::WHITE);
        // The label is placed by its centre, so half its own width is added to keep the left edge
        // at 10 for every caption. A text 200 wide is centred at 110.
        label->setPosition(engine::Vec2(label->getContentSize().width / 2.0f + 10.0f, size.height / 2.0f));
        item->addChild(label);
        m_listView->pushBackCustomItem(item);
    }
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType event) {
        listViewCallback(sender, static_cast<int>(event));
    });
    adapt->setScaleScreenMin(m_listView, true);
    m_listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centres the list in the space left below a band of 110 at the top: a visible height of 750
    // gives (750 - 110) / 2 = 320.
    m_listView->setPosition(adapt->getToLBInByDis(m_listView, 0.5f * visible.width,
                                                  0.5f * (visible.height - 110.0f), AnchorPointCenter));
    addChild(m_listView, 10);

    engine::Sprite* top = SettingsPanel::skinSprite("ui_GameHelpLine.png");
    top->setOpacity(127);
    adapt->setScaleScreenMin(top, true);
    top->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    const engine::Vec2 at = m_listView->getPosition();
    const engine::Size size = m_listView->getContentSize();
    // The first row has no line above it, so this one goes on the list's upper left corner. The
    // content size is unscaled and has to be multiplied by the scale: a list 600 wide at x 500
    // with scale 0.5 starts at 500 - 150 = 350. The list's scale and position must therefore be
    // set before this point.
    top->setPosition(engine::Vec2(at.x - 0.5f * size.width * m_listView->getScaleX(),
                                  at.y + 0.5f * size.height * m_listView->getScaleY()));
    addChild(top, 10);
}

void GamesHelpScene::listViewCallback(engine::Ref*, int event) {
    // A selection also reports its start. Acting on the end alone keeps one tap from running
    // choose twice.
    if (event != static_cast<int>(engine::ui::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound, false, false);
    choose(static_cast<int>(m_listView->getCurSelectedIndex()));
}

void GamesHelpScene::choose(int index) {
    // Covers a list with nothing selected as well as an index past the table: with five entries,
    // -1 and 5 both do nothing.
    if (index < 0 || index >= static_cast<int>(entries().size())) return;
    const Entry& entry = entries()[index];
    // A state takes precedence, so the path of such an entry is not looked at.
    if (entry.state != 0) {
        GameSceneManager::getInstance()->changeCurScene(static_cast<eGameState>(entry.state),
                                                        GameSceneManager::kTransitionMoveIn);
        return;
    }
    CultrureService* texts = CultrureService::getInstance();
    // This row has neither a state nor a path, so it must be caught by its index before the web
    // page code below, which would otherwise load the bare host.
    if (index == kEntryBuildManual) {
        // Creating the action opens nothing yet. It is handed to the dialog, so the other app
        // waits for the user's answer.
        engine::CallFunc* open =
            engine::CallFunc::create([]() { PlatformInterface::OpenBlockApp("data=100"); });
        if (PopMenu* dialog =
                PopMenu::create(texts->getString("prompt"), texts->getString("OpenZembrafoldTip"),
                                texts->getString("OK"), texts->getString("Cancel"), 2, open, nullptr)) {
            addChild(dialog, kDialogZOrder);
        }
        return;
    }
    // When this check fails the menu simply stays open.
    if (!LoginService::getInstance()->getNetRequestStateOfNode(this)) return;
    // Returning builds a new menu scene, because replaceScene lets go of the present one. The
    // lambda captures nothing for the same reason: this layer may be gone when it runs.
    engine::CallFunc* back = engine::CallFunc::create([]() {
        engine::Director::getInstance()->replaceScene(
            engine::TransitionSlideInT::create(kPageSeconds, GamesHelpScene::createScene()));
    });
    // The action comes from create without a lasting owner. The extra reference keeps it alive
    // until the page is closed, long after this function has returned.
    back->retain();
    engine::Scene* page =
        UserWebView::createScene(texts->getString(entry.key), pageAddress(entry.path), back);
    engine::Director::getInstance()->replaceScene(engine::TransitionMoveInB::create(kPageSeconds, page));
}

void GamesHelpScene::buttonTwoCallbackEvent(engine::Ref* sender) {
    AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
    const std::pair<int, eGameState> targets[] = {
        {128, StateNoviceTeachingLayer}, {129, StateProgramInstructLayer}, {130, StateSetupManualLayer}};
    // The sender must be a real node, as it is cast and used without a test. A tag missing from
    // the table changes nothing.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    for (const auto& [buttonTag, state] : targets) {
        if (buttonTag == tag)
            GameSceneManager::getInstance()->changeCurScene(state, GameSceneManager::kTransitionMoveIn);
    }
}

void GamesHelpScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag works once: when it is set, this release clears it and the menu stays, and the next
    // release goes home.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->home();
}

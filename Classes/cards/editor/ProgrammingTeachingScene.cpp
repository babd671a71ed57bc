/*
 * Shows one teaching level of card programming: a canvas for cards, palettes of cards by tab, a
 * tip with the task and a sample picture, and on one level an offered beginner guide. createScene
 * puts the layer and a title bar side by side in a scene, init loads the layout and registers the
 * layer with the shared ElementOperation, and onEnter puts the start card on the canvas.
 * initByLevel then picks the level and opens the tip, so it needs a layer that init has built, and
 * it finds the title bar through the layer's parent. The guide is kept in m_guide even after it
 * leaves the screen, so having a guide and showing one are checked separately. Leaving by
 * backBtnClick resets the shared cards, while the destructor gives up the registration.
 */
#include "cards/editor/ProgrammingTeachingScene.h"

#include "app/AdaptUIManager.h"
#include "app/BackKey.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/BeginnerGuide.h"
#include "cards/editor/CardPaletteList.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemToggle.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"

#include <algorithm>
#include <cstdio>

// The statement text that solves each level, with level 1 at entry 0. Neighbouring literals
// without a comma between them join into one string, so a comma ends a level: dropping one would
// merge two levels and shift those after it. Every statement ends in a semicolon and carries two
// numbers after its call, split by bars. The match in solves is exact, so spacing and argument
// spelling such as "00" against "0" count.
const char* const valueSentence[8] = {
    "begin(0)|0|1;equip_motor_control(00,3100,128,20,1,1)|0|2;delay_100ms(20)|2|3;equip_voice_control(1,15,"
    "20)|0|4;"
    "delay_100ms(64)|4|5;end()|0|5;",
    "begin(0)|0|1;equip_motor_control(00,128,3040,90,1,0)|0|2;equip_motor_control(00,128,1070,120,1,0)|0|3;"
    "equip_motor_control(00,3040,128,20,1,1)|0|4;end()|0|4;",
    "begin(0)|0|1;loop_forever_begin()|0|2;equip_motor_control(00,3100,128,50,1,1)|0|3;"
    "equip_motor_control(0,3020,90,40,1,1)|0|4;loop_forever_end()|0|1;end()|0|5;",
    "begin(0)|0|1;loop_for_limited_begin(4)|0|2;equip_voice_control(1,15,31)|0|3;delay_100ms(5)|3|4;"
    "equip_voice_control(1,15,31)|0|5;delay_100ms(5)|5|6;equip_voice_control(1,15,35)|0|7;delay_100ms(5)|7|8;"
    "equip_voice_control(1,15,35)|0|9;delay_100ms(5)|9|10;equip_voice_control(1,15,36)|0|11;delay_100ms(5)|"
    "11|12;"
    "equip_voice_control(1,15,36)|0|13;delay_100ms(5)|13|14;equip_voice_control(1,15,35)|0|15;"
    "delay_100ms(20)|15|16;loop_for_limited_end()|1|17;end()|0|17;",
    "begin(0)|0|1;loop_forever_begin()|0|2;equip_voice_control(1,15,20)|0|3;"
    "equip_motor_control(00,128,3100,360,1,0)|0|4;loop_forever_end()|0|1;end()|0|5;",
    "begin(0)|0|1;assignment_value(0,10)|0|2;assignment_value(1,8)|0|3;algorithm_relation_greater(04,0,1)|6|"
    "4;"
    "equip_voice_control(1,15,20)|0|5;delay_100ms(64)|5|8;equip_voice_control(1,15,30)|0|7;delay_100ms(49)|7|"
    "8;"
    "end()|0|8;",
    "begin(0)|0|1;loop_forever_begin()|0|2;equip_motor_control(0,1100,15,50,1,1)|0|3;"
    "equip_motor_control(00,128,1100,180,1,0)|0|4;equip_motor_control(0,1100,30,50,1,1)|0|5;"
    "loop_forever_end()|0|1;end()|0|6;",
    "begin(0)|0|1;loop_forever_begin()|0|2;algorithm_arithmetic_round(07,0,20,0)|0|3;"
    "algorithm_relation_greater(05,0,10)|6|4;equip_voice_control(1,15,21)|0|5;"
    "equip_motor_control(00,3100,128,20,1,1)|0|8;equip_voice_control(1,15,30)|0|7;"
    "equip_motor_control(00,1100,128,20,1,1)|0|8;loop_forever_end()|0|1;end()|0|9;",
};

namespace {

const char kLayout[] = "Scene/ProgrammingGameScene/ProgrammingGameLayer";
const char kTipLayout[] = "Scene/ProgrammingTeaching/programmingTaskTipLayer";
// createScene gives the title bar this name and initByLevel looks it up by the same name, so both
// must use this constant.
const char kTitleBarName[] = "qvbaselayer";
// init sets this link timeout for the time the level is open, and backBtnClick sets the one below
// when the player leaves.
constexpr int kLinkTimeout = 30;
constexpr int kLinkTimeoutOutside = 3;
// The width the scroll views draw their bars with.
constexpr float kScrollBarWidth = 4.0f;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
// The c_str() call picks the overload above, so this one does not call itself.
std::string text(const std::string& key) { return text(key.c_str()); }
std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
void click() { AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav"); }
// An action for a dialog, which takes its own reference.
engine::CallFunc* owned(std::function<void()> run) {
    engine::CallFunc* action = engine::CallFunc::create(std::move(run));
    return action;
}

// The visible area need not begin at (0, 0), so its origin is added to its size. With origin (0,
// 0) and size 1920 x 1080 the corner is (1920, 1080).
engine::Vec2 visibleRightTop() {
    engine::Director* director = engine::Director::getInstance();
    return director->getVisibleOrigin() +
           engine::Vec2(director->getVisibleSize().width, director->getVisibleSize().height);
}

}  // namespace

// The title bar is a sibling of the layer and lies above it, at order 2 over 1. If either cannot
// be created, the scene is still returned without it.
engine::Scene* ProgrammingTeachingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (ProgrammingTeachingScene* layer = ProgrammingTeachingScene::create())
        scene->addChild(layer, 1, kLayerTag);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->setName(kTitleBarName);
        // The title stays empty until initByLevel knows the level number.
        bar->initTitle("");
        scene->addChild(bar, 2);
    }
    return scene;
}

ProgrammingTeachingScene::~ProgrammingTeachingScene() {
    // Balances the retain in startGuide, which holds the guide apart from its parent's reference.
    if (m_guide != nullptr) m_guide->release();
    ElementOperation* operation = ElementOperation::getInstance();
    // If another teaching scene has registered itself before this one is destroyed, its
    // registration and teaching flag must stay, so they are cleared just when they still belong to
    // this layer.
    if (operation->getCruProgrammingTeachingScene() == this) {
        operation->setCruProgrammingTeachingScene(nullptr);
        operation->setIsTeaching(false);
    }
}

// Gives the card numbers of a palette tab from 0 to 5. The second flag matters for tab 0 alone:
// paletteOf(0, true) starts with 12 and 20, paletteOf(0, false) with 2 and 30, and paletteOf(3,
// true) is still 6, 7, 11.
std::vector<int> ProgrammingTeachingScene::paletteOf(int tab, bool second) {
    static const std::vector<int> rows[6] = {
        {2, 30, 31, 12, 21}, {36, 40, 41, 42, 43, 44},         {4, 5, 18, 19, 8},
        {6, 7, 11},          {32, 33, 34, 35, 13, 14, 15, 17}, {1000},
    };
    // Must come before rows is indexed; a tab outside the table gives an empty palette.
    if (tab < 0 || tab > 5) return {};
    if (tab == 0 && second) return {12, 20, 27, 28, 21};
    return rows[tab];
}

// Levels count from 1, so level 3 is compared with entry 2. The range tests come first and stop
// the evaluation, which keeps a level of 0 or one above kLastLevel from reaching the array.
bool ProgrammingTeachingScene::solves(int level, const std::string& statements) {
    return level >= 1 && level <= kLastLevel && statements == valueSentence[level - 1];
}

// Registers with ElementOperation before the layout is loaded, so a layer that fails on its layout
// is already registered; its destructor undoes that.
bool ProgrammingTeachingScene::init() {
    if (!engine::Layer::init()) return false;
    if (ClipLayer* clip = ClipLayer::create()) addChild(clip, 1024);
    listenToKeys();

    ElementOperation* operation = ElementOperation::getInstance();
    // The shared state outlives a scene, so it is reset before this layer registers and sets its
    // flags. onEnter relies on there being no start element to know that it must create one.
    operation->resetData();
    operation->setCruProgrammingTeachingScene(this);
    operation->setIsTeaching(true);
    operation->setIsHelp(false);
    BlueService::getInstance()->setTimeoutHanglling(kLinkTimeout);

    // Filled in by loadLayout. The null checks below skip the scroll setup when the layout
    // supplies no scroll view.
    engine::ui::ScrollView* scroll = nullptr;
    if (!loadLayout(skin(kLayout), &scroll)) return false;
    if (scroll != nullptr) {
        scroll->setScrollBarPositionFromCornerForVertical(engine::Vec2(6, 113));
        scroll->setScrollBarPositionFromCornerForHorizontal(engine::Vec2(107, 6));
    }
    initTextLang();
    buildDeleteZone();
    buildButtons();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    if (engine::Node* background = m_rootNode->getChildByName("Image_1")) adapt->setFillScreen(background);
    if (engine::Node* strip = m_rootNode->getChildByName("Image_2")) adapt->setToHorizontalCentor(strip);
    if (scroll != nullptr) {
        // The canvas reaches the screen's right edge from where the layout puts it.
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        // The scroll view is positioned in the root node's space, so the screen's right edge is
        // converted to that space before the two are subtracted.
        const float right =
            m_rootNode->convertToNodeSpace(director->getVisibleOrigin() + engine::Vec2(visible.width, 0)).x;
        // With the right edge at 1920 and the view at x = 200 the width is 1720. The lower bound
        // of 0 prevents a negative width when the view starts beyond the edge.
        scroll->setContentSize(engine::Size(std::max(0.0f, right - scroll->getPositionX()), visible.height));
        // The inner area is twice the screen each way, 3840 x 2160 on a 1920 x 1080 screen.
        // Scrolling halfway across brings its middle into view, and onEnter places the start card
        // at that same half width.
        scroll->setInnerContainerSize(engine::Size(visible.width * 2, visible.height * 2));
        scroll->jumpToPercentHorizontal(50);
    }
    return true;
}

void ProgrammingTeachingScene::initTextLang() { setPanelTitles(); }

void ProgrammingTeachingScene::buildButtons() {
    // Builds a fresh item on each call, because the toggle needs two separate nodes for its two
    // states. Both have the same pictures, so the button looks alike in either state.
    auto item = [] {
        const std::string normal = skin("Scene/ProgrammingGameScene/button_pausesong.png");
        const std::string selected = skin("Scene/ProgrammingGameScene/button_pausesong_selected.png");
        return engine::MenuItemImage::create(normal, selected, normal, engine::MenuItem::Callback());
    };
    m_playToggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { playClick(sender); }, {item(), item()});
    // On a 1920 x 1080 screen with origin (0, 0) this is (1865, 1025), and the help button, 82
    // further left, lands at (1783, 1025).
    m_playToggle->setPosition(visibleRightTop() - engine::Vec2(55, 55));
    m_playToggle->setSelectedIndex(0);
    m_playToggle->setName("m_itemToggle");
    engine::Menu* holder = engine::Menu::create({m_playToggle});
    holder->setName("Gamemenu2");
    // With the menu at zero, the toggle's position counts from the root node's origin, as the help
    // button's does; otherwise the two would not line up.
    holder->setPosition(engine::Vec2());
    m_rootNode->addChild(holder);
    // The layout's own button gives way to the toggle built above.
    if (engine::Node* placeholder = m_rootNode->getChildByName("Button_2")) placeholder->removeFromParent();

    engine::ui::Button* help =
        engine::ui::Button::create(skin("button_help_normal.png"), skin("button_help_selected.png"));
    help->setName("helpButton");
    help->setPosition(m_playToggle->getPosition() - engine::Vec2(82, 0));
    help->addClickEventListener([this](engine::Ref*) {
        click();
        // Passing false reopens the tip with the wording for continuing and keeps its button from
        // offering the guide again.
        showHelp(false);
    });
    m_rootNode->addChild(help);
}

// Can run more than once for the same layer, so the start card is made only while ElementOperation
// has none; a second card would otherwise join the first.
void ProgrammingTeachingScene::onEnter() {
    engine::Layer::onEnter();
    ElementOperation* operation = ElementOperation::getInstance();
    if (operation->getStartElement() == nullptr) {
        auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_rootNode->getChildByName("ScrollView_1"));
        // The fallback size keeps the placement below working when the layout has no scroll view.
        const engine::Size inner =
            scroll != nullptr ? scroll->getInnerContainerSize() : engine::Size(1920, 1080);
        engine::Director* director = engine::Director::getInstance();
        const float centreY = director->getVisibleOrigin().y + director->getVisibleSize().height / 2;
        ElementNormal* start = ElementNormal::create();
        m_canvas->addChild(start);
        // Centred across the inner area and a quarter of the screen height below its top when the
        // visible origin is 0. For an inner area of 3840 x 2160 and a screen height of 1080,
        // centreY is 540 and the card stands at (1920, 1890).
        start->setPosition(engine::Vec2(inner.width / 2, inner.height - centreY / 2));
        operation->setStartElement(start);
        start->initElementByIndex(1);
        operation->addElementUnit(start);
        start->orderChildren();
        listInit();
    }
    // onExit sets the matching state 2, so the two calls must stay paired.
    BlueService::getInstance()->setByteReceivedState(1);
}

void ProgrammingTeachingScene::onExit() {
    BlueService::getInstance()->setByteReceivedState(2);
    engine::Layer::onExit();
}

// Supplies the second flag of paletteOf from the current model, so a change of model alters tab 0
// and no other tab.
std::vector<int> ProgrammingTeachingScene::paletteOfTab(int tab) const {
    return paletteOf(tab, ProgrammingData::getInstance()->getCruModel());
}

// The base class handles the tab first, then the guide moves on. It does so from STEP_TAB alone,
// so a tab clicked later in the guide does not throw it back to STEP_FIRST_CARD.
void ProgrammingTeachingScene::onClickRadioButton(engine::Ref* sender) {
    CardEditorLayer::onClickRadioButton(sender);
    if (ElementOperation::getInstance()->getIsHelp() && m_guide != nullptr &&
        m_guide->getParent() != nullptr && m_guide->getCurrentStep() == STEP_TAB) {
        m_guide->setStep(STEP_FIRST_CARD);
    }
}

// Closes an open palette by repeating the click on its tab. The list holds an item named
// "tempwidget" while a palette is open; without that check the click would open a palette instead
// of closing one.
void ProgrammingTeachingScene::closePalette() {
    if (m_categoryList == nullptr) return;
    const std::vector<engine::ui::Widget*>& items = m_categoryList->getItems();
    if (std::none_of(items.begin(), items.end(),
                     [](engine::ui::Widget* item) { return item->getName() == "tempwidget"; })) {
        return;
    }
    for (engine::ui::Widget* item : m_categoryList->getItems()) {
        auto* tab = dynamic_cast<engine::ui::Button*>(item->getChildByName("Button_1_1"));
        if (tab != nullptr && tab->getTag() == m_curTab) {
            // A click on the open tab only closes its palette.
            onClickRadioButton(tab);
            // The click can change the very list being walked, so the loop must not go on after
            // it.
            return;
        }
    }
}

// Ignored unless the guide is on screen, since m_guide can still point to one that has left it.
void ProgrammingTeachingScene::setGuideStep(int step) {
    if (m_guide != nullptr && m_guide->getParent() != nullptr) m_guide->setStep(static_cast<STEP>(step));
}

// The level must be stored before showHelp, which takes its texts, its picture and the decision
// about the guide from it. If the layer has no parent yet, the title is skipped and the tip still
// opens.
void ProgrammingTeachingScene::initByLevel(int level) {
    m_level = level;
    ElementOperation* operation = ElementOperation::getInstance();
    operation->setIsHelp(false);
    operation->setCruShowListView(nullptr);
    if (engine::Node* hint = m_rootNode->getChildByName("Text_1")) hint->setVisible(false);
    if (engine::Node* scene = getParent()) {
        if (auto* bar = dynamic_cast<QVBaseLayer*>(scene->getChildByName(kTitleBarName))) {
            char title[128];
            // The translated text serves as the format, so it must hold exactly one integer
            // placeholder: "Level %d" with level 3 gives "Level 3". A title longer than 127 bytes
            // is cut to fit.
            std::snprintf(title, sizeof title, text("Level").c_str(), level);
            bar->initTitle(title);
        }
    }
    showHelp(true);
}

void ProgrammingTeachingScene::showHelp(bool first) {
    // The tag marks an open tip, so a second request, such as another press of the help button,
    // adds no second panel.
    if (getChildByTag(kPanelTag) != nullptr) return;
    engine::Node* tip = engine::LayoutLoader::createNode(skin(kTipLayout));
    if (tip == nullptr) return;
    addChild(tip, 1, kPanelTag);
    LayerMask* mask = LayerMask::create();
    if (mask != nullptr) tip->addChild(mask, -1);
    // From level 6 on, in languages other than Chinese, both texts shrink to 0.8 of the layout's
    // size, so 30 becomes 24.
    const bool smaller =
        ConfigDataManager::getInstance()->getLanguageType() != LanguageChinese && m_level > 5;
    if (auto* help = dynamic_cast<engine::ui::Text*>(tip->getChildByName("Text_2"))) {
        // Fixes the text area to the size drawn in the layout before the string changes, so that a
        // long text wraps inside it instead of stretching the label.
        help->setTextAreaSize(help->getContentSize());
        help->setString(text("valueHelpText" + std::to_string(m_level)));
        if (smaller) help->setFontSize(help->getFontSize() * 0.8f);
    }
    if (auto* task = dynamic_cast<engine::ui::Text*>(tip->getChildByName("Text_1"))) {
        task->setString(text("taskTip" + std::to_string(m_level)));
        if (smaller) task->setFontSize(task->getFontSize() * 0.8f);
    }
    if (auto* sample = dynamic_cast<engine::ui::ScrollView*>(tip->getChildByName("ScrollView_3"))) {
        sample->setScrollBarColor(engine::Color3B(0, 0, 0));
        sample->setScrollBarOpacity(25);
        const float w = kScrollBarWidth;
        sample->setScrollBarPositionFromCornerForVertical(engine::Vec2(w, 2 * w));
        sample->setScrollBarPositionFromCornerForHorizontal(engine::Vec2(2 * w, w));
        // Whatever the layout placed in the sample view is cleared before the level's picture goes
        // in.
        sample->removeAllChildren();
        char name[64];
        // The level is padded to three digits, so level 3 asks for ui_sample_003.png. If the
        // picture cannot be loaded, the view stays empty.
        std::snprintf(name, sizeof name, "Scene/ProgrammingTeaching/ui_sample_%03d.png", m_level);
        ConfigDataManager* config = ConfigDataManager::getInstance();
        if (engine::Sprite* picture =
                engine::Sprite::create(config->fullPathForSkin(config->fullPathForLanguage(name)))) {
            const engine::Size size = picture->getContentSize();
            // Leaves a tenth of spare room around the picture but never less than the view itself.
            // A 1000 x 400 picture in an 800 x 600 view gives 1100 x 600, and its top left corner
            // then sits at (10, 590).
            const engine::Size inner(std::max(size.width * 1.1f, sample->getContentSize().width),
                                     std::max(size.height * 1.1f, sample->getContentSize().height));
            sample->setInnerContainerSize(inner);
            picture->setAnchorPoint(engine::Vec2(0, 1));
            picture->setPosition(engine::Vec2(10, inner.height - 10));
            sample->addChild(picture);
        }
    }
    if (auto* go = dynamic_cast<engine::ui::Button*>(tip->getChildByName("Button_11"))) {
        go->setTitleText(text(first ? "Began to recruit" : "Continue to recruit"));
        // Shared by the button and the back key, so both close the tip in the same way. The guide
        // is offered after the first tip of kGuideLevel and not when help is reopened.
        const auto begin = [this, tip, first] {
            click();
            tip->removeFromParent();
            if (first && m_level == kGuideLevel) startGuide();
        };
        go->addClickEventListener([begin](engine::Ref*) { begin(); });
        // The back key answers as the tip's one button does.
        backkey::closeWith(tip, begin);
    }
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Director* director = engine::Director::getInstance();
    tip->setPosition(director->getVisibleOrigin() + engine::Vec2(director->getVisibleSize().width / 2,
                                                                 director->getVisibleSize().height / 2));
    adapt->setToHorizontalCentor(tip);
    // Both follow where the tip stands, so they are laid out once it is in place.
    if (engine::Node* backdrop = tip->getChildByName("Image_5")) adapt->setFillScreen(backdrop);
    // The mask is a child of the tip, so the screen's lower left corner has to be expressed in the
    // tip's space for the mask to start there.
    if (mask != nullptr) mask->setPosition(tip->convertToNodeSpace(director->getVisibleOrigin()));
}

// Asks first, and the guide is built inside the start button's action. Skipping passes no action,
// so the level goes on with its cards and palettes untouched.
void ProgrammingTeachingScene::startGuide() {
    PopMenu* offer = PopMenu::create(text("prompt"), text("Whether a novice guide"), text("Start"),
                                     text("skip"), 2, owned([this]() {
                                         ElementOperation* operation = ElementOperation::getInstance();
                                         // The guide's spotlight opens the first tab: the open palette
                                         // closes first, so that the tap opens it rather than closing it.
                                         closePalette();
                                         // Set after closePalette, because that sends a click
                                         // through onClickRadioButton, which moves a guide on
                                         // while help is switched on.
                                         operation->setIsHelp(true);
                                         m_curTab = 0;
                                         operation->cleanAllElement();
                                         if (m_guide != nullptr) {
                                             // An earlier guide goes in two steps: removing it
                                             // drops its parent's reference, if it still has one,
                                             // and release drops the one held here.
                                             m_guide->removeFromParent();
                                             m_guide->release();
                                         }
                                         // Held here: the guide may leave the screen by itself.
                                         m_guide = BeginnerGuide::create();
                                         if (m_guide == nullptr) return;
                                         m_guide->retain();
                                         addChild(m_guide, 100);
                                         m_guide->initClippingNode(m_rootNode);
                                     }),
                                     nullptr);
    if (offer == nullptr) return;
    offer->setName("popscene");
    addChild(offer, 100);
}

// Declining the touch leaves it to the other listeners, such as the cards and buttons.
bool ProgrammingTeachingScene::onTouchBegan(engine::Touch*, engine::Event*) { return false; }

// Switches the link state, resets the shared cards and shortens the link timeout from 30 to 3
// before the scene change, so the next scene starts without this level's settings.
void ProgrammingTeachingScene::backBtnClick(engine::Ref*) {
    AudioCache::getInstance()->playEffect("backbtn.wav");
    BlueService* link = BlueService::getInstance();
    link->SwitchState(11);
    ElementOperation::getInstance()->resetData();
    link->setTimeoutHanglling(kLinkTimeoutOutside);
    GameSceneManager::getInstance()->changeCurScene(StateProgrammingChooseScene,
                                                    GameSceneManager::kTransitionSlideIn);
}

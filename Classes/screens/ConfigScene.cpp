/*
 * Builds a settings screen from one table whose entries supply a row's label, its two icons and
 * the function that makes its panel. init prepares the panel container and the translated names,
 * then LeftListInit fills the list and opens the entry panel, so it must run last. A tap goes
 * through listViewCallback to selectCategory, which recolours the rows, empties the container and
 * lets showPanel fill it again. The table index ties everything together: it is the row's tag, the
 * value in m_curIndex and the key to both icons. Scrolling and the two arrow buttons meet in
 * updateArrows.
 */
#include "screens/ConfigScene.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/UserCenterScene.h"
#include "screens/AboutUsScene.h"
#include "screens/AdvancedOtherSetting.h"
#include "screens/AdvancedSetScene.h"
#include "screens/LanguageConfigScene.h"
#include "screens/ModeSwithScene.h"
#include "screens/MusicConfigScene.h"
#include "screens/SettingsPanel.h"
#include "update/SystemUpdateScene.h"

namespace {

// The alpha of 127 makes unchosen labels about half transparent, while the chosen colour below is
// fully opaque.
const engine::Color4B kPlainText(255, 255, 255, 127);
const engine::Color4B kChosenText(220, 38, 38, 255);
constexpr const char* kRowBackground = "ui_leftList_bg.png";
constexpr int kListZOrder = -2;

// Gives each panel class a function of the exact type that Category::create stores. A pointer to
// T::create itself would not fit where it returns T*, because function pointer types do not
// convert along with their return types.
template <typename T>
engine::Node* makePanel() {
    return T::create();
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references and the
// char pointers in it stay valid. Order matters: entryIndex, kAdvancedIndex and the jump to the
// bottom in LeftListInit all rely on these positions. Two entries have similar keys;
// kAdvancedIndex (4) means "Advanceing settings" with AdvancedOtherSetting, not the entry after
// it.
const std::vector<ConfigScene::Category>& ConfigScene::categories() {
    static const std::vector<Category> table = {
        {"personal Center", "icon_userCenter_gray.png", "icon_userCenter_yellow.png",
         &makePanel<UserCenterScene>, 0},
        {"Sound", "sound_set_gray.png", "sound_set_yellow.png", &makePanel<MusicConfigScene>, 0},
        {"mode switch", "ui_modeSwitchselect_grayball.png", "ui_modeSwitchselect_yellowball.png",
         &makePanel<ModeSwithScene>, 0},
        {"Language", "ui_languageselect_grayball.png", "ui_langeageselect_yellowball.png",
         &makePanel<LanguageConfigScene>, 0},
        {"Advanceing settings", "icon_setting_gray.png", "icon_setting_yellow.png",
         &makePanel<AdvancedOtherSetting>, 90},
        {"Advanced settings", "icon_advanced_graysettings.png", "icon_advanced_yellowsettings.png",
         &makePanel<AdvancedSetScene>, 90},
        {"System update", "icon_systemupdate_gray.png", "icon_systemudate_yellow.png",
         &makePanel<SystemUpdateScene>, 0},
        {"About us", "icon_aboutus_gray.png", "icon_aboutus_yellow.png", &makePanel<AboutUsScene>, 90},
    };
    return table;
}

// Percentscene is not a row number, so it is mapped by hand: 1 opens row 7 (About us), 2 opens row
// 6 (System update), and 3, 4 and 5 share row 4. Moving an entry in categories() means changing
// these results too.
int ConfigScene::entryIndex(int percentscene) {
    switch (percentscene) {
        case 0:
            return 0;
        case 1:
            return 7;
        case 2:
            return 6;
        case 3:
        case 4:
        case 5:
            return kAdvancedIndex;
        default:
            return -1;
    }
}

// The scene comes from SettingsPanel without a panel of its own, and the hub is added to it. If
// the hub cannot be created, the caller still gets the scene, without the hub.
engine::Scene* ConfigScene::createScene() {
    engine::Scene* scene = SettingsPanel::sceneWith(nullptr, "Setting");
    if (ConfigScene* hub = ConfigScene::create()) scene->addChild(hub);
    return scene;
}

ConfigScene::~ConfigScene() = default;

bool ConfigScene::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    // The high z-order keeps this layer above everything else init adds, which uses the default
    // order or, for the background, -100.
    addChild(ClipLayer::create(), 1024);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Scene graph priority binds the listener to this layer, so it goes away with the layer and
    // the captured this does not outlive it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Created before LeftListInit runs, since showPanel adds the entry panel to it. It joins the
    // scene further down, as a child of the box, so panels are placed in the box's coordinates and
    // scale with it.
    m_container = engine::Node::create();
    m_container->setTag(kPanelContainerTag);
    // One name for each category, in table order; LeftListInit reads m_names[i] with the same
    // index.
    for (const Category& category : categories())
        m_names.push_back(CultrureService::getInstance()->getString(category.key));

    engine::Sprite* background = SettingsPanel::skinSprite("bg_onlyblackscene.png");
    addChild(background, -100);
    adapt->setFillScreen(background);

    engine::Sprite* separator = SettingsPanel::skinSprite("ui_line_setscene.png");
    separator->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setScaleByScreenWidth(separator, true);
    separator->setPosition(adapt->getToLTInByDis(separator, -1.0f, 110.0f, 1));
    separator->setPosition(adapt->getToLTInByRatio(separator, 0.5f, -1.0f, 1));
    addChild(separator);

    auto* back = engine::ui::Button::create(config->fullPathForSkin("button_common_back.png"),
                                            config->fullPathForSkin("button_back_002.png"));
    adapt->setMinScale(back, true);
    back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, 1));
    // The button reports each phase of a touch. The phase is passed on as an int and backBtnClick
    // picks out the one that counts.
    back->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
        backBtnClick(sender, static_cast<int>(event));
    });
    addChild(back);

    engine::Sprite* box = SettingsPanel::skinSprite(SettingsPanel::kBoxPicture);
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adapt->setMinScale(box, true);
    box->setPosition(adapt->getToRTInByRatio(box, 0.35f, 0.6f, 0));
    box->setName("panelBox");
    addChild(box);
    m_container->setPosition(engine::Vec2::ZERO);
    box->addChild(m_container);

    LeftListInit();
    return true;
}

// Needs m_names and m_container ready. The rows come first, then the arrows, then the entry panel,
// because the final updateArrows call uses the list and both buttons.
void ConfigScene::LeftListInit() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const int percentscene = config->getPercentscene();
    const int entry = entryIndex(percentscene);

    engine::Node* left = engine::Node::create();
    left->setName("leftNode");
    adapt->setMinScale(left, true);
    left->setPosition(adapt->getToLTInByRatio(left, 0.2f, 0.6f, 0));
    addChild(left);

    // This sprite is made just to measure the row picture; its size sets the size of the items and
    // of the list.
    const engine::Size row = SettingsPanel::skinSprite(kRowBackground)->getContentSize();
    m_listView = engine::ui::ListView::create();
    m_listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_listView->setBounceEnabled(false);
    m_listView->setScrollBarEnabled(false);
    m_listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_listView->setPosition(engine::Vec2::ZERO);
    // The list is four rows high while the table holds eight, so half of the rows are out of sight
    // at a time. With rows 50 points high the window is 200 points.
    m_listView->setContentSize(engine::Size(row.width + 20.0f, row.height * kVisibleRows));
    left->addChild(m_listView, kListZOrder);

    for (std::size_t i = 0; i < categories().size(); ++i) {
        const int tag = static_cast<int>(i);
        auto* item = engine::ui::Layout::create();
        item->setContentSize(row);
        item->setTag(tag);
        auto* rowBg = engine::ui::ImageView::create(config->fullPathForSkin(kRowBackground));
        rowBg->setAnchorPoint(engine::Vec2::ZERO);
        // Touch is switched on for the row picture and the label, not for the item that holds
        // them, so these two are what a finger can hit.
        rowBg->setTouchEnabled(true);
        item->addChild(rowBg);
        engine::Sprite* icon = SettingsPanel::skinSprite(categories()[i].greyIcon);
        icon->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        // Label and icon are siblings in the same item, so the icon's tag is shifted by 1000 to
        // keep them apart. In row 3 the label has tag 3 and the icon 1003, and highlightRow finds
        // them by these numbers.
        icon->setTag(kIconTagBase + tag);
        icon->setPosition(engine::Vec2(10.0f, row.height / 2.0f - 1.0f));
        item->addChild(icon);
        auto* text = engine::ui::Text::create(m_names[i], SettingsPanel::kBoldFont, 24.0f);
        text->setTouchEnabled(true);
        text->setTextColor(kPlainText);
        text->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        text->setPosition(engine::Vec2(50.0f, row.height / 2.0f));
        text->setTag(tag);
        item->addChild(text);
        m_listView->pushBackCustomItem(item);
        // Must follow pushBackCustomItem, because highlightRow fetches the item back from the list
        // by its index.
        if (tag == entry) highlightRow(tag, true);
    }
    m_listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType event) {
        listViewCallback(sender, static_cast<int>(event));
    });
    // ListView has its own addEventListener, which hides the one in ScrollView. The qualified name
    // reaches the base version, so selection and scrolling each get a callback.
    m_listView->engine::ui::ScrollView::addEventListener(
        [this](engine::Ref* sender, engine::ui::ScrollView::EventType event) {
            selectedItemEventScrollView(sender, static_cast<int>(event));
        });

    const engine::Vec2 listAt = m_listView->getPosition();
    const engine::Size listSize = m_listView->getContentSize();
    m_btnBottom = engine::ui::Button::create(config->fullPathForSkin("icon_arrow_config.png"),
                                             config->fullPathForSkin("icon_arrow_config.png"));
    m_btnBottom->setName("btnBottom");
    // Anchored at its top edge, the arrow hangs below the list. The list is centred on its
    // position, so its lower edge is half its height beneath that.
    m_btnBottom->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    m_btnBottom->setPosition(engine::Vec2(listAt.x, listAt.y - listSize.height / 2.0f));
    m_btnBottom->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
        m_listView->jumpToBottom();
        updateArrows();
    });
    left->addChild(m_btnBottom, kListZOrder);
    m_btnTop = engine::ui::Button::create(config->fullPathForSkin("icon_arrow_config.png"),
                                          config->fullPathForSkin("icon_arrow_config.png"));
    m_btnTop->setName("btnTop");
    m_btnTop->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The flip works around the anchor at the top edge, so this arrow extends upwards from the
    // list's upper edge instead of covering the first row.
    m_btnTop->setScaleY(-m_btnTop->getScaleY());  // the down arrow turned upside down
    m_btnTop->setPosition(engine::Vec2(listAt.x, listAt.y + listSize.height / 2.0f));
    m_btnTop->setVisible(false);
    m_btnTop->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
        m_listView->jumpToTop();
        updateArrows();
    });
    left->addChild(m_btnTop, kListZOrder);

    m_curIndex = 0;
    if (entry >= 0) {
        m_curIndex = entry;
        showPanel(entry);
        // The entries other than 0 that entryIndex can give are 4, 6 and 7, all in the lower four
        // rows. Jumping to the bottom therefore brings the chosen row into view.
        if (entry != 0) m_listView->jumpToBottom();
    }
    updateArrows();
}

// Adds a panel without removing the old one; selectCategory empties the container first. An index
// outside the table, an entry without a create function or a panel that fails to build adds
// nothing.
void ConfigScene::showPanel(int index) {
    if (index < 0 || index >= static_cast<int>(categories().size())) return;
    const Category& category = categories()[index];
    if (!category.create) return;
    if (engine::Node* panel = category.create()) m_container->addChild(panel, category.zOrder);
}

// The container holds one panel at most, so the first child is the one shown. The result is null
// before init has made the container and while no panel is open.
engine::Node* ConfigScene::getShownPanel() const {
    return m_container && !m_container->getChildren().empty() ? m_container->getChildren().front() : nullptr;
}

// Switches one row between its plain and chosen look. The null check on the item also keeps an
// index without a row, such as kSensorListIndex, away from categories()[index].
void ConfigScene::highlightRow(int index, bool on) {
    engine::ui::Widget* item = m_listView->getItem(index);
    if (!item) return;
    if (auto* text = dynamic_cast<engine::ui::Text*>(item->getChildByTag(index))) {
        text->setTextColor(on ? kChosenText : kPlainText);
    }
    if (auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByTag(kIconTagBase + index))) {
        const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(
            on ? categories()[index].yellowIcon : categories()[index].greyIcon);
        // If the picture is not found, the icon keeps its present texture, but its name below
        // still follows the chosen state.
        if (engine::FileUtils::getInstance()->isFileExist(path)) icon->setTexture(path);
        icon->setName(on ? categories()[index].yellowIcon : categories()[index].greyIcon);
    }
}

void ConfigScene::listViewCallback(engine::Ref*, int event) {
    // The list also reports the start of a touch; acting on the end alone makes one tap count
    // once.
    if (event != static_cast<int>(engine::ui::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    selectCategory(static_cast<int>(m_listView->getCurSelectedIndex()));
}

void ConfigScene::selectCategory(int index) {
    // Choosing the open category again does nothing, which avoids a second click sound and
    // rebuilding the panel with its state lost.
    if (index == m_curIndex) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kClickSound);
    m_curIndex = index;
    // All rows are reset rather than just the previous one, so the outcome does not depend on
    // which row was lit before.
    for (std::size_t i = 0; i < categories().size(); ++i) highlightRow(static_cast<int>(i), false);
    highlightRow(index, true);
    // This category opens like the others but leaves the IsEnterOtherScene flag as it is; the
    // other choices set it to true.
    if (index == kAdvancedIndex) {
        m_container->removeAllChildren();
        showPanel(index);
        return;
    }
    ConfigDataManager::getInstance()->setIsEnterOtherScene(true);
    m_container->removeAllChildren();
    if (index < static_cast<int>(categories().size())) {
        showPanel(index);
        return;
    }
    if (index != kSensorListIndex) return;
    // The older sensor list: not reachable from the eight rows.
    BlueService* link = BlueService::getInstance();
    if (link->getIsShakeHands()) {
        link->virtualSensorSwitchStateCallfunc(4);
        return;
    }
    // The sound and the dialog wait for kDialogDelay. The lambda captures nothing, so it needs no
    // data from this layer when it runs.
    runAction(engine::Sequence::create(engine::DelayTime::create(SettingsPanel::kDialogDelay),
                                       engine::CallFunc::create([]() {
                                           AudioCache::getInstance()->playEffect(SettingsPanel::kWarnSound);
                                           SettingsPanel::showNotConnected();
                                       })));
}

void ConfigScene::updateArrows() {
    const float listHeight = m_listView->getContentSize().height;
    const float innerHeight = m_listView->getInnerContainerSize().height;
    // Compares the scroll position with the halfway point. With a 200 point window and 400 points
    // of rows, t is -100: at the top the inner container is at y -200 and the down arrow shows, at
    // the bottom it is at 0 and the up arrow shows. The two are never visible together.
    const int t = static_cast<int>(listHeight - innerHeight) / 2;
    const bool scrolledDown = m_listView->getInnerContainerPosition().y > static_cast<float>(t);
    m_btnTop->setVisible(scrolledDown);
    m_btnBottom->setVisible(!scrolledDown);
}

void ConfigScene::selectedItemEventScrollView(engine::Ref*, int) { updateArrows(); }

void ConfigScene::backBtnClick(engine::Ref*, int event) {
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
    GameSceneManager::getInstance()->home();
}

void ConfigScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag works once: it uses up this key release and is cleared, so the next release leaves
    // the screen.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    AudioCache::getInstance()->playEffect(SettingsPanel::kBackSound);
    GameSceneManager::getInstance()->home();
}

// Reads the whole resource into memory, then writes it out, replacing a file already there. The
// result is true once at least one byte is written, so an empty resource gives false although the
// target file has been created.
bool ConfigScene::copyFile(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string source = files->fullPathForFilename(name);
    const std::string bytes = files->getStringFromFile(source);
    FILE* out = std::fopen((files->getWritablePath() + name).c_str(), "w+");
    if (!out) return false;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    engine::log("%ld", static_cast<long>(bytes.size()));
    engine::log("%s", bytes.c_str());
    return written > 0;
}

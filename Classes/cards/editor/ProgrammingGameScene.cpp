/*
 * Sets up the card editor and steers its life from opening to leaving, including the start card,
 * the play toggle, the menu box and saving. init registers the layer with the shared card
 * operation, loads the layout and then fills it, because the later steps look up nodes of that
 * layout. Whether the program already has a saved row decides what the canvas starts with, whether
 * saving overwrites or asks for a name, and which dialog the back button shows. onEnter and exit
 * set the controller link's receive state in opposite ways, and exit also clears the shared card
 * data before the scene changes.
 */
#include "cards/editor/CardPaletteList.h"
#include "cards/editor/ProgrammingGameScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "net/statistics/StatisDataManager.h"
#include "cards/CardArchives.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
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
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"
#include "program/ProgrammingData.h"
#include "program/editor/DownloadCodeLayer.h"
#include "program/editor/InstructModelLayer.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "screens/manuals/GuideBuildLayer.h"

namespace {

const char kLayout[] = "Scene/ProgrammingGameScene/ProgrammingGameLayer";
const char kHelpLayout[] = "Scene/ProgrammingScene/ProgrammingHelpLayer";
const char kTitleBarName[] = "qvbaselayer";
const char kDialogName[] = "popscene";
// This order counts among the scene's children, while kMenuBoxZ and kDialogZ count among the
// layer's. The two values of 104 therefore do not compete: the title bar draws above the whole
// layer.
constexpr int kTitleBarZ = 104;
constexpr int kMenuBoxZ = 101;
constexpr int kDialogZ = 104;
constexpr int kSaveZ = 103;
constexpr int kDownloadZ = 200;
constexpr int kModelTipZ = 100;
// init sets this timeout on the link for the time the editor is open, and exit puts the shorter
// one below in its place.
constexpr int kLinkTimeout = 30;
constexpr int kLinkTimeoutOutside = 3;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// Looks in the running scene at the time of the call, so the answer is null before the editor's
// scene runs. createScene therefore titles its new bar directly instead of through setTitle.
QVBaseLayer* titleBar() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running != nullptr ? dynamic_cast<QVBaseLayer*>(running->getChildByName(kTitleBarName)) : nullptr;
}

void setTitle(const char* key) {
    if (QVBaseLayer* bar = titleBar()) bar->initTitle(text(key));
}

}  // namespace

engine::Scene* ProgrammingGameScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (ProgrammingGameScene* layer = ProgrammingGameScene::create()) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->setName(kTitleBarName);
        bar->initTitle(text("programmodel"));
        scene->addChild(bar, kTitleBarZ);
    }
    return scene;
}

ProgrammingGameScene::~ProgrammingGameScene() {
    // Both registrations are cleared only while they still name this layer. A newer editor may
    // have registered itself before this one is destroyed, and its pointer must stay.
    if (StatisDataManager::getInstance()->getprogrammingLayer() == this) {
        StatisDataManager::getInstance()->setprogrammingLayer(nullptr);
    }
    ElementOperation* operation = ElementOperation::getInstance();
    if (operation->getCruProgrammingGameScene() == this) operation->setCruProgrammingGameScene(nullptr);
}

bool ProgrammingGameScene::init() {
    if (!engine::Layer::init()) return false;
    addEventCustom();
    listenToKeys();
    m_lastSentence.clear();

    ElementOperation* operation = ElementOperation::getInstance();
    // The shared operation outlives the editor, so data of an earlier program is reset before this
    // layer registers and adds its own cards.
    operation->resetData();
    operation->setCruProgrammingGameScene(this);
    operation->setIsTeaching(false);
    operation->setIsHelp(false);
    BlueService::getInstance()->setTimeoutHanglling(kLinkTimeout);
    m_isExistsArchive = false;
    m_cruArchiveId = 0;

    // The steps that follow search m_rootNode, so nothing of the layout can be touched earlier.
    // When loading fails, the destructor takes back the registration made above.
    if (!loadLayout(skin(kLayout), nullptr)) return false;
    m_isGuide = false;
    m_guideType = 0;
    initTextLang();
    buildDeleteZone();
    buildPlayToggle();
    getGuideBox();
    if (engine::Node* background = m_rootNode->getChildByName("Image_1")) {
        AdaptUIManager::getInstance()->setFillScreen(background);
    }
    if (ClipLayer* clip = ClipLayer::create()) addChild(clip, 1024);
    // A new program: the start card and the first palette.
    initByArchive(0);
    return true;
}

// Builds the two-state toggle from code and removes the layout's own button in its place. Index 0
// shows run and index 1 shows stop, the order in which the items are passed; the sensor guide
// relies on it when it selects 1 before calling playClick.
void ProgrammingGameScene::buildPlayToggle() {
    // The selected picture is passed twice, so it also serves as the picture of the disabled item.
    auto item = [](const char* normal, const char* selected) {
        return engine::MenuItemImage::create(skin(std::string("Scene/ProgrammingGameScene/") + normal),
                                             skin(std::string("Scene/ProgrammingGameScene/") + selected),
                                             skin(std::string("Scene/ProgrammingGameScene/") + selected),
                                             engine::MenuItem::Callback());
    };
    engine::MenuItem* run = item("button_pausesong.png", "button_pausesong_selected.png");
    engine::MenuItem* stop = item("button_stop_drawline.png", "button_stop_selected_drawline.png");
    m_playToggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { playClick(sender); }, {run, stop});
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 rightTop =
        director->getVisibleOrigin() +
        engine::Vec2(director->getVisibleSize().width, director->getVisibleSize().height);
    m_playToggle->setPosition(rightTop + engine::Vec2(-146, -55));
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Until the stored flag is set, the remembered toggle state is taken as it is and the flag is
    // written. After that the state counts only while the config reports offline: with a
    // remembered 1, the toggle shows stop when offline and run otherwise.
    if (settings->getBoolForKey("offline", false)) {
        m_playToggle->setSelectedIndex(
            config->getOffline() ? static_cast<unsigned int>(config->getItemToggle()) : 0);
    } else {
        settings->setBoolForKey("offline", true);
        m_playToggle->setSelectedIndex(static_cast<unsigned int>(config->getItemToggle()));
    }
    engine::Menu* holder = engine::Menu::create({m_playToggle});
    // The toggle's position was computed from the visible area's corner, so the menu around it
    // must add no offset of its own.
    holder->setPosition(engine::Vec2());
    m_rootNode->addChild(holder);
    if (engine::Node* placeholder = m_rootNode->getChildByName("Button_2")) placeholder->removeFromParent();
}

void ProgrammingGameScene::initTextLang() {
    if (engine::Node* hidden = m_rootNode->getChildByName("Text")) hidden->setVisible(false);
    setPanelTitles();
}

void ProgrammingGameScene::getGuideBox() {
    std::vector<guideStruct> entries;
    entries.emplace_back(
        skin("Scene/ProgrammingGameScene/button_help_guide.png"), text("Instruction"),
        engine::CallFunc::create([this]() {
            setTitle("Instruction");
            engine::Node* help = engine::LayoutLoader::createNode(skin(kHelpLayout));
            if (help == nullptr) return;
            if (LayerMask* mask = LayerMask::create()) help->addChild(mask, -1);
            addChild(help, 102, kHelpTag);
            InstructModelLayer* list = InstructModelLayer::create(false);
            if (list != nullptr) addChild(list, 103);
            if (auto* close = dynamic_cast<engine::ui::Button*>(help->getChildByName("Button_1"))) {
                // Shared by the close button and the back key. The list is a sibling of the help
                // node, not its child, so it has to be removed separately; it may be null when its
                // creation failed.
                const auto closeHelp = [help, list] {
                    AudioCache::getInstance()->playEffect("backbtn.wav");
                    if (list != nullptr) list->removeFromParent();
                    help->removeFromParent();
                    setTitle("programmodel");
                };
                close->addClickEventListener([closeHelp](engine::Ref*) { closeHelp(); });
                backkey::closeWith(help, closeHelp);
            }
        }));
    entries.emplace_back(skin("Scene/ProgrammingGameScene/button_save_guide.png"), text("save"),
                         engine::CallFunc::create([this]() {
                             // A program without a saved row needs the save dialog first, and
                             // false keeps the editor open afterwards. Otherwise the row is
                             // overwritten, and only success is reported here because saveOver
                             // reports a failure itself.
                             if (!m_isExistsArchive) {
                                 showAddArchiveLayer(false);
                                 return;
                             }
                             if (saveOver()) confirmDialog("Save success", kDialogZ);
                         }));
    entries.emplace_back(skin("Scene/ProgrammingGameScene/button_read_guide.png"), text("read"),
                         engine::CallFunc::create([this]() { showArchiveLayer(); }));
    // The actions are created autoreleased and would be gone before a menu entry is clicked. If
    // the panel cannot be created, the same references are given back below.
    for (const guideStruct& entry : entries) entry.action->retain();  // the panel's references
    GuideBuildLayer* box = GuideBuildLayer::create(entries, text("Menu"));
    if (box == nullptr) {
        for (const guideStruct& entry : entries) entry.action->release();
        return;
    }
    box->setPosition(engine::Vec2());
    addChild(box, kMenuBoxZ);
}

bool ProgrammingGameScene::saveOver() {
    // A row made by this editor is found by its unique id, since its plain id can shift. The
    // address of m_cruArchiveId is passed along so that the call can write the current id back.
    // With no unique id, the plain id is used.
    const bool stored = m_archiveUniqueId.empty()
                            ? ProgrammingData::getInstance()->archiveUpdate(m_cruArchiveId)
                            : cardarchives::archiveUpdateRow(m_archiveUniqueId, &m_cruArchiveId);
    if (!stored) confirmDialog("SaveFailed", kDialogZ);
    return stored;
}

// Takes a text key, not finished text. The second button's text is empty and no callbacks are
// passed, so the dialog only informs.
void ProgrammingGameScene::confirmDialog(const std::string& contentKey, int z) {
    PopMenu* dialog =
        PopMenu::create(text("prompt"), text(contentKey.c_str()), text("OK"), "", 1, nullptr, nullptr);
    if (dialog == nullptr) return;
    dialog->setName(kDialogName);
    addChild(dialog, z);
}

// For a saved program the cards must already be on the canvas; only the id, the scroll size and
// the palettes are set here. For a new one the id is ignored and a start card is made.
// m_isExistsArchive makes the choice, so callers set it beforehand.
void ProgrammingGameScene::initByArchive(int archiveId) {
    ElementOperation* operation = ElementOperation::getInstance();
    if (m_isExistsArchive) {
        m_backSceneType = 1;
        m_cruArchiveId = archiveId;
        operation->changeScrollViewSize();
    } else {
        m_backSceneType = 0;
        ElementNormal* start = ElementNormal::create();
        m_canvas->addChild(start);
        operation->setStartElement(start);
        auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_rootNode->getChildByName("ScrollView_1"));
        // Without the scroll view a size of 960 by 540 stands in, so the start card still gets a
        // position.
        const engine::Size inner =
            scroll != nullptr ? scroll->getInnerContainerSize() : engine::Size(960, 540);
        const float centreY = engine::Director::getInstance()->getVisibleOrigin().y +
                              engine::Director::getInstance()->getVisibleSize().height / 2;
        // The card is centred across the scroll area and hangs a fixed distance below its top.
        // With a visible origin of 0 and a visible height of 640, centreY is 320 and the card sits
        // 160 below the top edge.
        start->setPosition(engine::Vec2(inner.width / 2, inner.height - centreY / 2));
        start->initElementByIndex(1);
        operation->addElementUnit(start);
        if (ConfigDataManager::getInstance()->getModeType() == 1) {
            const std::vector<std::string>& models =
                ProgrammingData::getInstance()->getCardTexts().modelNames;
            // Index 1 is the second model name, so a list with fewer than two names leaves the
            // picker's title as it is.
            if (models.size() > 1) start->setPickerTitle("FileNode_1", models[1]);
        }
        start->orderChildren();
    }
    listInit();
}

void ProgrammingGameScene::onEnter() {
    engine::Layer::onEnter();
    StatisDataManager::getInstance()->setprogrammingLayer(this);
    BlueService* link = BlueService::getInstance();
    link->setByteReceivedState(1);
    // Whole seconds since the epoch, or -1 when no handshake with the controller has been made.
    // The value is set again on each entry, and onExit passes on this start time, not a duration.
    m_enterTime = link->getIsShakeHands() ? engine::Clock::wallClockMillis() / 1000 : -1;
}

void ProgrammingGameScene::onExit() {
    NetRequest::getInstance()->isUpdatePlayTime(3, static_cast<long>(m_enterTime));
    engine::Layer::onExit();
}

// Leaving is not done here: both branches open a dialog, and true tells the save dialog to leave
// once it is answered.
void ProgrammingGameScene::backBtnClick(engine::Ref*) {
    AudioCache::getInstance()->playEffect("backbtn.wav");
    if (m_isExistsArchive) {
        showSaveTipLayer();
    } else {
        showAddArchiveLayer(true);
    }
}

void ProgrammingGameScene::exit() {
    BlueService* link = BlueService::getInstance();
    link->setByteReceivedState(2);
    if (!ConfigDataManager::getInstance()->getOffline()) link->SwitchState(11);
    // The shared card data is reset while this editor is still the current scene, before the next
    // one is requested.
    ElementOperation::getInstance()->resetData();
    link->setTimeoutHanglling(kLinkTimeoutOutside);
    // Type 0, a new program, leads back to the start scene. Other values lead to the archive list,
    // as for a saved program or after a guide was loaded, which both set 1.
    GameSceneManager::getInstance()->changeCurScene(
        m_backSceneType != 0 ? StateProgrammingArchiveScene : StateStartProgrammingScene, 1);
}

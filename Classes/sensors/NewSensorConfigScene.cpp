/*
 * Runs the sensor editing screen, where four tabs each list the registered sensors of one kind.
 * Touches on the tabs, back, mount and register go through saveOrGoToNext, which first asks about
 * saving if sensors were deleted, and then through a dispatch on the button's tag. Changing tabs
 * empties the lists and fills the chosen one from the sensor registry; a custom event adds single
 * rows later. Rows refer to sensors by registry position, so the update methods check that
 * position before using it.
 */
#include "sensors/NewSensorConfigScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"
#include "sensors/SensorDialogs.h"
#include "sensors/SensorNode.h"

namespace {

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

// One row per tab ties together its button, caption, sensor kind and list, and the rest of the
// class works from it. Row tags start at 100 for the special tab, at 200 for the real tab and at 0
// for the other two.
const std::vector<NewSensorConfigScene::Tab>& NewSensorConfigScene::tabs() {
    static const std::vector<Tab> table = {
        {kMobileTab, "sensorMobileBt", "mobileSensorLabel", "01", "ListView_1", 0, false, false, false},
        {kSpecialTab, "sensorSpecialBt", "specialSensorLabel", "02", "ListView_2", 100, true, true, false},
        {kRealTab, "sensorRealBt", "realSensorLabel", "00", "ListView_3", 200, false, true, true},
        {kLineTab, "sensorLineBt", "WirelessSensor", "03", "ListView_0", 0, false, false, true},
    };
    return table;
}

// The pointer leads into the static table and so stays valid. Null means the tag belongs to no
// tab; the calls that pass a tab constant use the result unchecked, so those four constants must
// keep their rows in the table.
const NewSensorConfigScene::Tab* NewSensorConfigScene::tabOf(int tag) {
    for (const Tab& tab : tabs())
        if (tab.tag == tag) return &tab;
    return nullptr;
}

engine::Scene* NewSensorConfigScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer can't be created the scene is still returned, just without it. The title bar
    // sits at order 2, above the layer.
    if (NewSensorConfigScene* layer = NewSensorConfigScene::create()) {
        layer->setName(kLayerName);
        scene->addChild(layer);
    }
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("Sensors edit"));
        scene->addChild(bar, 2);
    }
    return scene;
}

// Each dialog pointer that is not null must hold a retained reference of its own, which is given
// back here.
NewSensorConfigScene::~NewSensorConfigScene() {
    for (PopMenu* dialog : {m_registerDialog, m_mountDialog, m_saveDialog})
        if (dialog) dialog->release();
}

bool NewSensorConfigScene::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // The listener is bound to this node, so it follows the node's place in the scene and is
    // removed along with it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    m_guideColorMode = 0;
    m_guideMount = false;
    ProgrammingData::getInstance()->refreshTextData();
    m_currentOperation = kOperationNone;
    m_elapsed = 0.0f;
    // onKeyReleased acts only while this number is 1, so key handling depends on it being set here
    // and restored after an exchange.
    BlueService::getInstance()->setSwitchNum(1);

    m_root = engine::LayoutLoader::createNode(skin(kLayout));
    if (!m_root) return false;
    addChild(m_root);
    if (ClipLayer* guard = ClipLayer::create()) addChild(guard, 1024);

    const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(),
                               engine::Director::getInstance()->getVisibleSize());
    if (engine::Sprite* line = engine::Sprite::create(skin("ui_line_setscene.png"))) {
        const float width = line->getContentSize().width;
        // Stretches the line to the right edge of the visible area: an edge at 1920 and an image
        // 960 wide give a scale of 2. An image of no width keeps its scale.
        if (width > 0.0f) line->setScaleX(visible.getMaxX() / width);
        line->setPosition(engine::Vec2(visible.getMidX(), visible.getMaxY() - 107.0f));
        addChild(line, 1);
    }

    auto bind = [this](engine::Node* node, std::function<void(engine::Ref*)> call) {
        // The cast gives null for a missing node as well as for one of another type, so a layout
        // lacking a button is tolerated.
        if (auto* button = dynamic_cast<engine::ui::Button*>(node))
            button->addClickEventListener(std::move(call));
    };
    // One handler serves back, the tabs, mount and register, so that none of them can skip the
    // question about saving. Which action follows is decided from the sender's tag.
    auto next = [this](engine::Ref* sender) { saveOrGoToNext(sender); };
    engine::Node* menu = m_root->getChildByName("leftMenuBg");
    bind(m_root->getChildByName("Button_back"), next);
    for (const Tab& tab : tabs()) bind(m_root->getChildByName(tab.button), next);
    if (menu) {
        bind(menu->getChildByName("sensorMountBt"), next);
        bind(menu->getChildByName("sensorRegisterBt"), next);
        bind(menu->getChildByName("sensorSaveBt"), [this](engine::Ref* sender) { saveCall(sender); });
    }

    for (const Tab& tab : tabs()) {
        engine::Node* button = m_root->getChildByName(tab.button);
        if (auto* caption =
                button ? dynamic_cast<engine::ui::Text*>(button->getChildByName("nameText")) : nullptr)
            caption->setString(text(tab.captionKey));
    }
    if (menu) {
        for (const auto& [name, key] : {std::pair<const char*, const char*>{"mountText", "Mount"},
                                        {"registerText", "Register"},
                                        {"saveText", "save"}}) {
            if (auto* caption = dynamic_cast<engine::ui::Text*>(menu->getChildByName(name)))
                caption->setString(text(key));
        }
    }

    engine::Node* real = m_root->getChildByName("sensorRealBt");
    m_initialTabIndex = real ? real->getTag() - 600 : 0;
    ConfigDataManager::getInstance()->refreshSensorName();
    // The first tab is opened by the same path as a touch, click sound included. m_currentTab is
    // still null at this point, which sensorSwitchCall allows for.
    if (real) saveOrGoToNext(real);

    engine::ui::Button* help =
        engine::ui::Button::create(skin("button_help_normal.png"), skin("button_help_selected.png"));
    help->setName("helpButton");
    help->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect(kClickSound);
        showHelpLayer(true);
    });
    // As a child of m_root the button takes on the root's scale and position, which are set
    // further down; its own place is worked out after that.
    m_root->addChild(help);

    // Registered after the first tab has been filled, so rows from the event are added to a list
    // that already stands.
    addOnCustomPhySensorChange();

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_root, false);
    adapt->setToScreenCentor(m_root);
    if (engine::Node* background = m_root->getChildByName("Image_bg")) adapt->setFillScreen(background);
    if (engine::Node* back = m_root->getChildByName("Button_back"))
        back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));
    help->setPosition(adapt->getToRTInByDis(help, 55.0f, 55.0f, AnchorPointCenter));
    return true;
}

void NewSensorConfigScene::onEnter() {
    engine::Layer::onEnter();
    // Exchanges get a longer timeout while this screen is up. onExit sets it to 6, a fixed value
    // rather than the one found on entry, so a change to the usual timeout has to be made there
    // too.
    BlueService::getInstance()->setTimeoutHanglling(120.0f);
    ConfigDataManager::getInstance()->cleanRemAndDelVector();
}

void NewSensorConfigScene::onExit() {
    BlueService::getInstance()->setTimeoutHanglling(6.0f);
    engine::Layer::onExit();
}

// Null covers an unknown tag, a layout that isn't loaded and a node that is no list view; callers
// return early on it.
engine::ui::ListView* NewSensorConfigScene::listOf(int tabTag) const {
    const Tab* tab = tabOf(tabTag);
    if (!tab || !m_root) return nullptr;
    return dynamic_cast<engine::ui::ListView*>(m_root->getChildByName(tab->list));
}

void NewSensorConfigScene::showSaveQuestion(std::function<void()> cancel) {
    PopMenu* dialog = sensordialogs::show(
        this, kQuestionZOrder, 2, "prompt", "textSensorSaveTip", "save", "NotSave",
        [this]() { saveCall(nullptr); }, std::move(cancel));
    if (dialog) dialog->setName("popscene");
}

void NewSensorConfigScene::saveOrGoToNext(engine::Ref* button) {
    AudioCache::getInstance()->playEffect(kBackSound);
    if (ConfigDataManager::getInstance()->getDeletedSensorVector().empty()) {
        goToNextByBtnTag(button);
        return;
    }
    // The answer comes after this function has returned. The counted reference keeps the button
    // alive until then, so that its tag can still be read.
    engine::RefPtr<engine::Ref> keep(button);
    showSaveQuestion([this, keep]() { goToNextByBtnTag(keep.get()); });
}

void NewSensorConfigScene::goToNextByBtnTag(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // A null sender or one that isn't a node has no tag to go by and is ignored.
    if (!node) return;
    switch (node->getTag()) {
        case kBackTag:
            backBtCall(button);
            break;
        case kMountTag:
            mountCall(button);
            break;
        case kRegisterTag:
            registerCall(button);
            break;
        case kMobileTab:
        case kSpecialTab:
        case kRealTab:
        case kLineTab:
            sensorSwitchCall(button);
            break;
        default:
            break;
    }
}

void NewSensorConfigScene::leave() {
    GameSceneManager* scenes = GameSceneManager::getInstance();
    // In guide mode the way out is the home screen; otherwise it is the programming scene.
    if (scenes->getCurChildModeName() == kGuideModeName) {
        scenes->BlueHome();
        return;
    }
    scenes->changeCurScene(StateStartProgrammingScene, GameSceneManager::kTransitionSlideIn);
}

void NewSensorConfigScene::backBtCall(engine::Ref*) {
    // Both timers are stopped before the queue is emptied, so that they can't put new sensor
    // queries into it while the scene changes.
    unschedule("updateSensorValue");
    unschedule("updateMasterSensorValue");
    BlueService::getInstance()->clearCommandVector();
    leave();
}

void NewSensorConfigScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    // Ignored while an exchange holds the controller in another mode.
    if (BlueService::getInstance()->getSwitchNum() != 1) return;
    if (ConfigDataManager::getInstance()->getDeletedSensorVector().empty()) {
        leave();
        return;
    }
    // Asks the same question as the buttons do, but there is no sender here, so the other answer
    // goes straight to leave().
    showSaveQuestion([this]() { leave(); });
}

void NewSensorConfigScene::sensorSwitchCall(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::ui::Button*>(sender);
    const Tab* row = tab ? tabOf(tab->getTag()) : nullptr;
    if (!row) return;
    engine::Node* menu = m_root->getChildByName("leftMenuBg");
    // The open tab's button is the disabled one, which keeps it from being touched twice. It has
    // to be enabled again before m_currentTab is replaced, or it would stay dead.
    if (m_currentTab) m_currentTab->setEnabled(true);
    // The left menu goes with the real tab: it is hidden on leaving that tab and on the first
    // call, and fillTab shows it again if the new tab is the real one. This test needs the old
    // m_currentTab, so it stands before the assignment.
    if ((!m_currentTab || m_currentTab->getTag() == kRealTab) && menu) menu->setVisible(false);
    tab->setEnabled(false);
    m_currentTab = tab;
    ConfigDataManager::getInstance()->cleanRemAndDelVector();
    removeAllListViewItem();
    switch (row->tag) {
        case kMobileTab:
            // Set before the list is filled, because pushRow asks SensorTool which phone sensor
            // types to show.
            SensorTool::getInstance()->setShowAll(true);
            initMobileSensorView();
            break;
        case kSpecialTab:
            initSpecialSensorView();
            break;
        case kRealTab:
            initRealSensorView();
            break;
        default:
            initLineSensorView();
            break;
    }
}

void NewSensorConfigScene::fillTab(const Tab& tab, bool emptyQueue) {
    engine::ui::ListView* list = listOf(tab.tag);
    if (!list) return;
    // The special tab leaves queued commands alone whatever is passed. rebuildRealList passes
    // false, so commands queued before a rebuild are still sent.
    if (tab.tag != kSpecialTab && emptyQueue) BlueService::getInstance()->clearCommandVector();
    if (tab.tag == kRealTab) {
        ConfigDataManager::getInstance()->cleanRemAndDelVector();
        if (engine::Node* menu = m_root->getChildByName("leftMenuBg")) menu->setVisible(true);
        m_realList = list;
        // rebuildRealList arrives here without the clearing that a tab change does, so without
        // this line the rows would be there twice.
        list->removeAllItems();
    }
    list->setVisible(true);
    list->setTouchEnabled(true);
    list->setScrollBarEnabled(true);
    list->setScrollBarAutoHideEnabled(false);
    list->setScrollBarPositionFromCornerForHorizontal(engine::Vec2(0.0f, 250.0f));
    // Rows are appended from a copy: a row's listeners may change the registry.
    std::vector<Sensor> sensors = ConfigDataManager::getInstance()->getSensorVector();
    for (Sensor& sensor : sensors)
        if (sensor.kind == tab.kind) pushRow(tab, sensor);
}

void NewSensorConfigScene::initMobileSensorView() { fillTab(*tabOf(kMobileTab)); }
void NewSensorConfigScene::initSpecialSensorView() { fillTab(*tabOf(kSpecialTab)); }
void NewSensorConfigScene::initRealSensorView() { fillTab(*tabOf(kRealTab)); }
void NewSensorConfigScene::rebuildRealList() { fillTab(*tabOf(kRealTab), false); }
void NewSensorConfigScene::initLineSensorView() { fillTab(*tabOf(kLineTab)); }

void NewSensorConfigScene::pushRow(const Tab& tab, Sensor& sensor) {
    engine::ui::ListView* list = listOf(tab.tag);
    if (!list) return;
    if (tab.tag == kMobileTab) {
        engine::log("pushMobileSensor = %s", sensor.typeText.c_str());
        // Phone sensors of a type that is not in the map get no row, though they stay in the
        // registry.
        if (!SensorTool::getInstance()->getMapShowPhoneSensorType().count(sensor.typeText)) return;
    }
    // The count before appending gives the row's number: the third row of the real tab has n = 2
    // and gets tag 202.
    const int n = static_cast<int>(list->getItems().size());
    // Rows find their sensor in the registry by position.
    int index = 0;
    const std::vector<Sensor>& registry = ConfigDataManager::getInstance()->getSensorVector();
    // The search runs to the end, so the last entry wins if a register id occurs twice. Without a
    // match the index stays 0.
    for (std::size_t i = 0; i < registry.size(); ++i)
        if (registry[i].registerId == sensor.registerId) index = static_cast<int>(i);
    SensorNode* row = SensorNode::create(sensor, list, index);
    if (!row) return;
    engine::Node* layout = row->getLayoutRoot();
    engine::Node* background = layout ? layout->getChildByName("sensorBg") : nullptr;
    // As tall as its card: a row of no height stands on the list's middle line, its top
    // half (the battery figures) above the list's window.
    row->setContentSize(background ? background->getContentSize() : engine::Size::ZERO);
    row->setTag(n + tab.rowTagOffset);
    if (tab.anchorMiddleLeft) row->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    if (tab.tag == kRealTab) row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->pushBackCustomItem(row);
    if (tab.wideContainer) list->setInnerContainerSize(engine::Size(60000.0f, 100.0f));
    if (tab.lineLook && layout) {
        // Swaps the card for the line image. The height was already taken from sensorBg, which
        // therefore has to exist in the layout even where it is hidden.
        if (engine::Node* plain = layout->getChildByName("sensorBg")) plain->setVisible(false);
        if (engine::Node* line = layout->getChildByName("sensorBg1")) line->setVisible(true);
    }
}

void NewSensorConfigScene::pushMobileSensor(Sensor& sensor) { pushRow(*tabOf(kMobileTab), sensor); }
void NewSensorConfigScene::pushSpecialSensor(Sensor& sensor) { pushRow(*tabOf(kSpecialTab), sensor); }
void NewSensorConfigScene::pushRealSensor(Sensor& sensor) { pushRow(*tabOf(kRealTab), sensor); }
void NewSensorConfigScene::pushLineSensor(Sensor& sensor) { pushRow(*tabOf(kLineTab), sensor); }

// Removes the rows but not the lists, so m_realList stays valid after a tab change and
// updateSensorValue then finds nothing to do. The names must match those in the tabs table.
void NewSensorConfigScene::removeAllListViewItem() {
    for (const char* name : {"ListView_0", "ListView_1", "ListView_2", "ListView_3"}) {
        if (auto* list = dynamic_cast<engine::ui::ListView*>(m_root->getChildByName(name))) {
            list->removeAllItems();
            list->setVisible(false);
        }
    }
}

void NewSensorConfigScene::addOnCustomPhySensorChange() {
    // A second call would otherwise register another listener and give each added sensor two rows.
    if (m_addListener) return;
    m_addListener = engine::EventListenerCustom::create("SensorAdd", [this](engine::EventCustom* event) {
        // The cast is unchecked: whoever sends "SensorAdd" must pass a pointer to a Sensor that
        // lives for the length of the call.
        onSensorAdd(static_cast<Sensor*>(event->getUserData()));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_addListener, this);
}

void NewSensorConfigScene::onSensorAdd(Sensor* sensor) {
    if (!sensor || !m_currentTab) return;
    const Tab* tab = tabOf(m_currentTab->getTag());
    // A sensor of kind "01" that arrives while the real tab, kind "00", is open adds no row;
    // fillTab picks it up from the registry when its own tab is opened.
    if (!tab || sensor->kind != tab->kind) return;
    // The row is built from a copy, so the sender's object is not handed on as a changeable
    // reference.
    Sensor copy = *sensor;
    pushRow(*tab, copy);
}

void NewSensorConfigScene::initSensorList() { ConfigDataManager::getInstance()->refreshSensorName(); }

void NewSensorConfigScene::switchStateByIndex(int mode) {
    m_elapsed = 0.0f;
    BlueService::getInstance()->SwitchState(mode);
}

void NewSensorConfigScene::updateBluetoothStatus(float) {}

void NewSensorConfigScene::updateMasterSensorValue(float) {
    engine::ui::ListView* list = listOf(kSpecialTab);
    if (!list) return;
    std::vector<Sensor>& registry = ConfigDataManager::getInstance()->getSensorVector();
    for (engine::ui::Widget* item : list->getItems()) {
        auto* row = dynamic_cast<SensorNode*>(item);
        if (!row) continue;
        const int index = row->getCurrentSensorIndex();
        // A row keeps the index it was created with. The registry may have become shorter since,
        // so a row whose index is out of range is passed over.
        if (index < 0 || index >= static_cast<int>(registry.size())) continue;
        BlueService::getInstance()->virtualSensorSearch(SensorNode::hexNumber(registry[index].registerId), 0,
                                                        0);
    }
}

void NewSensorConfigScene::updateSensorValue(float) {
    // The list is unknown until the real tab has been filled once.
    if (!m_realList) return;
    std::vector<Sensor>& registry = ConfigDataManager::getInstance()->getSensorVector();
    for (engine::ui::Widget* item : m_realList->getItems()) {
        auto* row = dynamic_cast<SensorNode*>(item);
        // A row that is busy searching is left out, so its display is not refreshed in the middle
        // of the search.
        if (!row || row->getIsSearching()) continue;
        const int index = row->getCurrentSensorIndex();
        if (index < 0 || index >= static_cast<int>(registry.size())) continue;
        // Other states keep what their row last showed.
        if (registry[index].stateText != "00") continue;
        row->refreshWirelessSensorData(registry[index]);
    }
}

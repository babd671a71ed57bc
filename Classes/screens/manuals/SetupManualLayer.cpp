/*
 * Lists the build manuals as tiles in two scroll views, official and master, that lie in the same
 * place and are switched by tabs. init takes the lists from the layout or makes them, wires the
 * tabs, then calls addManualLayer, which reads the records from ConfigDataManager and has fillList
 * create and place the tiles. The chosen tab is kept in ConfigDataManager, so a new screen opens
 * on it again. While on stage the layer is registered with NetRequest, and it takes itself out on
 * leaving.
 */
#include "screens/manuals/SetupManualLayer.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "net/NetRequest.h"

namespace {

constexpr const char* kBackSound = "backbtn.wav";
// The two values are swapped between the lists when the tab changes, so the chosen list lies above
// the other and gets touches first.
constexpr int kOfficialZ = 20;
constexpr int kMasterZ = 10;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// The counts in the screen must be set before this runs, since the position setters read them. A
// missing list is ignored, and a tile that cannot be created leaves its place empty because the
// others are placed by index.
void fillList(engine::ui::ScrollView* list, const std::vector<manual>& records, ManualType type,
              SetupManualLayer* screen) {
    if (!list) return;
    const int count = static_cast<int>(records.size());
    // Rounds the rows up. If a row held 3 tiles, 7 records would give (7 - 1) / 3 + 1 = 3 rows and
    // 6 records 2. With no records the division gives 0 and one row's height remains.
    list->setInnerContainerSize(engine::Size(
        SetupManualLayer::kTileWidth,
        SetupManualLayer::kTileHeight * static_cast<float>((count - 1) / SetupManualLayer::kPerRow + 1)));
    NetRequest* net = NetRequest::getInstance();
    for (int i = 0; i < count; ++i) {
        const manual& record = records[static_cast<std::size_t>(i)];
        DownloaderBuild* tile = DownloaderBuild::create(record.name, record.enName, record.thumbnailPath,
                                                        record.type, record.downAddress, i, type);
        if (!tile) continue;
        if (type == ManualTypeMaster) {
            screen->setMasterManualPosition(tile, i);
        } else {
            screen->setManualPosition(tile, i);
        }
        // The type text becomes the tile's tag, and text that does not start with a number becomes
        // 0. The same number is compared with the manual NetRequest names for an update; -1 is
        // left out, so it cannot match by chance.
        const int tag = std::atoi(record.type.c_str());
        tile->setTag(tag);
        list->addChild(tile);
        if (net->getIs_manual_update() == tag && tag != -1) tile->manualUpdate();
    }
    // The inner size is already set, so the list opens on its first row.
    list->jumpToTop();
}

}  // namespace

// i is the tile's index and m the number of tiles. y counts up from the bottom, so the first row
// needs the largest value: with 3 in a row and 7 tiles, tile 0 is (7 - 1) / 3 - 0 = 2 rows up and
// tile 6 is at 0. The second column falls on the middle of the width, with the first one step to
// its left.
engine::Vec2 SetupManualLayer::tilePosition(int i, int m) {
    return engine::Vec2(
        kTileWidth * 0.5f - kColumnStep + static_cast<float>(i % kPerRow) * kColumnStep,
        kTileHeight * 0.5f + kTileHeight * static_cast<float>((m - 1) / kPerRow - i / kPerRow));
}

engine::Scene* SetupManualLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SetupManualLayer* list = SetupManualLayer::create()) scene->addChild(list, 0);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("Build manual"));
        scene->addChild(bar, 2);
    }
    return scene;
}

// The registration is cleared only if it still points here; another list may have taken it over,
// and that one must stay. The master list was retained in setSlvwMaster and is released here.
SetupManualLayer::~SetupManualLayer() {
    NetRequest* net = NetRequest::getInstance();
    if (net->getSetupManualLayer() == this) net->setSetupManualLayer(nullptr);
    if (m_master) m_master->release();
}

engine::Node* SetupManualLayer::getSlvwMaster() { return m_master; }

// The new list is retained before the old one is released, so setting the same list again cannot
// destroy it in between. Null just lets go of the current one.
void SetupManualLayer::setSlvwMaster(engine::ui::ScrollView* list) {
    if (list) list->retain();
    if (m_master) m_master->release();
    m_master = list;
}

engine::Node* SetupManualLayer::getCurScrollView() { return m_official; }

float SetupManualLayer::getMaxContainOffset() const {
    return static_cast<float>(m_officialCount) * kColumnStep - 870.0f;
}

bool SetupManualLayer::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), 1024);
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (engine::Sprite* line = engine::Sprite::create(config->fullPathForSkin("ui_line_setscene.png"))) {
        const float width = line->getContentSize().width;
        // Stretches the line across to the right edge: a picture 64 wide on a screen 1280 wide is
        // scaled by 20. A picture of no width is left alone to avoid dividing by zero.
        if (width > 0.0f) line->setScaleX((origin.x + visible.width) / width);
        line->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height - 107.0f));
        addChild(line, 1);
    }
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyPressed(c, e); };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    // An empty node stands in for a layout that fails to load. The lookups below then find
    // nothing, and both lists are made by hand, so the rest of the method can count on them.
    if (!root) root = engine::Node::create();
    addChild(root);
    if (auto* back = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_back"))) {
        back->addClickEventListener([](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kBackSound);
            GameSceneManager::getInstance()->home();
        });
    }
    const engine::Vec2 listCentre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f - 55.0f);
    m_official = dynamic_cast<engine::ui::ScrollView*>(root->getChildByName("ScrollView_1"));
    if (!m_official) {
        m_official = engine::ui::ScrollView::create();
        root->addChild(m_official);
    }
    setSlvwMaster(dynamic_cast<engine::ui::ScrollView*>(root->getChildByName("slvw_master")));
    if (!m_master) {
        engine::ui::ScrollView* made = engine::ui::ScrollView::create();
        root->addChild(made);
        setSlvwMaster(made);
    }
    // Both lists get the same anchor and centre, so only visibility and order decide which one the
    // user sees.
    for (engine::ui::ScrollView* list : {m_official, m_master}) {
        list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        list->setPosition(listCentre);
        list->setScrollBarEnabled(true);
    }
    m_official->setLocalZOrder(kOfficialZ);
    m_master->setLocalZOrder(kMasterZ);

    engine::Node* tabs = root->getChildByName("image_bgBtnManual");
    if (tabs) {
        auto* official = dynamic_cast<engine::ui::Button*>(tabs->getChildByName("btn_Official"));
        auto* master = dynamic_cast<engine::ui::Button*>(tabs->getChildByName("btn_Master"));
        auto listen = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onBtnOfficialMasterTouch(sender, type);
        };
        if (official) {
            official->setTitleText(text("btnOfficial"));
            official->addTouchEventListener(listen);
        }
        if (master) {
            master->setTitleText(text("btnMaster"));
            master->setPositionX(master->getPositionX() - 1.0f);
            master->addTouchEventListener(listen);
            // Replays a tap on the master tab to restore the last choice. The handler uses both
            // lists without a check, so the tabs have to be wired after the lists exist. For index
            // 0 nothing is replayed, and the official list is on top from the orders set above.
            if (config->getManualPageIndex() == 1)
                onBtnOfficialMasterTouch(master, engine::ui::Widget::TouchEventType::ENDED);
        }
    }
    addManualLayer();

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setMinScale(m_official, true);
    adapt->setMinScale(m_master, true);
    if (engine::Node* background = root->getChildByName("Image_bg")) adapt->setFillScreen(background);
    if (tabs) tabs->setPosition(adapt->getToRTInByDis(tabs, 30.0f, -1.0f, AnchorPointRightTop));
    return true;
}

// Registered here and not in init, so NetRequest knows the list only once it is on stage.
void SetupManualLayer::onEnter() {
    engine::Layer::onEnter();
    NetRequest::getInstance()->setSetupManualLayer(this);
}

// With a scene change the next list may enter before this one exits, so the pointer is cleared
// only if it is still this layer's.
void SetupManualLayer::onExit() {
    NetRequest* net = NetRequest::getInstance();
    if (net->getSetupManualLayer() == this) net->setSetupManualLayer(nullptr);
    engine::Layer::onExit();
}

void SetupManualLayer::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

// The release of any key goes to the home screen, unless the cancel flag is set; then this release
// uses up the flag and the list stays.
void SetupManualLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    AudioCache::getInstance()->playEffect(kBackSound);
    GameSceneManager::getInstance()->home();
}

// Acts only when the touch ends on the button. The touched tab is disabled and its sibling widgets
// enabled, so the open tab cannot be tapped again and the other one can.
void SetupManualLayer::onBtnOfficialMasterTouch(engine::Ref* sender,
                                                engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* touched = dynamic_cast<engine::ui::Button*>(sender);
    if (!touched) return;
    touched->setEnabled(false);
    if (engine::Node* parent = touched->getParent()) {
        for (engine::Node* other : parent->getChildren()) {
            if (other == touched) continue;
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(other)) widget->setEnabled(true);
        }
    }
    const bool master = touched->getName() == "btn_Master";
    // Any other button still changes which widgets are enabled, but leaves the lists and the
    // stored tab as they were.
    if (!master && touched->getName() != "btn_Official") return;
    ConfigDataManager::getInstance()->setManualPageIndex(master ? 1 : 0);
    m_master->setVisible(master);
    m_official->setVisible(!master);
    m_master->setLocalZOrder(master ? kOfficialZ : kMasterZ);
    m_official->setLocalZOrder(master ? kMasterZ : kOfficialZ);
}

// The counts come first because tilePosition needs the total to place the first row at the top.
// Tiles are added to whatever the lists hold; nothing is removed here.
void SetupManualLayer::addManualLayer() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_officialCount = static_cast<int>(config->getBuildManualSize());
    m_masterCount = static_cast<int>(config->getBuildMasterManualData().size());
    fillList(m_official, config->getbuildManualData(), ManualTypeOfficial, this);
    fillList(m_master, config->getBuildMasterManualData(), ManualTypeMaster, this);
}

// Uses the official count, and the method below the master count: the same index can lie at a
// different height in each list.
void SetupManualLayer::setManualPosition(DownloaderBuild* tile, int i) {
    tile->setPosition(tilePosition(i, m_officialCount));
}

void SetupManualLayer::setMasterManualPosition(DownloaderBuild* tile, int i) {
    tile->setPosition(tilePosition(i, m_masterCount));
}

/*
 * Shows the web page of one program and lets the user save that program or open the saved list.
 * createScene builds the page without a program; initByControlData must follow to set the service
 * id and load the web view. A click on the download button sends a request, and the record comes
 * back through insertDatabase, which the page can receive because it registers with
 * HallDataManager while on stage. After the record is stored, showStored switches the button over
 * to reading.
 */
#include "screens/hall/ProgramDownloadScene.h"

#include <cstdio>
#include <string>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "app/HallToast.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"
#include "net/screens/WebPageLayer.h"
#include "program/ProgrammingData.h"

namespace {

constexpr const char* kBackSound = "backbtn.wav";
constexpr const char* kStoredNormal = "hall_normal_2_0.png";
constexpr const char* kStoredPressed = "hall_selected_2_0.png";

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

engine::Scene* ProgramDownloadScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // The tag is what HallNode searches for to pass on the service id.
    if (ProgramDownloadScene* page = ProgramDownloadScene::create()) scene->addChild(page, 0, kLayerTag);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("ProgramHall"));
        scene->addChild(bar, 200);
    }
    return scene;
}

ProgramDownloadScene::~ProgramDownloadScene() {
    HallDataManager* hall = HallDataManager::getInstance();
    // Covers a page destroyed while still registered, so the manager keeps no pointer to it.
    if (hall->getProgramloadLayer() == this) hall->setProgramloadLayer(nullptr);
}

bool ProgramDownloadScene::init() {
    if (!engine::Layer::init()) return false;
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    // With an empty node the button lookups below find nothing and the page still opens, only
    // without its buttons.
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root, 1);

    m_backButton = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_1"));
    if (m_backButton) {
        // The new name replaces the layout's, so a later search for "Button_1" would miss it;
        // buttonCallfun decides by this name.
        m_backButton->setName(kBack);
        m_backButton->addClickEventListener([this](engine::Ref* sender) { buttonCallfun(sender); });
    }
    m_downButton = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_down"));
    if (m_downButton) {
        m_downButton->setName(kDownload);
        m_downButton->addClickEventListener([this](engine::Ref* sender) { buttonCallfun(sender); });
        engine::Director* director = engine::Director::getInstance();
        const engine::Vec2 origin = director->getVisibleOrigin();
        const engine::Size visible = director->getVisibleSize();
        // The centre sits 55 in from the top right corner: a visible area of 1024 by 768 at origin
        // 0 gives (969, 713).
        m_downButton->setPosition(
            engine::Vec2(origin.x + visible.width - 55.0f, origin.y + visible.height - 55.0f));
        m_downButton->ignoreContentAdaptWithSize(true);
    }
    return true;
}

void ProgramDownloadScene::onEnter() {
    engine::Layer::onEnter();
    HallDataManager::getInstance()->setProgramloadLayer(this);
}

void ProgramDownloadScene::onExit() {
    HallDataManager* hall = HallDataManager::getInstance();
    // Clears the entry only if it is still this page; another page may have registered in the
    // meantime, and its entry must stay.
    if (hall->getProgramloadLayer() == this) hall->setProgramloadLayer(nullptr);
    engine::Layer::onExit();
}

// Changes picture and name together, since the name decides whether the next click downloads or
// opens the list.
void ProgramDownloadScene::showStored() {
    if (!m_downButton) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_downButton->loadTextures(config->fullPathForSkin(kStoredNormal),
                               config->fullPathForSkin(kStoredPressed), "");
    m_downButton->setName(kRead);
}

void ProgramDownloadScene::initByControlData(int serviceId) {
    // The query goes before the check, the same order that insertDatabase uses after its insert.
    DataBaseManage::getInstance()->queryArchive();
    // This is the id a download click sends.
    m_archive.ServiceArchiveID = serviceId;
    if (ProgrammingData::getInstance()->isDownloadByServiceID(serviceId)) showStored();
    loadWebView(serviceId);
}

void ProgramDownloadScene::loadWebView(int serviceId) {
    NetRequest* net = NetRequest::getInstance();
    const std::string time = net->getWebViewTime();
    const std::string token = net->getWebViewOfUrl();
    char path[256];
    // For service id 12 the path starts "/ProgramHall/category?id=12&time=", and the maker's host
    // is put in front of it.
    std::snprintf(path, sizeof path, kPagePath, serviceId, time.c_str(), token.c_str());
    UserWebView* web = UserWebView::create(text("UserFeedback"), makerWebHost() + path, nullptr);
    if (!web) return;
    web->setBackbtnEnable(false);
    // Order 0 keeps the web page beneath m_root, which init adds at 1 with the buttons.
    addChild(web, 0);
}

void ProgramDownloadScene::buttonCallfun(engine::Ref* sender) {
    AudioCache::getInstance()->playEffect(kBackSound);
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (name == kBack) {
        manager->changeCurScene(StateProgramHallScene, GameSceneManager::kTransitionSlideIn);
    } else if (name == kDownload) {
        // The button keeps its download name until insertDatabase has seen the record stored.
        NetRequest::getInstance()->programHallSaveData(m_archive.ServiceArchiveID);
    } else if (name == kRead) {
        manager->changeCurScene(StateProgrammingArchiveScene, GameSceneManager::kTransitionMoveIn);
    }
}

// Copies field by field, so a field added to the record reaches insertArchive only if it is added
// here too.
void ProgramDownloadScene::copyDataBase(ArchiveDataBase record) {
    m_archive.ArchiveID = record.ArchiveID;
    m_archive.ServiceArchiveID = record.ServiceArchiveID;
    m_archive.ArchiveName = record.ArchiveName;
    m_archive.ArchiveJSON = record.ArchiveJSON;
    m_archive.sourceStatement = record.sourceStatement;
}

void ProgramDownloadScene::insertDatabase(ArchiveDataBase record) {
    copyDataBase(record);
    ProgrammingData* programs = ProgrammingData::getInstance();
    // A program already saved is not inserted a second time, though m_archive has taken the new
    // record by then.
    if (programs->isDownloadByServiceID(record.ServiceArchiveID)) return;
    DataBaseManage* table = DataBaseManage::getInstance();
    table->insertArchive(m_archive);
    // Reading the table again and checking for the id is how a failed insert is noticed; the
    // button then stays on download.
    table->queryArchive();
    if (!programs->isDownloadByServiceID(record.ServiceArchiveID)) {
        engine::log("写入数据库失败");
        return;
    }
    showStored();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    if (HallToast* toast = HallToast::create(text("ProgrammingArchive"), origin.x + visible.width / 2.0f,
                                             (origin.y + visible.height) / 6.0f, kToastSeconds))
        addChild(toast, 10);
}

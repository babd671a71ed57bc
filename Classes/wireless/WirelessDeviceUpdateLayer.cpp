#include "wireless/WirelessDeviceUpdateLayer.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "net/DownloadCheck.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/InterfaceUpDateDevice.h"
#include "wireless/WirelessCarProgressLayer.h"
#include "wireless/WirelessDialog.h"
#include "wireless/PopupRootFit.h"

namespace {

constexpr const char* kNoEntryNotes = "update_notes_none_first";
constexpr float kLineDrop = 110.0f;

template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

WirelessDeviceUpdateLayer::WirelessDeviceUpdateLayer() = default;
WirelessDeviceUpdateLayer::~WirelessDeviceUpdateLayer() = default;

std::string WirelessDeviceUpdateLayer::binPathOf(const WirelessCarFirmwareData& entry) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    char path[1024];
    std::snprintf(path, sizeof path, "%s/meshBin/%s", writable.c_str(), entry.saveName().c_str());
    return path;
}

bool WirelessDeviceUpdateLayer::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    if (engine::Sprite* black = engine::Sprite::create(config->fullPathForSkin("bg_onlyblackscene.png"))) {
        black->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        black->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
        addChild(black);
        adapt->setFillScreen(black);
    }
    WirelessBlueService::getInstance()->readStatus();

    m_root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!m_root) {
        engine::log("WirelessDeviceUpdateLayer: layout %s could not be loaded", kLayout);
        return false;
    }
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_root);
    GlobalFunction::StudioChangeLanguage(m_root);
    m_notesPanel = named<engine::ui::Layout>(m_root, "Panel_small");
    m_updatePanel = named<engine::ui::Layout>(m_root, "Panel_update");
    m_notesView = named<engine::ui::ScrollView>(m_notesPanel, "ScrollView_update_text");
    // A scroll view keeps its children in its inner container.
    m_notes = m_notesView ? named<engine::ui::Text>(m_notesView->getInnerContainer(), "Text_info") : nullptr;
    if (auto* title = named<engine::ui::Text>(m_root, "Text_title_top"))
        title->setString(CultrureService::getInstance()->getString("Firmware Update"));
    adaptUI();

    if (auto* back = named<engine::ui::Button>(m_root, "Button_back"))
        back->addClickEventListener([this](engine::Ref*) { close(); });
    // The back key as the back button wherever the pop-up is open (the car screen routes its
    // own children by its table, which asks keyBackPressed).
    backkey::closeWith(this, [this] { close(); });
    if (auto* update = named<engine::ui::Button>(m_root, "Button_update"))
        update->addClickEventListener([this](engine::Ref*) { confirmUpdate(); });
    m_complete = named<engine::ui::Button>(m_root, "Button_complete");
    if (m_complete) m_complete->setVisible(false);
    m_bar = named<engine::ui::LoadingBar>(m_updatePanel, "LoadingBar_progress");
    if (m_bar) m_bar->setPercent(0);
    if (engine::Node* tip = m_updatePanel ? m_updatePanel->getChildByName("Text_tip_2") : nullptr)
        tip->setVisible(false);

    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(
            meshevent::kUpdateProgress,
            [this](engine::EventCustom* event) {
                const auto* fraction = static_cast<const float*>(event->getUserData());
                if (!fraction || !m_progress) return;
                m_progress->setPercentage(static_cast<float>(static_cast<int>(*fraction * 100.0f)));
            }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(meshevent::kSendUpdateState,
                                            [this](engine::EventCustom* event) {
                                                const auto* code =
                                                    static_cast<const int*>(event->getUserData());
                                                if (code) getUpdateState(*code);
                                            }),
        this);

    // Nothing below the pop-up takes a touch while it is open.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(swallow, this);

    m_progress = WirelessCarProgressLayer::create("", "", 1);
    if (!m_progress) return false;
    m_progress->setVisible(false);
    addChild(m_progress, kOverlayZ);
    return true;
}

void WirelessDeviceUpdateLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 scale = adapt->setScaleScreenMin(m_root, true);
    m_root->setScale(scale.x * 0.5f, scale.y * 0.5f);
    adapt->setToScreenCentor(m_root);
    for (engine::Node* panel :
         {static_cast<engine::Node*>(m_notesPanel), static_cast<engine::Node*>(m_updatePanel)})
        if (panel) adapt->setScaleScreenMin(panel, true);
    adapt->setFillScreen(m_root->getChildByName("Panel_bg"));
    if (m_updatePanel) {
        adapt->setFillScreen(m_updatePanel->getChildByName("Panel_bg"));
        m_updatePanel->setVisible(false);
    }
    engine::Node* back = m_root->getChildByName("Button_back");
    if (back) {
        wirelessui::placeInCorner(back, wirelessui::Corner::TopLeft, true);
        if (engine::Node* title = m_root->getChildByName("Text_title_top"))
            title->setPositionY(back->getPositionY());
    }
    if (engine::Node* line = m_root->getChildByName("new_line_4")) {
        adapt->setScaleByScreenWidth(line, false);
        line->setPositionY(adapt->getToLTInByDis(line, -1.0f, kLineDrop, AnchorPointCenter).y);
        line->setLocalZOrder(10);
    }
}

int WirelessDeviceUpdateLayer::lineCountOf(const std::string& notes, int viewWidth,
                                           const std::function<float(const std::string&)>& widthOf) {
    if (viewWidth <= 0) viewWidth = 1;
    int lines = 0;
    for (const std::string& piece : GlobalFunction::splitWithStl(notes, "\n"))
        lines += static_cast<int>(widthOf(piece)) / viewWidth + 1;
    return lines;
}

void WirelessDeviceUpdateLayer::setFirmwareData(WirelessCarFirmwareData* entry) {
    m_entry = entry;
    updateTipUI();
}

void WirelessDeviceUpdateLayer::updateTipUI() {
    if (auto* title = named<engine::ui::Text>(m_notesPanel, "Text_title"))
        title->setString(CultrureService::getInstance()->getString("text_tip_update"));
    if (!m_notes || !m_notesView) return;
    const std::string notes =
        m_entry ? m_entry->getUpdateContent() : CultrureService::getInstance()->getString(kNoEntryNotes);
    const engine::Size view = m_notesView->getContentSize();
    const int W = static_cast<int>(view.width);
    const std::vector<std::string> pieces = GlobalFunction::splitWithStl(notes, "\n");
    m_notes->ignoreContentAdaptWithSize(true);
    float lineHeight = 20.0f;
    if (!pieces.empty()) {
        m_notes->setString(pieces.front());
        lineHeight = m_notes->getContentSize().height;
    }
    const int lines = lineCountOf(notes, W, [this](const std::string& piece) {
        m_notes->setString(piece);
        return m_notes->getContentSize().width;
    });
    float height = lineHeight * static_cast<float>(lines);
    if (height < view.height) height = view.height;
    m_notesView->setInnerContainerSize(engine::Size(view.width, height));
    m_notes->ignoreContentAdaptWithSize(false);
    m_notes->setTextAreaSize(engine::Size(view.width, height));
    m_notes->setContentSize(engine::Size(view.width, height));
    m_notes->setPositionY(height);
    m_notes->setString(notes);
}

void WirelessDeviceUpdateLayer::confirmUpdate() {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    if (WirelessBlueService::getInstance()->getCurConnectDevice()) {
        WirelessDialog::show(
            this, {"prompt", "tip_update_content", "OK", "Cancel"},
            [this]() {
                if (m_notesPanel) m_notesPanel->setVisible(true);
                if (m_progress) m_progress->setVisible(true);
                if (m_updatePanel) m_updatePanel->setVisible(false);
                downBin();
            },
            nullptr, nullptr, kDialogZ);
        return;
    }
    WirelessDialog::show(
        this, {"", "wireless_car_update_fail_device_dis", "OK", ""}, [this]() { removeFromParent(); },
        nullptr, nullptr, kDialogZ);
}

void WirelessDeviceUpdateLayer::downBin() {
    if (!m_entry) {
        getUpdateState(kDownloadFailed);
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = binPathOf(*m_entry);
    char folder[1024];
    std::snprintf(folder, sizeof folder, "%s/meshBin/", files->getWritablePath().c_str());
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    WirelessBlueService::getInstance()->setBinFilePath(files->fullPathForFilename(path));
    if (files->isFileExist(path)) files->removeFile(path);
    // An earlier file that cannot be removed is never flashed in place of the download.
    if (files->isFileExist(path)) {
        engine::log("WirelessDeviceUpdateLayer: %s could not be removed", path.c_str());
        getUpdateState(kDownloadFailed);
        return;
    }
    m_downloader = std::make_unique<engine::Downloader>();
    // Held to the firmware rule: an empty file, a text page or one past the cap is refused and
    // leaves no file, so it is never flashed.
    downloadcheck::start(
        *m_downloader, DownloadRule::firmware(), m_entry->getDownAdderss(), path, path,
        [this, path](const engine::DownloadTask&) {
            const std::vector<unsigned char> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
            if (bytes.empty()) {
                getUpdateState(kDownloadFailed);
                return;
            }
            handOver(bytes, true);
        },
        [this](const engine::DownloadTask&, int code, int internal, const std::string& text) {
            engine::log("DownloaderBuild::code->%d,%d,onTaskError %s", code, internal, text.c_str());
            getUpdateState(kDownloadFailed);
        });
}

void WirelessDeviceUpdateLayer::handOver(const std::vector<unsigned char>& bytes, bool delayed) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    m_updating = true;
    link->setOtaBinFileRaw(bytes.data(), static_cast<int>(bytes.size()));
    if (m_progress) m_progress->startUpdate();
    if (!delayed) {
        link->StartOTAUpdate();
        return;
    }
    scheduleOnce([](float) { WirelessBlueService::getInstance()->StartOTAUpdate(); }, kStartDelay,
                 kDelayTimer);
}

void WirelessDeviceUpdateLayer::getUpdateState(int code) {
    m_lastState = code;
    if (code == kDownloadFailed) {
        WirelessDialog::show(
            this, {"", "download_fail", "OK", ""},
            [this]() {
                if (m_progress) m_progress->setVisible(false);
            },
            nullptr, nullptr, kResultZ);
        return;
    }
    if (code == kModuleFinished) {
        if (m_progress) m_progress->setVisible(false);
        WirelessDialog::show(
            this, {"", "update_success", "Restore factory settings", ""}, [this]() { completeBtnCallBack(); },
            nullptr, nullptr, kResultZ);
        return;
    }
    m_updating = false;
    if (m_progress) m_progress->setVisible(false);
    WirelessDialog::show(
        this, {"", "update_fail", "Restore factory settings", ""},
        [this]() {
            if (m_opener) m_opener->updateDeviceFail();
            WirelessBlueService::getInstance()->disconnect(false);
        },
        nullptr, nullptr, kResultZ);
}

void WirelessDeviceUpdateLayer::completeBtnCallBack() {
    m_updating = false;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (ConnectDeviceInfo* module = link->getCurConnectDevice()) {
        if (WirelessCarFirmwareData* entry =
                link->getWirelessCarFirmwareDataByType(module->getDeviceType())) {
            module->version = entry->getVersion();
            link->saveInMeshDeviceToJson();
        }
    }
    InterfaceUpDateDevice* opener = m_opener;
    retain();
    if (opener) opener->updateDeviceSuccess();
    link->doApply();
    removeFromParent();
    autorelease();
}

void WirelessDeviceUpdateLayer::close() {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    // Leaving mid-transfer would let the opener drop the link under a half-written module.
    if (m_updating) return;
    InterfaceUpDateDevice* opener = m_opener;
    retain();
    if (opener) opener->removeUpdateLayer();
    removeFromParent();
    autorelease();
}

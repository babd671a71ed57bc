/*
 * Shows one manual as a tile and takes it through download, unpacking, opening and deletion. The
 * state is read back from disk and settings: a marker file means the manual is installed, and a
 * stored 1 under m_networkKey means a download was started. downCallback starts the transfer
 * through NetRequest, the onTask methods and onFileTaskSuccess take its reports, and
 * changeCurStaues turns each outcome into visible widgets. Touches on the tile itself count only
 * in the done state, where a tap opens the manual as the open button does. The downloaders live in
 * a list shared by the tiles, and a tile holds just a plain pointer into it.
 */
#include "screens/manuals/DownloaderBuild.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/AudioCache.h"
#include "app/CubeCrossPlatform.h"
#include "app/FitText.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"

namespace {

constexpr const char* kNoNetwork = "Network connection failed";
constexpr const char* kWarnSound = "warn.wav";
constexpr int kDialogZOrder = 100;
// Room left at the ends of the tile's name strip.
constexpr float kNameMargin = 10.0f;
// In the tile's own coordinates this spans x from -120 to 125.5 and y from -80 to 160, so touch
// points must be converted to node space first.
const engine::Rect kTapArea(-120.0f, -80.0f, 245.5f, 240.0f);

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

// Only -1 counts as offline; any other value lets a download start.
bool noNetwork() { return CubeCrossPlatform::getInstance()->isNetWorkReach() == -1; }

// Each download has a downloader of its own that must outlive its report, also when the
// list closes first (the server client then installs the package itself); finished ones
// are let go when the next download starts or a tile goes.
std::vector<std::unique_ptr<engine::Downloader>>& downloaders() {
    // Holding the downloaders by pointer keeps each one at the same address when the vector grows,
    // which m_downloader relies on.
    static std::vector<std::unique_ptr<engine::Downloader>> running;
    return running;
}

void releaseFinished() {
    auto& all = downloaders();
    for (auto it = all.begin(); it != all.end();) {
        // erase already returns the element after the removed one, so the iterator steps on only
        // when the entry is kept. With running counts of 0, 1 and 0, just the middle downloader
        // stays.
        it = (*it)->runningTaskCount() == 0 ? all.erase(it) : it + 1;
    }
}

// The result is null both when no child has the name and when the child is of another type, so
// callers test it before use. The root itself must not be null.
template <typename T>
T* child(engine::Node* root, const char* name) {
    return dynamic_cast<T*>(root->getChildByName(name));
}

// Accepting null lets the state methods run on a layout that lacks some of the parts.
void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

}  // namespace

// A tile whose init fails is deleted here, as nothing else refers to it yet. A good one is handed
// to the engine's reference counting, so the caller must add it to a parent or retain it.
DownloaderBuild* DownloaderBuild::create(const std::string& name, const std::string& enName,
                                         const std::string& iconPath, const std::string& numberText,
                                         const std::string& downAddress, int index, ManualType type) {
    auto* tile = new DownloaderBuild();
    if (tile->init(name, enName, iconPath, numberText, downAddress, index, type)) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

DownloaderBuild::~DownloaderBuild() {
    // The pointer is dropped first because releaseFinished may destroy the downloader it refers
    // to. One that still has a running task stays in the list.
    m_downloader = nullptr;
    releaseFinished();
}

bool DownloaderBuild::init(const std::string& name, const std::string& enName, const std::string& iconPath,
                           const std::string& numberText, const std::string& downAddress, int index,
                           ManualType type) {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch is swallowed only when onTouchBegan returns true, so one outside the tap area, or on
    // a tile that is not downloaded, still reaches other listeners.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    m_name = name;
    m_enName = enName;
    m_iconPath = iconPath;
    m_numberText = numberText;
    m_downAddress = downAddress;
    // The number drives the manual's name, settings key and folder, while the package file keeps
    // the text as given. For "007" the name is manual_7 but the package is manual_007.zip. Text
    // without a leading number gives 0.
    m_number = std::atoi(numberText.c_str());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "manual_%d", m_number);
    m_manualName = buffer;
    std::snprintf(buffer, sizeof buffer, "manual_%d_netWork", m_number);
    m_networkKey = buffer;
    m_packagePath = writable() + "manual_" + numberText + ".zip";
    std::snprintf(buffer, sizeof buffer, "%s%s/", kFolder, m_manualName.c_str());
    m_folderPath = writable() + buffer;
    // kMarker is a format that takes the folder path. The buffer gets 32 spare characters for the
    // format's own text and is then cut to the length snprintf reports: a 40 character folder with
    // 10 more reserves 72 and ends at 50. The added text must stay below 32 characters, terminator
    // included in the reserve.
    m_markerPath.resize(m_folderPath.size() + 32);
    m_markerPath.resize(static_cast<std::size_t>(
        std::snprintf(&m_markerPath[0], m_markerPath.size(), kMarker, m_folderPath.c_str())));
    m_index = index;
    m_type = type;

    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    // An empty node stands in for a layout that could not be loaded, so m_root is never null and
    // the lookups below simply find nothing.
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root);

    m_box = child<engine::ui::ImageView>(m_root, "Image_box");
    if (m_box) m_box->loadTexture(config->fullPathForSkin("helpInterface/help2_setup_Box.png"));
    m_boxSelected = child<engine::ui::ImageView>(m_root, "Image_box_1");
    if (m_boxSelected)
        m_boxSelected->loadTexture(config->fullPathForSkin("helpInterface/help2_setup_Box_selected.png"));
    m_bottom = m_root->getChildByName("Image_bottom");
    m_modelText = child<engine::ui::Text>(m_root, "model_text");
    if (m_modelText) {
        m_modelText->setString(config->getLanguageType() == LanguageEnglish ? enName : name);
        // The width passed on is the strip's drawn width less the margin: a strip 200 wide at
        // scale 1.2 gives 230.
        if (m_bottom)
            fittext::fitText(m_modelText,
                             m_bottom->getContentSize().width * m_bottom->getScaleX() - kNameMargin);
    }
    m_icon = child<engine::ui::ImageView>(m_root, "icon_image");
    if (m_icon && engine::FileUtils::getInstance()->isFileExist(iconPath)) m_icon->loadTexture(iconPath);
    m_iconDone = child<engine::ui::ImageView>(m_root, "icon_image_1");
    // The marker file doubles as the picture of the installed manual. Before the download it does
    // not exist, so showThumbnail loads it later.
    if (m_iconDone && engine::FileUtils::getInstance()->isFileExist(m_markerPath))
        m_iconDone->loadTexture(m_markerPath);
    m_down = child<engine::ui::Button>(m_root, "Button_down");
    if (m_down) {
        m_down->addClickEventListener([this](engine::Ref* sender) { downCallback(sender); });
        if (auto* label = child<engine::ui::Text>(m_down, "button_down_text"))
            label->setString(text("Download"));
    }
    m_remove = child<engine::ui::Button>(m_root, "Button_remove");
    if (m_remove) {
        m_remove->setTitleText(text("Delete"));
        // The title stays at the middle of the button's face: moved up and aside it stood off it.
        m_remove->addClickEventListener([this](engine::Ref* sender) { removeImageElement(sender); });
    }
    m_open = child<engine::ui::Button>(m_root, "Button_open");
    if (m_open) {
        m_open->setTitleText(text("Open"));
        m_open->addClickEventListener([this](engine::Ref* sender) { openImageElement(sender); });
    }
    m_barBack = m_root->getChildByName("LoadingBar_bg");
    if (m_barBack) m_bar = child<engine::ui::LoadingBar>(m_barBack, "LoadingBar_1");

    const std::vector<manual>& records =
        type == ManualTypeMaster ? config->getBuildMasterManualData() : config->getbuildManualData();
    // index is the position in the list for this tile's type. Outside that list the bar keeps the
    // value from the layout.
    if (m_bar && index >= 0 && static_cast<std::size_t>(index) < records.size())
        m_bar->setPercent(static_cast<float>(records[static_cast<std::size_t>(index)].percent));

    // This must come before the state is read: offline it clears the stored download flag, and
    // otherwise the tile would come up as loading with no transfer possible.
    checkIntertState();
    changeCurStaues(initDownStaues());
    return true;
}

void DownloaderBuild::onEnter() { engine::Layer::onEnter(); }

void DownloaderBuild::onExit() { engine::Layer::onExit(); }

enumDownStatues DownloaderBuild::initDownStaues() const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The order of the checks decides. A .tmp file beside the package outranks both the marker and
    // the flag, and the marker outranks a flag still at 1 from the download that installed the
    // manual.
    if (files->isFileExist(m_packagePath + ".tmp")) return DownStatuesNone;
    if (files->isFileExist(m_markerPath)) return DownStatuesDone;
    if (engine::UserDefault::getInstance()->getIntegerForKey(m_networkKey.c_str(), 0) == 1)
        return DownStatuesLoading;
    return DownStatuesNone;
}

void DownloaderBuild::checkIntertState() {
    // An installed manual needs no network, so its tile neither touches the flag nor shows a
    // message.
    if (initDownStaues() == DownStatuesDone || !noNetwork()) return;
    engine::UserDefault::getInstance()->setIntegerForKey(m_networkKey.c_str(), 0);
    BlueService::getInstance()->showToast(text(kNoNetwork));
}

void DownloaderBuild::showLoading(bool shown) {
    // The button and the bar are opposites here: showing one hides the other.
    show(m_down, !shown);
    show(m_barBack, shown);
    show(m_bar, shown);
}

void DownloaderBuild::showIcon(bool downloaded) {
    show(m_box, !downloaded);
    show(m_icon, !downloaded);
    show(m_boxSelected, downloaded);
    show(m_iconDone, downloaded);
    if (m_modelText) {
        // Before the download the name is white at opacity 119 of 255, about 47 percent;
        // afterwards it is red and fully opaque.
        m_modelText->setColor(downloaded ? engine::Color3B(176, 69, 69) : engine::Color3B(255, 255, 255));
        m_modelText->setOpacity(downloaded ? 255 : 119);
    }
    show(m_remove, downloaded);
    show(m_open, downloaded);
    show(m_bottom, !downloaded);
}

void DownloaderBuild::showThumbnail() {
    // init may have run before the package arrived, so the picture is fetched again on entering
    // the done state. The image widget is changed only if the texture could be loaded.
    const std::string marker = m_markerPath;
    // The picture is loaded off the touch's frame, as the engine's background load would.
    scheduleOnce(
        [this, marker](float) {
            if (engine::TextureCache::getInstance()->addImageQuietly(marker) && m_iconDone)
                m_iconDone->loadTexture(marker);
        },
        0.0f, "thumbnail");
}

void DownloaderBuild::changeCurStaues(enumDownStatues status) {
    m_status = status;
    switch (status) {
        case DownStatuesNone:
            showLoading(false);
            showIcon(false);
            m_touchEnabled = false;
            break;
        case DownStatuesLoading:
            // The icons are left alone, so they keep the look of the state before.
            showLoading(true);
            m_touchEnabled = false;
            break;
        case DownStatuesDone:
            // showLoading would bring up either the button or the bar, so all three are hidden one
            // by one.
            show(m_down, false);
            show(m_barBack, false);
            show(m_bar, false);
            showIcon(true);
            m_touchEnabled = true;
            showThumbnail();
            break;
        case DownStatuesError:
            m_touchEnabled = false;
            if (m_down) m_down->setEnabled(true);
            engine::log("TaskError");
            // The error state keeps the widgets as they are and only makes the button usable
            // again, which is why it enables it itself before leaving.
            return;
    }
    // downCallback disables the button, and each state change makes it usable again for the next
    // attempt.
    if (m_down) m_down->setEnabled(true);
}

void DownloaderBuild::downCallback(engine::Ref* sender) {
    if (noNetwork()) {
        BlueService::getInstance()->showToast(text(kNoNetwork));
        return;
    }
    // Disabling the button keeps a second tap from starting the same download twice. The cast also
    // copes with a null sender, which manualUpdate passes if the layout has no such button.
    if (auto* button = dynamic_cast<engine::ui::Button*>(sender)) button->setEnabled(false);
    engine::log("%s", m_folderPath.c_str());
    AudioCache::getInstance()->playEffect(kClickSound);
    // This has to happen before the new downloader is added: that one has no task yet, would count
    // as finished and be destroyed at once.
    releaseFinished();
    downloaders().push_back(std::make_unique<engine::Downloader>());
    m_downloader = downloaders().back().get();
    NetRequest::getInstance()->downManual(m_downAddress, m_numberText, m_packagePath, m_downloader, m_index,
                                          m_type);
    // The flag outlives the tile, so one built later for the same manual can show the loading
    // state.
    engine::UserDefault::getInstance()->setIntegerForKey(m_networkKey.c_str(), 1);
}

// Each report sets the loading look directly and leaves m_status alone, so the bar also appears on
// a tile that did not go through changeCurStaues for this download.
void DownloaderBuild::onTaskProgress(float percent) {
    m_touchEnabled = false;
    showLoading(true);
    if (m_down) m_down->setEnabled(true);
    if (m_bar) m_bar->setPercent(percent);
}

bool DownloaderBuild::onFileTaskSuccess() {
    // The package is checked whole and swapped in as a folder, so an entry that would leave
    // the manual folder is never written.
    std::string error;
    // On failure the flag is cleared before the tile goes back to the download button; left at 1,
    // it would make a tile built later look as if it were still loading.
    if (!NetRequest::unpackPackage(m_packagePath, m_folderPath, &error)) {
        engine::log("manual package not unpacked: %s", error.c_str());
        engine::UserDefault::getInstance()->setIntegerForKey(m_networkKey.c_str(), 0);
        changeCurStaues(DownStatuesNone);
        BlueService::getInstance()->showToast(text(kNoNetwork));
        return false;
    }
    if (engine::FileUtils::getInstance()->isFileExist(m_markerPath)) {
        changeCurStaues(DownStatuesDone);
        return true;
    }
    // The package was unpacked but the marker is not visible yet, so update looks for it every
    // kPollSeconds. The result is still true, as false is kept for a failed unpacking.
    schedule([this](float dt) { update(dt); }, kPollSeconds, "poll");
    return true;
}

void DownloaderBuild::update(float) {
    if (!engine::FileUtils::getInstance()->isFileExist(m_markerPath)) return;
    // Polling ends with the first sighting, so the done state is entered once rather than on every
    // tick.
    unschedule("poll");
    changeCurStaues(DownStatuesDone);
}

// The error text is not used: the user sees the same network message for any failure, a tenth of a
// second after the tile has been reset.
void DownloaderBuild::onTaskError(std::string) {
    changeCurStaues(DownStatuesNone);
    scheduleOnce([](float) { BlueService::getInstance()->showToast(text(kNoNetwork)); }, 0.1f, "failed");
}

// The archive is not needed once its folder exists, so both opening and deleting a manual drop it.
// A missing archive is no error.
void DownloaderBuild::deletePackage() const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(m_packagePath)) files->removeFile(m_packagePath);
}

void DownloaderBuild::openImageElement(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    deletePackage();
    if (!engine::FileUtils::getInstance()->isDirectoryExist(m_folderPath)) return;
    NetRequest* net = NetRequest::getInstance();
    // The scene change carries no argument that names the manual, so its name, folder and title
    // are stored in NetRequest beforehand.
    net->setManualtype(m_manualName);
    net->setManualUrl(m_folderPath);
    const bool english = ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish;
    net->setManualTitle(english ? m_enName : m_name);
    GameSceneManager::getInstance()->changeCurScene(StateManualPageLayer,
                                                    GameSceneManager::kTransitionMoveIn);
}

void DownloaderBuild::removeImageElement(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    deletePackage();
    if (!engine::FileUtils::getInstance()->isDirectoryExist(m_folderPath)) return;
    scheduleOnce(
        [this](float) {
            AudioCache::getInstance()->playEffect(kWarnSound);
            // Nothing of the folder or the settings is touched until the user confirms; cancelling
            // has no action attached.
            engine::CallFunc* confirm = engine::CallFunc::create([this]() {
                engine::UserDefault* settings = engine::UserDefault::getInstance();
                // This manual's remembered page, not the one of the manual opened last.
                settings->setIntegerForKey(m_manualName.c_str(), 0);
                engine::FileUtils::getInstance()->removeDirectory(m_folderPath);
                // With the marker gone, a flag still at 1 would be read as a running download, so
                // it is reset along with the folder.
                settings->setIntegerForKey(m_networkKey.c_str(), 0);
                changeCurStaues(DownStatuesNone);
            });
            PopMenu* dialog = PopMenu::create(text("prompt"), text("sure delete it"), text("OK"),
                                              text("Cancel"), 2, confirm, nullptr);
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            // Without a running scene the dialog is not shown, and the manual stays installed.
            if (dialog && scene) scene->addChild(dialog, kDialogZOrder);
        },
        0.1f, "remove");
}

// The old folder goes before the new download, since its marker would otherwise keep reporting the
// manual as installed. The remembered page returns to 0 because it belonged to the old content.
void DownloaderBuild::manualUpdate() {
    deletePackage();
    engine::UserDefault::getInstance()->setIntegerForKey(m_manualName.c_str(), 0);
    engine::FileUtils::getInstance()->removeDirectory(m_folderPath);
    // The reset must precede downCallback: it enables the button, which downCallback then disables
    // for the time of the transfer.
    changeCurStaues(DownStatuesNone);
    downCallback(m_down);
    NetRequest::getInstance()->setIs_manual_update(-1);
}

void DownloaderBuild::unzipFile(const std::string& zipPath, const std::string& folder) {
    BlueService::getInstance()->unzip(zipPath, folder);
}

bool DownloaderBuild::onTouchBegan(engine::Touch* touch, engine::Event*) {
    m_armed = true;
    m_start = touch->getLocation();
    // Returning false means the moved and ended handlers are not called for this touch, so the
    // shrinking below happens only when onTouchEnded can undo it.
    if (!kTapArea.containsPoint(convertToNodeSpace(m_start)) || !m_touchEnabled) return false;
    m_root->setScale(0.95f);
    return true;
}

void DownloaderBuild::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 moved = touch->getLocation() - m_start;
    // Each axis is tested on its own. Once a touch has strayed too far it stays disarmed, even if
    // the finger comes back, so a scroll that starts on the tile does not open it.
    if (std::abs(moved.x) > kTapSlop || std::abs(moved.y) > kTapSlop) m_armed = false;
}

void DownloaderBuild::onTouchEnded(engine::Touch* touch, engine::Event*) {
    m_root->setScale(1.0f);
    // m_touchEnabled is checked a second time because the state can change while the finger is
    // down, for example when a progress report arrives.
    if (kTapArea.containsPoint(convertToNodeSpace(touch->getLocation())) && m_touchEnabled && m_armed) {
        openImageElement(this);
        engine::log("%s", m_manualName.c_str());
    }
}

/*
 * Runs an automatic search and connects to the first robot whose name is accepted. Refresh starts
 * the scan, addBluetoothList picks a device and connectBlueTooth opens the link, while a failure
 * or a lost link ends in a dialog. These steps meet in m_searchState: the event handlers set it,
 * and updateState reads it each frame to choose the status text and the usable buttons. Refresh
 * touches neither that state nor m_searchClock, so whoever starts a search again must reset both
 * first.
 */
#include "link/panels/BlueAutoConnectLayer.h"

#include <cstdlib>

#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kLightFont = "fonts/LanTing_Light.ttf";
const engine::Color4B kGreyText(204, 204, 204, 255);
constexpr int kFrontZOrder = -2;
constexpr int kBackZOrder = -100;
constexpr int kStatusZOrder = 10;
constexpr int kBlockingLayerZOrder = -1000;
constexpr int kBlockingLayerTag = -1000;
constexpr float kListTopDistance = 110.0f;
constexpr float kStatusWidthShare = 0.85f;

// A free function, because its result is needed to construct the base, before the panel's own
// members exist.
BluePanelBase::Style autoStyle() {
    BluePanelBase::Style style{};
    style.watchdogPeriod = BlueAutoConnectLayer::kWatchdogPeriod;
    style.settingsHubRebuildsMenu = true;
    style.connectingFont = kLightFont;
    style.connectingFontSize = 18.0f;
    style.scaleEffect = true;
    style.syncLayerTag = BlueAutoConnectLayer::kSyncLayerTag;
    style.registEndLog = nullptr;
    return style;
}

}  // namespace

BlueAutoConnectLayer::BlueAutoConnectLayer() : BluePanelBase(autoStyle()) {}

BlueAutoConnectLayer::~BlueAutoConnectLayer() = default;

engine::Scene* BlueAutoConnectLayer::createScene() { return sceneWith<BlueAutoConnectLayer>(); }

bool BlueAutoConnectLayer::init() {
    // The search fields are set before the base's init runs, so whatever that starts meets a fresh
    // search.
    m_acceptedWords = {"QVbot"};
    m_failedSearchCount = 0;
    m_searchState = SearchSearching;
    m_searchClock = 0.0f;
    return BluePanelBase::init();
}

void BlueAutoConnectLayer::initUI() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    CultrureService* texts = CultrureService::getInstance();

    addKeyboardListener();

    m_listView = makeListView();
    m_listView->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    adapt->setScaleScreenMin(m_listView, true);
    addChild(m_listView, kFrontZOrder);
    m_listView->setPosition(
        adapt->getToLTInByDis(m_listView, visible.width * 0.5f, kListTopDistance, AnchorPointTopMiddle));

    engine::Sprite* background = makeSprite(skin("bg_onlyblackscene.png"));
    addChild(background, kBackZOrder);
    adapt->setFillScreen(background);
    adapt->setToScreenCentor(background);

    m_statusLabel =
        engine::Label::createWithTTF(texts->getString("CustomJoystick_search_equipment"), kLightFont, 18.0f,
                                     engine::Size(visible.width * kStatusWidthShare, 0.0f),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    m_statusLabel->setTextColor(kGreyText);
    m_statusLabel->setPosition(centre);
    addChild(m_statusLabel, kStatusZOrder);

    m_ringButton = makeRingButton();
    adapt->setScaleScreenMin(m_ringButton, true);
    // The height is multiplied by the scale, so the scaling above must come first. The position is
    // one and a half scaled heights above the visible bottom: a height of 60 at scale 0.5 gives
    // 45.
    m_ringButton->setPosition(
        centre.x, origin.y + 1.5f * m_ringButton->getContentSize().height * m_ringButton->getScaleY());
    addChild(m_ringButton, kBackZOrder);

    engine::Label* ringLabel =
        engine::Label::createWithTTF(texts->getString("search again"), kLightFont, 18.0f);
    ringLabel->setTextColor(kGreyText);
    ringLabel->setPosition(177.0f, 26.0f);
    m_ringButton->addChild(ringLabel, kBackZOrder);

    m_backButton = makeBackButton();
    adapt->setScaleScreenMin(m_backButton, true);
    addChild(m_backButton, kBackZOrder);
    m_backButton->setPosition(adapt->getToLTInByDis(m_backButton, 55.0f, 55.0f, AnchorPointCenter));

    // Nothing under the panel takes a touch while it is open.
    engine::LayerColor* blocking = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, blocking);
    addChild(blocking, kBlockingLayerZOrder, kBlockingLayerTag);

    schedule([this](float dt) { updateState(dt); }, kStateKey);
}

void BlueAutoConnectLayer::onEnter() {
    engine::Layer::onEnter();
    // Makes this panel known to other code through BlueNameData; onExit takes the entry back.
    BlueNameData::getInstance()->setBlueAutoConnectLayer(this);
}

// The search starts here and not in onEnter, so its 10 seconds do not run during the transition.
// The listener is added before Refresh, so a link lost from then on is noticed.
void BlueAutoConnectLayer::onEnterTransitionDidFinish() {
    BluePanelBase::onEnterTransitionDidFinish();
    subscribe("deviceAllDisconnected",
              [this](engine::EventCustom* event) { Application_DeviceDisconnectCallfunc(event); });
    Refresh();
}

void BlueAutoConnectLayer::onExit() {
    BluePanelBase::onExit();
    BlueNameData* names = BlueNameData::getInstance();
    // A newer panel may have registered itself before this one leaves; its entry must not be
    // cleared.
    if (names->getBlueAutoConnectLayer() == this) names->setBlueAutoConnectLayer(nullptr);
    getEventDispatcher()->removeEventListenersForTarget(this);
}

std::string BlueAutoConnectLayer::connectingText() const {
    return CultrureService::getInstance()->getString("AUTOConnectingdevice");
}

// Leaving SearchSearching also halts the search clock, since updateState adds time in that state
// alone.
void BlueAutoConnectLayer::onHandshakeArrived() { m_searchState = SearchConnecting; }

void BlueAutoConnectLayer::Refresh() {
    BlueService* link = BlueService::getInstance();
    link->enableBluetooth();
    ConfigDataManager::getInstance()->setTavoType(-1);
    link->scan();
    clearSynchornization();
    // Cleared for the length of the scan; endSearch sets it again.
    setIsOnclick(false);
    // A search started again runs its full time.
    unschedule(kScanKey);
    scheduleOnce([this](float dt) { endSearch(dt); }, kSearchSeconds, kScanKey);
}

// Ends the scan itself and leaves m_searchState alone. The change to SearchNothingFound comes from
// updateState, which measures the same 10 seconds with its own clock.
void BlueAutoConnectLayer::endSearch(float /*dt*/) {
    setIsOnclick(true);
    BlueService::getInstance()->stopScan();
}

void BlueAutoConnectLayer::updateState(float dt) {
    if (!m_ringButton || !m_backButton || !m_statusLabel) return;
    CultrureService* texts = CultrureService::getInstance();
    // Each frame starts from these defaults, ring button shown and status hidden, and the cases
    // below change what differs. A state without a case keeps the defaults.
    m_ringButton->setVisible(true);
    m_statusLabel->setVisible(false);
    switch (m_searchState) {
        case SearchSearching:
            m_ringButton->setVisible(false);
            m_backButton->setEnabled(true);
            m_statusLabel->setString(texts->getString("CustomJoystick_search_equipment"));
            m_statusLabel->setVisible(true);
            m_searchClock += dt;
            if (m_searchClock > kSearchSeconds) {
                // Leaving the searching state here makes sure that one search is counted once,
                // although this code runs every frame.
                m_searchState = SearchNothingFound;
                ++m_failedSearchCount;
                if (m_failedSearchCount >= kFailedSearchLimit) {
                    // Counting starts over, so the dialog comes with the third, sixth and ninth
                    // empty search, not with each one after the third.
                    m_failedSearchCount = 0;
                    BlueService::getInstance()->stopScan();
                    showDialog(texts->getString("failtoomany"), texts->getString("Cancel"),
                               texts->getString("ConnectManually"), 2, kDialogTag, nullptr,
                               [this] { openManualList(); });
                }
            }
            break;
        case SearchNothingFound:
            m_backButton->setEnabled(true);
            m_statusLabel->setString(texts->getString("CustomJoystick_search_equip_fail"));
            m_statusLabel->setVisible(true);
            break;
        // The back button is not touched here: connectBlueTooth disabled it, and it stays so until
        // a searching, nothing-found or failed state enables it again.
        case SearchConnecting:
            m_ringButton->setVisible(false);
            break;
        case SearchFailed:
            m_backButton->setEnabled(true);
            m_statusLabel->setString(texts->getString("Faild"));
            m_statusLabel->setVisible(true);
            break;
        default:
            break;
    }
}

void BlueAutoConnectLayer::addBluetoothList(std::string found) {
    // The first accepted device changes the state below, so further devices reported by the same
    // scan end here and cannot start a second connection.
    if (m_searchState != SearchSearching || hasLeft()) return;
    std::string name;
    std::string address;
    if (!deviceOf(found, name, address)) return;
    bool accepted = false;
    // One matching word is enough; the words come from the configuration at each call, so a
    // changed list counts from the next device on.
    for (std::string& word : ConfigDataManager::getInstance()->getDeviceBlueName()) {
        if (contains(name, word)) {
            accepted = true;
            break;
        }
    }
    if (!accepted) return;

    m_searchState = SearchConnecting;
    m_addresses.push_back(address);
    m_names.push_back(name);
    BlueNameData* names = BlueNameData::getInstance();
    BlueService* link = BlueService::getInstance();
    const std::string stored = names->readData(address);
    // A robot met for the first time gets the default name, which is stored under its address, so
    // the next meeting takes the branch above.
    if (!stored.empty()) {
        link->setReSaveName(stored);
    } else {
        names->saveData(address, kDefaultRobotName);
        link->setReSaveName(kDefaultRobotName);
    }
    connectBlueTooth(address);
}

// The address is also kept in the link as the saved ID, beside the name that the callers set
// before. Both callers have already moved to SearchConnecting, without which updateState would
// enable the back button again in the next frame.
void BlueAutoConnectLayer::connectBlueTooth(std::string address) {
    addConnectMask();
    if (m_backButton) m_backButton->setEnabled(false);
    BlueService* link = BlueService::getInstance();
    link->connect(address);
    link->setReSaveID(address);
    addSpecialEffects();
}

void BlueAutoConnectLayer::disconnectedFiled() {
    // From the next frame on, updateState shows the failure text and enables the back button
    // again.
    m_searchState = SearchFailed;
    playEffect("warn.wav");
    BlueService::getInstance()->stopScan();
    CultrureService* texts = CultrureService::getInstance();
    showDialog(
        texts->getString("Faild"), texts->getString("Cancel"), texts->getString("ConnectManually"), 2,
        kDialogTag, [this] { BlueRemove(); }, [this] { openManualList(); });
}

void BlueAutoConnectLayer::openManualList() {
    // A repeated call after the panel has left must not change the scene a second time.
    if (hasLeft()) return;
    // Removing the panel may drop the last reference to it while this method is still running; the
    // extra one keeps it alive until the end.
    engine::RefPtr<BlueAutoConnectLayer> keep(this);
    leaveByRemoving();
    GameSceneManager::getInstance()->changeCurScene(StateBluetoothlistScene,
                                                    GameSceneManager::kTransitionMoveIn);
}

void BlueAutoConnectLayer::Application_DeviceDisconnectCallfunc(engine::EventCustom* /*event*/) {
    if (hasLeft()) return;
    m_searchState = SearchSearching;
    // An attempt was on screen: its effect, watchdog, dialog and mask go, so that no retry fires
    // behind the message below.
    if (isEffectShown()) {
        removeSpecialEffects();
        unschedule(kWatchdogKey);
        removeChildrenWithTag(kDialogTag);
        removeChildrenWithTag(kConnectMaskTag);
    }
    // The link was lost during synchronization: the pending close is cancelled too, otherwise it
    // would still act on the panel after the new search has begun.
    if (getChildByTag(kSyncLayerTag)) {
        removeChildrenWithTag(kSyncLayerTag);
        removeChildrenWithTag(kDialogTag);
        removeChildrenWithTag(kConnectMaskTag);
        unschedule(kCloseKey);
    }
    BlueService::getInstance()->stopScan();
    CultrureService* texts = CultrureService::getInstance();
    showDialog(
        texts->getString("device_disconnect"), texts->getString("OK"), "", 1, engine::Node::INVALID_TAG,
        [this] {
            m_searchState = SearchSearching;
            // Without this reset the new search would inherit the time already spent and end
            // early.
            m_searchClock = 0.0f;
            Refresh();
        },
        nullptr);
}

void BlueAutoConnectLayer::refushCallback(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    // Acts as soon as the finger goes down, unlike the back button, which waits for the release.
    if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
    m_searchState = SearchSearching;
    m_searchClock = 0.0f;
    playEffect("wirelwss_btn_click.wav");
    Refresh();
}

void BlueAutoConnectLayer::backBtnClick(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    playEffect("backbtn.wav");
    BlueRemove();
}

void BlueAutoConnectLayer::selectedItemEvent(engine::Ref* /*sender*/, engine::ui::ListView::EventType type) {
    if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
    connectSelectedRow(false, false);
}

// The row is built from the address; the name is not used.
void BlueAutoConnectLayer::showBluetoothList(std::string /*name*/, std::string address) {
    appendDeviceRow(address, kLightFont);
}

// Looks for the smallest third field, so of the values 2.5, 1.0 and 1.0 the second entry is taken:
// the strict comparison keeps the earlier one on a tie. An empty list does nothing.
void BlueAutoConnectLayer::connectNearestDevice() {
    if (m_candidates.empty()) return;
    std::size_t nearest = 0;
    double nearestValue = 0.0;
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const std::vector<std::string> fields = splitFound(m_candidates[i]);
        // One entry with fewer than three fields gives up the whole choice, with the list left as
        // it is. It also makes the reads of fields 0 and 1 below valid.
        if (fields.size() < 3) return;
        // A text that is no number counts as 0 and so beats every positive distance.
        const double value = std::strtod(fields[2].c_str(), nullptr);
        if (i == 0 || value < nearestValue) {
            nearest = i;
            nearestValue = value;
        }
    }
    const std::vector<std::string> fields = splitFound(m_candidates[nearest]);
    const std::string address = fields[1];
    m_searchState = SearchConnecting;
    m_addresses.push_back(address);
    m_names.push_back(fields[0]);
    BlueNameData* names = BlueNameData::getInstance();
    std::string robotName = names->readData(address);
    // An unknown robot gets a generated name here, which this method does not store, whereas
    // addBluetoothList stores the default one.
    if (robotName.empty()) robotName = names->getCurRandomName(address);
    BlueService::getInstance()->setReSaveName(robotName);
    connectBlueTooth(address);
    m_candidates.clear();
}

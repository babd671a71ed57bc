/*
 * Runs the shared part of a pop-up panel that lists found robots, connects to the tapped one and
 * leaves once its registration ends. A selected row starts the connection, the waiting effects and
 * a watchdog that retries the saved address until it gives up. The handshake event stops the
 * watchdog, shows the synchronization layer and arms a timeout; the registration event or that
 * timeout then closes the panel. Row numbers tie the list view to the address and name vectors, so
 * the three must stay in step. Once m_left is set, later selections, handshakes and leave requests
 * do nothing.
 */
#include "link/panels/BluePanelBase.h"

#include <utility>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"
#include "update/SynchronizationScene.h"

namespace {

// Tolerance for the retry clock, which adds up the ticks' float intervals.
constexpr float kClockSlack = 1e-3f;
// Used with a one-second RotateBy, so a full turn of the spinner takes 2 s.
constexpr float kSpinnerDegreesPerSecond = 180.0f;
// Measured from the spinner's lower edge down to the label's position, not from the spinner's
// centre.
constexpr float kConnectingLabelGap = 70.0f;
constexpr float kListWidth = 570.0f;
constexpr float kListHeight = 220.0f;
const engine::Color4B kGreyText(204, 204, 204, 255);
// The row's label sits this far left of the row picture's right edge.
constexpr float kRowLabelInset = 362.0f;
// Height above the row's bottom edge, as both the row and the label are anchored at their lower
// left corner.
constexpr float kRowLabelY = 27.0f;

}  // namespace

BluePanelBase::~BluePanelBase() = default;

// The search is case-sensitive and matches anywhere in the name. An empty word accepts every name,
// an empty one included.
bool BluePanelBase::contains(std::string& name, std::string& word) {
    return word.empty() || name.find(word) != std::string::npos;
}

// Cuts the text at each '&' and keeps empty fields, so positions stay meaningful: "R1&A7&x" gives
// "R1", "A7", "x", and "R1&" gives "R1" and "". An empty text still yields one empty field, so the
// result has at least one element.
std::vector<std::string> BluePanelBase::splitFound(const std::string& found) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = found.find('&', start);
        fields.push_back(found.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

// Needs a non-empty second field; further fields are ignored. The name may be empty: "&A7"
// succeeds with name "" and address "A7". On false both output strings keep their old values, so
// callers must check the result before using them.
bool BluePanelBase::deviceOf(const std::string& found, std::string& name, std::string& address) {
    const std::vector<std::string> fields = splitFound(found);
    if (fields.size() < 2 || fields[1].empty()) return false;
    name = fields[0];
    address = fields[1];
    return true;
}

// The state is reset before the interface is built, because the reset sets the effect pointers to
// null and empties the device vectors. A clip layer that can't be created is skipped and the panel
// still opens.
bool BluePanelBase::init() {
    if (!engine::Layer::init()) return false;
    resetConnectionState();
    initUI();
    if (ClipLayer* clip = ClipLayer::create()) addChild(clip, kClipLayerZOrder);
    return true;
}

// The link's per-connection state is reset before the panel subscribes, so the handlers start from
// a clean attempt. Waiting for the end of the transition keeps link events from reaching the panel
// while it is still moving in.
void BluePanelBase::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    BlueService* link = BlueService::getInstance();
    link->enableBluetooth();
    link->resetVariable();
    subscribe("deviceConnected",
              [this](engine::EventCustom* event) { Application_ConnectedCallFunc(event); });
    subscribe("deviceConnectedFailed",
              [this](engine::EventCustom* event) { Application_FaildConnectedCallFunc(event); });
    subscribe("deviceShakeHandle",
              [this](engine::EventCustom* event) { Application_eventDeviceShakeHandleCallfunc(event); });
    subscribe("requestRegistEnd",
              [this](engine::EventCustom* event) { Application_eventRegistEndCallfunc(event); });
}

// Stops the watchdog and the scan but leaves the link open, so a robot connected here stays
// connected after the panel has gone.
void BluePanelBase::onExit() {
    engine::Layer::onExit();
    unschedule(kWatchdogKey);
    BlueService::getInstance()->stopScan();
}

// Drops the effect pointers without removing their nodes. While the effects are on the screen,
// removeSpecialEffects has to come first, or the nodes would stay as children that nothing here
// can reach.
void BluePanelBase::resetConnectionState() {
    m_registEnd = false;
    m_isOnclick = true;
    m_names.clear();
    m_addresses.clear();
    m_reconnectCount = 0;
    m_deviceIcon = nullptr;
    m_spinner = nullptr;
    m_connectingLabel = nullptr;
}

std::string BluePanelBase::skin(const char* picture) {
    return ConfigDataManager::getInstance()->fullPathForSkin(picture);
}

// Falls back to an empty sprite when the picture can't be loaded, so callers can position and
// scale the result without a null check.
engine::Sprite* BluePanelBase::makeSprite(const std::string& picture) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    return sprite ? sprite : engine::Sprite::create();
}

// The callback holds a bare pointer to the panel, so the button must not outlive it. The caller
// still has to add the button to the tree and place it.
engine::ui::Button* BluePanelBase::makeRingButton() {
    auto* ring =
        engine::ui::Button::create(skin("ui_bluetoothlist_ring.png"), skin("ui_bluetoothlist_ringclick.png"));
    ring->setSwallowTouches(true);
    ring->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        refushCallback(sender, type);
    });
    return ring;
}

engine::ui::Button* BluePanelBase::makeBackButton() {
    auto* back = engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"));
    back->setScale9Enabled(true);
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { backBtnClick(sender, type); });
    return back;
}

engine::ui::ListView* BluePanelBase::makeListView() {
    auto* list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    // The bar stays invisible.
    list->setScrollBarEnabled(false);
    list->setContentSize(engine::Size(kListWidth, kListHeight));
    list->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    const std::function<void(engine::Ref*, engine::ui::ListView::EventType)> onSelect =
        [this](engine::Ref* sender, engine::ui::ListView::EventType type) {
            selectedItemEvent(sender, type);
        };
    list->addEventListener(onSelect);
    return list;
}

void BluePanelBase::addKeyboardListener() {
    // The panel lies over a screen as a pop-up does: the back key is its own, and the screen
    // under it does not see it.
    backkey::closeWith(this, [this] { onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr); });
}

// Binding the listener to the panel's place in the scene graph is what lets BlueRemove drop all of
// these subscriptions with one call for this target.
void BluePanelBase::subscribe(const std::string& eventName,
                              std::function<void(engine::EventCustom*)> handler) {
    auto* listener = engine::EventListenerCustom::create(eventName, handler);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Adds the row alone and leaves m_addresses and m_names untouched. The caller must append to both
// in the same order, since connectSelectedRow uses the row's index to look up the device. The
// label shows the name saved for the address, or a random one when none is saved.
void BluePanelBase::appendDeviceRow(const std::string& address, const char* font) {
    if (!m_listView) return;
    BlueNameData* names = BlueNameData::getInstance();
    std::string text = names->readData(address);
    if (text.empty()) text = names->getCurRandomName(address);

    engine::ui::ImageView* picture = engine::ui::ImageView::create(skin("ui_bluelist_bg.png"));
    picture->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    const engine::Size size = picture->getContentSize();

    // A plain widget of the picture's size is the list item: it gives the list its row height and
    // takes the touch for the label and picture inside it.
    auto* row = engine::ui::Widget::create();
    row->setContentSize(size);
    row->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    row->setTouchEnabled(true);

    engine::Label* label = engine::Label::createWithTTF(text, font, 18.0f);
    label->setTextColor(kGreyText);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // For a picture 570 wide the label starts at x = 570 - 362 = 208.
    label->setPosition(size.width - kRowLabelInset, kRowLabelY);
    row->addChild(label, 0);
    row->addChild(picture, 0);
    m_listView->pushBackCustomItem(row);
}

// Order matters here: the robot's address is saved on the link before the effects start, because
// the watchdog they launch reconnects to that saved address. The range check covers m_addresses,
// so m_names must be just as long for its lookup by the same index.
void BluePanelBase::connectSelectedRow(bool disableRing, bool resetProductType) {
    if (!m_listView || m_left) return;
    const long index = m_listView->getCurSelectedIndex();
    // A selection that names no listed device starts nothing, so it must not block the panel.
    if (index < 0 || static_cast<std::size_t>(index) >= m_addresses.size()) return;
    const std::size_t row = static_cast<std::size_t>(index);

    addConnectMask();
    if (disableRing && m_ringButton) m_ringButton->setEnabled(false);
    if (m_backButton) m_backButton->setEnabled(false);
    if (resetProductType) ConfigDataManager::getInstance()->setTavoType(-1);

    const std::string address = m_addresses[row];
    BlueService* link = BlueService::getInstance();
    link->connect(address);
    link->setReSaveID(address);
    // A name saved for this address wins over the one found by the scan, which is the fallback
    // from the same row.
    std::string robotName = BlueNameData::getInstance()->readData(link->getReSaveID());
    if (robotName.empty()) robotName = m_names[row];
    link->setReSaveName(robotName);
    addSpecialEffects();
}

// An empty action becomes a null callback, which is how one-button dialogs are made. If the dialog
// can't be created, nothing is shown and neither action runs.
void BluePanelBase::showDialog(const std::string& content, const std::string& firstText,
                               const std::string& secondText, int kind, int tag,
                               std::function<void()> firstAction, std::function<void()> secondAction) {
    engine::CallFunc* first = firstAction ? engine::CallFunc::create(std::move(firstAction)) : nullptr;
    engine::CallFunc* second = secondAction ? engine::CallFunc::create(std::move(secondAction)) : nullptr;
    PopMenu* dialog = PopMenu::create("", content, firstText, secondText, kind, first, second);
    if (!dialog) return;
    dialog->setBackKeyPressesConfirm();
    // A dialog without a tag can't be found by removeChildrenWithTag later, so pass a tag when it
    // must be taken down from outside.
    if (tag == engine::Node::INVALID_TAG) {
        addChild(dialog, kDialogZOrder);
    } else {
        addChild(dialog, kDialogZOrder, tag);
    }
}

// Each call adds another mask under the same tag; removeChildrenWithTag takes down all of them,
// however many have piled up.
void BluePanelBase::addConnectMask() {
    if (LayerMask* mask = LayerMask::create()) addChild(mask, kConnectMaskZOrder, kConnectMaskTag);
}

void BluePanelBase::removeChildrenWithTag(int tag) {
    while (getChildByTag(tag)) removeChildByTag(tag, true);
}

void BluePanelBase::playEffect(const char* name) {
    AudioCache::getInstance()->playEffect(name, false, false);
}

// The vectors and the rows are emptied together, otherwise a row's index would point at the wrong
// device. The list view may not exist yet.
void BluePanelBase::clearSynchornization() {
    m_names.clear();
    m_addresses.clear();
    if (m_listView) m_listView->removeAllItems();
}

// The pointers are cleared after the removal because the panel doesn't own the nodes and they may
// be gone by then. The watchdog keeps running; callers that are done waiting must unschedule it
// themselves.
void BluePanelBase::removeSpecialEffects() {
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_deviceIcon), static_cast<engine::Node*>(m_spinner),
          static_cast<engine::Node*>(m_connectingLabel)}) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    m_deviceIcon = nullptr;
    m_spinner = nullptr;
    m_connectingLabel = nullptr;
}

// Old effects are removed first so that a repeated attempt doesn't stack a second set. Starting
// the effects also restarts the retry clock, the count and the watchdog, so this call begins a
// full new round of attempts.
void BluePanelBase::addSpecialEffects() {
    if (isEffectShown()) removeSpecialEffects();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();

    m_deviceIcon = makeSprite(skin("icon_bluetooth_bluelist.png"));
    m_deviceIcon->setPosition(window.width * 0.5f, window.height * 0.5f);
    if (m_style.scaleEffect) adapt->setScaleScreenMin(m_deviceIcon, true);
    addChild(m_deviceIcon, 0);

    m_spinner = makeSprite(skin("ui_lang_white.png"));
    m_spinner->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    if (m_style.scaleEffect) adapt->setScaleScreenMin(m_spinner, true);
    m_spinner->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(1.0f, kSpinnerDegreesPerSecond)));
    addChild(m_spinner);

    // Read after the spinner has been scaled, so the gap fits its size on the screen: a height of
    // 100 at scale 0.5 gives 25, and the label sits 25 + 70 = 95 below the spinner's centre.
    const float halfSpinner = m_spinner->getContentSize().height * m_spinner->getScaleY() * 0.5f;
    m_connectingLabel = engine::Label::createWithSystemFont(connectingText(), m_style.connectingFont,
                                                            m_style.connectingFontSize);
    m_connectingLabel->setPosition(m_spinner->getPositionX(),
                                   m_spinner->getPositionY() - halfSpinner - kConnectingLabelGap);
    if (m_style.scaleEffect) adapt->setScaleScreenMin(m_connectingLabel, true);
    addChild(m_connectingLabel);

    m_retryClock = 0.0f;
    m_tryCount = 0.0f;
    // A fresh attempt gets a fresh period.
    unschedule(kWatchdogKey);
    schedule([this](float dt) { update(dt); }, kWatchdogInterval, kWatchdogKey);
}

void BluePanelBase::update(float dt) {
    // The count is taken before this tick can raise it. With a limit of 3, the third retry raises
    // it to 3 and the next tick closes the link and reports the failure.
    const float tries = m_tryCount;
    m_retryClock += dt;
    if (tries >= static_cast<float>(kRestartLimit)) {
        unschedule(kWatchdogKey);
        BlueService::getInstance()->bluetoothClose();
        disconnectedFiled();
        return;
    }
    // Without the slack, a sum of ticks that ends at 9.9996 for a period of 10 would miss it and
    // retry one tick late.
    if (m_retryClock + kClockSlack >= m_style.watchdogPeriod) {
        m_retryClock = 0.0f;
        m_tryCount += 1.0f;
        threeDisconnect();
    }
}

// Asks for the connection twice: at once, and again after kReconnectDelay through updateShakeHand.
// Both use the address saved on the link.
void BluePanelBase::threeDisconnect() {
    schedule([this](float dt) { updateShakeHand(dt); }, kReconnectDelay, kReconnectKey);
    BlueService* link = BlueService::getInstance();
    link->connect(link->getReSaveID());
}

void BluePanelBase::updateShakeHand(float /*dt*/) {
    // The schedule repeats by itself, so it is cancelled on its first run to make the second
    // request a single one.
    unschedule(kReconnectKey);
    BlueService* link = BlueService::getInstance();
    link->connect(link->getReSaveID());
}

// The work waits for kHandshakeDelay, and the watchdog is stopped only inside that delayed step. A
// handshake arriving after the panel has begun to leave is ignored.
void BluePanelBase::Application_eventDeviceShakeHandleCallfunc(engine::EventCustom* /*event*/) {
    if (m_left) return;
    onHandshakeArrived();
    scheduleOnce(
        [this](float) {
            if (isEffectShown()) removeSpecialEffects();
            if (SynchronizationScene* sync = SynchronizationScene::create()) {
                if (m_style.syncLayerTag == engine::Node::INVALID_TAG) {
                    addChild(sync);
                } else {
                    addChild(sync, 0, m_style.syncLayerTag);
                }
            }
            unschedule(kWatchdogKey);
            BlueService::getInstance()->VirtualCallfun();
            // Any earlier timeout is dropped first, so that a repeated handshake gets the whole
            // registration time again.
            unschedule(kCloseKey);
            scheduleOnce([this](float dt) { updateOnce(dt); }, kRegistrationTimeout, kCloseKey);
        },
        kHandshakeDelay, kHandshakeKey);
}

void BluePanelBase::updateOnce(float /*dt*/) {
    unschedule(kCloseKey);
    BlueRemove();
}

// Acts on the first event only, until resetConnectionState clears the flag. The pending timeout is
// cancelled because the panel is leaving now.
void BluePanelBase::Application_eventRegistEndCallfunc(engine::EventCustom* /*event*/) {
    if (m_registEnd) return;
    m_registEnd = true;
    if (m_style.registEndLog) engine::log("%s", m_style.registEndLog);
    unschedule(kCloseKey);
    BlueRemove();
}

// Leaves in one of two ways: from the main menu, the firmware screen or, if the style says so, the
// settings screen, a new main menu is built; from other states the panel just removes itself. The
// m_left check makes a second request harmless, for instance a back key after the registration
// ended.
void BluePanelBase::BlueRemove() {
    if (m_left) return;
    GameSceneManager* manager = GameSceneManager::getInstance();
    const eGameState state = manager->getGameState();
    const bool rebuildMenu = state == StateMainScene || state == StateFirmwareUpdateScene ||
                             (m_style.settingsHubRebuildsMenu && state == StateConfigScene);
    // Without a main menu to build the panel just goes, or it would stay for good.
    if (rebuildMenu && manager->hasScreen(StateMainScene)) {
        // Set before the menu is built, so that anything reaching the panel during that call
        // already finds it leaving.
        m_left = true;
        manager->BlueHome();
        // The old scene takes the panel with it at the next frames; until then it is inert.
        unscheduleAllCallbacks();
        getEventDispatcher()->removeEventListenersForTarget(this);
        return;
    }
    leaveByRemoving();
}

void BluePanelBase::leaveByRemoving() {
    m_left = true;
    // The parent's reference may be the last one. Holding another keeps the panel alive until this
    // function returns, instead of being destroyed in the middle of its own removal.
    engine::RefPtr<BluePanelBase> keep(this);
    removeFromParentAndCleanup(true);
}

// A bare connection changes nothing here: the watchdog runs on until the handshake arrives.
void BluePanelBase::Application_ConnectedCallFunc(engine::EventCustom* /*event*/) {}

void BluePanelBase::Application_FaildConnectedCallFunc(engine::EventCustom* /*event*/) {}

void BluePanelBase::onKeyPressed(engine::EventKeyboard::KeyCode /*keyCode*/, engine::Event* /*event*/) {}

// Neither argument is read, so the back-key handler can pass a null event. The key code isn't
// checked either: any call leaves the panel unless the dialog flag is set.
void BluePanelBase::onKeyReleased(engine::EventKeyboard::KeyCode /*keyCode*/, engine::Event* /*event*/) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getIsCanelExit()) {
        // A two-button dialog is open: the key only closes that state.
        config->setIsCanelExit(false);
        return;
    }
    BlueRemove();
}

// Does nothing once the robot has shaken hands; this is tested at the call, not again when the
// delayed dialog opens. The text argument is unused, and the dialog's single button leaves the
// panel.
void BluePanelBase::RestartMasterCC(std::string /*text*/) {
    if (BlueService::getInstance()->getIsShakeHands()) return;
    scheduleOnce(
        [this](float) {
            playEffect("warn.wav");
            CultrureService* texts = CultrureService::getInstance();
            showDialog(
                texts->getString("restart master"), texts->getString("OK"), "", 1, engine::Node::INVALID_TAG,
                [this] { BlueRemove(); }, nullptr);
        },
        kHandshakeDelay, kRestartPromptKey);
}

/*
 * Shows found robots as entries around a turning radar and connects to the one the user taps. Link
 * events bring device texts to addBluetoothList, which filters them and has addFind draw an entry.
 * The entry's tag is its index in m_names and m_addresses, so these lists, m_entryCount and the
 * drawn entries must change together. A tap ends the scan, opens the link and starts a watchdog in
 * addAction; update then retries, and finally gives up with a dialog. A handshake event leads home
 * instead.
 */
#include "link/panels/BlueConnectScene.h"

#include <cmath>
#include <cstdlib>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemFont.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueNameData.h"
#include "link/panels/BluePanelBase.h"
#include "link/BlueService.h"

namespace {

constexpr const char* kBoldFont = "fonts/LanTing_Bold.ttf";
constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";
constexpr float kTitleFontSize = 24.0f;
constexpr int kLabelFontSize = 18;
constexpr int kLaterLabelFontSize = 21;
const engine::Color4B kGreyText(204, 204, 204, 255);
// From the visible area's top-left corner.
const engine::Vec2 kTitleOffset(480.0f, -46.0f);
const engine::Vec2 kBackOffset(55.0f, -55.0f);

constexpr float kEntryGrowSeconds = 0.5f;
constexpr float kEntryMoveSeconds = 0.5f;
constexpr float kRippleStagger = 0.5f;
constexpr float kRippleSmall = 0.3f;
constexpr float kRippleLarge = 1.3f;
constexpr float kRippleGrowSeconds = 2.0f;
// Shown and fading time add up to the 2 seconds of growth, so the two endless loops of a ripple in
// addAction stay in step.
constexpr float kRippleShownSeconds = 1.5f;
constexpr float kRippleFadeSeconds = 0.5f;
// The watchdog's sums of 0.2 s land a hair under 10 s.
constexpr float kClockSlack = 1e-3f;

std::string skin(const char* picture) { return ConfigDataManager::getInstance()->fullPathForSkin(picture); }

// The picture, or an empty sprite when it is missing.
engine::Sprite* makeSprite(const char* picture) {
    engine::Sprite* sprite = engine::Sprite::create(skin(picture));
    return sprite ? sprite : engine::Sprite::create();
}

void playEffect(const char* name) { AudioCache::getInstance()->playEffect(name, false, false); }

// The origin is added because the visible area need not begin at 0, 0.
engine::Vec2 visibleCentre() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return engine::Vec2(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
}

// The y axis points up, so the top edge is the origin plus the height and the offsets kept for it
// have a negative y.
engine::Vec2 visibleTopLeft() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return engine::Vec2(origin.x, origin.y + director->getVisibleSize().height);
}

// Builds a new action at each call, as a running action belongs to one node and cannot be shared.
engine::RepeatForever* sweepTurning() {
    return engine::RepeatForever::create(
        engine::RotateBy::create(BlueConnectScene::kSweepSeconds, BlueConnectScene::kSweepDegrees));
}

}  // namespace

// Gives null when the scene cannot be made; when only the layer fails, the scene comes back empty.
engine::Scene* BlueConnectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (BlueConnectScene* layer = BlueConnectScene::create()) scene->addChild(layer);
    return scene;
}

BlueConnectScene::~BlueConnectScene() = default;

bool BlueConnectScene::init() {
    if (!engine::Layer::init()) return false;
    m_addresses.clear();
    m_names.clear();
    // One parent for all found robots lets clearSynchornization drop them in one call, and lets
    // QvMenuCallback go through them without meeting the rings or the background.
    m_entries = engine::Node::create();
    addChild(m_entries);
    m_disconnectCount = 0;
    initUI();
    return true;
}

void BlueConnectScene::initUI() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    m_entryCount = 0;
    const engine::Vec2 centre = visibleCentre();
    const engine::Vec2 topLeft = visibleTopLeft();

    engine::Sprite* background = makeSprite("bg_onlyblackscene.png");
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background->setPosition(centre);
    addChild(background, kBackgroundZOrder);

    engine::Label* title = engine::Label::createWithTTF(
        CultrureService::getInstance()->getString("Bluetooth devices"), kBoldFont, kTitleFontSize);
    title->setTextColor(kGreyText);
    title->setPosition(topLeft + kTitleOffset);
    addChild(title, kTitleZOrder);

    m_outerRing = makeSprite("ui_blueConnect_outloop.png");
    m_outerRing->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_outerRing->setPosition(centre);
    addChild(m_outerRing);

    engine::Sprite* innerRing = makeSprite("ui_blueConnect_inloop.png");
    // No field holds this sprite; addAction finds it by this name to hide it.
    innerRing->setName(kInnerRingName);
    innerRing->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    innerRing->setPosition(centre);
    addChild(innerRing);

    // It turns about the middle of its lower edge, the radar's centre.
    m_sweep = makeSprite("ui_blueConnect_Sector.png");
    m_sweep->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    m_sweep->setPosition(centre);
    m_sweep->runAction(sweepTurning());
    addChild(m_sweep);

    m_backButton = engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"));
    m_backButton->setPosition(topLeft + kBackOffset);
    m_backButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { backBtnClick(sender, type); });
    addChild(m_backButton);
}

void BlueConnectScene::loopAction() {
    if (m_sweep) m_sweep->runAction(sweepTurning());
}

void BlueConnectScene::backBtnClick(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    playEffect("backbtn.wav");
    GameSceneManager::getInstance()->home();
}

// Nothing happens on the press; the release does the work.
void BlueConnectScene::onKeyPressed(engine::EventKeyboard::KeyCode /*keyCode*/, engine::Event* /*event*/) {}

void BlueConnectScene::onKeyReleased(engine::EventKeyboard::KeyCode /*keyCode*/, engine::Event* /*event*/) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag is used up by one release, so the next one leaves the screen. The key code is not
    // looked at.
    if (config->getIsCanelExit()) {
        // A two-button dialog was open: this press was its own.
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->changeCurScene(StateMainScene, GameSceneManager::kTransitionMoveIn);
}

void BlueConnectScene::onEnter() { engine::Layer::onEnter(); }

// Turns a member function into a listener tied to this node, which is why onExit can remove every
// subscription with one call.
engine::EventListenerCustom* BlueConnectScene::subscribe(
    LinkEvent event, void (BlueConnectScene::*handler)(engine::EventCustom*)) {
    auto* listener = engine::EventListenerCustom::create(
        BlueService::eventName(event), [this, handler](engine::EventCustom* e) { (this->*handler)(e); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return listener;
}

void BlueConnectScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    BlueService* link = BlueService::getInstance();
    link->enableBluetooth();
    link->resetVariable();
    // The subscriptions come before Refresh, so the first devices of the new scan already find
    // their listener.
    m_foundListener =
        subscribe(LinkEvent::BlueNameEvent, &BlueConnectScene::Application_UpdateResultCallFunc1);
    subscribe(LinkEvent::DeviceConnected, &BlueConnectScene::Application_ConnectedCallFunc);
    subscribe(LinkEvent::DeviceConnectedFailed, &BlueConnectScene::Application_FaildConnectedCallFunc);
    subscribe(LinkEvent::DeviceShakeHandle, &BlueConnectScene::Application_eventDeviceShakeHandleCallfunc);
    Refresh();
}

void BlueConnectScene::onExit() {
    engine::Layer::onExit();
    getEventDispatcher()->removeEventListenersForTarget(this);
    // The listener was just removed, so the pointer must not be used any more.
    m_foundListener = nullptr;
    // Also cancels the delayed steps after a handshake, which would otherwise still lead home from
    // a screen already left.
    stopAllActions();
    // A screen that has gone must neither retry nor close the next screen's link.
    unschedule(kWatchdogKey);
    unschedule(kStaleCheckKey);
    BlueService::getInstance()->stopScan();
}

void BlueConnectScene::Application_UpdateResultCallFunc1(engine::EventCustom* event) {
    const char* text = event ? static_cast<const char*>(event->getUserData()) : nullptr;
    // An event without a text is ignored; building a string from the null pointer would be
    // undefined.
    if (!text) return;
    engine::log("pppppppppppp:%s", text);
    addBluetoothList(text);
}

// A connection alone does not finish the job: the screen waits for the handshake event.
void BlueConnectScene::Application_ConnectedCallFunc(engine::EventCustom* /*event*/) {}

// Nothing is shown for a single failure. The watchdog started by the tap keeps counting and asks
// again.
void BlueConnectScene::Application_FaildConnectedCallFunc(engine::EventCustom* /*event*/) {}

// Waits one step, calls VirtualCallfun, waits another step and then goes home. The two calls
// capture nothing and reach their objects through the singletons.
void BlueConnectScene::Application_eventDeviceShakeHandleCallfunc(engine::EventCustom* /*event*/) {
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kHandshakeStep),
        engine::CallFunc::create([] { BlueService::getInstance()->VirtualCallfun(); }),
        engine::DelayTime::create(kHandshakeStep),
        engine::CallFunc::create([] { GameSceneManager::getInstance()->home(); })));
}

bool BlueConnectScene::contains(std::string& text, std::string& part) {
    return BluePanelBase::contains(text, part);
}

void BlueConnectScene::addBluetoothList(std::string text) {
    std::string name;
    std::string address;
    // A text that cannot be split into name and address is dropped.
    if (!BluePanelBase::deviceOf(text, name, address)) return;
    bool accepted = false;
    for (std::string& word : ConfigDataManager::getInstance()->getDeviceBlueName()) {
        if (contains(name, word)) {
            accepted = true;
            break;
        }
    }
    if (!accepted) return;
    // A scan may report the same robot again and again; the address decides, so two robots with
    // equal names both get an entry.
    for (const std::string& listed : m_addresses) {
        if (listed == address) return;
    }
    // Both lists grow together, and before addFind, so the new entry's index is valid as soon as
    // it can be tapped.
    m_names.push_back(name);
    m_addresses.push_back(address);
    addFind(address, name);
}

// The name stored for this address wins; otherwise one is generated. The advertised name is not
// used for the label.
std::string BlueConnectScene::modifyBluetoothName(std::string address, std::string /*name*/) {
    BlueNameData* names = BlueNameData::getInstance();
    std::string saved = names->readData(address);
    return saved.empty() ? names->getCurRandomName(address) : saved;
}

void BlueConnectScene::addFind(std::string address, std::string name) {
    ++m_entryCount;
    // Counts from 1: the first entry gets tag 0 and, in the angle below, a whole radian.
    const int k = m_entryCount;
    const int r1 = std::rand();

    engine::Node* holder = engine::Node::create();
    // The entry's index in the found lists, for the tap.
    holder->setTag(k - 1);
    holder->setScale(0.0f);
    holder->runAction(engine::EaseBounceInOut::create(engine::ScaleTo::create(kEntryGrowSeconds, 1.0f)));

    if (m_sweep) m_sweep->setBlendFunc(engine::BlendFunc{engine::blend::ONE, engine::blend::ONE});

    // Picture and label share this handler, so a tap on either one selects the robot.
    auto tapped = [this](engine::Ref* sender) { QvMenuCallback(sender); };
    const std::string icon = skin("ui_blueConnect_qv.png");
    engine::MenuItemImage* image = engine::MenuItemImage::create(icon, icon, tapped);
    image->setPosition(0.0f, 0.0f);

    const std::string text = modifyBluetoothName(address, name);
    // Font name and size are static settings that apply to items created afterwards, so they must
    // be set before the label and are changed again after it.
    engine::MenuItemFont::setFontName(kRegularFont);
    engine::MenuItemFont::setFontSize(kLabelFontSize);
    engine::MenuItemFont* label = engine::MenuItemFont::create(text, tapped);
    label->setColor(engine::Color3B::WHITE);
    engine::MenuItemFont::setFontSize(kLaterLabelFontSize);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(image->getPositionX(), image->getPositionY() - image->getContentSize().height);

    engine::Menu* menu = engine::Menu::create({image, label});
    menu->setPosition(0.0f, 0.0f);
    menu->setScale(1.0f);
    holder->addChild(menu);

    const float width = m_outerRing ? m_outerRing->getContentSize().width : 0.0f;
    const engine::Vec2 ring = m_outerRing ? m_outerRing->getPosition() : visibleCentre();
    const int r2 = std::rand();
    // This entry has drawn both its numbers, so the seed serves the next one. It changes once a
    // second: entries that follow within the same second may draw equal numbers, and then the
    // count in the angle alone keeps them apart.
    std::srand(static_cast<unsigned int>(engine::Clock::wallClockMillis() / 1000));
    // One radian further round than the entry before, plus up to one at random; between a
    // tenth and three tenths of the ring's width out.
    const float angle = static_cast<float>(r1 % 100) / 100.0f + 0.1f + static_cast<float>(k);
    // With a width of 500 the spread is 100 and the fixed part 50, so the radius runs from 50 to
    // 149. The test for a spread above 0 also prevents a division by zero in the remainder.
    const int spread = static_cast<int>(width * 0.5f * 0.4f);
    // A ring without a picture has no width: the entries then sit at the centre.
    const int radius =
        static_cast<int>(width * 0.5f * 0.2f + static_cast<float>(spread > 0 ? r2 % spread : 0));
    holder->setPosition(ring.x + std::cos(angle) * static_cast<float>(radius),
                        ring.y + std::sin(angle) * static_cast<float>(radius));
    m_entries->addChild(holder, kEntryZOrder);
}

void BlueConnectScene::QvMenuCallback(engine::Ref* sender) {
    BlueService* link = BlueService::getInstance();
    // Scanning ends first, so that no new entry appears while the chosen robot is being connected.
    link->stopScan();
    // Climbs from the tapped item to its menu and on to the holder with the tag. If a cast fails
    // the rest becomes null and the check below returns before any connection.
    auto* item = dynamic_cast<engine::Node*>(sender);
    auto* menu = item ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
    engine::Node* holder = menu ? menu->getParent() : nullptr;
    if (menu) {
        // A second tap on the same robot must not start another connection.
        menu->setEnabled(false);
        getEventDispatcher()->pauseEventListenersForTarget(menu);
    }
    playEffect("wirelwss_btn_click.wav");
    // The negative case is tested before the conversion, which would turn -1 into a huge index.
    // The upper bound guards against an entry whose lists have been cleared.
    if (!holder || holder->getTag() < 0 || static_cast<std::size_t>(holder->getTag()) >= m_names.size())
        return;
    const std::size_t index = static_cast<std::size_t>(holder->getTag());

    link->connect(m_addresses[index]);
    // The saved ID must be set before the next line reads it back, and the retries connect to it
    // later.
    link->setReSaveID(m_addresses[index]);
    const std::string saved = BlueNameData::getInstance()->readData(link->getReSaveID());
    // The stored name is preferred, with the advertised one as the fallback.
    link->setReSaveName(saved.empty() ? m_names[index] : saved);
    addAction();

    holder->runAction(engine::MoveTo::create(kEntryMoveSeconds, visibleCentre()));
    // Copied: removing changes the children.
    const std::vector<engine::Node*> entries(m_entries->getChildren().begin(),
                                             m_entries->getChildren().end());
    for (engine::Node* other : entries) {
        if (other != holder) other->removeFromParentAndCleanup(true);
    }
}

void BlueConnectScene::addAction() {
    // The radar gives way to the ripples: the sweep is stopped as well as hidden, so it does not
    // go on turning unseen.
    if (m_sweep) {
        m_sweep->stopAllActions();
        m_sweep->setVisible(false);
    }
    if (engine::Node* inner = getChildByName(kInnerRingName)) inner->setVisible(false);

    const engine::Vec2 centre = visibleCentre();
    for (int i = 0; i < kRippleCount; ++i) {
        engine::Sprite* ripple = makeSprite("ui_blueList_effect1.png");
        ripple->setScale(kRippleSmall);
        ripple->setPosition(centre);
        ripple->setOpacity(0);
        addChild(ripple);
        m_ripples.push_back(ripple);
        // Ripple number i starts i times 0.5 seconds late, so the third begins after 1 second. The
        // raw pointer stays valid in the steps because they run as actions of that same sprite.
        ripple->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * kRippleStagger),
            engine::CallFunc::create([ripple] {
                // Two loops run side by side: one grows the ripple from 0.3 to 1.3 and snaps it
                // back, the other shows it and fades it out, so the jump in size happens while it
                // is invisible.
                ripple->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(kRippleGrowSeconds, kRippleLarge),
                    engine::CallFunc::create([ripple] { ripple->setScale(kRippleSmall); }))));
                ripple->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::CallFunc::create([ripple] { ripple->setOpacity(255); }),
                                             engine::DelayTime::create(kRippleShownSeconds),
                                             engine::FadeOut::create(kRippleFadeSeconds))));
            })));
    }

    m_elapsedTime = 0.0f;
    m_retryCount = 0.0f;
    // Removing the old timer first keeps a single watchdog, whose interval counts from now.
    unschedule(kWatchdogKey);
    schedule([this](float dt) { update(dt); }, kWatchdogInterval, kWatchdogKey);
}

// Runs at each watchdog tick and collects the time since the last attempt. When a full period has
// passed it counts a retry and connects again. The limit is tested first, so the tick after the
// last permitted retry closes the link and shows the failure dialog.
void BlueConnectScene::update(float dt) {
    const float retries = m_retryCount;
    m_elapsedTime += dt;
    if (retries >= kRetryLimit) {
        // Stopped before the dialog opens, otherwise each further tick would open another one.
        unschedule(kWatchdogKey);
        BlueService::getInstance()->bluetoothClose();
        disconnectedFiled();
        return;
    }
    if (m_elapsedTime + kClockSlack >= kRetryPeriod) {
        m_elapsedTime = 0.0f;
        m_retryCount += 1.0f;
        threeDisconnect();
    }
}

// Asks for the same robot at once and also starts the check below, which first clears away a link
// that is still reported as connected.
void BlueConnectScene::threeDisconnect() {
    schedule([this](float dt) { updateShakeHand(dt); }, kStaleCheckInterval, kStaleCheckKey);
    BlueService* link = BlueService::getInstance();
    link->connect(link->getReSaveID());
}

void BlueConnectScene::updateShakeHand(float /*dt*/) {
    BlueService* link = BlueService::getInstance();
    // One disconnect per tick while the link still says it is connected. The count starts at 0 and
    // the test includes the limit, so there are at most kStaleDisconnectLimit + 1 of them; after
    // that it connects regardless.
    if (m_disconnectCount <= kStaleDisconnectLimit && link->getIsConnected()) {
        link->disconnect();
        ++m_disconnectCount;
        return;
    }
    unschedule(kStaleCheckKey);
    link->connect(link->getReSaveID());
    // Reset for the next retry, which would otherwise begin with its disconnects used up.
    m_disconnectCount = 0;
}

void BlueConnectScene::disconnectedFiled() {
    playEffect("warn.wav");
    CultrureService* texts = CultrureService::getInstance();
    // The first button leads home, the second starts again through reconnect.
    engine::CallFunc* leave = engine::CallFunc::create([] { GameSceneManager::getInstance()->home(); });
    engine::CallFunc* again = engine::CallFunc::create([this] { reconnect(); });
    PopMenu* dialog = PopMenu::create("", texts->getString("Faild"), texts->getString("Cancel"),
                                      texts->getString("Re-connect"), 2, leave, again);
    if (!dialog) return;
    // The first button reads "Cancel": the back key leaves as it does.
    dialog->setBackKeyPressesConfirm();
    // The tag is what reconnect uses to find and remove this dialog.
    addChild(dialog, kDialogZOrder, kDialogTag);
}

void BlueConnectScene::reconnect() {
    removeChildrenWithTag(kDialogTag);
    removeChildrenWithTag(kMaskTag);
    // Closing the dialog alone would leave the user before a disabled robot and a closed
    // link: the button's word is kept, the same robot is asked again under a fresh watchdog.
    BlueService* link = BlueService::getInstance();
    link->connect(link->getReSaveID());
    // Time and retries begin again at zero; with the old count the first tick would give up at
    // once.
    m_elapsedTime = 0.0f;
    m_retryCount = 0.0f;
    m_disconnectCount = 0;
    unschedule(kWatchdogKey);
    schedule([this](float dt) { update(dt); }, kWatchdogInterval, kWatchdogKey);
}

// Several children may carry the same tag, so it repeats until none is left.
void BlueConnectScene::removeChildrenWithTag(int tag) {
    while (getChildByTag(tag)) removeChildByTag(tag, true);
}

// The scan starts with an empty radar: robots shown before must be reported again to reappear.
void BlueConnectScene::Refresh() {
    BlueService::getInstance()->scan();
    clearSynchornization();
}

// Everything that depends on the entry index is emptied together. A count left standing would give
// the next entry a tag beyond the lists, and its tap would be refused.
void BlueConnectScene::clearSynchornization() {
    m_names.clear();
    m_addresses.clear();
    m_entryCount = 0;
    if (m_entries) m_entries->removeAllChildren();
}

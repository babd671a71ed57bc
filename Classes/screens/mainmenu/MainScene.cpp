/*
 * Builds the main menu: a carousel of modes over a background that shifts with it, plus buttons
 * for going back, the Bluetooth link, notices, settings and help. createScene stacks the menu, the
 * title bar, the first-run tutorial and the notices in one scene, and the menu finds the title bar
 * by name through their common parent. Event subscriptions last from onEnterTransitionDidFinish to
 * onExit, so the link's state shows in the title and the Bluetooth button only while the menu is
 * up. Other screens are opened through GameSceneManager, often after a check of the flags in
 * BlueService and ConfigDataManager and a confirming dialog. When firmware is on offer,
 * downloadBin fetches the files while myupdate polls the disk, and once all are there addprompt
 * offers the update.
 */
#include "screens/mainmenu/MainScene.h"

#include <cmath>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "app/base/PlatformInterface.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "link/sensors/SensorTool.h"
#include "screens/mainmenu/NoticeLayer.h"
#include "screens/mainmenu/NoviceInstructionScene.h"
#include "sensors/NewSensorConfigScene.h"

namespace {

constexpr const char* kClick = "wirelwss_btn_click.wav";
constexpr const char* kWarn = "warn.wav";
// Delays are in seconds. They run as actions on the menu, so a dialog or a scene change happens
// after the click handler has returned and not inside it.
constexpr float kDialogDelay = 0.1f;
constexpr float kShortDelay = 0.01f;
constexpr float kSettingsDelay = 0.3f;
constexpr float kOfflineCheckDelay = 1.0f;
constexpr float kIndexSeconds = 0.5f;
// Share of the carousel's travel that the background follows: a swipe of 100 units moves the
// background by 30.
constexpr float kBackgroundRate = 0.3f;
// The next three values are passed to BlueService::SwitchState; the one after them is compared
// with its scene state instead.
constexpr int kStopMode = 11;
constexpr int kNormalMode = 1;
constexpr int kFirmwareMode = 2;
constexpr int kWrongPortState = 8;

// One carousel page. The name does three jobs: it is the page node's name, the key of its
// translated label, and the value GameSceneManager keeps to reopen the menu on that page. Changing
// it in one place only breaks the lookup in initUI or the assignments in pageClicked.
struct PageRow {
    const char* name;
    const char* icon;
    const char* selectedIcon;
};

// In page order; the first exists only in robot mode 0.
const PageRow kPages[] = {
    {"pathmodel", "ui_mainscene_graydrawline.png", "ui_mainscene_graydrawline_selected.png"},
    {"rockermodel", "icon_mainscene_grayhandle.png", "icon_mainscene_grayhandle_selected.png"},
    {"programmodel", "ui_mainscene_grayfourcircle.png", "ui_mainscene_grayfourcircle_selected.png"},
    {"sensorGuide", "ui_mainscene_gray_004_00.png", "ui_mainscene_gray_004_01.png"},
    {"Build manual", "ui_mainscene_gray_005_00.png", "ui_mainscene_gray_005_01.png"},
    {"Speech recognition", "ui_mainscene_grayVoiceN.png", "ui_mainscene_grayVoiceS.png"},
};

// Number plates go by place on screen, not by mode. With the first page left out, "rockermodel"
// moves to place 0 and gets the first plate, and the sixth plate stays unused.
const char* const kPlates[] = {"ui_mainscene_grayone.png",   "ui_mainscene_graytwo.png",
                               "ui_mainscene_graythree.png", "ui_mainscene_grayfour.png",
                               "ui_mainscene_grayfive.png",  "ui_mainscene_graysix.png"};

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

// If the file can't be opened as a sprite, an empty one is made and given the texture by name, so
// callers go on to set names and positions without a null check.
engine::Sprite* sprite(const std::string& file) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (!s) {
        s = engine::Sprite::create();
        s->setTexture(file);
    }
    return s;
}

engine::ui::Button* button(const std::string& normal, const std::string& pressed,
                           const std::string& disabled = "") {
    // Falls back to a button without images when the skin files fail to load, because initUI
    // positions and wires each button without testing it.
    engine::ui::Button* b = engine::ui::Button::create(normal, pressed, disabled);
    if (!b) b = engine::ui::Button::create();
    return b;
}

// A callback the dialog owns.
engine::CallFunc* owned(std::function<void()> f) {
    engine::CallFunc* action = engine::CallFunc::create(std::move(f));
    return action;
}

// The leave question goes on the scene, above the first-run tutorial's shade: the tutorial
// leaves the back key to the menu, so the question must be seen and answered over it.
engine::Node* leaveHost(engine::Node* menu) { return menu->getParent() ? menu->getParent() : menu; }

// downloadBin builds its target folder from the same two parts. Both must stay equal, or the poll
// in myupdate would look for the files in another place than the one they are saved in.
std::string firmwarePath(const firmWare& entry) {
    return engine::FileUtils::getInstance()->getWritablePath() + NetRequest::kFirmwareFolder + entry.filename;
}

}  // namespace

engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MainScene* layer = MainScene::create();
    // Without the layer a bare scene is returned, so the caller still gets a scene to run.
    if (!layer) return scene;
    scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        // titleBar() finds the bar by this name among the scene's children, so the bar has to be a
        // sibling of the menu and not its child.
        bar->setName("qvbaselayer");
        bar->initTitle(text("Robot disconnect"));
        scene->addChild(bar);
    }
    // The tutorial is added on every entry until "instruction" is set. At order 1 it lies over the
    // menu and the title bar, which are both at 0.
    if (!engine::UserDefault::getInstance()->getBoolForKey("instruction", false)) {
        if (NoviceInstructionScene* tutorial = NoviceInstructionScene::create()) scene->addChild(tutorial, 1);
    }
    NetRequest* net = NetRequest::getInstance();
    // The notices open by themselves only when there is a notice and the login flag is still set.
    // The flag is cleared first, so building the menu again doesn't open them a second time.
    if (net->getBIsUpdateNotice() && net->getBIsLoginNotice()) {
        net->setBIsLoginNotice(false);
        if (NoticeLayer* notices = NoticeLayer::create()) {
            net->setCurNoticeLayer(notices);
            notices->setPosition(engine::Vec2::ZERO);
            scene->addChild(notices, kNoticeZOrder);
        }
    } else if (engine::Node* notice = layer->getChildByName("btn_notice")) {
        // This holds only until the transition ends: initNoticeShow then sets the visibility from
        // getBIsUpdateNotice alone. With a notice present but the login flag used up, the button
        // is hidden here and comes back there.
        notice->setVisible(false);
    }
    return scene;
}

// onExit normally has done this already; the pointers it set to null make the second call do
// nothing.
MainScene::~MainScene() { dropSubscriptions(); }

// The subscriptions are kept with a reference of their own, so removing one the
// dispatcher has already dropped is harmless.
void MainScene::dropSubscriptions() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom** listener :
         {&m_disconnectListener, &m_updateResultListener, &m_shakeListener}) {
        // Null means never subscribed, already dropped, or released by
        // Application_UpdateResultCallFunc, which gives up its own listener early.
        if (!*listener) continue;
        dispatcher->removeEventListener(*listener);
        (*listener)->release();
        *listener = nullptr;
    }
}

bool MainScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), 1024);
    ConfigDataManager::getInstance()->setPercentscene(0);
    // Reset before initUI registers the key listener, since onKeyReleased ignores keys while this
    // flag is set.
    m_updatePromptOpen = false;
    initUI();
    m_retryCount = 0;
    return true;
}

void MainScene::initUI() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();

    // The view gets the menu itself as its second argument; the menu's side of that link is Moved
    // for scrolling and pageClicked for taps.
    m_pageView = WZPageView::create(engine::Size(size.width, 300.0f), this);
    m_pageView->setDirection(engine::ui::OffsetScrollView::Direction::HORIZONTAL);
    // Places the view left of centre, by fixed offsets tuned to the visible size. On an area of
    // 1136 by 640, x is (1136 - 300 + 59.8 - 150) * 0.488 - 5, about 359, and y is (640 - 440) *
    // 0.5 = 100.
    m_pageView->setPosition(
        engine::Vec2((size.width - 300.0f + 59.8f - 150.0f) * 0.488f - 5.0f, (size.height - 440.0f) * 0.5f));
    // Pages beside the current one lie outside the view's rectangle and would be cut off if
    // clipping were on.
    m_pageView->setClippingToBounds(false);
    engine::LayerColor* holder =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    holder->addChild(m_pageView);
    addChild(holder);

    // Must come before the search below, as it fills m_pageNames. It also creates the background,
    // which Moved needs before it can shift anything.
    addPages();
    m_pageView->addpageshow();
    // Reopens the menu on the page last recorded. A name that isn't in the list leaves the index
    // at 0: "pathmodel" kept from mode 0, for example, opens the first page, "rockermodel", in the
    // other modes.
    const std::string wanted = GameSceneManager::getInstance()->getCurChildModeName();
    int initial = 0;
    for (std::size_t i = 0; i < m_pageNames.size(); ++i) {
        if (m_pageNames[i] == wanted) {
            initial = static_cast<int>(i);
            break;
        }
    }
    m_pageView->moveToIndex(initial);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Kept so that the firmware prompt can switch the menu's key handling off and on again.
    m_keyListener = keys;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    const float top = origin.y + size.height;
    const float right = origin.x + size.width;
    engine::ui::Button* back =
        button(skin("button_common_back.png"), skin("button_back_002.png"), skin("button_common_back.png"));
    back->setTag(kBackTag);
    // The positions given up to the adapt loop are first values. Scaling changes the buttons'
    // sizes, so the row is laid out again at the end of this method.
    back->setPosition(engine::Vec2(origin.x + 55.0f, top - 55.0f));
    back->addClickEventListener([this](engine::Ref*) { backBtnClick(); });
    addChild(back);

    m_bluetoothBtn = button(skin("btn_disconnect_1.png"), skin("btn_disconnect_2.png"));
    m_bluetoothBtn->setTag(kBluetoothTag);
    m_bluetoothBtn->setScale9Enabled(true);
    m_bluetoothBtn->setPosition(engine::Vec2(origin.x + 110.0f, top - 55.0f));
    m_bluetoothBtn->addClickEventListener([this](engine::Ref*) { goBluetoothLayer(); });
    addChild(m_bluetoothBtn);

    engine::ui::Button* notice = button(skin("notice/btn_noticeN.png"), skin("notice/btn_noticeS.png"));
    notice->setName("btn_notice");
    notice->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    notice->setScale9Enabled(true);
    notice->setPosition(engine::Vec2(origin.x + notice->getContentSize().width / 2.0f + 165.0f, top - 55.0f));
    notice->addClickEventListener([this](engine::Ref*) { btnNoticeCallback(); });
    addChild(notice);

    engine::ui::Button* settings = button(skin("button_set.png"), skin("button_set_002.png"));
    settings->setScale9Enabled(true);
    settings->setName("btn_setting");
    settings->setPosition(engine::Vec2(right - 55.0f, top - 55.0f));
    settings->addClickEventListener([this](engine::Ref*) { configBtnClick(); });
    addChild(settings, -1);

    engine::ui::Button* help = button(skin("button_help_normal.png"), skin("button_help_selected.png"));
    help->setName("btn_help");
    help->setPosition(engine::Vec2(right - 146.0f, top - 55.0f));
    help->addClickEventListener([this](engine::Ref*) { helpBtnClick(); });
    addChild(help);

    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    for (engine::Node* node : {static_cast<engine::Node*>(holder), static_cast<engine::Node*>(m_bluetoothBtn),
                               static_cast<engine::Node*>(notice), static_cast<engine::Node*>(help),
                               static_cast<engine::Node*>(settings), static_cast<engine::Node*>(back)}) {
        // Scaling must precede the layout below, which reads bounding boxes; those include the
        // scale, while content sizes don't.
        adapt->setScaleScreenMin(node, true);
    }
    back->setPosition(adapt->getToLTInByDis(back, 55, 55, AnchorPointCenter));
    const float backRight = back->getPositionX() + back->getBoundingBox().size.width / 2.0f;
    // The back, Bluetooth and notice buttons form a chain with gaps of 15, each placed from the
    // right edge of the one before. With a back button centred at 55 and 80 wide, its right edge
    // is 95, and a Bluetooth button also 80 wide is centred at 95 + 40 + 15 = 150.
    m_bluetoothBtn->setPositionX(backRight + m_bluetoothBtn->getBoundingBox().size.width / 2.0f + 15.0f);
    notice->setPositionX(m_bluetoothBtn->getPositionX() + m_bluetoothBtn->getBoundingBox().size.width / 2.0f +
                         notice->getBoundingBox().size.width / 2.0f + 15.0f);
    // Keeps the help button clear of the settings button at whatever scale that got: with a width
    // of 90 and a scale of 1, the distance from the right is 45 + 110 = 155.
    help->setPosition(
        adapt->getToRTInByDis(help, settings->getContentSize().width * 0.5f * settings->getScaleX() + 110.0f,
                              55, AnchorPointCenter));
    settings->setPosition(adapt->getToRTInByDis(settings, 55, 55, AnchorPointCenter));

    // Records the page in view twice a second, so that a menu built later can start on it. A swipe
    // is noted up to half a second late, which is why pageClicked sets the name itself for the
    // pages it opens.
    schedule(
        [this](float) {
            // The view may report an index outside the page list, and such a value is skipped; the
            // name recorded before it then stays.
            const int index = m_pageView->getRealIndex();
            if (index >= 0 && index < static_cast<int>(m_pageNames.size())) {
                GameSceneManager::getInstance()->setCurChildModeName(m_pageNames[index]);
            }
        },
        kIndexSeconds, "updateIndex");
}

void MainScene::addPages() {
    m_pageNames.clear();
    // Everything that turns a page index into a mode depends on this test. pageClicked repeats it
    // to shift its index, so the two must change together.
    const bool pathPage = ConfigDataManager::getInstance()->getModeType() == 0;
    const std::string border = skin("ui_mainscene_whiteborder.png");
    // Made only to read the border's size, which each page uses for its layout; it is never added
    // to the scene.
    engine::Sprite* measure = sprite(border);
    const engine::Size size = measure->getContentSize();
    int position = 0;
    // i walks the table and may start at 1, while position always counts from 0, so the plates
    // stay in order whichever page comes first.
    for (std::size_t i = pathPage ? 0 : 1; i < sizeof(kPages) / sizeof(kPages[0]); ++i, ++position) {
        m_pageNames.push_back(kPages[i].name);
        addmenuitem(border, border, kPlates[position], size, kPages[i].icon, kPages[i].selectedIcon,
                    kPages[i].name);
    }
    // The background's width depends on the number of pages, so this has to wait until the list is
    // complete.
    setBackGround(static_cast<int>(m_pageNames.size()));
}

void MainScene::addmenuitem(const std::string&, const std::string&, const std::string& plate,
                            const engine::Size& size, const std::string& icon,
                            const std::string& selectedIcon, const std::string& title) {
    // The first two parameters are ignored: the border and its selected form are loaded here by
    // fixed names. The hidden "spriteM" and "spriteIcon" sit exactly over the border and the plain
    // icon, so showing them changes the look without moving anything. The child names serve as
    // handles for finding the parts and shouldn't be changed on their own.
    engine::Sprite* root = sprite(skin("ui_mainscene_whiteborder.png"));
    root->setName(title);
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(engine::Vec2(0.54f * size.width, 0.5f * size.height));
    const engine::Size rootSize = root->getContentSize();

    engine::Sprite* selected = sprite(skin("ui_mainscene_whiteborderSelect.png"));
    selected->setName("spriteM");
    selected->setVisible(false);
    selected->setPosition(engine::Vec2(rootSize.width / 2.0f, rootSize.height / 2.0f));
    root->addChild(selected);

    engine::Sprite* num = sprite(skin(plate));
    num->setName("num");
    // Anchored at its top left corner, so plates of different widths keep the same distance from
    // the page's left and upper edges.
    num->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    num->setPosition(engine::Vec2(60.0f, size.height - 79.0f));
    // Fully opaque: the carousel's grey tint already sets a page's number back, and a
    // number at 40 % of that grey could not be read on the dark page.
    num->setOpacity(255);
    root->addChild(num);

    // For a border of 300 by 300 this is (150, 173), a little above the middle, which leaves room
    // for the label 52 below the centre.
    const engine::Vec2 iconAt(0.5f * size.width, 0.6f * size.height - 7.0f);
    engine::Sprite* plain = sprite(skin(icon));
    plain->setName("ICSP");
    plain->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    plain->setPosition(iconAt);
    root->addChild(plain);

    engine::Sprite* lit = sprite(skin(selectedIcon));
    lit->setName("spriteIcon");
    lit->setVisible(false);
    lit->setPosition(iconAt);
    root->addChild(lit);

    engine::Label* label = engine::Label::createWithTTF(text(title.c_str()), "fonts/LanTing_Bold.ttf", 22);
    label->setName("label");
    label->setColor(engine::Color3B(255, 255, 255));
    // 102 of 255 is 40 % opacity, so an untouched label looks dimmed beside its number.
    label->setOpacity(102);
    label->setPosition(engine::Vec2(rootSize.width * 0.5f, rootSize.height * 0.5f - 52.0f));
    root->addChild(label);

    m_pageView->addPage(root);
}

void MainScene::setBackGround(int pageCount) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 centre(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f);
    m_background = sprite(skin("bg_mainscne_rockerscene.png"));
    m_background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_background, -100);
    const float width = m_background->getContentSize().width;
    // Makes the background as wide as the screen plus its whole travel. For six pages of width W
    // that is the screen plus 0.3 * 6 * W = 1.8 W. An image that failed to load has no width, and
    // the test avoids dividing by zero.
    if (width > 0) m_background->setScale((kPageWidth * kBackgroundRate * pageCount + size.width) / width);
    // The place for an offset of minus one page, since Moved adds (kPageWidth + offset) * rate.
    // With six pages of width W the base is centre + 0.9 W - 0.3 W. Offset 0 then gives centre +
    // 0.9 W, where the left edges of image and screen meet, and offset -6 W gives centre - 0.9 W,
    // where the right edges meet, so no gap shows between those two.
    m_backgroundBaseX =
        centre.x + kPageWidth * kBackgroundRate * pageCount * 0.5f - kPageWidth * kBackgroundRate;
    m_background->setPosition(engine::Vec2(m_backgroundBaseX, centre.y));
}

void MainScene::Moved(float offsetX) {
    // The carousel may report a scroll before setBackGround has run.
    if (!m_background) return;
    engine::Director* director = engine::Director::getInstance();
    const float centreY = director->getVisibleOrigin().y + director->getVisibleSize().height / 2.0f;
    // Computed from the fixed base and not from the current position, so repeated calls don't add
    // up rounding errors or drift.
    m_background->setPosition(
        engine::Vec2(m_backgroundBaseX + (kPageWidth + offsetX) * kBackgroundRate, centreY));
}

void MainScene::onEnter() {
    engine::Layer::onEnter();
    // The robot may have been connected before this menu existed, and the listener for the
    // handshake is added only after the transition. The title and the button are therefore set
    // from the current state here.
    if (BlueService::getInstance()->getIsShakeHands()) blueShakeChange();
    LoginService::getInstance()->setCurmainScene(this);
}

void MainScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Events are matched by the exact string, so this odd spelling has to stay the same as the one
    // the sender uses.
    m_updateResultListener = dispatcher->addCustomEventListener(
        "errorMessgae", [this](engine::EventCustom* event) { Application_UpdateResultCallFunc(event); });
    m_disconnectListener = dispatcher->addCustomEventListener(
        "deviceAllDisconnected",
        [this](engine::EventCustom* event) { Application_DisconnectedCallFunc(event); });
    m_shakeListener = dispatcher->addCustomEventListener("deviceShakeHandle",
                                                         [this](engine::EventCustom*) { blueShakeChange(); });
    for (engine::EventListenerCustom* listener :
         {m_updateResultListener, m_disconnectListener, m_shakeListener}) {
        // Balanced by the release in dropSubscriptions or in Application_UpdateResultCallFunc.
        // Without this reference the stored pointers could outlive their listeners.
        listener->retain();
    }

    ConfigDataManager* config = ConfigDataManager::getInstance();
    BlueService* link = BlueService::getInstance();
    // The flag is set once the user accepts the update with the robot connected, so the poll isn't
    // started again after that. Without a handshake nothing is fetched, and the next entry checks
    // again.
    if (!config->getFirmwarePopMenu() && link->getIsShakeHands()) downloadBin();

    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Runs once for as long as the stored flag remains. A page of -1 means there is nowhere to go:
    // exitProgrammingPop may ask whether to stop a running task, but opens no screen.
    if (!settings->getBoolForKey("mainPopOffline", false)) {
        settings->setBoolForKey("mainPopOffline", true);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kOfflineCheckDelay),
            engine::CallFunc::create([this] { exitProgrammingPop(-1, StateNone); })));
    }
    // Undoes the DisconnectSilent that a wanted disconnect sets, so a link lost from here on is
    // treated as announced again.
    link->setDisconnectState(DisconnectAnnounced);
    link->SwitchState(kNormalMode);
    if (link->getCurSceneState() == kWrongPortState) {
        if (QVBaseLayer* bar = GameSceneManager::getInstance()->getCurBaseLayer()) bar->toInsertMouth();
        // Replacing the state keeps the title bar's reaction from repeating at the next entry; it
        // happens even when there is no bar to react.
        link->setCurSceneState(StateMainScene);
    }
    // Both flags are needed: while the tutorial is still open the request stays stored, and a
    // later entry takes it up. It is cleared before the call, so it is handled once.
    if (settings->getBoolForKey("updateApplication", false) &&
        settings->getBoolForKey("instruction", false)) {
        settings->setBoolForKey("updateApplication", false);
        NetRequest::getInstance()->updateApplication(true);
    }
    initNoticeShow();
}

void MainScene::onExit() {
    dropSubscriptions();
    // downloadBin starts this poll again at the next entry if the update is still to be offered.
    unschedule("myupdate");
    // A menu rebuilt over this one (after a connection) has registered itself already.
    LoginService* account = LoginService::getInstance();
    if (account->getCurmainScene() == this) account->setCurmainScene(nullptr);
    engine::Layer::onExit();
}

void MainScene::initNoticeShow() {
    // Uses the name given in initUI, because the button isn't kept in a field.
    if (engine::Node* notice = getChildByName("btn_notice")) {
        notice->setVisible(NetRequest::getInstance()->getBIsUpdateNotice());
    }
}

engine::Node* MainScene::titleBar() const {
    // Null until the menu has been added to a scene, which is why setTitle tests the result and
    // then quietly does nothing.
    return getParent() ? getParent()->getChildByName("qvbaselayer") : nullptr;
}

void MainScene::setTitle(const char* key) {
    if (auto* bar = dynamic_cast<QVBaseLayer*>(titleBar())) bar->initTitle(text(key));
}

void MainScene::blueShakeChange() {
    setTitle("Robot connected");
    if (m_bluetoothBtn)
        m_bluetoothBtn->loadTextures(skin("button_bluetooth.png"), skin("button_bluetooth_002.png"));
}

void MainScene::Application_DisconnectedCallFunc(engine::EventCustom*) {
    // The link is down, so the timer that repeats the disconnect has reached its goal. Left
    // running, its next tick would find no connection and open the connection screen.
    unschedule("updateShakeHand");
    setTitle("Robot disconnect");
    if (m_bluetoothBtn)
        m_bluetoothBtn->loadTextures(skin("btn_disconnect_1.png"), skin("btn_disconnect_2.png"));
}

void MainScene::startRetryTimer() {
    // Started after each disconnect the user asks for. Either the disconnected event stops it, or
    // updateShakeHand does so when it gives up.
    schedule([this](float dt) { updateShakeHand(dt); }, kRetrySeconds, "updateShakeHand");
}

namespace {

// The menu items' screens, by the position each records.
constexpr eGameState kMenuItemStates[] = {StateJoystickLayer, StateDanceScene, StateRobotInfoScene,
                                          StateTrajectoryGameScene, StateProgrammingGameScene};

// The position indexes the table without a check, so callers must pass 0 to 4. The same number is
// recorded after the scene change.
void openMenuItem(int position) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    manager->changeCurScene(kMenuItemStates[position], GameSceneManager::kTransitionMoveIn);
    manager->setTmpcurScene(position);
}

}  // namespace

void MainScene::menuItemRockerCallback(engine::Ref*) { openMenuItem(0); }
void MainScene::menuItemDanceCallback(engine::Ref*) { openMenuItem(1); }
void MainScene::menuItemRobotInfoCallback(engine::Ref*) { openMenuItem(2); }
void MainScene::menuItemTrajectoryCallback(engine::Ref*) { openMenuItem(3); }
void MainScene::menuItemProgrammingCallback(engine::Ref*) { openMenuItem(4); }

void MainScene::threeDisconnect() {
    // Unlike the disconnects confirmed by dialog, this one leaves the disconnect state as it is.
    BlueService::getInstance()->disconnect();
    startRetryTimer();
}

void MainScene::updateShakeHand(float) {
    BlueService* link = BlueService::getInstance();
    // While the link still reports a connection, each tick disconnects once more. Counting from 0
    // with <= gives kRetryLimit + 1 further tries: a limit of 3 would allow four, at counts 0, 1,
    // 2 and 3.
    if (m_retryCount <= kRetryLimit && link->getIsConnected()) {
        link->disconnect();
        ++m_retryCount;
        return;
    }
    // Reached when the tries are used up or the link is already down. Both flags are forced to
    // false, so the rest of the program sees no connection even if the device never answered, and
    // the connection screen opens.
    unschedule("updateShakeHand");
    link->setIsConnected(false);
    link->setIsShakeHands(false);
    GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                    GameSceneManager::kTransitionMoveIn);
    m_retryCount = 0;
}

void MainScene::backBtnClick() {
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kShortDelay), engine::CallFunc::create([this] {
            play(kWarn);
            // With no robot connected there is nothing to lose, so the mode selection opens
            // without a question.
            if (!BlueService::getInstance()->getIsConnected()) {
                GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                                GameSceneManager::kTransitionMoveIn);
                return;
            }
            PopMenu* dialog = PopMenu::create(
                text("message"), text("tip_out_scene"), text("OK"), text("Cancel"), 2, owned([this] {
                    BlueService* link = BlueService::getInstance();
                    // Must precede disconnect(), so that the loss is handled as one the user
                    // wanted. The menu sets the state back on its next entry.
                    link->setDisconnectState(DisconnectSilent);
                    link->disconnect();
                    startRetryTimer();
                    GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                                    GameSceneManager::kTransitionMoveIn);
                }),
                nullptr);
            if (dialog) addChild(dialog, kDialogZOrder);
        })));
}

void MainScene::goBluetoothLayer() {
    play(kClick);
    BlueService* link = BlueService::getInstance();
    // Three cases: no connection opens the connection screen; a connection without a handshake is
    // dropped at once, as no working link would be lost; a complete link is dropped only after a
    // confirmation.
    if (!link->getIsConnected()) {
        GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                        GameSceneManager::kTransitionMoveIn);
        return;
    }
    if (!link->getIsShakeHands()) {
        link->setDisconnectState(DisconnectSilent);
        link->disconnect();
        startRetryTimer();
        return;
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kShortDelay), engine::CallFunc::create([this] {
            play(kWarn);
            PopMenu* dialog = PopMenu::create(text("message"), text("Disconnect Bluetooth"), text("OK"),
                                              text("Cancel"), 2, owned([this] {
                                                  BlueService* l = BlueService::getInstance();
                                                  l->setDisconnectState(DisconnectSilent);
                                                  l->disconnect();
                                                  startRetryTimer();
                                                  // Clears the stored value along with the link it
                                                  // came from.
                                                  ConfigDataManager::getInstance()->setElectricityTag(0);
                                              }),
                                              nullptr);
            if (dialog) addChild(dialog, kDialogZOrder);
        })));
}

void MainScene::btnNoticeCallback() {
    play(kClick);
    NoticeLayer* notices = NoticeLayer::create();
    // The layer goes on the running scene and not on the menu, as in createScene, so it also
    // covers the title bar.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!notices || !running) return;
    NetRequest::getInstance()->setCurNoticeLayer(notices);
    notices->setPosition(engine::Vec2::ZERO);
    running->addChild(notices, kNoticeZOrder);
}

void MainScene::configBtnClick() {
    play(kClick);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kSettingsDelay), engine::CallFunc::create([] {
                                     GameSceneManager::getInstance()->changeCurScene(
                                         StateConfigScene, GameSceneManager::kTransitionMoveIn);
                                 })));
}

void MainScene::helpBtnClick() {
    play(kClick);
    GameSceneManager::getInstance()->changeCurScene(StateGamesHelpScene, GameSceneManager::kTransitionMoveIn);
}

void MainScene::pageClicked(int index) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    // Turns the page's place into its row in kPages. Outside mode 0 the first row is missing:
    // place 0 becomes 1, the rocker page, and place 4 becomes 5, the voice page. The place itself,
    // not the row, is what setTmpcurScene receives.
    const int kind = ConfigDataManager::getInstance()->getModeType() == 0 ? index : index + 1;
    switch (kind) {
        case 0:
            exitProgrammingPop(index, StateTrajectoryGameScene);
            // Set whether or not a dialog comes up, so the menu returns to this page even if the
            // user chooses not to stop the running task.
            manager->setCurChildModeName("pathmodel");
            break;
        case 1:
            exitProgrammingPop(index, StateRockerChooseScene);
            manager->setCurChildModeName("rockermodel");
            break;
        case 2:
            manager->changeCurScene(StateStartProgrammingScene, GameSceneManager::kTransitionMoveIn);
            manager->setTmpcurScene(index);
            manager->setCurChildModeName("programmodel");
            break;
        case 3:
            sensorGuide(index);
            break;
        case 4: {
            PopMenu* dialog = PopMenu::create(
                text("prompt"), text("OpenZembrafoldTip"), text("OK"), text("Cancel"), 2, owned([] {
                    PlatformInterface::OpenBlockApp("data=100");
                    GameSceneManager::getInstance()->setCurChildModeName("Build manual");
                }),
                nullptr);
            if (dialog) addChild(dialog, kBuildManualZOrder);
            break;
        }
        case 5:
            // Comes before the voice screen is opened, so sound sending has been told to stop by
            // the time that screen takes over.
            SensorTool::getInstance()->stopSoundSend();
            manager->changeCurScene(StateVoiceControlScene, GameSceneManager::kTransitionMoveIn);
            manager->setTmpcurScene(index);
            manager->setCurChildModeName("Speech recognition");
            break;
        default:
            break;
    }
}

void MainScene::showStopTaskDialog(std::function<void()> confirmed) {
    // The callback is copied into the action and then into the dialog, because the caller has
    // returned long before the user answers. It runs only on OK; Cancel has no action and leaves
    // the task going.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kDialogDelay), engine::CallFunc::create([this, confirmed] {
            play(kWarn);
            PopMenu* dialog = PopMenu::create("", text("stop this task"), text("OK"), text("Cancel"), 2,
                                              owned(confirmed), nullptr);
            if (dialog) addChild(dialog, kDialogZOrder);
        })));
}

void MainScene::exitProgrammingPop(int page, eGameState state) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Captures the page and state by value, as it may run from the dialog after this method has
    // ended.
    auto go = [page, state] {
        if (page == -1) return;
        GameSceneManager* manager = GameSceneManager::getInstance();
        manager->changeCurScene(state, GameSceneManager::kTransitionMoveIn);
        manager->setTmpcurScene(page);
    };
    // A task counts as running only when all three hold: handshake done, offline set and the item
    // toggle at 1. Otherwise the screen opens straight away.
    if (BlueService::getInstance()->getIsShakeHands() && config->getOffline() &&
        config->getItemToggle() == 1) {
        showStopTaskDialog([go] {
            BlueService::getInstance()->SwitchState(kStopMode);
            // Cleared together with the stop command, or the next page chosen would ask about the
            // same task again.
            ConfigDataManager::getInstance()->setItemToggle(0);
            go();
        });
        return;
    }
    go();
}

void MainScene::sensorGuide(int index) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Recorded before the checks, so after a detour to the connection screen the menu comes back
    // to this page.
    manager->setCurChildModeName("sensorGuide");
    if (!BlueService::getInstance()->getIsShakeHands()) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kDialogDelay), engine::CallFunc::create([this] {
                play(kWarn);
                PopMenu* dialog = PopMenu::create(
                    "", text("Bluetooth not connected"), text("Connect"), text("Cancel"), 2, owned([] {
                        GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                                        GameSceneManager::kTransitionMoveIn);
                    }),
                    nullptr);
                if (dialog) addChild(dialog, kDialogZOrder);
            })));
        return;
    }
    // When not offline, the setup screen opens without a question about a running task, and its
    // tour starts.
    if (!config->getOffline()) {
        manager->changeCurScene(StateNewSensorConfigScene, GameSceneManager::kTransitionMoveIn);
        manager->setTmpcurScene(index);
        // The tour opens over the screen just built, at its first step.
        engine::Node* built = manager->curScene;
        // A missing scene or a child of another type gives null here, and the screen then simply
        // opens without the tour.
        if (auto* setup = dynamic_cast<NewSensorConfigScene*>(
                built ? built->getChildByName(NewSensorConfigScene::kLayerName) : nullptr))
            setup->showHelpLayer(false);
        return;
    }
    if (config->getItemToggle() == 1) {
        showStopTaskDialog([] {
            BlueService::getInstance()->SwitchState(kStopMode);
            ConfigDataManager::getInstance()->setItemToggle(0);
            GameSceneManager::getInstance()->changeCurScene(StateNewSensorConfigScene,
                                                            GameSceneManager::kTransitionMoveIn);
        });
        return;
    }
    manager->changeCurScene(StateNewSensorConfigScene, GameSceneManager::kTransitionMoveIn);
}

void MainScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    // The firmware prompt has to be answered with its own button, so keys mustn't bring up the
    // leave question over it.
    if (m_updatePromptOpen) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Swallows exactly one key release: the flag is cleared as it is used, and the next release
    // asks as usual.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    if (leaveHost(this)->getChildByName(kLeaveName)) return;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kDialogDelay), engine::CallFunc::create([this] {
                                     engine::Node* host = leaveHost(this);
                                     // Tested again because a second key release within the 0.1
                                     // second delay passes the first test too; without this, two
                                     // dialogs would be stacked.
                                     if (host->getChildByName(kLeaveName)) return;
                                     if (PopMenu* dialog = PopMenu::createLeaveApp(host, kLeaveName))
                                         host->addChild(dialog, kDialogZOrder);
                                 })));
}

// ---- Update prompts and the firmware poll ----

void MainScene::addprompt(std::string content, std::string url, engine::Node*, int type) {
    // Type 1 is the firmware prompt with a single button, type 0 the app update with "update" and
    // "Download next". The url is used by type 0 only, and the node argument is ignored. The
    // prompt goes on the running scene, so it also covers the title bar.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    LayerMask* mask = LayerMask::create();
    if (!mask) return;
    mask->setName("updatePrompt");
    running->addChild(mask, kDialogZOrder);
    // The scene holds the prompt; a button that closes it runs while the prompt still lives.
    auto close = [mask] { mask->removeFromParent(); };

    engine::Node* root = engine::LayoutLoader::createNode(skin(kPromptLayout));
    if (!root) {
        engine::log("MainScene: layout %s could not be loaded", kPromptLayout);
        // The mask is already on the scene, so each early return must take it down or it would
        // stay there with nothing to press. The menu's keys are switched off only further below,
        // so these returns leave them working.
        close();
        return;
    }
    mask->addChild(root, kDialogZOrder);
    engine::Node* panel = root->getChildByName("Image_1");
    if (!panel) {
        engine::log("MainScene: layout %s lacks its panel", kPromptLayout);
        close();
        return;
    }
    auto* big = panel->getChildByName<engine::ui::Button*>("Button_Big");
    auto* right = panel->getChildByName<engine::ui::Button*>("Button_right");
    auto* left = panel->getChildByName<engine::ui::Button*>("Button_left");
    if (type == 1) {
        // Set together with the disabled listener, and both are undone first thing when the button
        // is pressed.
        m_updatePromptOpen = true;
        if (m_keyListener) m_keyListener->setEnabled(false);
        for (engine::ui::Button* b : {right, left}) {
            if (!b) continue;
            b->setVisible(false);
            b->setEnabled(false);
        }
        if (big) {
            big->setTitleText(text("update"));
            big->setTitleFontSize(20);
            big->addClickEventListener([this, close](engine::Ref*) {
                m_updatePromptOpen = false;
                if (m_keyListener) m_keyListener->setEnabled(true);
                close();
                // Only an update that was handed over is done with: after a lost link the
                // next main menu offers it again.
                if (BlueService::getInstance()->getIsShakeHands()) {
                    // Stops downloadBin from being started at later entries. The mode switch is
                    // sent before the scene change, so the update screen opens after the robot has
                    // been told.
                    ConfigDataManager::getInstance()->setFirmwarePopMenu(true);
                    BlueService::getInstance()->SwitchState(kFirmwareMode);
                    GameSceneManager::getInstance()->changeCurScene(StateFirmwareUpdateScene,
                                                                    GameSceneManager::kTransitionMoveIn);
                }
            });
        }
    } else if (type == 0) {
        if (big) {
            big->setVisible(false);
            big->setEnabled(false);
        }
        if (right) {
            right->setTitleText(text("update"));
            right->setTitleFontSize(20);
            right->addClickEventListener([close, url](engine::Ref*) {
                close();
                LoginService::getInstance()->downloadVersion(url);
            });
        }
        if (left) {
            left->setTitleText(text("Download next"));
            left->setTitleFontSize(20);
            left->addClickEventListener([close](engine::Ref*) { close(); });
        }
    }
    // "Download next" is the app prompt's cancel; the firmware prompt stays till its button.
    if (type == 0) {
        backkey::closeWith(mask, close);
    } else {
        backkey::keep(mask);
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    // The panel is raised by half the left button's height: 60 gives 30 above the centre. The
    // height also counts when that button is hidden, so both kinds of prompt sit at the same
    // level.
    const float leftHeight = left ? left->getContentSize().height : 0.0f;
    panel->setPosition(
        engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f + leftHeight / 2.0f));
    if (auto* title = panel->getChildByName<engine::ui::Text*>("Text_update"))
        title->setString(text("Update Tips"));
    if (auto* view = panel->getChildByName<engine::ui::ScrollView*>("ScrollView_1")) {
        engine::ui::Text* notes = engine::ui::Text::create(content, "font/LanTing_Regular.ttf", 17);
        notes->setName("Text_content");
        // Light on the dark panel: black there could not be read.
        notes->setTextColor(engine::Color4B(255, 255, 255, 255));
        notes->setOpacity(230);
        // A fixed width with a height of 0 lets the text wrap and grow downwards. It has to be set
        // before the height is read below, which decides between centring and scrolling.
        notes->setTextAreaSize(engine::Size(361.0f, 0.0f));
        notes->setAnchorPoint(engine::Vec2::ZERO);
        const float viewHeight = view->getContentSize().height;
        const float textHeight = notes->getContentSize().height;
        // Short notes are centred: a text of 80 in a view of 200 starts at y = 60. Longer ones
        // start at the origin, and the inner container takes their full height so they can be
        // scrolled.
        notes->setPosition(textHeight < viewHeight ? engine::Vec2(0.0f, (viewHeight - textHeight) * 0.5f)
                                                   : engine::Vec2::ZERO);
        view->setScrollBarEnabled(false);
        view->setInnerContainerSize(notes->getContentSize());
        view->addChild(notes);
    }
}

// The vector owns the downloaders, so clearing it destroys them along with any transfer still
// going.
void MainScene::clearDownloadVec() { m_downloaders.clear(); }

void MainScene::downloadBin() {
    // The poll starts even if every file is already on disk; its first tick can then open the
    // prompt without a download.
    schedule([this](float dt) { myupdate(dt); }, kPollSeconds, "myupdate");
    clearDownloadVec();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + NetRequest::kFirmwareFolder;
    for (const firmWare& entry : ConfigDataManager::getInstance()->getFirmVector()) {
        // The name comes from the firmware list and becomes part of a path, so a name that fails
        // the check is never used. myupdate applies the same check.
        if (!ConfigDataManager::isSafeFileName(entry.filename)) {
            engine::log("MainScene: firmware file name refused");
            continue;
        }
        // Only the file's presence counts here, while myupdate also wants it to be non-empty.
        if (files->isFileExist(firmwarePath(entry))) continue;
        auto downloader = std::make_unique<engine::Downloader>();
        engine::Downloader* raw = downloader.get();
        // A file over the cap ends its downloader at once; the reports run only while it exists.
        NetRequest::getInstance()->downFirmBin(entry.downAddress, entry.filename, folder, raw, [this, raw] {
            for (auto it = m_downloaders.begin(); it != m_downloaders.end(); ++it) {
                // The raw pointer serves as the downloader's identity; it stays valid for
                // comparing because moving a unique_ptr into the vector doesn't move the object.
                // Erasing destroys the downloader and invalidates the iterator, hence the return
                // straight after.
                if (it->get() != raw) continue;
                m_downloaders.erase(it);
                return;
            }
        });
        m_downloaders.push_back(std::move(downloader));
    }
}

std::string MainScene::releaseNotes() {
    const bool english = ConfigDataManager::getInstance()->getLanguageType() == LanguageEnglish;
    std::string notes;
    bool first = true;
    for (const firmWare& entry : ConfigDataManager::getInstance()->getFirmVector()) {
        // A blank line separates entries without leading or trailing ones. Two entries A and B
        // give "A:", A's notes, an empty line, "B:" and B's notes.
        if (!first) notes += "\n\n";
        first = false;
        notes += english ? entry.firmEnName + ":\n" + entry.updataEnContent
                         : entry.firmName + ":\n" + entry.updataContent;
    }
    return notes;
}

void MainScene::myupdate(float) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Until the network state and the upgrade list are ready the poll just waits for its next
    // tick.
    if (!LoginService::getInstance()->getNetRequestState() || !config->checkUpgradeList()) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<firmWare> list = config->getFirmVector();
    std::size_t present = 0;
    for (const firmWare& entry : list) {
        // A missing or empty file is not ready to be sent to the controller.
        if (ConfigDataManager::isSafeFileName(entry.filename) && files->isFileExist(firmwarePath(entry)) &&
            files->getFileSize(firmwarePath(entry)) > 0) {
            ++present;
        }
    }
    // All or nothing: with two of three files ready, 2 < 3 and the poll goes on. An entry with a
    // refused name is never counted, so it holds back the prompt for the whole list.
    if (present < list.size()) return;
    // The prompt's mask would cover the first-run tutorial and its skip: it waits until the
    // tutorial is done.
    if (engine::Node* scene = getParent()) {
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<NoviceInstructionScene*>(child)) return;
    }
    // Only now does the poll end, so the prompt opens once. While the tutorial was on screen the
    // ticks returned above and kept trying. The downloaders have no work left and can go.
    unschedule("myupdate");
    clearDownloadVec();
    play(kWarn);
    addprompt(releaseNotes(), "", nullptr, 1);
}

void MainScene::Application_UpdateResultCallFunc(engine::EventCustom* event) {
    const auto* frame = event ? static_cast<const unsigned char*>(event->getUserData()) : nullptr;
    // The event's data must be at least 8 bytes long, since bytes 4 and 7 are read without a
    // length. Only a failed result about the self-test goes further; other messages leave the
    // listener in place.
    if (!frame || frame[4] != ErrorCodeFailed || frame[7] != ErrorAboutSelfTest) return;
    // Gives up the subscription at the first match, so repeated reports don't stack dialogs. The
    // null pointer tells dropSubscriptions that nothing is left to release, and the next entry
    // subscribes again.
    if (m_updateResultListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_updateResultListener);
        m_updateResultListener->release();
        m_updateResultListener = nullptr;
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kDialogDelay), engine::CallFunc::create([this] {
            PopMenu* dialog = PopMenu::create(
                "", text("SelfCheckUpdateFailed"), text("OK"), "", 1, owned([] {
                    // The update screen is pushed over the menu.
                    engine::Scene* update =
                        GameSceneManager::getInstance()->replaceCurScene(StateFirmwareUpdateScene);
                    // Pushing keeps the menu's scene underneath, unlike the scene changes
                    // elsewhere in this class, so the user can come back to it.
                    if (update) engine::Director::getInstance()->pushScene(update);
                }),
                nullptr);
            if (dialog) addChild(dialog, kDialogZOrder);
        })));
}

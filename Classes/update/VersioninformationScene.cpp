/*
 * Shows the app's version and a line for each controller part, or the connected module's version
 * in wireless car mode. init() first gives the part lines their "Did not get" form, then
 * connectState() replaces them if the link has shaken hands. Both connectState() and
 * disconnectState() end in adjustPosition(), because the places depend on the text widths. A
 * listener held from the end of the enter transition until onExit() leads a lost link, after a
 * short delay, to disconnectState(). The wireless car branch at the end of init() reuses the
 * controller label for the module and hides the other part lines.
 */
#include "update/VersioninformationScene.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/WirelessBlueService.h"
#include "net/LoginService.h"
#include "update/UpdateScreenKit.h"

namespace {

using updatekit::text;

// The dispatcher matches custom events by this text, so it has to equal the name the event is sent
// under.
constexpr const char* kDisconnectedEvent = "deviceDisconnected";
const engine::Color3B kGrey(143, 143, 143);

// The two texts are joined without a separator, so any space between them has to come from the
// translations.
std::string didNotGet(const char* key) { return text(key) + text("Did not get"); }

}  // namespace

engine::Scene* VersioninformationScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be built, the scene is still returned, with just the title bar.
    if (VersioninformationScene* layer = VersioninformationScene::create()) scene->addChild(layer, 0);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("VersionInformation"));
        scene->addChild(bar, 2);
    }
    return scene;
}

VersioninformationScene::~VersioninformationScene() {
    // onExit() normally has cleared the listener already. This covers a layer destroyed while
    // still holding it, since the callback captures this.
    if (m_disconnected) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_disconnected);
        m_disconnected->release();
    }
}

// Corrects what the link reports before it is shown. With balance "1.3.1", voice "0.0.0" and
// controller "1.2.0", both balance and voice show 1.2.0; with controller "1.3.0" instead, balance
// keeps 1.3.1 and voice still shows 1.2.0.
VersioninformationScene::PartTexts VersioninformationScene::partTexts(const std::string& balance,
                                                                      const std::string& voice,
                                                                      const std::string& controller,
                                                                      const std::string& library) {
    // The order of these values has to follow the field order of PartTexts.
    PartTexts out{text("BalanceVersion") + balance, text("VoiceVersion") + voice,
                  text("CCVersion") + controller, text("LibraryVersion") + library};
    if (controller == "1.2.0") {
        out.balance = text("BalanceVersion") + "1.2.0";
        out.voice = text("VoiceVersion") + "1.2.0";
    }
    // The tests look at the reported values, not at the corrected texts. A controller at "0.0.0"
    // is therefore shown as 1.2.0 without also changing balance and voice, as a reported "1.2.0"
    // would.
    if (balance == "0.0.0") out.balance = text("BalanceVersion") + "1.2.0";
    if (voice == "0.0.0") out.voice = text("VoiceVersion") + "1.2.0";
    if (controller == "0.0.0") out.controller = text("CCVersion") + "1.2.0";
    // This one library value counts as no version at all.
    if (library == "127.15.1") out.library = didNotGet("LibraryVersion");
    return out;
}

// Splits the number into decimal digits: three parts below 1000, four from 1000 up.
std::string VersioninformationScene::moduleVersionText(int v) {
    char buffer[32];
    if (v < 1) return std::string();
    if (v < 1000) {
        // Numbers from 1 to 199 are raised to 200, so 150 gives "2.0.0", while 215 gives "2.1.5".
        const int u = v > 200 ? v : 200;
        std::snprintf(buffer, sizeof buffer, "%d.%d.%d", u % 1000 / 100, u % 100 / 10, u % 10);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", v / 1000, v % 1000 / 100, v % 100 / 10, v % 10);
    }
    return buffer;
}

std::string VersioninformationScene::moduleLine(const std::string& version) {
    return text("gujian_version") + "    V" + version;
}

// The layer owns the label as its child, so the raw member pointers stay valid while it remains
// attached. The caller sets the place.
engine::Label* VersioninformationScene::label(const std::string& content) {
    engine::Label* l = engine::Label::createWithTTF(content, updatekit::kRegularFont, 18.0f);
    l->setColor(kGrey);
    addChild(l, 3);
    return l;
}

bool VersioninformationScene::init() {
    if (!engine::Layer::init()) return false;
    m_margin = kMarginOther;
    m_rowGap = kRowGap;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setPercentscene(PercentSceneAbout);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode k, engine::Event* e) { onKeyPressed(k, e); };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    // Scene graph priority ties the listener to this layer, so it needs no removal by hand, unlike
    // the one for the lost link.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Vec2 centre = updatekit::visibleCentre();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = updatekit::visibleSize();
    // The midpoints of the visible top and bottom edges; the offsets below are measured from them.
    const engine::Vec2 top(centre.x, origin.y + visible.height);
    const engine::Vec2 bottom(centre.x, origin.y);

    engine::Sprite* backdrop = updatekit::skinSprite("bg_onlyblackscene.png");
    backdrop->setPosition(centre);
    addChild(backdrop, -100);

    engine::Sprite* line = updatekit::skinSprite("ui_line_setscene.png");
    // A missing picture gives an empty sprite of width 0, which would make this a division by
    // zero.
    if (line->getContentSize().width > 0.0f)
        line->setScaleX((origin.x + visible.width) / line->getContentSize().width);
    line->setPosition(top + engine::Vec2(0.0f, -107.0f));
    addChild(line, 0);

    engine::ui::Button* back = updatekit::backButton();
    back->setName("btn_back");
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { backBtnClick(sender, type); });
    addChild(back, 0);

    // This has to exist before adjustPosition() runs, which measures the part lines from the
    // picture's height on the screen.
    m_picture = updatekit::skinSprite("iocn_versoninformation.png");
    m_picture->setPosition(bottom + engine::Vec2(0.0f, 288.0f));
    addChild(m_picture, 0);

    std::string appLine = text("TavoBuilder");
    if (IsDevelopmentBoard) appLine += text("TavoBuilder_dev");
    appLine += "   V" + LoginService::getInstance()->getLocalVersionNumber();
    m_app = label(appLine);
    m_app->setName("appVersion");
    // Both nodes are placed by their centres, so half of each height plus 25 leaves a gap of 25
    // between them. A picture 200 high and a label 20 high put the label's centre 135 below the
    // picture's.
    m_app->setPosition(engine::Vec2(
        m_picture->getPositionX(),
        m_picture->getPositionY() -
            (m_picture->getContentSize().height / 2.0f + m_app->getContentSize().height / 2.0f + 25.0f)));
    m_balance = label(didNotGet("BalanceVersion"));
    m_balance->setName("balanceVersion");
    m_voice = label(didNotGet("VoiceVersion"));
    m_voice->setName("voiceVersion");
    m_controller = label(didNotGet("CCVersion"));
    m_controller->setName("controllerVersion");
    m_library = label(didNotGet("LibraryVersion"));
    m_library->setName("libraryVersion");
    // The line stays hidden, yet its text and place are kept up to date along with the others.
    m_library->setVisible(false);
    m_footer = label(text("VersionFooter"));
    m_footer->setPosition(bottom + engine::Vec2(0.0f, 22.0f));

    // connectState() lays out the lines itself, so the other branch calls adjustPosition()
    // directly to give the "Did not get" texts their places.
    if (BlueService::getInstance()->getIsShakeHands()) {
        connectState();
    } else {
        adjustPosition();
    }

    // Scaling comes after the first layout. adjustPosition() reads content sizes, which leave out
    // a node's own scale, so a later call keeps the same spacing.
    adapt->setFillScreen(backdrop);
    adapt->setScaleByScreenWidth(line, false);
    // Replaces the place given above, now that the line has its final scale; the back button is
    // placed again below for the same reason.
    line->setPosition(adapt->getToLTInByDis(line, -1.0f, 110.0f, AnchorPointCenter));
    // The casts give the braced list one element type, without which the loop would not compile.
    for (engine::Node* node : {static_cast<engine::Node*>(back), static_cast<engine::Node*>(m_picture),
                               static_cast<engine::Node*>(m_app), static_cast<engine::Node*>(m_balance),
                               static_cast<engine::Node*>(m_voice), static_cast<engine::Node*>(m_controller),
                               static_cast<engine::Node*>(m_library), static_cast<engine::Node*>(m_footer)}) {
        adapt->setScaleScreenMin(node, true);
    }
    back->setPosition(adapt->getToLTInByDis(back, 55.0f, 55.0f, AnchorPointCenter));

    if (config->getCarMode() == CarModeWirelessCar) {
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        // Claiming each touch that gets this far keeps it from whatever lies under the layer. The
        // back button is a child drawn in front, so it is asked first.
        touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
        engine::Label* title =
            engine::Label::createWithTTF(text("VersionInformation"), updatekit::kBoldFont, 24.0f);
        title->setName("title");
        title->setPosition(top + engine::Vec2(0.0f, -55.0f));
        addChild(title, 10);
        // The module record carries the version the link read; without one nothing is known.
        if (const ConnectDeviceInfo* module = WirelessBlueService::getInstance()->getCurConnectDevice()) {
            const std::string version = moduleVersionText(module->version);
            // A number below 1 gives an empty version, and the label then keeps the controller
            // text it already has.
            if (!version.empty()) m_controller->setString(moduleLine(version));
        } else {
            m_controller->setString(didNotGet("gujian_version"));
        }
        // adjustPosition() had set the label to the right of the centre; standing alone, it takes
        // the app line's x.
        m_controller->setPositionX(m_app->getPositionX());
        m_balance->setVisible(false);
        m_voice->setVisible(false);
        m_library->setVisible(false);
        // Writes the app line again without the development board suffix.
        m_app->setString(text("TavoBuilder") + "   V" + LoginService::getInstance()->getLocalVersionNumber());
    }
    return true;
}

// Reads the link's current version texts; the labels must already exist, so init() calls it after
// creating them.
void VersioninformationScene::connectState() {
    BlueService* link = BlueService::getInstance();
    const PartTexts parts = partTexts(link->getVersionFirmStrBalance(), link->getVersionFirmStrVoice(),
                                      link->getVersionFirmStrCC(), link->getVersionSoundStr());
    m_balance->setString(parts.balance);
    m_voice->setString(parts.voice);
    m_controller->setString(parts.controller);
    m_library->setString(parts.library);
    adjustPosition();
}

void VersioninformationScene::disconnectState() {
    m_balance->setString(didNotGet("BalanceVersion"));
    m_voice->setString(didNotGet("VoiceVersion"));
    m_controller->setString(didNotGet("CCVersion"));
    m_library->setString(didNotGet("LibraryVersion"));
    adjustPosition();
}

// Places balance and controller on one row, left and right of the centre, with voice and library
// 35 lower.
void VersioninformationScene::adjustPosition() {
    // The margin is chosen anew at each call; the gap between the two upper lines is twice its
    // value, 70 for Chinese and 40 otherwise.
    m_margin = ConfigDataManager::getInstance()->getLanguageType() == LanguageChinese ? kMarginChinese
                                                                                      : kMarginOther;
    const float cx = updatekit::visibleCentre().x;
    const float y0 = m_picture->getPositionY();
    auto place = [](engine::Label* l, float x, float y) { l->setPosition(engine::Vec2(x, y)); };
    const engine::Size b = m_balance->getContentSize();
    const engine::Size c = m_controller->getContentSize();
    const engine::Size v = m_voice->getContentSize();
    const engine::Size l = m_library->getContentSize();
    // With centre 480, margin 20 and a width of 200, x is 360, so the right edge ends at 460.
    // Taking off half the height puts the top edge m_rowGap below the picture's centre, whatever
    // the text's height.
    place(m_balance, cx - b.width / 2.0f - m_margin, y0 - b.height / 2.0f - m_rowGap);
    place(m_controller, cx + c.width / 2.0f + m_margin, y0 - c.height / 2.0f - m_rowGap);
    place(m_voice, cx, y0 - v.height / 2.0f - m_rowGap - 35.0f);
    place(m_library, cx + l.width / 2.0f + m_margin, y0 - l.height / 2.0f - m_rowGap - 35.0f);
}

void VersioninformationScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // A listener still held means the layer is already registered; a second one would handle each
    // event twice.
    if (m_disconnected) return;
    m_disconnected = engine::EventListenerCustom::create(
        kDisconnectedEvent, [this](engine::EventCustom* event) { disconnectedEvent(event); });
    // Keeps the member valid apart from the dispatcher's own reference; onExit() or the destructor
    // releases it.
    m_disconnected->retain();
    // A fixed-priority listener belongs to no node, so it stays registered until it is removed
    // explicitly.
    getEventDispatcher()->addEventListenerWithFixedPriority(m_disconnected, 1);
}

void VersioninformationScene::onExit() {
    engine::Layer::onExit();
    if (m_disconnected) {
        getEventDispatcher()->removeEventListener(m_disconnected);
        m_disconnected->release();
        // Clearing the pointer stops the destructor from releasing it again and lets a later entry
        // register anew.
        m_disconnected = nullptr;
    }
}

// Kit robot mode changes the scene, while wireless car mode just takes this layer off its parent.
// In any other mode the sound plays and the screen stays.
void VersioninformationScene::back() {
    updatekit::play(updatekit::kBackSound);
    const int mode = ConfigDataManager::getInstance()->getCarMode();
    if (mode == CarModeKitRobot) {
        GameSceneManager::getInstance()->changeCurScene(StateConfigScene,
                                                        GameSceneManager::kTransitionSlideIn);
    } else if (mode == CarModeWirelessCar) {
        // This may destroy the layer, so nothing may use its members afterwards.
        removeFromParent();
    }
}

void VersioninformationScene::backBtnClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) back();
}

void VersioninformationScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

// The key code is not looked at, so releasing any key goes back.
void VersioninformationScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag works once: it is cleared here and this release is ignored, so the next one goes
    // back.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    back();
}

void VersioninformationScene::disconnectedEvent(engine::EventCustom*) {
    // The delay runs as an action of this layer, so the captured this is not used after the layer
    // is gone.
    updatekit::afterDelay(this, updatekit::kDialogDelay, [this]() { disconnectState(); });
}

/*
 * Offers the robot, the wireless car and the build manual, after settling the user's consent to
 * the privacy policy. init() builds the screen from a layout and registers the listeners; once the
 * entering transition is over, the consent value held by LoginService decides whether to ask the
 * server, open the policy page or go on to the book guide. The server's answers come back as
 * custom events, whose handlers hide the waiting overlay and continue along the same path. A
 * choice stores the car mode and changes the scene, while the book button and key releases open
 * dialogs first.
 */
#include "screens/start/SelectModeScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/BackKey.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/PlatformInterface.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"
#include "net/screens/WebPageLayer.h"

namespace {

// The guide's progress is kept in the user settings. A missing value reads as due, and it is set
// to shown once the guide is on screen.
constexpr const char* kBookGuideKey = "isShowBookGuide";
constexpr int kGuideDue = 1;
constexpr int kGuideShown = 2;
constexpr int kGuideZOrder = 100;
constexpr float kLeaveDelay = 0.1f;
constexpr float kTitleFit = 0.9f;
constexpr const char* kPicturesFolder = "Texture/WirelessCar/SelectLayer/";

// Accepts a null parent, so a lookup below a missing node gives null instead of crashing.
engine::Node* child(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

// Does nothing for a null node or one that is not a text widget, since the cast then yields null.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

}  // namespace

// When the layer cannot be built the caller still gets a scene, just without content.
engine::Scene* SelectModeScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SelectModeScene* layer = SelectModeScene::create()) scene->addChild(layer);
    return scene;
}

SelectModeScene::~SelectModeScene() = default;

// The background and the waiting overlay are optional, but a missing layout, choice button or
// choice title makes init() fail. Those checks come before any listener is added.
bool SelectModeScene::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    CultrureService* texts = CultrureService::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();

    engine::Sprite* background = engine::Sprite::create(config->fullPathForSkin("bg_onlyblackscene.png"));
    if (background) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f));
        AdaptUIManager::getInstance()->setFillScreen(background);
        addChild(background);
    }

    m_root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!m_root) {
        engine::log("SelectModeScene: layout %s could not be loaded", kLayout);
        return false;
    }
    addChild(m_root);
    setText(child(m_root, "Text_title"), texts->getString("text_select_mode_tip"));
    // Needs m_root, through which it also finds the book button.
    adaptUI();

    auto* offroad = m_root->getChildByName<engine::ui::Button*>("Button_offroad");
    auto* car = m_root->getChildByName<engine::ui::Button*>("Button_wirelessCar");
    auto* book = getBookBtn();
    // The code below uses these buttons and titles without further null checks, so a new required
    // node belongs in this test.
    if (!offroad || !car || !book || !child(offroad, "Text_title") || !child(car, "Text_title")) {
        engine::log("SelectModeScene: layout %s lacks a choice", kLayout);
        return false;
    }
    offroad->addClickEventListener([this](engine::Ref*) { choose(CarModeKitRobot, StateMainScene); });
    car->addClickEventListener(
        [this](engine::Ref*) { choose(CarModeWirelessCar, StateWirelessCarControlLayer); });
    book->addClickEventListener([this](engine::Ref*) { bookClick(); });
    engine::Node* offroadTitle = child(offroad, "Text_title");
    engine::Node* carTitle = child(car, "Text_title");
    setText(offroadTitle, texts->getString("text_offroad"));
    setText(carTitle, texts->getString("text_wirelesscar"));

    // Both titles share one scale, so they always match.
    float scale = offroadTitle->getScaleX();
    const float carWidth = car->getContentSize().width;
    const float titleWidth = carTitle->getContentSize().width;
    // Content sizes leave out the node's scale, so the quotient is the final scale and replaces
    // the layout's. With a button 400 wide the limit is 360, and a title 450 wide gets 360 / 450 =
    // 0.8.
    if (titleWidth > kTitleFit * carWidth) scale = kTitleFit * carWidth / titleWidth;
    offroadTitle->setScale(scale);
    carTitle->setScale(scale);

    // Scheduled without an interval, so the pictures follow the buttons' highlight from frame to
    // frame.
    schedule([this](float dt) { updatePictures(dt); }, "updatePictures");
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    addCustomEvent();

    // The waiting overlay stays for the life of the screen; it shows by its visibility.
    m_tipLayer = BlueConnectTipLayer::create();
    if (m_tipLayer) {
        m_tipLayer->setTipString("");
        m_tipLayer->addWaitEffect();
        m_tipLayer->setVisible(false);
        addChild(m_tipLayer, kTipZOrder);
        // While it waits for the server's answer to the consent, the back key waits too.
        backkey::keep(m_tipLayer);
    }
    return true;
}

// Fits the layout to the screen. The scale must be final before the root is centred and the book
// button placed, because both positions depend on it.
void SelectModeScene::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_root, true);
    // Halves the scale the helper has just set, each axis by itself: 1.2 becomes 0.6.
    m_root->setScale(m_root->getScaleX() * 0.5f, m_root->getScaleY() * 0.5f);
    adapt->setToScreenCentor(m_root);
    if (engine::ui::Button* book = getBookBtn()) {
        // The centre anchor matches the AnchorPointCenter passed below, and it makes the button's
        // position its middle, which checkShowGuide() uses as the guide's point.
        book->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        book->setPosition(adapt->getToRTInByDis(book, 55, 55, AnchorPointCenter));
    }
}

engine::ui::Button* SelectModeScene::getBookBtn() const {
    return m_root ? m_root->getChildByName<engine::ui::Button*>("Button_zembrafald") : nullptr;
}

// Connects the outcomes of the two consent requests, the check and the update. The event names
// must match the sender's letter for letter, including their spelling.
void SelectModeScene::addCustomEvent() {
    // Bound to this screen: they go when it goes.
    auto listen = [this](const char* name, std::function<void()> handler) {
        // The handler is captured by copy because the parameter is gone by the time an event
        // arrives.
        auto* listener =
            engine::EventListenerCustom::create(name, [handler](engine::EventCustom*) { handler(); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    };
    // An answer has arrived, but it may be either yes or no; showPrivacyPolicy() reads it from
    // LoginService and picks the page or the guide.
    listen("checkPrivicayPolicyState_success", [this] {
        hideTipLayer();
        showPrivacyPolicy();
    });
    // Without an answer the user goes on without the page, so the guide is due now.
    listen("checkPrivicayPolicyState_fail", [this] {
        hideTipLayer();
        checkShowGuide();
    });
    // The consent is recorded and the page removed before the guide is added, so the guide does
    // not end up beneath the page, whose z-order is far higher.
    listen("updatePrivicayPolicyState_success", [this] {
        LoginService::getInstance()->setIsAgree(1);
        hideTipLayer();
        removeChildByTag(kPrivacyTag, true);
        checkShowGuide();
    });
    // The value 0 makes the next showPrivacyPolicy() open the page again; for now the user goes on
    // to the guide.
    listen("updatePrivicayPolicyState_fail", [this] {
        LoginService::getInstance()->setIsAgree(0);
        hideTipLayer();
        removeChildByTag(kPrivacyTag, true);
        checkShowGuide();
    });
}

// A consent of -1 means that no answer is known yet, so the server is asked and the custom events
// carry on from there. A known 0 or 1 is handled at once without a request.
void SelectModeScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (LoginService::getInstance()->getIsAgree() == -1) {
        // The guide waits for the answer: a consent page would cover it, and it counts as seen.
        NetRequest::getInstance()->checkPrivicayPolicyState();
    } else {
        showPrivacyPolicy();
    }
}

void SelectModeScene::showPrivacyPolicy() {
    // Only 0 opens the page; every other value leads straight to the guide.
    if (LoginService::getInstance()->getIsAgree() != 0) {
        checkShowGuide();
        return;
    }
    // The tag marks an open page, so a second call while it is showing adds no other.
    if (getChildByTag(kPrivacyTag)) return;
    const std::string address = makerWebHost() + "/HelpCenter/privacyStatement?language=" +
                                ConfigDataManager::getInstance()->getCurLanguage();
    // Closing the page this way stores no answer, so this callback leaves the consent at 0.
    engine::CallFunc* back = engine::CallFunc::create([this] { removeChildByTag(kPrivacyTag, true); });
    back->retain();  // the page owns it
    NewUserWebView* page =
        NewUserWebView::create(CultrureService::getInstance()->getString("PrivacyPolicy"), address, back);
    if (!page) return;
    page->setTag(kPrivacyTag);
    addChild(page, kPrivacyZOrder);
}

// Shows the guide to the book button only while the setting says it is due. If the guide cannot be
// created the setting stays untouched, and the next call tries again.
void SelectModeScene::checkShowGuide() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey(kBookGuideKey, kGuideDue) != kGuideDue) return;
    AllInstructionScene* guide = engine::createAndInit<AllInstructionScene>();
    if (!guide) return;
    std::vector<engine::Vec2> points;
    if (engine::ui::Button* book = getBookBtn()) {
        // The button's position is relative to its parent, so it is the parent that converts it to
        // world space. Without the button the guide gets an empty list.
        points.push_back(book->getParent()->convertToWorldSpace(book->getPosition()));
    }
    guide->selectModeBookGuide(points);
    guide->setName("bookGuide");
    addChild(guide, kGuideZOrder);
    settings->setIntegerForKey(kBookGuideKey, kGuideShown);
}

void SelectModeScene::showTipLayer() {
    if (m_tipLayer) m_tipLayer->setVisible(true);
}

void SelectModeScene::hideTipLayer() {
    if (m_tipLayer) m_tipLayer->setVisible(false);
}

// The car mode is stored before the scene change, so the next screen can read it while it is being
// built.
void SelectModeScene::choose(int carMode, int state) {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false);
    ConfigDataManager::getInstance()->setCarMode(carMode);
    GameSceneManager::getInstance()->changeCurScene(static_cast<eGameState>(state),
                                                    GameSceneManager::kTransitionMoveIn);
}

void SelectModeScene::bookClick() {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false);
    CultrureService* texts = CultrureService::getInstance();
    // Opening the other app is packed into an action for the dialog, so the tap on the book alone
    // does not leave this screen. The dialog's other action is null.
    engine::CallFunc* open = engine::CallFunc::create([] {
        PlatformInterface::OpenBlockApp("data=100");
        GameSceneManager::getInstance()->setCurChildModeName("Build manual");
    });
    PopMenu* dialog = PopMenu::create(texts->getString("prompt"), texts->getString("OpenZembrafoldTip"),
                                      texts->getString("OK"), texts->getString("Cancel"), 2, open, nullptr);
    if (dialog) addChild(dialog, kDialogZOrder);
}

// The key code is ignored, so any released key leads to the leave dialog, unless one is already
// open.
void SelectModeScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    if (getChildByName(kLeaveName)) return;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kLeaveDelay), engine::CallFunc::create([this] {
                                     // The check is repeated because several releases can pass the
                                     // first one during the delay. With releases at 0 and 0.05
                                     // seconds, the actions run at 0.1 and 0.15, and the second
                                     // finds the dialog of the first.
                                     if (getChildByName(kLeaveName)) return;
                                     PopMenu* dialog = PopMenu::createLeaveApp(this, kLeaveName);
                                     if (dialog) addChild(dialog, kLeaveZOrder);
                                 })));
}

// Picks each icon from the button's present highlight, with no record of the previous state. A
// highlighted car button gets "car_sel.png" and a released one "car.png", both resolved through
// the current skin.
void SelectModeScene::updatePictures(float) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    auto refresh = [this, config](const char* button, const char* picture) {
        auto* widget = m_root->getChildByName<engine::ui::Button*>(button);
        if (!widget) return;
        auto* icon = widget->getChildByName<engine::ui::ImageView*>("Image_icon");
        if (!icon) return;
        const std::string name =
            std::string(kPicturesFolder) + picture + (widget->isHighlighted() ? "_sel.png" : ".png");
        icon->loadTexture(config->fullPathForSkin(name));
    };
    refresh("Button_offroad", "builder");
    refresh("Button_wirelessCar", "car");
}

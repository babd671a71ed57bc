/*
 * Shows the sign-in screen, starts one of three kinds of sign-in through LoginService and tells
 * the user how it ended. A social button puts up a waiting mask before its sign-in starts, while
 * the account button is disabled instead and setMenuIsEnable turns it on again. Outcomes arrive as
 * codes in removeLayerMask, which decides whether the mask stays, goes, or gives way to a dialog.
 * m_maskShown, m_loginKind, m_mask and m_dialog carry the state from the touch to that outcome.
 * The screen is registered with LoginService from onEnter to onExit, and the agreement pages
 * replace it, so coming back builds a new one.
 */
#include "net/screens/LoginHomeScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TransitionMoveInB.h"
#include "engine/TransitionSlideInT.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"
#include "net/screens/UserWebView.h"

namespace {

// Room left on each side of a title on its button, together.
constexpr float kTitleMargin = 20.0f;
// Codes taken by removeLayerMask. This one counts only while m_maskShown is set; each of the
// others clears that flag first.
constexpr int kBackInApp = 10;
constexpr int kKeepMask = -1;
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kCancelled = 2;
constexpr int kNoApp = 3;
constexpr int kAccountRefused = 4;

// The labels brighten on a press; on their dark faces both levels read.
constexpr std::uint8_t kLabelPressed = 230;
constexpr std::uint8_t kLabelIdle = 115;
constexpr float kPageSeconds = 0.15f;
constexpr float kExitDialogDelay = 0.1f;

using TouchType = engine::ui::Widget::TouchEventType;

}  // namespace

// When the layer cannot be created the scene is still returned, only empty, so callers get a scene
// to show either way.
engine::Scene* LoginHomeScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoginHomeScene* layer = LoginHomeScene::create()) scene->addChild(layer, 1);
    return scene;
}

// Fails only when the base layer does. Each widget is looked up by name and skipped when absent,
// so a layout lacking one loses that function and nothing else.
bool LoginHomeScene::init() {
    if (!engine::Layer::init()) return false;
    addChild(ClipLayer::create(), kGuardZOrder);

    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!m_root) {
        // Without its layout the screen still takes sign-in results and the back key.
        engine::log("LoginHomeScene: layout %s could not be loaded", kLayout);
        // An empty node stands in for the layout: the lookups below find nothing in it, and the
        // scaling and centring at the end still have a node to work on.
        m_root = engine::Node::create();
    }
    addChild(m_root);

    CultrureService* texts = CultrureService::getInstance();
    const bool english = config->getLanguageType() == LanguageEnglish;
    // The layout holds separate nodes for English and for the other languages. Only the chosen set
    // is made visible and given listeners; nothing here hides the other set, so the layout has to
    // keep both hidden at first.
    auto* weChat = m_root->findChildByName<engine::ui::Widget*>(english ? "btn_weWhat_en" : "weWhat");
    auto* qq = m_root->findChildByName<engine::ui::Widget*>(english ? "btn_tencentQQ_en" : "tencentQQ");
    m_agreement = m_root->findChildByName(english ? "Node_en" : "Node_ch");
    if (weChat) {
        weChat->setVisible(true);
        weChat->addTouchEventListener([this, weChat](engine::Ref*, TouchType event) {
            socialTouch(weChat, "txt_loadWX", kLoginKindWeChat, event);
        });
    }
    if (qq) {
        qq->setVisible(true);
        qq->addTouchEventListener(
            [this, qq](engine::Ref*, TouchType event) { socialTouch(qq, "txt_QQ", kLoginKindQQ, event); });
    }
    if (m_agreement) m_agreement->setVisible(true);

    if (auto* welcome = m_root->findChildByName<engine::ui::Text*>("Text_1")) {
        welcome->setString(texts->getString("Welcome to use"));
    }
    if (auto* name = m_root->findChildByName<engine::ui::Text*>("Text_2")) {
        std::string title = texts->getString("TavoBuilder");
        if (IsDevelopmentBoard) title += texts->getString("TavoBuilder_dev");
        name->setString(title);
    }
    m_dornilButton = m_root->findChildByName<engine::ui::Button*>("Button_1");
    if (m_dornilButton) {
        m_dornilButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType event) { dornilcallback(sender, event); });
        m_dornilButton->setPressedActionEnabled(false);
        m_dornilButton->setTitleText(texts->getString("Qv account sign in"));
        // The English title is longer than the button: a smaller font keeps it on the
        // button (a scaled title would spring back at the first press).
        const float title = m_dornilButton->getTitleRenderer()->getContentSize().width;
        // With a button 300 wide the room is 280; a title 350 wide at font size 30 then gets 30 *
        // 280 / 350 = 24. A title that fits keeps its size, and a button no wider than the margin
        // is left alone, since its room would give a zero or negative size.
        const float room = m_dornilButton->getContentSize().width - kTitleMargin;
        if (title > room && room > 0.0f) {
            m_dornilButton->setTitleFontSize(m_dornilButton->getTitleFontSize() * room / title);
        }
    }
    if (m_agreement) {
        if (auto* user = m_agreement->findChildByName<engine::ui::Widget*>("Text_5")) {
            user->setTouchEnabled(true);
            user->addTouchEventListener(
                [this](engine::Ref* sender, TouchType event) { usercallback(sender, event); });
        }
        if (auto* privacy = m_agreement->findChildByName<engine::ui::Widget*>("Text_6")) {
            privacy->setTouchEnabled(true);
            privacy->addTouchEventListener(
                [this](engine::Ref* sender, TouchType event) { privatecallback(sender, event); });
        }
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(m_root, true);
    adapt->setToScreenCentor(m_root);
    // The background is a descendant of m_root and takes on its scale and position, so it is
    // fitted after both are set.
    if (engine::Node* background = m_root->findChildByName("Image_1")) adapt->setFillScreen(background);
    return true;
}

void LoginHomeScene::onEnter() {
    engine::Layer::onEnter();
    // Leaving the app from here means signed out; nothing more is sent for the account before.
    engine::UserDefault::getInstance()->setBoolForKey("QvLoginStatus", false);
    LoginService::getInstance()->setUser_login_uuid(std::string());
    LoginService::getInstance()->setCurloginHomeScene(this);
}

// Every exit fetches the account picture that the user centre shows, also when no sign-in
// was made (an empty address fails at once and writes nothing).
void LoginHomeScene::onExit() {
    LoginService* account = LoginService::getInstance();
    // Withdraws only its own registration: another login screen may have entered and registered
    // before this one exits, and must not be cleared.
    if (account->getCurloginHomeScene() == this) account->setCurloginHomeScene(nullptr);
    const std::string userId = account->getCurQvUserId();
    // The user id becomes part of a path, so the file name is checked before anything is written:
    // id 42 gives QvUserIcon_42.png. A refused name means no picture is fetched, and leaving the
    // screen goes on as usual.
    if (ConfigDataManager::isSafeFileName("QvUserIcon_" + userId + ".png")) {
        NetRequest::getInstance()->loadIcon(
            account->getCurQvUserIcon(),
            engine::FileUtils::getInstance()->getWritablePath() + "QvUserIcon_" + userId + ".png");
    } else {
        engine::log("LoginHomeScene: user id refused as a file name");
    }
    engine::Layer::onExit();
}

// Shared by both social buttons. The sign-in starts only when the touch ends on the button; a
// cancelled touch just dims the label again. A button without the named label works the same,
// without the highlight.
void LoginHomeScene::socialTouch(engine::ui::Widget* button, const char* labelName, int kind,
                                 TouchType event) {
    engine::Node* label = button->findChildByName(labelName);
    if (event == TouchType::BEGAN) {
        if (label) label->setOpacity(kLabelPressed);
        return;
    }
    if (event == TouchType::CANCELED) {
        if (label) label->setOpacity(kLabelIdle);
        return;
    }
    if (event != TouchType::ENDED) return;
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    if (label) label->setOpacity(kLabelIdle);
    // A mask left from an earlier attempt goes first, so two never lie on top of each other. Flag
    // and kind are set before the service is called, so an outcome reported during that call
    // already finds them.
    if (m_mask) m_mask->removeFromParent();
    m_mask = LayerMask::createWithTitle("", true);
    if (m_mask) addChild(m_mask.get(), kMaskZOrder);
    m_maskShown = true;
    m_loginKind = kind;
    LoginService* account = LoginService::getInstance();
    if (kind == kLoginKindWeChat) {
        account->weChatLogin(loginTypeWeChat);
    } else {
        account->tencentQQ(loginTypeQQ);
    }
}

void LoginHomeScene::dornilcallback(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    LoginService* account = LoginService::getInstance();
    // When the service refuses a request for this screen, nothing is started and the button stays
    // enabled for another try.
    if (!account->getNetRequestStateOfNode(this)) return;
    m_loginKind = kLoginKindDornil;
    account->qvLogin(loginTypeDornil);
    if (m_dornilButton) m_dornilButton->setEnabled(false);
}

void LoginHomeScene::usercallback(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    openPage("UserAgreement", "/HelpCenter/userAgreement");
}

void LoginHomeScene::privatecallback(engine::Ref*, TouchType event) {
    if (event != TouchType::ENDED) return;
    openPage("PrivacyPolicy", "/HelpCenter/privacyStatement");
}

void LoginHomeScene::openPage(const char* titleKey, const char* path) {
    if (!LoginService::getInstance()->getNetRequestStateOfNode(this)) return;
    // The action captures nothing of this screen, because the screen has been replaced by the time
    // the page runs it.
    engine::CallFunc* back = engine::CallFunc::create([] {
        engine::Director::getInstance()->replaceScene(
            engine::TransitionSlideInT::create(kPageSeconds, LoginHomeScene::createScene()));
    });
    back->retain();
    engine::Scene* page = UserWebView::createScene(CultrureService::getInstance()->getString(titleKey),
                                                   makerWebHost() + path, back);
    engine::Director::getInstance()->replaceScene(engine::TransitionMoveInB::create(kPageSeconds, page));
}

void LoginHomeScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag swallows a single release: it is cleared here, so the next one brings up the exit
    // dialog.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    if (getChildByName(kExitDialogName)) return;
    // The name is taken at once, so a second release before the dialog shows adds none.
    engine::Node* placeholder = engine::Node::create();
    placeholder->setName(kExitDialogName);
    addChild(placeholder);
    runAction(engine::Sequence::create(engine::DelayTime::create(kExitDialogDelay),
                                       engine::CallFunc::create([this, placeholder] {
                                           // The placeholder gives up the name before the dialog
                                           // takes it. If no dialog could be made the name is free
                                           // again, and a later release can try once more.
                                           placeholder->removeFromParent();
                                           PopMenu* dialog = PopMenu::createLeaveApp(this, kExitDialogName);
                                           if (dialog) addChild(dialog, kDialogZOrder);
                                       })));
}

// Only a disabled button is touched, so this can enable the button but never disable it: false
// leaves an enabled one as it is.
void LoginHomeScene::setMenuIsEnable(bool enable) {
    if (m_dornilButton && !m_dornilButton->isEnabled()) m_dornilButton->setEnabled(enable);
}

void LoginHomeScene::removeMaskAndDialog() {
    if (m_mask) m_mask->removeFromParent();
    m_mask = nullptr;
    if (m_dialog) m_dialog->removeFromParent();
    m_dialog = nullptr;
}

// Shows one result at a time: an earlier dialog is removed before the new one is added. A null key
// gives a dialog with an empty message.
void LoginHomeScene::showResultDialog(const char* key) {
    AudioCache::getInstance()->playEffect("warn.wav");
    CultrureService* texts = CultrureService::getInstance();
    // The confirm action only forgets the dialog, which then removes itself.
    engine::CallFunc* forget = engine::CallFunc::create([this] { m_dialog = nullptr; });
    PopMenu* dialog = PopMenu::create("", key ? texts->getString(key) : std::string(), texts->getString("OK"),
                                      "", 1, forget, nullptr);
    if (m_dialog) m_dialog->removeFromParent();
    m_dialog = dialog;
    if (dialog) addChild(dialog, kDialogZOrder);
}

// Say a social sign-in has set m_maskShown. Code 10 then removes the mask and reports a cancelled
// sign-in, and a second 10 does nothing. If -1 comes first, the mask stays but the flag is
// cleared, so a later 10 is ignored and the mask waits for a final code such as 0 or 1.
void LoginHomeScene::removeLayerMask(int code) {
    if (code == kBackInApp) {
        if (!m_maskShown) return;
        m_maskShown = false;
        removeMaskAndDialog();
        showResultDialog("UserCancelLogon");
        return;
    }
    m_maskShown = false;
    if (code == kKeepMask) return;
    removeMaskAndDialog();
    switch (code) {
        case kSucceeded:
            return;
        case kCancelled:
            showResultDialog("UserCancelLogon");
            return;
        case kNoApp:
            // The kit of the kind that was tried is missing; said for QQ too, not an empty box.
            showResultDialog(m_loginKind == kLoginKindWeChat ? "No WeChat" : "No QQ");
            return;
        case kFailed:
        case kAccountRefused:
        // A code without a case of its own, such as 7, counts as a failed sign-in, so the user is
        // never left without an answer once the mask is gone.
        default:
            showResultDialog("Login failed");
            return;
    }
}

// Takes the same path as a reported code, so the mask and any older dialog are cleared before the
// failure is shown.
void LoginHomeScene::loginFalied() { removeLayerMask(kAccountRefused); }

// The login screen, the web pages and the user centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestKit.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Application.h"
#include "engine/EventDispatcher.h"
#include "engine/EventTouch.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "link/BlueService.h"
#include "app/HallToast.h"
#include "net/screens/LoginHomeScene.h"
#include "support/TinyPng.h"
#include "net/NetSettings.h"
#include "net/screens/NewUserWebView.h"
#include "net/screens/UserCenterScene.h"
#include "net/screens/UserWebView.h"
#include "support/JavaRecorder.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Shared fixture for the login, web page and user centre tests. It prepares answers for the Java
// calls that the screens make and reports the network as connected, so a test that wants the
// offline path has to call online(false) itself before it taps anything.
class ScreensTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The list holds C strings, so the comparison goes through std::string to compare text
        // instead of pointers. getToken is registered on DornilLoginUtils and the other three on
        // QQLoginUtile. The signature "(I)V" means one int argument and no result, and that int is
        // what kitCalls reads back.
        for (const char* method : {"getToken", "qqLogin", "WechatLogin", "qqSignOut"}) {
            java_.defineAnswer(method == std::string("getToken") ? "DornilLoginUtils" : "QQLoginUtile",
                               method, "(I)V");
        }
        online(true);
    }
    void online(bool yes) {
        // The signature "()I" is a call without arguments that returns an int. The tests use 1 for
        // a working network and -1 for none.
        java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", javapart::JavaValue(yes ? 1 : -1));
    }
    // Returns the first int argument of each recorded call, in the order the recorder gives them.
    // Comparing the whole vector checks the number of calls as well as the argument: {4} fails if
    // the kit was started twice, and an empty vector means that it was not started.
    std::vector<int> kitCalls(const char* cls, const char* method) const {
        std::vector<int> types;
        for (const javapart::MethodCall& call : java_.callsTo(cls, method)) types.push_back(call.intArg(0));
        return types;
    }
    // Runs the scene and lets any transition end.
    void show(engine::Scene* scene) {
        director()->replaceScene(scene);
        testsupport::settleScenes();
    }
    // Returns the login layer, which has to be the first child of its scene. The result is null if
    // that child has another type, while an empty scene makes at(0) fail. The scene owns the
    // layer, so the pointer is good only while that scene lives.
    LoginHomeScene* showLogin() {
        engine::Scene* scene = LoginHomeScene::createScene();
        show(scene);
        return dynamic_cast<LoginHomeScene*>(scene->getChildren().at(0));
    }
    // Depth-first search that tests the node itself before its children and returns the first
    // match, or null when no node carries the tag. With duplicate tags, the earlier branch wins.
    static engine::Node* byTag(engine::Node* node, int tag) {
        if (node->getTag() == tag) return node;
        for (engine::Node* child : node->getChildren()) {
            if (engine::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }
    static engine::ui::Text* textOf(engine::Node* root, const char* name) {
        return root->findChildByName<engine::ui::Text*>(name);
    }

    // As a member, the recorder exists before SetUp runs and lasts until after TearDown, so calls
    // made while the screens are being taken down can still reach it.
    testsupport::JavaRecorder java_;
};

// ---- Login screen ----

TEST_F(ScreensTest, TheLoginScreenShowsItsTextsAndTheEnglishButtons) {
    // Set explicitly, because this is a global that the next test turns on. The expected app name
    // below has no suffix only when it is false.
    IsDevelopmentBoard = false;
    LoginHomeScene* login = showLogin();
    ASSERT_NE(login, nullptr);
    engine::Node* root = login->getRoot();
    EXPECT_EQ(textOf(root, "Text_1")->getString(), text("Welcome to use"));
    EXPECT_EQ(textOf(root, "Text_2")->getString(), text("TavoBuilder"));
    auto* dornil = root->findChildByName<engine::ui::Button*>("Button_1");
    ASSERT_NE(dornil, nullptr);
    EXPECT_EQ(dornil->getTitleText(), text("Qv account sign in"));
    EXPECT_TRUE(root->findChildByName("btn_weWhat_en")->isVisible());
    EXPECT_TRUE(root->findChildByName("btn_tencentQQ_en")->isVisible());
    EXPECT_TRUE(root->findChildByName("Node_en")->isVisible());
    EXPECT_FALSE(root->findChildByName("weWhat")->isVisible());
    EXPECT_FALSE(root->findChildByName("Node_ch")->isVisible());
    // Entering signs the user out and registers the screen.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", true));
    // The read above passes true as its default, so a missing key would fail that check. It takes
    // a stored false to pass.
    EXPECT_EQ(account()->getCurloginHomeScene(), login);
}

TEST_F(ScreensTest, OnADevelopmentBoardTheAppNameSaysSo) {
    IsDevelopmentBoard = true;
    LoginHomeScene* login = showLogin();
    // The development name is two translated texts joined without a separator, so a missing suffix
    // and a suffix that replaces the name both fail.
    EXPECT_EQ(textOf(login->getRoot(), "Text_2")->getString(), text("TavoBuilder") + text("TavoBuilder_dev"));
}

TEST_F(ScreensTest, TheDornilButtonStartsTheKitWithoutAMaskAndWaitsForTheForeground) {
    LoginHomeScene* login = showLogin();
    auto* dornil = login->getRoot()->findChildByName<engine::ui::Button*>("Button_1");
    ASSERT_TRUE(tap(dornil));
    // The braces build a vector with the single element 4, not four zeros. The Dornil kit must
    // therefore have been started once, with kind 4.
    EXPECT_EQ(kitCalls("DornilLoginUtils", "getToken"), std::vector<int>{4});
    EXPECT_EQ(account()->getloginType(), loginTypeDornil);
    // The button stays disabled after the tap, which stops a second start while the kit is open.
    // No mask covers the screen here, so setMenuIsEnable(true) is what makes the button usable
    // again.
    EXPECT_FALSE(dornil->isEnabled());
    EXPECT_EQ(login->getMask(), nullptr);
    login->setMenuIsEnable(true);
    EXPECT_TRUE(dornil->isEnabled());
}

TEST_F(ScreensTest, OfflineTheDornilButtonShowsOneToastAndStartsNothing) {
    online(false);
    LoginHomeScene* login = showLogin();
    auto* dornil = login->getRoot()->findChildByName<engine::ui::Button*>("Button_1");
    ASSERT_TRUE(tap(dornil));
    // The second tap comes while the first toast is still up. It must not add another one.
    ASSERT_TRUE(tap(dornil));
    EXPECT_TRUE(kitCalls("DornilLoginUtils", "getToken").empty());
    EXPECT_TRUE(dornil->isEnabled());
    // Counts the toasts by type across the children. A lookup by name would return a single node
    // and so hide a duplicate.
    int toasts = 0;
    for (engine::Node* child : login->getChildren()) {
        if (auto* toast = dynamic_cast<HallToast*>(child)) {
            ++toasts;
            EXPECT_EQ(toast->getName(), "HallToastNode");
            EXPECT_EQ(toast->getText(), text("Network connection failed"));
            EXPECT_EQ(toast->getLocalZOrder(), 128);
        }
    }
    EXPECT_EQ(toasts, 1);
    // Once 3.3 has passed on the test clock, the toast must have removed itself without any
    // further input.
    advance(3.3f);
    EXPECT_EQ(login->getChildByName("HallToastNode"), nullptr);
}

TEST_F(ScreensTest, WeChatAndQQLabelsBrightenWhilePressedAndDimBackWhenThePressSlidesOff) {
    online(false);
    LoginHomeScene* login = showLogin();
    for (const char* name : {"btn_weWhat_en", "btn_tencentQQ_en"}) {
        SCOPED_TRACE(name);
        engine::Node* button = login->getRoot()->findChildByName(name);
        ASSERT_NE(button, nullptr);
        engine::Node* label = button->getChildren().front();
        // The resting opacity is read from the label, so the test checks only that a press raises
        // it and that cancelling restores exactly the same value.
        const std::uint8_t resting = label->getOpacity();
        engine::Vec2 point;
        ASSERT_TRUE(testsupport::fingerPointOf(button, &point));
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->dispatchTouches(engine::EventTouch::EventCode::BEGAN, {3}, {point});
        EXPECT_GT(label->getOpacity(), resting);
        // Uses the same touch id, 3, as the BEGAN event, so the dispatcher treats both as one
        // finger. CANCELLED ends the press without a release on the button.
        dispatcher->dispatchTouches(engine::EventTouch::EventCode::CANCELLED, {3}, {point});
        EXPECT_EQ(label->getOpacity(), resting);
    }
}

TEST_F(ScreensTest, WeChatAndQQShowTheMaskAndAReturnWithoutAResultCancelsOnce) {
    online(false);  // these kits start regardless
    LoginHomeScene* login = showLogin();
    engine::Node* weChat = login->getRoot()->findChildByName("btn_weWhat_en");
    ASSERT_TRUE(tap(weChat));
    // WeChat is kind 6 and QQ, further down, is kind 5. These are the same numbers that
    // UserCenterScene::loginValue turns into "wx" and "qq".
    EXPECT_EQ(kitCalls("QQLoginUtile", "WechatLogin"), std::vector<int>{6});
    ASSERT_NE(login->getMask(), nullptr);
    EXPECT_EQ(login->getMask()->getLocalZOrder(), LoginHomeScene::kMaskZOrder);
    EXPECT_TRUE(login->isMaskShown());
    EXPECT_EQ(login->getLoginKind(), LoginHomeScene::kLoginKindWeChat);
    EXPECT_EQ(weChat->findChildByName("txt_loadWX")->getOpacity(), 115);
    account()->loginSDKCallback(10);
    ASSERT_NE(login->getDialog(), nullptr);
    PopMenu* first = login->getDialog();
    // A repeated callback must leave the open dialog in place. Comparing pointers also catches a
    // dialog that was replaced by an identical new one.
    account()->loginSDKCallback(10);
    EXPECT_EQ(login->getDialog(), first);

    // The mask and dialog from the WeChat attempt have to go first, so that the QQ button can be
    // tapped on the same screen. The login kind must then change from WeChat to QQ.
    login->removeLayerMask(0);  // the dialog closes
    ASSERT_TRUE(tap(login->getRoot()->findChildByName("btn_tencentQQ_en")));
    EXPECT_EQ(kitCalls("QQLoginUtile", "qqLogin"), std::vector<int>{5});
    EXPECT_EQ(login->getLoginKind(), LoginHomeScene::kLoginKindQQ);
}

TEST_F(ScreensTest, TheBackKeyAsksOnceBeforeLeaving) {
    LoginHomeScene* login = showLogin();
    testsupport::sendBackKey();
    testsupport::sendBackKey();
    advance(0.2f);
    // Two back presses were sent, so the dialogs are counted: a second one stacked on the first
    // would give 2.
    int dialogs = 0;
    for (engine::Node* child : login->getChildren()) {
        if (auto* dialog = dynamic_cast<PopMenu*>(child)) {
            ++dialogs;
            EXPECT_EQ(dialog->getName(), LoginHomeScene::kExitDialogName);
            EXPECT_EQ(dialog->getKind(), 2);
        }
    }
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ScreensTest, ABackKeyWhileACancelMayExitOnlyClearsTheFlag) {
    LoginHomeScene* login = showLogin();
    // With this flag set, the back press is used up by clearing it, and the exit dialog must not
    // appear for that press.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    testsupport::sendBackKey();
    advance(0.2f);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    EXPECT_EQ(login->getChildByName(LoginHomeScene::kExitDialogName), nullptr);
}

TEST_F(ScreensTest, TheAgreementLinkOpensTheWebPageAndItsBackReturnsToANewLoginScreen) {
    LoginHomeScene* login = showLogin();
    // Calls the link's touch handler directly with a null sender. ENDED is the event of a finger
    // being lifted, the point at which the link acts.
    login->usercallback(nullptr, TouchType::ENDED);
    testsupport::settleScenes();
    engine::Scene* page = director()->getRunningScene();
    UserWebView* web = nullptr;
    for (engine::Node* child : page->getChildren()) {
        if (auto* found = dynamic_cast<UserWebView*>(child)) web = found;
    }
    ASSERT_NE(web, nullptr);
    ASSERT_NE(web->getPage(), nullptr);
    EXPECT_EQ(web->getCurrentUrl(), std::string(kMakerWebHost) + "/HelpCenter/userAgreement");
    // Leaving the login screen must clear the account's pointer to it. Otherwise a late sign-in
    // result could reach a screen that is already gone.
    EXPECT_EQ(account()->getCurloginHomeScene(), nullptr);
    tap(web->getChildByTag(WebPageLayer::kBackButtonTag));
    testsupport::settleScenes();
    engine::Scene* back = director()->getRunningScene();
    // The old page is only compared by address here and not used, since its scene may have been
    // freed once it was replaced.
    ASSERT_NE(back, page);
    ASSERT_FALSE(back->getChildren().empty());
    EXPECT_NE(dynamic_cast<LoginHomeScene*>(back->getChildren().at(0)), nullptr);
}

// ---- Web pages ----

class WebPagesTest : public ScreensTest {
protected:
    // Adds a page straight to the test scene and calls onEnterTransitionDidFinish by hand, so the
    // page gets that notice without a scene change. The scene owns the page, so a test that
    // removes it and still wants to look at it has to retain it first. Without an action, the back
    // key removes the page.
    template <typename Page>
    Page* openPage(engine::ActionInstant* action = nullptr) {
        Page* page = Page::create("Title", "http://site/page", action);
        scene()->addChild(page);
        page->onEnterTransitionDidFinish();
        return page;
    }
};

TEST_F(WebPagesTest, TheBackKeyLeavesThePageUnlessACancelMayExitOrTheWirelessCarLine) {
    UserWebView* page = openPage<UserWebView>();
    // Three presses follow on one page. The first only clears the flag, the second is ignored in
    // wireless car mode, and the third, in kit robot mode, removes the page. The flag must be
    // cleared by the first press, or it would also explain why the second does nothing.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    testsupport::sendBackKey();
    EXPECT_EQ(page->getParent(), scene());
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    testsupport::sendBackKey();
    EXPECT_EQ(page->getParent(), scene());
    ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
    // Removing the page from the scene drops the scene's reference. This extra one keeps the
    // object alive for the two checks after the back press, and release() then gives it up.
    page->retain();
    testsupport::sendBackKey();
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(page->getPage(), nullptr);
    page->release();
}

TEST_F(WebPagesTest, TheBackActionRunsInsteadOfRemovingThePage) {
    int ran = 0;
    engine::CallFunc* action = engine::CallFunc::create([&ran] { ++ran; });
    action->retain();
    UserWebView* page = openPage<UserWebView>(action);
    // Hiding the back button must not switch off the back key: the key still runs the action once,
    // and the page stays on the scene because the action takes the place of the removal.
    page->setBackbtnEnable(false);
    engine::Node* back = page->getChildByTag(WebPageLayer::kBackButtonTag);
    EXPECT_FALSE(back->isVisible());
    testsupport::sendBackKey();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(page->getParent(), scene());
}

TEST_F(WebPagesTest, ThePageShowsWhenLoadedAndTheIndicatorOnlyWhenLate) {
    UserWebView* late = openPage<UserWebView>();
    EXPECT_FALSE(late->getPage()->isVisible());
    // Nothing has finished loading after 1.7, so the indicator is up. Finishing the load then
    // shows the page and takes the indicator away.
    advance(1.7f);
    ASSERT_NE(late->getChildByName(WebPageLayer::kIndicatorName), nullptr);
    late->getPage()->finishLoading(true);
    EXPECT_TRUE(late->getPage()->isVisible());
    EXPECT_TRUE(late->isLoaded());
    EXPECT_EQ(late->getChildByName(WebPageLayer::kIndicatorName), nullptr);

    UserWebView* quick = openPage<UserWebView>();
    // Here loading finishes before the same 1.7 passes, so the delayed indicator must not turn up
    // afterwards.
    quick->getPage()->finishLoading(true);
    advance(1.7f);
    EXPECT_EQ(quick->getChildByName(WebPageLayer::kIndicatorName), nullptr);
}

TEST_F(WebPagesTest, TheAgreementPageIgnoresTheBackKeyAndAgreeingSendsTheUpdate) {
    NewUserWebView* page = openPage<NewUserWebView>();
    // The back button still exists on this page but is hidden, and the back key is ignored too, so
    // neither way out skips the agreement.
    EXPECT_FALSE(page->getChildByTag(WebPageLayer::kBackButtonTag)->isVisible());
    testsupport::sendBackKey();
    EXPECT_EQ(page->getParent(), scene());
    account()->setUser_login_uuid("u-5");
    page->agreeBtnClick(nullptr, TouchType::ENDED);
    // The request arrives asynchronously, so the test waits for it. The size check also rejects a
    // second update from the same click.
    EXPECT_EQ(waitForRequests("PrivacyPolicyVer", "updateDate").size(), 1u);
}

TEST_F(WebPagesTest, NotAgreeingHidesThePageAndAsksBeforeLeaving) {
    NewUserWebView* page = openPage<NewUserWebView>();
    // A page starts out hidden until it has loaded. Finishing the load first makes the hidden
    // check below prove that the refusal hid it.
    page->getPage()->finishLoading(true);
    page->noAgreeBtnClick(nullptr, TouchType::ENDED);
    EXPECT_FALSE(page->getPage()->isVisible());
    PopMenu* dialog = nullptr;
    // The dialog is looked for among the scene's children, beside the page and not inside it. Its
    // z order of 999999 puts it above the page.
    for (engine::Node* child : scene()->getChildren()) {
        if (auto* found = dynamic_cast<PopMenu*>(child)) dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 999999);
    EXPECT_EQ(dialog->getKind(), 2);
    EXPECT_EQ(page->getCurrentUrl(), "http://site/page");
    // A load count of 1 with an unchanged address shows that refusing only hides the page and does
    // not load it again.
    EXPECT_EQ(page->getPage()->getLoadCount(), 1u);
}

// ---- User centre ----

class UserCentreTest : public ScreensTest {
protected:
    UserCenterScene* openCentre() {
        UserCenterScene* centre = UserCenterScene::create();
        scene()->addChild(centre);
        return centre;
    }
    // Writes the three stored values that the centre's tests depend on. Call it before creating
    // the centre, so the values are there when it is built. The sign-in flag decides between "Sign
    // out" and "Sign in", and an empty nick is shown as the translated "username".
    static void saveUser(const std::string& id, const std::string& nick, bool signedIn) {
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        settings->setStringForKey("QvUserId", id);
        settings->setStringForKey("QvUserNick", nick);
        settings->setBoolForKey("QvLoginStatus", signedIn);
    }
};

TEST_F(UserCentreTest, SignedInWithoutAPictureShowsTheDefaultHeadAndSignOut) {
    saveUser("id-1", "Ann", true);
    UserCenterScene* centre = openCentre();
    // Signed in, so the button signs out, whether or not a picture was saved.
    EXPECT_EQ(centre->getSignOutButton()->getTitleText(), "Sign out");
    EXPECT_EQ(centre->getNickLabel()->getString(), "Ann");
    auto* head = dynamic_cast<engine::Sprite*>(centre->getHeadImage());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureName(), "skin001/ui_userCenter_headImage.png");
}

TEST_F(UserCentreTest, AnOldPictureOfASignedOutUserIsNotShown) {
    saveUser("id-2", "", false);
    // The file name is QvUserIcon_ plus the user id, so this picture belongs to the user saved
    // above. The explicit length of 6 covers just the start of a PNG signature, not a picture that
    // could be decoded.
    tempDir_.write("QvUserIcon_id-2.png", std::string("\x89PNG\r\n", 6));
    UserCenterScene* centre = openCentre();
    EXPECT_EQ(centre->getSignOutButton()->getTitleText(), "Sign in");
    EXPECT_EQ(centre->getNickLabel()->getString(), text("username"));
}

TEST_F(UserCentreTest, LeavingTheLoginScreenFetchesTheAccountPictureTheCentreShows) {
    server_.serveFile("/heads/ann.png", testsupport::pngNamed("ann"));
    // The account needs the id and the picture address before the login screen is left, because
    // leaving is what starts the download. The id names the saved file and the address says where
    // to fetch it.
    account()->setCurQvUserId("id-3");
    account()->setCurQvUserIcon(server_.url("/heads/ann.png"));
    showLogin();
    show(engine::Scene::create());  // leaves the login screen
    ASSERT_TRUE(waitFor([&] { return tempDir_.exists("QvUserIcon_id-3.png"); }));
    EXPECT_EQ(tempDir_.read("QvUserIcon_id-3.png"), testsupport::pngNamed("ann"));
    // Comparing the whole list proves that the picture was fetched once and that nothing else was
    // requested.
    EXPECT_EQ(server_.fetched(), (std::vector<std::string>{"/heads/ann.png"}));

    saveUser("id-3", "Ann", true);
    UserCenterScene* centre = UserCenterScene::create();
    // The centre goes into the running scene, the empty one that show() has just put in place,
    // instead of being opened through openCentre.
    director()->getRunningScene()->addChild(centre);
    auto* head = dynamic_cast<engine::Sprite*>(centre->getHeadImage());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getTextureName(), tempDir_.file("QvUserIcon_id-3.png"));
    EXPECT_EQ(centre->getSignOutButton()->getTitleText(), text("Sign out"));
}

TEST_F(UserCentreTest, LeavingTheLoginScreenWithoutASignInWritesNoPicture) {
    account()->setCurQvUserId("");
    account()->setCurQvUserIcon("");
    showLogin();
    show(engine::Scene::create());
    // These steps give a mistaken download time to happen before the test checks that there was
    // none. With an empty id, the file would be called QvUserIcon_.png.
    step(20);
    EXPECT_FALSE(tempDir_.exists("QvUserIcon_.png"));
    // A user id that would leave the writable folder names no file at all.
    account()->setCurQvUserId("../../x");
    // This time there is an address to fetch from, so only the user id can be what stops the
    // download. The empty fetch list at the end covers both visits to the login screen.
    account()->setCurQvUserIcon(server_.url("/pictures/a.png"));
    showLogin();
    show(engine::Scene::create());
    step(20);
    EXPECT_TRUE(server_.fetched().empty());
}

TEST_F(UserCentreTest, TheRightsPageNamesTheLoginKindAndTheUser) {
    // Stored kinds 4, 5 and 6 have a short name. An unknown kind such as 7 and an empty one both
    // give an empty string, so the address is still built, with an empty login value.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"4", "dn"}, {"5", "qq"}, {"6", "wx"}, {"7", ""}, {"", ""}};
    for (const auto& [type, value] : kinds) EXPECT_EQ(UserCenterScene::loginValue(type), value) << type;
    engine::UserDefault::getInstance()->setStringForKey("QvUsertype", "5");
    // The & in the id tests the escaping. It must appear as %26 in the address, or the part after
    // it would be read as a separate parameter.
    engine::UserDefault::getInstance()->setStringForKey("QvUserId", "id&9");
    account()->setUser_login_uuid("uu-1");
    UserCenterScene* centre = openCentre();
    // Cleared just before the tap, so the last check looks only at what the tap logged. The login
    // uuid goes into the address but must not show up in the log.
    engine::Log::clearRecent();
    ASSERT_TRUE(tap(centre->getRightsButton()));
    EXPECT_EQ(engine::Application::getLastOpenedURL(),
              std::string(kMakerWebHost) + "/user_center?app_id=" + kUserCentreAppId +
                  "&&login=qq&&uuid=uu-1&&user_id=id%269&&lang=" +
                  ConfigDataManager::getInstance()->getCurLanguage());
    EXPECT_FALSE(engine::Log::recentContains("uu-1"));
}

TEST_F(UserCentreTest, ConfirmingTheSignOutSignsTheKitOutAndOpensTheLoginScreen) {
    manager()->registerScreen(StateLoginHomeScene, shelltest::screen("login"));
    account()->setloginType(loginTypeDornil);
    UserCenterScene* centre = openCentre();
    ASSERT_TRUE(tap(centre->getSignOutButton()));
    PopMenu* dialog = nullptr;
    for (engine::Node* child : director()->getRunningScene()->getChildren()) {
        if (auto* found = dynamic_cast<PopMenu*>(child)) dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    // The confirm button may sit deeper inside the dialog, so byTag searches the whole tree. The
    // sign-out must wait for this tap.
    ASSERT_TRUE(tap(byTag(dialog, PopMenu::kConfirmButtonTag)));
    step(2);
    // The stored kind, not the argument, goes to the kit.
    EXPECT_EQ(kitCalls("QQLoginUtile", "qqSignOut"), std::vector<int>{4});
    EXPECT_EQ(manager()->getGameState(), StateLoginHomeScene);
}

}  // namespace

#include "net/screens/PhoneNumberLogin.h"
#include "screens/root/ScreenTable.h"

namespace {

TEST_F(ScreensTest, ThePhoneNumberScreenHoldsAnElevenCharacterField) {
    // Installs the screen table first, so that changeCurScene can find the phone number screen by
    // its state. Going without a transition makes it the running scene as soon as the scenes
    // settle.
    ScreenTable::install();
    ASSERT_TRUE(manager()->changeCurScene(StatePhoneNumberLogin, GameSceneManager::kTransitionNone));
    testsupport::settleScenes();
    engine::Scene* running = director()->getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    auto* phone = dynamic_cast<PhoneNumberLogin*>(running->getChildren().at(0));
    ASSERT_NE(phone, nullptr);
    engine::ui::EditBox* box = phone->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "editBox");
    EXPECT_EQ(box->getMaxLength(), 11);
    EXPECT_EQ(box->getLocalZOrder(), 100);
    EXPECT_EQ(box->getInputFlag(), engine::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
    EXPECT_EQ(box->getReturnType(), engine::ui::EditBox::KeyboardReturnType::DONE);
    // No sign-in is attached to it.
    EXPECT_TRUE(server_.requests().empty());
}

}  // namespace

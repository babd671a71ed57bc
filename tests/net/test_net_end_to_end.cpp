// The whole sign-in road on the Java part's stand-ins and the simulated maker's server: a
// first run goes from the start screen to the login screen, signs in through the account
// kit and reaches product selection; a second run restores the sign-in without the login
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "NetTestKit.h"
#include "support/StoreQueries.h"
#include "app/root/AppDelegate.h"
#include "engine/FileUtils.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "java/ClassRegistry.h"
#include "java/JavaMachine.h"
#include "java/standins/StandIns.h"
#include "config/DataBaseManage.h"
#include "net/screens/LoginHomeScene.h"
#include "net/screens/UserCenterScene.h"
#include "program/editor/ProgrammingArchiveScene.h"
#include "support/ScreenAudit.h"
#include "support/TinyPng.h"

namespace {

class EndToEnd : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // A fresh install: the server client has not been used yet.
        NetRequest::destroyInstance();
        server_.clearReceived();
        java_ = &javapart::installStandIns();
        java_->dornilLoginUtils().setResult(
            javapart::SignInResult::success("member-77", "Ann Lee", "http://icon/a"));
        server_.setNotices({{testsupport::pngNamed("PIC"), "http://page/0"}});
        engine::Log::setSink([this](const engine::LogLine& line) {
            for (const char* sent : {"postDatas DornilUser/getUserInfo",
                                     "noticeLoginHttpPost Notice/check_notice", "login record sent"}) {
                if (line.text.find(sent) == std::string::npos) continue;
                std::lock_guard<std::mutex> lock(sentMutex_);
                sent_.push_back(sent);
            }
        });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        AppDelegate::releaseHeldDelegate();
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }

    // One run of the app: the load hook, the launch, and frames until the predicate holds.
    void launch() {
        ASSERT_TRUE(engine::runLibraryLoadHook(javapart::attachCurrentThread()));
        ASSERT_TRUE(AppDelegate::heldDelegate()->applicationDidFinishLaunching());
    }
    bool runUntil(const std::function<bool()>& done) {
        return waitFor(
            [&] {
                states_.insert(manager()->getGameState());
                return done();
            },
            6000);
    }
    // Ends the run as the process would: the delegate and every service go; the settings
    // file stays in the writable folder.
    void quit() {
        AppDelegate::releaseHeldDelegate();
        engine::HttpClient::destroyInstance();
        engine::engineRunQueue().clear();
        NetRequest::destroyInstance();
        LoginService::destroyInstance();
        engine::UserDefault::getInstance()->flush();
        engine::UserDefault::destroyInstance();
        manager()->setGameState(StateNone);
        manager()->setPreScene(StateNone);
        manager()->curScene = nullptr;
        states_.clear();
        server_.clearReceived();
    }

    // The sign-in road's requests; product selection's own privacy query is left out.
    std::vector<std::string> roadActions() const {
        std::vector<std::string> road;
        // Product selection's own privacy query and the server client's once-per-run requests
        // are not the sign-in road's.
        for (const std::string& action : shelltest::withoutStartUp(server_.actions())) {
            if (action != "PrivacyPolicyVer/getVer") road.push_back(action);
        }
        return road;
    }

    std::vector<std::string> sent() {
        std::lock_guard<std::mutex> lock(sentMutex_);
        return sent_;
    }

    javapart::StandIns* java_ = nullptr;
    std::mutex sentMutex_;  // the log may be written from other threads
    std::vector<std::string> sent_;
    std::set<int> states_;
};

TEST_F(EndToEnd, AFirstRunSignsInAndASecondRestoresTheSignIn) {
    // ---- First run ----
    launch();
    ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateLoginHomeScene; }));
    LoginHomeScene* login = nullptr;
    ASSERT_TRUE(runUntil([&] {
        return (login = dynamic_cast<LoginHomeScene*>(account()->getCurloginHomeScene())) != nullptr;
    }));
    auto* dornil = login->getRoot()->findChildByName<engine::ui::Button*>("Button_1");
    ASSERT_NE(dornil, nullptr);
    ASSERT_TRUE(tap(dornil));
    // The login time follows the switch: the server has not seen it before.
    bool timeBeforeSwitch = false;
    ASSERT_TRUE(runUntil([&] {
        if (manager()->getGameState() == StateSelectModeScene) return true;
        if (!server_.requestsOf("DornilUser", "updateTime").empty()) timeBeforeSwitch = true;
        return false;
    }));
    EXPECT_FALSE(timeBeforeSwitch);
    // The login time and the login record are sent together: both are waited for, as either
    // may reach the server last.
    ASSERT_TRUE(runUntil([&] {
        return !server_.requestsOf("DornilUser", "updateTime").empty() &&
               !server_.requestsOf("LiveQuantity", "recordInfo").empty();
    }));

    // Sent in the road's order: the account request, the notice check, the login record.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"postDatas DornilUser/getUserInfo",
                                        "noticeLoginHttpPost Notice/check_notice", "login record sent"}));
    // The server client's first use also asks for the catalogues and manual lists, once.
    const std::vector<std::string> all = server_.actions();
    const std::multiset<std::string> allSet(all.begin(), all.end());
    for (const std::string& action : shelltest::startUpActions()) {
        EXPECT_EQ(allSet.count(action), shelltest::startUpActions().count(action)) << action;
    }
    // Requests in flight together reach the server in any order.
    const std::vector<std::string> actions = roadActions();
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(std::set<std::string>(actions.begin(), actions.end()),
              (std::set<std::string>{"DornilUser/getUserInfo", "Notice/check_notice",
                                     "LiveQuantity/recordInfo", "DornilUser/updateTime"}));
    for (const sim::ReceivedRequest& request : server_.requests()) {
        EXPECT_TRUE(request.signatureGood) << request.con << "/" << request.act;
    }
    const sim::ReceivedRequest signIn = server_.requestsOf("DornilUser", "getUserInfo").at(0);
    EXPECT_EQ(signIn.field("memberid"), "member-77");
    EXPECT_EQ(signIn.field("typeid"), "4");
    EXPECT_EQ(signIn.field("nick"), "Ann Lee");
    const std::string uuid = server_.uuidOf("member-77");
    EXPECT_EQ(server_.requestsOf("DornilUser", "updateTime").at(0).field("uuid"), uuid);
    EXPECT_EQ(server_.requestsOf("LiveQuantity", "recordInfo").at(0).field("user_id"), "member-77");
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("User_login_uuid"), uuid);
    // The notice picture arrives after the switch.
    ASSERT_TRUE(runUntil([&] { return net()->getBIsNoticeDown(); }));
    EXPECT_EQ(
        engine::FileUtils::getInstance()->getStringFromFile(NetRequest::noticeFolder() + "notice_0.png"),
        testsupport::pngNamed("PIC"));
    EXPECT_EQ(net()->getNoticeUrl(0), "http://page/0");
    EXPECT_FALSE(engine::Log::recentContains(uuid));
    EXPECT_FALSE(engine::Log::recentContains("member-77"));

    // ---- Second run ----
    quit();
    launch();
    ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateSelectModeScene; }));
    EXPECT_EQ(states_.count(StateLoginHomeScene), 0u);
    EXPECT_EQ(account()->getUser_login_uuid(), uuid);
    ASSERT_TRUE(
        runUntil([&] { return server_.requests().size() >= 2 + shelltest::startUpActions().size(); }));
    step(30);
    const std::vector<std::string> again = roadActions();
    EXPECT_EQ(std::set<std::string>(again.begin(), again.end()),
              (std::set<std::string>{"Notice/check_notice", "LiveQuantity/recordInfo"}));
    EXPECT_EQ(again.size(), 2u);
    EXPECT_EQ(server_.requestsOf("LiveQuantity", "recordInfo").at(0).field("nick"), "Ann Lee");
}

// A node of the dialog by tag and kind (the scroll view and the first button share a tag).
template <typename T>
T* partOf(engine::Node* node, int tag) {
    if (auto* found = dynamic_cast<T*>(node); found && node->getTag() == tag) return found;
    for (engine::Node* child : node->getChildren()) {
        if (T* found = partOf<T>(child, tag)) return found;
    }
    return nullptr;
}

// The message of a dialog, as the user reads it.
std::string messageOf(PopMenu* dialog) {
    auto* words = partOf<engine::ui::Text>(dialog, PopMenu::kMessageTag);
    return words ? words->getString() : "<none>";
}

// WeChat and QQ on a phone without those apps: each kit answers at once and the spinner ends
// with the login screen's word for it. With a sign-in still waiting (the app there, its user on
// its page), the back key's leave question is drawn above the spinner, and the back key closes
// it again without leaving.
TEST_F(EndToEnd, WeChatAndQQWithoutTheirAppsEndTheSpinnerAndAQuestionShowsAboveIt) {
    launch();
    LoginHomeScene* login = nullptr;
    ASSERT_TRUE(runUntil([&] {
        return (login = dynamic_cast<LoginHomeScene*>(account()->getCurloginHomeScene())) != nullptr;
    }));
    struct Case {
        const char* button;
        const char* message;
    };
    for (const Case& c : {Case{"btn_weWhat_en", "WeChat is not installed"},
                          Case{"btn_tencentQQ_en", "QQ is not installed"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(tap(login->getRoot()->findChildByName(c.button)));
        ASSERT_TRUE(runUntil([&] { return login->getDialog() != nullptr; }));
        EXPECT_EQ(login->getMask(), nullptr);
        EXPECT_FALSE(login->isMaskShown());
        EXPECT_EQ(messageOf(login->getDialog()), c.message);
        ASSERT_TRUE(tap(partOf<engine::ui::Button>(login->getDialog(), PopMenu::kFirstButtonTag)));
        step(2);
        EXPECT_EQ(login->getDialog(), nullptr);
    }

    java_->qqLoginUtile().setResult(javapart::SignInResult::pending());
    ASSERT_TRUE(tap(login->getRoot()->findChildByName("btn_tencentQQ_en")));
    step(2);
    LayerMask* spinner = login->getMask();
    ASSERT_NE(spinner, nullptr);
    testsupport::sendBackKey();
    advance(0.2f);
    auto* question = dynamic_cast<PopMenu*>(login->getChildByName(LoginHomeScene::kExitDialogName));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(messageOf(question), "Leave the app?");
    const auto& drawn = login->getChildren();
    EXPECT_GT(std::find(drawn.begin(), drawn.end(), question),
              std::find(drawn.begin(), drawn.end(), spinner));
    // Its buttons take the finger: the spinner's shade is under them.
    engine::Node* cancel = partOf<engine::ui::Button>(question, PopMenu::kFirstButtonTag);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(screenaudit::reachedByFinger(director()->getRunningScene(), cancel));
    testsupport::sendBackKey();
    step(2);
    EXPECT_EQ(login->getChildByName(LoginHomeScene::kExitDialogName), nullptr);
    EXPECT_EQ(login->getMask(), spinner);
    EXPECT_EQ(manager()->getGameState(), StateLoginHomeScene);
}

}  // namespace

namespace {

// Two people share one phone, each with an account.
class TwoAccounts : public EndToEnd {
protected:
    static engine::Node* byTag(engine::Node* node, int tag) {
        if (node->getTag() == tag) return node;
        for (engine::Node* child : node->getChildren()) {
            if (engine::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }
    // Signs in on the login screen with the Dornil kit; returns the account's uuid.
    std::string signIn(const std::string& member, const std::string& nick) {
        java_->dornilLoginUtils().setResult(javapart::SignInResult::success(member, nick, "http://icon/a"));
        LoginHomeScene* login = nullptr;
        EXPECT_TRUE(runUntil([&] {
            return (login = dynamic_cast<LoginHomeScene*>(account()->getCurloginHomeScene())) != nullptr;
        }));
        if (!login) return std::string();
        EXPECT_TRUE(tap(login->getRoot()->findChildByName("Button_1")));
        EXPECT_TRUE(runUntil([&] {
            return manager()->getGameState() == StateSelectModeScene && !server_.uuidOf(member).empty() &&
                   account()->getUser_login_uuid() == server_.uuidOf(member);
        }));
        return server_.uuidOf(member);
    }
    // The user centre's sign-out, confirmed.
    void signOut() {
        auto* centre = UserCenterScene::create();
        ASSERT_NE(centre, nullptr);
        director()->getRunningScene()->addChild(centre);
        ASSERT_TRUE(tap(centre->getSignOutButton()));
        PopMenu* dialog = nullptr;
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* found = dynamic_cast<PopMenu*>(child)) dialog = found;
        }
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(tap(byTag(dialog, PopMenu::kConfirmButtonTag)));
        ASSERT_TRUE(runUntil([&] {
            return manager()->getGameState() == StateLoginHomeScene && account()->getCurloginHomeScene();
        }));
        testsupport::settleScenes();
    }
    // The saved-program list the editor opens, and the names it shows.
    ProgrammingArchiveScene* openList() {
        ProgrammingArchiveScene* list = ProgrammingArchiveScene::create(true);
        if (list) director()->getRunningScene()->addChild(list);
        return list;
    }
    // The names the list's rows show, in name order.
    static std::vector<std::string> listed(ProgrammingArchiveScene* list) {
        std::vector<std::string> names;
        for (engine::ui::Widget* row : list->getListView()->getItems()) {
            std::string shown = "(a row without a name)";
            for (engine::Node* child : row->getChildren())
                if (auto* field = dynamic_cast<engine::ui::EditBox*>(child)) shown = field->getText();
            names.push_back(shown);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool waiting(engine::Node* list) {
        for (engine::Node* child : list->getChildren())
            if (dynamic_cast<LayerMask*>(child)) return true;
        return false;
    }
    // The list's Synchronise, until its reply is merged and what it started has reached the server.
    void synchronise(ProgrammingArchiveScene* list) {
        const std::size_t fetched = server_.requestsOf("Archived", "archive_information").size();
        ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
        ASSERT_TRUE(runUntil([&] {
            return server_.requestsOf("Archived", "archive_information").size() == fetched + 1 &&
                   !waiting(list);
        }));
        ASSERT_TRUE(testsupport::settleReplies());
        step(60);
    }
    // From now on, while `refuse`, the Java part's store gives no answer about programs set aside.
    void refuseAside(bool refuse) {
        refuseAside_ = refuse;
        if (asideWrapped_) return;
        asideWrapped_ = true;
        testsupport::answerStoreQueries(
            [this](const javapart::MethodCall& call, const javapart::StaticMethod& own) {
                if (refuseAside_ && call.stringArg(0).find("ArchiveTableAside") != std::string::npos)
                    return javapart::JavaValue("");
                return own(call);
            });
    }
    // A program put in the table as the editor's Save puts it (that Save is driven in the
    // editor's own tests), once the upload it starts has reached the server.
    void save(const std::string& uuid, const std::string& name) {
        ASSERT_FALSE(DataBaseManage::getInstance()->insertArchiveUn(name, "{\"blocks\":[]}").empty());
        ASSERT_TRUE(runUntil([&] { return server_.archivesOf(uuid).find(name) != std::string::npos; }));
        step(30);
    }

    bool refuseAside_ = false;
    bool asideWrapped_ = false;
};

// Each account sees, and synchronises, only its own programs; the other's wait on the phone and
// come back when that account signs in again. A program saved before accounts were told apart
// is the first signed-in account's.
TEST_F(TwoAccounts, EachAccountSeesAndSynchronisesOnlyItsOwnPrograms) {
    launch();
    ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateLoginHomeScene; }));
    ArchiveDataBase older;
    older.ArchiveName = "saved before";
    older.ArchiveJSON = "{\"blocks\":[]}";
    older.CreateTime = 1700000001;
    older.UniqueID = "older-1";
    std::vector<ArchiveDataBase> table = {older};
    ASSERT_TRUE(DataBaseManage::getInstance()->freshSqLite(table));
    const std::string ann = signIn("member-A", "Ann");
    ASSERT_FALSE(ann.empty());
    save(ann, "Ann private");

    signOut();
    EXPECT_EQ(account()->getUser_login_uuid(), "");
    const std::string bob = signIn("member-B", "Bob");
    ASSERT_FALSE(bob.empty());
    ASSERT_NE(bob, ann);
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listed(list), std::vector<std::string>{});
    save(bob, "Bob own");
    synchronise(list);
    EXPECT_EQ(listed(list), std::vector<std::string>{"Bob own"});
    for (const char* name : {"Ann private", "saved before"})
        EXPECT_EQ(server_.archivesOf(bob).find(name), std::string::npos) << server_.archivesOf(bob);
    list->removeFromParent();

    signOut();
    EXPECT_EQ(signIn("member-A", "Ann"), ann);
    list = openList();
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> annsOwn = {"Ann private", "saved before"};
    EXPECT_EQ(listed(list), annsOwn);
    synchronise(list);
    EXPECT_EQ(listed(list), annsOwn);
    EXPECT_EQ(server_.archivesOf(ann).find("Bob own"), std::string::npos) << server_.archivesOf(ann);
    for (const std::string& name : annsOwn) EXPECT_NE(server_.archivesOf(ann).find(name), std::string::npos);
    EXPECT_NE(server_.archivesOf(bob).find("Bob own"), std::string::npos);
    EXPECT_EQ(server_.archivesOf(bob).find("Ann private"), std::string::npos);
}

}  // namespace

namespace {

// The store cannot set the first account's programs aside when the second signs in: they stay
// on the phone, and none of them goes to the second account, whose Synchronise fails. The next
// sign-in sets them aside.
TEST_F(TwoAccounts, ProgramsTheStoreCannotSetAsideAreNotSynchronisedIntoTheNextAccount) {
    launch();
    ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateLoginHomeScene; }));
    const std::string ann = signIn("member-A", "Ann");
    ASSERT_FALSE(ann.empty());
    save(ann, "Ann private");
    signOut();
    refuseAside(true);
    const std::string bob = signIn("member-B", "Bob");
    ASSERT_FALSE(bob.empty());
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listed(list), std::vector<std::string>{"Ann private"});
    const std::size_t fetched = server_.requestsOf("Archived", "archive_information").size();
    const std::size_t uploaded = server_.requestsOf("Archived", "archivedProgram").size();
    ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kSyncTag)));
    step(60);
    advance(20.5f);
    // Anything the tap sent has reached the server before its absence is checked.
    ASSERT_TRUE(testsupport::settleReplies());
    bool failed = false;
    for (engine::Node* child : list->getChildren()) {
        if (auto* dialog = dynamic_cast<PopMenu*>(child))
            failed = messageOf(dialog) == "Data transfer failed, please try again";
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(server_.requestsOf("Archived", "archive_information").size(), fetched);
    EXPECT_EQ(server_.requestsOf("Archived", "archivedProgram").size(), uploaded);
    EXPECT_EQ(server_.archivesOf(bob), "");
    list->removeFromParent();

    refuseAside(false);
    signOut();
    EXPECT_EQ(signIn("member-B", "Bob"), bob);
    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listed(list), std::vector<std::string>{});
    synchronise(list);
    EXPECT_EQ(server_.archivesOf(bob).find("Ann private"), std::string::npos);
}

}  // namespace

namespace {

// A program one account deleted while the server could not be told stays that account's
// deletion: the other account's sync neither carries it out nor settles it, and the account's own
// next Synchronise, after it signs in again, leaves it out of its copy.
TEST_F(TwoAccounts, ADeletionTheServerMissedIsMadeGoodForItsOwnAccount) {
    launch();
    ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateLoginHomeScene; }));
    const std::string ann = signIn("member-A", "Ann");
    ASSERT_FALSE(ann.empty());
    save(ann, "Ann kept");
    save(ann, "Ann deleted");
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    std::string deletedId;
    for (const ArchiveDataBase& record : DataBaseManage::getInstance()->getArchiveData())
        if (record.ArchiveName == "Ann deleted") deletedId = record.UniqueID;
    ASSERT_FALSE(deletedId.empty());
    engine::ui::CheckBox* tick = nullptr;
    for (engine::ui::Widget* row : list->getListView()->getItems()) {
        auto* box =
            dynamic_cast<engine::ui::CheckBox*>(row->getChildByTag(ProgrammingArchiveScene::kTickTag));
        if (box && box->getName() == deletedId) tick = box;
    }
    ASSERT_NE(tick, nullptr);
    server_.answer("Archived", "archive_information", 500, "");
    const std::size_t fetched = server_.requestsOf("Archived", "archive_information").size();
    ASSERT_TRUE(tap(tick));
    ASSERT_TRUE(tap(list->getChildByTag(ProgrammingArchiveScene::kDeleteTag)));
    PopMenu* confirmation = nullptr;
    for (engine::Node* child : list->getChildren())
        if (auto* menu = dynamic_cast<PopMenu*>(child)) confirmation = menu;
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(tap(byTag(confirmation, PopMenu::kConfirmButtonTag)));
    ASSERT_TRUE(runUntil(
        [&] { return server_.requestsOf("Archived", "archive_information").size() == fetched + 1; }));
    step(60);
    server_.clearAnswer("Archived", "archive_information");
    EXPECT_EQ(listed(list), std::vector<std::string>{"Ann kept"});
    ASSERT_NE(server_.archivesOf(ann).find("Ann deleted"), std::string::npos);
    list->removeFromParent();

    signOut();
    const std::string bob = signIn("member-B", "Bob");
    ASSERT_FALSE(bob.empty());
    list = openList();
    ASSERT_NE(list, nullptr);
    save(bob, "Bob own");
    synchronise(list);
    EXPECT_EQ(listed(list), std::vector<std::string>{"Bob own"});
    EXPECT_NE(server_.archivesOf(ann).find("Ann deleted"), std::string::npos);
    list->removeFromParent();

    signOut();
    EXPECT_EQ(signIn("member-A", "Ann"), ann);
    list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(listed(list), std::vector<std::string>{"Ann kept"});
    synchronise(list);
    EXPECT_EQ(listed(list), std::vector<std::string>{"Ann kept"});
    ASSERT_TRUE(runUntil([&] { return server_.archivesOf(ann).find("Ann deleted") == std::string::npos; }));
    EXPECT_NE(server_.archivesOf(ann).find("Ann kept"), std::string::npos);
}

}  // namespace

// The whole sign-in road on the Java part's stand-ins and the simulated maker's server: a
// first run goes from the start screen to the login screen, signs in through the account
// kit and reaches product selection; a second run restores the sign-in without the login
// screen.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "NetTestKit.h"
#include "app/root/AppDelegate.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "java/JavaMachine.h"
#include "java/standins/StandIns.h"
#include "net/screens/LoginHomeScene.h"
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
    LoginHomeScene* login = account()->getCurloginHomeScene();
    ASSERT_TRUE(runUntil([&] { return (login = account()->getCurloginHomeScene()) != nullptr; }));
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
    ASSERT_TRUE(runUntil([&] { return !server_.requestsOf("DornilUser", "updateTime").empty(); }));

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

}  // namespace

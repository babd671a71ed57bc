// The server client's requests that the controller link and the sign-in start: the
// controller firmware list, the account request of both kinds (sign-in and
// serial-number binding), their completions and the dispatcher of tagged replies.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ShellTestKit.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/services_net_support.h"
#include "link/BlueService.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"

namespace {

using shelltest::screen;

constexpr const char* kOneFirmware =
    "{\"error\":0,\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"7\",\"filename\":\"main.bin\","
    "\"down_address\":\"./upload/main.bin\"}]}}";
constexpr const char* kTwoFirmwares =
    "{\"error\":0,\"info\":{\"firmNum\":2,\"firm\":[{\"id\":\"1\",\"filename\":\"a.bin\",\"down_address\":\"./a\"},"
    "{\"id\":\"2\",\"filename\":\"b.bin\",\"down_address\":\"./b\"}]}}";

// The maker's server for these requests: keeps every body and answers each module and
// action with the status and body the test set (200 and {"error":0} otherwise).
class AccountServer {
public:
    AccountServer() {
        server_.server().set_keep_alive_max_count(1);
        server_.server().Post("/", [this](const httplib::Request& request, httplib::Response& response) {
            std::pair<int, std::string> answer{200, "{\"error\":0}"};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                bodies_.push_back(request.body);
                for (const auto& [prefix, reply] : answers_) {
                    if (request.body.rfind(prefix, 0) == 0) answer = reply;
                }
            }
            response.status = answer.first;
            response.set_content(answer.second, "application/json");
        });
        started_ = server_.start();
    }

    bool started() const { return started_; }
    std::string base() const { return server_.url(""); }
    void answer(const std::string& con, const std::string& act, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_["con=" + con + "&act=" + act + "&"] = {status, body};
    }
    std::vector<std::string> bodies() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    std::vector<std::string> bodiesOf(const std::string& con, const std::string& act) const {
        std::vector<std::string> found;
        for (const std::string& body : bodies()) {
            if (body.rfind("con=" + con + "&act=" + act + "&", 0) == 0) found.push_back(body);
        }
        return found;
    }

private:
    netsupport::LoopbackServer server_;
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    bool started_ = false;
};

// What follows the four signed fields of a body.
std::string ownFields(const std::string& body) {
    const std::size_t auth = body.find("&auth_code=");
    if (auth == std::string::npos) return "(unsigned) " + body;
    const std::size_t next = body.find('&', auth + 1);
    return next == std::string::npos ? std::string() : body.substr(next);
}

class NetRequestTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(server_.started());
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        manager()->registerScreen(StateSelectModeScene, screen("productSelection"));
        engine::Log::clearRecent();
    }

    NetRequest* net() const { return NetRequest::getInstance(); }
    LoginService* account() const { return LoginService::getInstance(); }
    BlueService* link() const { return BlueService::getInstance(); }
    ConfigDataManager* config() const { return ConfigDataManager::getInstance(); }

    // A finished reply to a request with this tag, as the HTTP client hands it over.
    static engine::HttpResponse* reply(const std::string& tag, bool succeed, long code, const std::string& body) {
        auto* request = new engine::HttpRequest();
        request->setTag(tag);
        auto* response = new engine::HttpResponse(request);
        request->release();
        response->setSucceed(succeed);
        response->setResponseCode(code);
        response->responseData().assign(body.begin(), body.end());
        response->autorelease();
        return response;
    }

    std::vector<std::string> waitForBodies(const std::string& con, const std::string& act, std::size_t count = 1) {
        EXPECT_TRUE(waitFor([&] { return server_.bodiesOf(con, act).size() >= count; }));
        return server_.bodiesOf(con, act);
    }

    AccountServer server_;
};

// ---- Controller firmware list ----

TEST_F(NetRequestTest, TheFirmwareListRequestCarriesTheThreeVersionsAndTheReleaseFlags) {
    typeStr = "Firmupgrade";
    VersionDivision = 1;
    userType = 5;
    link()->setVersionFirmStr("2.3.1");
    link()->setVersionFirmStrVoice("1.1.0");
    link()->setVersionFirmStrBalance("3.4.1");
    net()->firmWarePush();
    const auto bodies = waitForBodies("Firmupgrade", "check_update");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]),
              "&version_bal=3.4.1&version_code=1.1.0&version_cc=2.3.1&type=1&is_publish=1&myself=5");
}

TEST_F(NetRequestTest, AForcedFirmwareUpdateSendsTheZeroVersionForAllThree) {
    typeStr = "OffRoadUpdate";
    ConfigIsForceUpdataFirm = true;
    VersionDivision = 0;
    link()->setVersionFirmStr("2.3.1");
    link()->setVersionFirmStrVoice("1.1.0");
    link()->setVersionFirmStrBalance("3.4.1");
    net()->firmWarePush();
    const auto bodies = waitForBodies("OffRoadUpdate", "check_update");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]),
              "&version_bal=0.0.0&version_code=0.0.0&version_cc=0.0.0&type=1&is_publish=0&myself=0");
}

TEST_F(NetRequestTest, TheListReplyBecomesTheCatalogueInAFreshFirmwareFolder) {
    typeStr = "Firmupgrade";
    tempDir_.write("sensor", "a plain file in the folder's place");
    server_.answer("Firmupgrade", "check_update", 200, kOneFirmware);
    net()->firmWarePush();
    ASSERT_TRUE(waitFor([this] { return config()->getFirmVector().size() == 1; }));
    EXPECT_EQ(config()->getFirmVector()[0].filename, "main.bin");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "sensor"));
    EXPECT_TRUE(files->isDirectoryExist(files->getWritablePath() + "sensor/"));
}

struct ListReplyCase {
    const char* name;
    bool succeed;
    long code;
    const char* body;
};

void PrintTo(const ListReplyCase& c, std::ostream* os) { *os << c.name; }

class FirmwareListReply : public NetRequestTest, public ::testing::WithParamInterface<ListReplyCase> {};

TEST_P(FirmwareListReply, AFailedEmptyOrForeignReplyKeepsTheList) {
    config()->serverInitFirmLocal(kTwoFirmwares);
    ASSERT_EQ(config()->getFirmVector().size(), 2u);
    const ListReplyCase& c = GetParam();
    net()->requestAllFunc(nullptr, reply(NetRequest::kFirmwareListTag, c.succeed, c.code, c.body));
    EXPECT_EQ(config()->getFirmVector().size(), 2u);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(tempDir_.file("sensor/")));
}

INSTANTIATE_TEST_SUITE_P(Replies, FirmwareListReply,
                         ::testing::Values(ListReplyCase{"failed", false, 500, kOneFirmware},
                                           ListReplyCase{"unreachable", false, 0, ""},
                                           ListReplyCase{"empty", true, 200, ""},
                                           ListReplyCase{"errorPage", true, 200, "<html>busy</html>"},
                                           ListReplyCase{"array", true, 200, "[1,2]"}),
                         [](const ::testing::TestParamInfo<ListReplyCase>& info) { return info.param.name; });

// ---- Dispatcher ----

struct TagCase {
    const char* name;
    const char* tag;
    bool reaches;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.tag << '"'; }

class TaggedReply : public NetRequestTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TaggedReply, ReachesACompletionOnlyByItsExactTag) {
    const TagCase& c = GetParam();
    net()->requestAllFunc(nullptr, reply(c.tag, true, 200, kOneFirmware));
    EXPECT_EQ(config()->getFirmVector().size(), c.reaches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Tags, TaggedReply,
                         ::testing::Values(TagCase{"firmwareList", "firmwareUpdatePush", true},
                                           TagCase{"longer", "firmwareUpdatePushX", false},
                                           TagCase{"shorter", "firmwareUpdate", false},
                                           TagCase{"otherCase", "FirmwareUpdatePush", false},
                                           TagCase{"account", "qvLongHttpPost", false},
                                           TagCase{"empty", "", false}),
                         [](const ::testing::TestParamInfo<TagCase>& info) { return info.param.name; });

TEST_F(NetRequestTest, TheDispatcherIgnoresAMissingReply) {
    net()->requestAllFunc(nullptr, nullptr);
    EXPECT_TRUE(config()->getFirmVector().empty());
}

// ---- Serial-number binding ----

TEST_F(NetRequestTest, TheBindingCarriesTheUserTheSerialNumberAndTheControllerAsMac) {
    account()->setUser_login_uuid("uuid&1");
    link()->setReSaveID("AA:BB:CC");
    link()->setDeviceSnMessage("1234567890123");
    net()->setBIsIsLoginFinish(true);
    net()->qvLoginHttpPost("", "", "", "", "sn");
    EXPECT_EQ(net()->getCurbdType(), "sn");
    // A binding does not hold up a sign-in that has finished.
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(account()->getEquipment_mac(), "AA:BB:CC");
    const auto bodies = waitForBodies("BindingInfo", "bindSN");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]), "&uuid=uuid%261&b_uuid=&sn=1234567890123&mac=AA%3ABB%3ACC");
    EXPECT_FALSE(engine::Log::recentContains("1234567890123"));
    EXPECT_FALSE(engine::Log::recentContains("uuid&1"));
}

TEST_F(NetRequestTest, OnAndroidTheControllerTravelsAsBindingUuid) {
    account()->setPlatform("android");
    link()->setReSaveID("dev-9");
    link()->setDeviceSnMessage("error");
    net()->qvLoginHttpPost("", "", "", "", "sn");
    const auto bodies = waitForBodies("BindingInfo", "bindSN");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]), "&uuid=&b_uuid=dev-9&sn=error&mac=");
}

TEST_F(NetRequestTest, ABindingReplyChangesNoSignInState) {
    account()->setUser_login_uuid("kept");
    net()->setCurbdType("sn");
    net()->setBIsNoticeFinish(true);
    net()->requestAllFunc(nullptr,
                          reply(NetRequest::kAccountTag, true, 200, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"));
    EXPECT_EQ(account()->getUser_login_uuid(), "kept");
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

// ---- Sign-in ----

TEST_F(NetRequestTest, TheSignInRequestSendsMemberKindAndNickButNoIcon) {
    net()->setBIsIsLoginFinish(true);
    net()->qvLoginHttpPost("4", "member 1", "Nick&Co", "http://icon", "qvLogin");
    EXPECT_EQ(net()->getCurbdType(), "qvLogin");
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    const auto bodies = waitForBodies("DornilUser", "getUserInfo");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]), "&memberid=member%201&typeid=4&nick=Nick%26Co");
    EXPECT_FALSE(engine::Log::recentContains("member 1"));
}

TEST_F(NetRequestTest, AnAcceptedSignInStoresTheUserAndLeavesWhenTheNoticesAreDone) {
    server_.answer("DornilUser", "getUserInfo", 200, "{\"error\":0,\"info\":{\"uuid\":\"u-7\"}}");
    net()->setBIsNoticeFinish(true);
    net()->qvLoginHttpPost("5", "m", "n", "", "qvLogin");
    ASSERT_TRUE(waitFor([this] { return manager()->getGameState() == StateSelectModeScene; }));
    EXPECT_EQ(account()->getUser_login_uuid(), "u-7");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    EXPECT_TRUE(settings->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(settings->getStringForKey("User_login_uuid"), "u-7");
    // A fresh sign-in updates the login time once it has left.
    const auto updates = waitForBodies("DornilUser", "updateTime");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(ownFields(updates[0]), "&uuid=u-7");
    EXPECT_FALSE(engine::Log::recentContains("u-7"));
}

TEST_F(NetRequestTest, AnAcceptedSignInWaitsForTheNotices) {
    net()->setCurbdType("qvLogin");
    net()->requestAllFunc(nullptr,
                          reply(NetRequest::kAccountTag, true, 200, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"));
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

TEST_F(NetRequestTest, ASignInReplyIsReadAsASignInEvenAfterABindingWentOut) {
    server_.answer("DornilUser", "getUserInfo", 200, "{\"error\":0,\"info\":{\"uuid\":\"u-8\"}}");
    net()->qvLoginHttpPost("4", "m", "n", "", "qvLogin");
    net()->qvLoginHttpPost("", "", "", "", "sn");
    EXPECT_EQ(net()->getCurbdType(), "sn");
    ASSERT_TRUE(waitFor([this] { return net()->getBIsIsLoginFinish(); }));
    EXPECT_EQ(account()->getUser_login_uuid(), "u-8");
    EXPECT_EQ(waitForBodies("BindingInfo", "bindSN").size(), 1u);
}

TEST_F(NetRequestTest, AnUnknownKindSendsNothing) {
    net()->setBIsIsLoginFinish(true);
    net()->qvLoginHttpPost("", "", "", "", "other");
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(net()->getCurbdType(), "");
    step(20);
    EXPECT_TRUE(server_.bodies().empty());
}

struct SignInReplyCase {
    const char* name;
    bool succeed;
    long code;
    const char* body;
};

void PrintTo(const SignInReplyCase& c, std::ostream* os) { *os << c.body; }

class RefusedSignIn : public NetRequestTest, public ::testing::WithParamInterface<SignInReplyCase> {};

TEST_P(RefusedSignIn, LeavesTheUserSignedOutAndTheRoadWaiting) {
    const SignInReplyCase& c = GetParam();
    net()->setCurbdType("qvLogin");
    net()->setBIsNoticeFinish(true);
    net()->requestAllFunc(nullptr, reply(NetRequest::kAccountTag, c.succeed, c.code, c.body));
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(account()->getUser_login_uuid(), "");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedSignIn,
    ::testing::Values(SignInReplyCase{"failed", false, 500, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"notFound", true, 404, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"refused", true, 200, "{\"error\":3,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"errorAsText", true, 200, "{\"error\":\"0\",\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"noUuid", true, 200, "{\"error\":0,\"info\":{}}"},
                      SignInReplyCase{"uuidNotText", true, 200, "{\"error\":0,\"info\":{\"uuid\":7}}"},
                      SignInReplyCase{"emptyUuid", true, 200, "{\"error\":0,\"info\":{\"uuid\":\"\"}}"},
                      SignInReplyCase{"noError", true, 200, "{\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"nullError", true, 200, "{\"error\":null,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"infoNotObject", true, 200, "{\"error\":0,\"info\":[\"u\"]}"},
                      SignInReplyCase{"notJson", true, 200, "<html>"},
                      SignInReplyCase{"array", true, 200, "[0]"}),
    [](const ::testing::TestParamInfo<SignInReplyCase>& info) { return info.param.name; });

}  // namespace

// The server client's requests that the controller link and the sign-in start: the
// controller firmware list, the account request of both kinds (sign-in and
// serial-number binding), their completions and the dispatcher of tagged replies;
// the sign-in callback's road, failed account replies reaching the login screen, and
// the bare usage mark.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MakerServerKit.h"
#include "ShellTestKit.h"
#include "app/LayerMask.h"
#include "app/base/Md5.h"
#include "app/PopMenu.h"
#include "net/statistics/StatisDataManager.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/services_net_support.h"
#include "link/BlueService.h"
#include "engine/ui/Text.h"
#include "net/screens/LoginHomeScene.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/NetSettings.h"

namespace {

using shelltest::screen;

// A well-formed catalogue with one entry. Its length differs from that of the two-entry one below,
// so the list size alone tells which reply was taken.
constexpr const char* kOneFirmware =
    "{\"error\":0,\"info\":{\"firmNum\":1,\"firm\":[{\"id\":\"7\",\"filename\":\"main.bin\","
    "\"down_address\":\"./upload/main.bin\"}]}}";
constexpr const char* kTwoFirmwares =
    "{\"error\":0,\"info\":{\"firmNum\":2,\"firm\":[{\"id\":\"1\",\"filename\":\"a.bin\",\"down_address\":\"."
    "/a\"},"
    "{\"id\":\"2\",\"filename\":\"b.bin\",\"down_address\":\"./b\"}]}}";

// What follows the four signed fields of a body.
std::string ownFields(const std::string& body) {
    // For "con=a&auth_code=9f&uuid=u" the result is "&uuid=u". A body that ends with the code
    // gives an empty text, and one without a code is returned with a mark in front, so that a
    // comparison fails and shows the body.
    const std::size_t auth = body.find("&auth_code=");
    if (auth == std::string::npos) return "(unsigned) " + body;
    // The search starts one past the match because the match itself begins with an ampersand.
    const std::size_t next = body.find('&', auth + 1);
    return next == std::string::npos ? std::string() : body.substr(next);
}

// Runs the real server client against a local server whose received bodies can be read back. Tests
// either go through that server or hand a ready reply straight to the dispatcher.
class NetRequestTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(server_.started());
        // This comes before any test touches NetRequest, whose first use already sends requests;
        // they must go to the local server too.
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        // Gives the state that follows a completed sign-in a screen to enter, so tests can
        // recognise leaving by the game state.
        manager()->registerScreen(StateSelectModeScene, screen("productSelection"));
        // Several tests search the recent log lines, so those left over from the set-up are
        // dropped first.
        engine::Log::clearRecent();
    }

    NetRequest* net() const { return NetRequest::getInstance(); }
    LoginService* account() const { return LoginService::getInstance(); }
    BlueService* link() const { return BlueService::getInstance(); }
    ConfigDataManager* config() const { return ConfigDataManager::getInstance(); }

    // A finished reply to a request with this tag, as the HTTP client hands it over.
    static engine::HttpResponse* reply(const std::string& tag, bool succeed, long code,
                                       const std::string& body) {
        auto* request = new engine::HttpRequest();
        request->setTag(tag);
        auto* response = new engine::HttpResponse(request);
        // The response has been built from the request by now, so this function gives up its own
        // reference. The response itself goes to the autorelease pool below, and callers do not
        // release it.
        request->release();
        response->setSucceed(succeed);
        response->setResponseCode(code);
        response->responseData().assign(body.begin(), body.end());
        response->autorelease();
        return response;
    }

    std::vector<std::string> waitForBodies(const std::string& con, const std::string& act,
                                           std::size_t count = 1) {
        // A function with a return value cannot use ASSERT, so a timeout is recorded and the test
        // goes on. Callers therefore check the size before they index the list.
        EXPECT_TRUE(waitFor([&] { return server_.bodiesOf(con, act).size() >= count; }));
        return server_.bodiesOf(con, act);
    }

    shelltest::MakerServer server_;
};

// ---- Controller firmware list ----

TEST_F(NetRequestTest, TheFirmwareListRequestCarriesTheThreeVersionsAndTheReleaseFlags) {
    // typeStr becomes the "con" field of the request: this test waits for "Firmupgrade" and the
    // next one for "OffRoadUpdate". It has to be set before firmWarePush.
    typeStr = "Firmupgrade";
    // VersionDivision arrives as is_publish and userType as myself.
    VersionDivision = 1;
    userType = 5;
    link()->setVersionFirmStr("2.3.1");
    link()->setVersionFirmStrVoice("1.1.0");
    link()->setVersionFirmStrBalance("3.4.1");
    net()->firmWarePush();
    const auto bodies = waitForBodies("Firmupgrade", "check_update");
    ASSERT_EQ(bodies.size(), 1u);
    // The field names do not follow the setters: the balance version travels as version_bal, the
    // voice version as version_code and the plain firmware version as version_cc. Three different
    // numbers make a swap visible.
    EXPECT_EQ(ownFields(bodies[0]),
              "&version_bal=3.4.1&version_code=1.1.0&version_cc=2.3.1&type=1&is_publish=1&myself=5");
}

TEST_F(NetRequestTest, AForcedFirmwareUpdateSendsTheZeroVersionForAllThree) {
    typeStr = "OffRoadUpdate";
    ConfigIsForceUpdataFirm = true;
    VersionDivision = 0;
    // Real versions are set although none may be sent; without them the zeros could just be unset
    // values and would not prove that the force flag overrides them.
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
    // A plain file occupies the name the folder needs. Creating the folder would fail unless the
    // file is removed first, which the two checks at the end cover.
    tempDir_.write("sensor", "a plain file in the folder's place");
    server_.answer("Firmupgrade", "check_update", 200, kOneFirmware);
    net()->firmWarePush();
    ASSERT_TRUE(waitFor([this] { return config()->getFirmVector().size() == 1; }));
    EXPECT_EQ(config()->getFirmVector()[0].filename, "main.bin");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "sensor"));
    EXPECT_TRUE(files->isDirectoryExist(files->getWritablePath() + "sensor/"));
}

// The server refuses, or answers with members of the wrong type: the list of the last good
// reply stays.
TEST_F(NetRequestTest, ARefusedOrWronglyTypedListReplyKeepsTheList) {
    typeStr = "Firmupgrade";
    // The first body is a refusal. The second reports no error, but gives firmNum as text and firm
    // as a number, so it must be turned down by its types.
    for (const char* body :
         {"{\"error\":1,\"msg\":\"busy\"}", "{\"error\":0,\"info\":{\"firmNum\":\"2\",\"firm\":7}}"}) {
        SCOPED_TRACE(body);
        // Each round first loads the good two-entry list, so there is something to lose when the
        // bad body follows.
        for (const char* answer : {kTwoFirmwares, body}) {
            // The wait below looks for a line that every reply logs; without clearing, the line of
            // the previous reply would end it at once.
            engine::Log::clearRecent();
            server_.answer("Firmupgrade", "check_update", 200, answer);
            net()->firmWarePush();
            ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("requestResponseFunc======"); }));
            // The log line only tells that the reply came in; two more frames give any later
            // change to the list time to show.
            step(2);
            EXPECT_EQ(config()->getFirmVector().size(), 2u);
        }
    }
}

// A reply handed directly to the dispatcher. succeed and code are set separately, so that
// transport failure and status can be combined freely with any body.
struct ListReplyCase {
    const char* name;
    bool succeed;
    long code;
    const char* body;
};

// GoogleTest finds this by argument type and prints the name; without it a failing case would be
// shown as raw bytes of the struct.
void PrintTo(const ListReplyCase& c, std::ostream* os) { *os << c.name; }

class FirmwareListReply : public NetRequestTest, public ::testing::WithParamInterface<ListReplyCase> {};

TEST_P(FirmwareListReply, AFailedEmptyOrForeignReplyKeepsTheList) {
    // Two entries are loaded first. The "failed" case carries a valid one-entry body, so wrongly
    // accepting it would change the size from 2 to 1.
    config()->serverInitFirmLocal(kTwoFirmwares);
    ASSERT_EQ(config()->getFirmVector().size(), 2u);
    const ListReplyCase& c = GetParam();
    net()->requestAllFunc(nullptr, reply(NetRequest::kFirmwareListTag, c.succeed, c.code, c.body));
    EXPECT_EQ(config()->getFirmVector().size(), 2u);
    // The folder must not appear either: a rejected reply has to stop before the step that
    // prepares it.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(tempDir_.file("sensor/")));
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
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
    // Handed over unchanged as the reply's tag; an empty one is a valid case.
    const char* tag;
    bool reaches;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.tag << '"'; }

class TaggedReply : public NetRequestTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TaggedReply, ReachesACompletionOnlyByItsExactTag) {
    const TagCase& c = GetParam();
    // Every case carries the same valid catalogue, so whether the list fills depends on the tag
    // alone.
    net()->requestAllFunc(nullptr, reply(c.tag, true, 200, kOneFirmware));
    EXPECT_EQ(config()->getFirmVector().size(), c.reaches ? 1u : 0u);
}

// The near misses exclude looser comparisons: the longer tag a prefix match, the shorter one a
// match on part of the name, and the other spelling a comparison that ignores case. The account
// tag is known to the dispatcher, but leads elsewhere.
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
    // The ampersand would start a new field if it were sent as it is; the expected body has it as
    // %26, and the colons of the controller's identifier as %3A.
    account()->setUser_login_uuid("uuid&1");
    link()->setReSaveID("AA:BB:CC");
    link()->setDeviceSnMessage("1234567890123");
    // Set beforehand because a sign-in request clears this flag; a binding has to leave it alone.
    net()->setBIsIsLoginFinish(true);
    // The first four arguments belong to a sign-in and stay empty. A binding takes the user from
    // the login service, and the serial number and controller from the link.
    net()->qvLoginHttpPost("", "", "", "", "sn");
    EXPECT_EQ(net()->getCurbdType(), "sn");
    // A binding does not hold up a sign-in that has finished.
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(account()->getEquipment_mac(), "AA:BB:CC");
    const auto bodies = waitForBodies("BindingInfo", "bindSN");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]), "&uuid=uuid%261&b_uuid=&sn=1234567890123&mac=AA%3ABB%3ACC");
    // The serial number and the user's identifier may travel in the body but must not show up in
    // the log.
    EXPECT_FALSE(engine::Log::recentContains("1234567890123"));
    EXPECT_FALSE(engine::Log::recentContains("uuid&1"));
}

TEST_F(NetRequestTest, OnAndroidTheControllerTravelsAsBindingUuid) {
    // The platform text decides which field carries the controller: with "android" it is b_uuid
    // and mac stays empty, while the test before has it the other way round.
    account()->setPlatform("android");
    link()->setReSaveID("dev-9");
    // The link's serial text is passed on without inspection, even when it reads "error".
    link()->setDeviceSnMessage("error");
    net()->qvLoginHttpPost("", "", "", "", "sn");
    const auto bodies = waitForBodies("BindingInfo", "bindSN");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]), "&uuid=&b_uuid=dev-9&sn=error&mac=");
}

TEST_F(NetRequestTest, ABindingReplyChangesNoSignInState) {
    account()->setUser_login_uuid("kept");
    // No request was sent for this reply, so the kind set here is what makes the completion treat
    // it as a binding. The body alone would pass as an accepted sign-in.
    net()->setCurbdType("sn");
    // With the notices done, a reply mistaken for a sign-in would move on to the next screen, and
    // the state check below would catch it.
    net()->setBIsNoticeFinish(true);
    net()->requestAllFunc(
        nullptr, reply(NetRequest::kAccountTag, true, 200, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"));
    EXPECT_EQ(account()->getUser_login_uuid(), "kept");
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

// ---- Sign-in ----

TEST_F(NetRequestTest, TheSignInRequestSendsMemberKindAndNickButNoIcon) {
    // Starts as true so that the reset to false by a new sign-in request can be seen.
    net()->setBIsIsLoginFinish(true);
    // The arguments are type, member, nick, icon and kind. The type goes out as typeid, the icon
    // is not in the body at all, and the space in the member becomes %20 rather than a plus.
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
    // Leaving the screen needs both an accepted sign-in and finished notices. The notices are
    // marked done first, so here the reply is what completes the pair.
    net()->setBIsNoticeFinish(true);
    net()->qvLoginHttpPost("5", "m", "n", "", "qvLogin");
    ASSERT_TRUE(waitFor([this] { return manager()->getGameState() == StateSelectModeScene; }));
    EXPECT_EQ(account()->getUser_login_uuid(), "u-7");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The sign-in is also written to the stored settings, both the status and the identifier, not
    // just kept in the login service.
    EXPECT_TRUE(settings->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(settings->getStringForKey("User_login_uuid"), "u-7");
    // A fresh sign-in updates the login time once it has left.
    const auto updates = waitForBodies("DornilUser", "updateTime");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(ownFields(updates[0]), "&uuid=u-7");
    EXPECT_FALSE(engine::Log::recentContains("u-7"));
}

TEST_F(NetRequestTest, AnAcceptedSignInWaitsForTheNotices) {
    // The notices are deliberately not marked done. The reply then only sets the finished flag,
    // and the game state has to stay where it was.
    net()->setCurbdType("qvLogin");
    net()->requestAllFunc(
        nullptr, reply(NetRequest::kAccountTag, true, 200, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"));
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

TEST_F(NetRequestTest, ASignInReplyIsReadAsASignInEvenAfterABindingWentOut) {
    server_.answer("DornilUser", "getUserInfo", 200, "{\"error\":0,\"info\":{\"uuid\":\"u-8\"}}");
    net()->qvLoginHttpPost("4", "m", "n", "", "qvLogin");
    // The second call changes the current kind to "sn" before the test has run a frame for the
    // first reply. That reply must still be read as a sign-in, so its kind has to come from its
    // own request and not from the shared value.
    net()->qvLoginHttpPost("", "", "", "", "sn");
    EXPECT_EQ(net()->getCurbdType(), "sn");
    ASSERT_TRUE(waitFor([this] { return net()->getBIsIsLoginFinish(); }));
    EXPECT_EQ(account()->getUser_login_uuid(), "u-8");
    EXPECT_EQ(waitForBodies("BindingInfo", "bindSN").size(), 1u);
}

TEST_F(NetRequestTest, AnUnknownKindSendsNothing) {
    // The server client's first use sends its start-up requests; they are not this call's.
    shelltest::settleStartUp(server_);
    net()->setBIsIsLoginFinish(true);
    // The kind is neither stored nor sent, and the finished flag set above survives, so an unknown
    // kind must be rejected before any state is touched.
    net()->qvLoginHttpPost("", "", "", "", "other");
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(net()->getCurbdType(), "");
    // Twenty frames give a wrongly sent request time to arrive before the server's list is found
    // empty.
    step(20);
    EXPECT_TRUE(server_.bodies().empty());
}

// One account reply that must not sign anyone in; the body is also what a failure message prints.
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
    // Marked done so that nothing but the refused reply can keep the game state at StateNone.
    net()->setBIsNoticeFinish(true);
    net()->requestAllFunc(nullptr, reply(NetRequest::kAccountTag, c.succeed, c.code, c.body));
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(account()->getUser_login_uuid(), "");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false));
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

// A sign-in counts only if the transport succeeded, the status is acceptable, error is the number
// 0 and info.uuid is a non-empty text. Each row breaks one of these: "notFound" succeeds as a
// transfer but has status 404, and "errorAsText" holds "0" in quotes, which is not taken as zero.
INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedSignIn,
    ::testing::Values(SignInReplyCase{"failed", false, 500, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"notFound", true, 404, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"refused", true, 200, "{\"error\":3,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"errorAsText", true, 200,
                                      "{\"error\":\"0\",\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"noUuid", true, 200, "{\"error\":0,\"info\":{}}"},
                      SignInReplyCase{"uuidNotText", true, 200, "{\"error\":0,\"info\":{\"uuid\":7}}"},
                      SignInReplyCase{"emptyUuid", true, 200, "{\"error\":0,\"info\":{\"uuid\":\"\"}}"},
                      SignInReplyCase{"noError", true, 200, "{\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"nullError", true, 200, "{\"error\":null,\"info\":{\"uuid\":\"u\"}}"},
                      SignInReplyCase{"infoNotObject", true, 200, "{\"error\":0,\"info\":[\"u\"]}"},
                      SignInReplyCase{"notJson", true, 200, "<html>"},
                      SignInReplyCase{"array", true, 200, "[0]"}),
    [](const ::testing::TestParamInfo<SignInReplyCase>& info) { return info.param.name; });

// ---- Sign-in callback ----

// What the settings held when each request of the road went out, read from the line
// each request logs as it is sent.
class SettingsAtSend {
public:
    // The sink runs while a line is being logged, so nick() reads the settings as they are at that
    // moment of the sending. It captures this object, which must therefore stay alive and in place
    // until the destructor removes the sink.
    SettingsAtSend() {
        engine::Log::setSink([this](const engine::LogLine& line) {
            if (line.text.find("postDatas DornilUser/getUserInfo") != std::string::npos) {
                atAccount_.push_back(nick());
            } else if (line.text.find("login record sent") != std::string::npos) {
                atRecord_.push_back(nick());
            }
        });
    }
    // Without this the log would go on calling into a destroyed object.
    ~SettingsAtSend() { engine::Log::setSink(nullptr); }

    std::vector<std::string> atAccount_;
    std::vector<std::string> atRecord_;

private:
    static std::string nick() {
        // The default "(none)" separates a nick that was never written from one stored as an empty
        // text.
        return engine::UserDefault::getInstance()->getStringForKey("QvUserNick", "(none)");
    }
};

TEST_F(NetRequestTest, TheSignInCallbackSendsTheAccountRequestBeforeTheSettingsAndTheRecordAfter) {
    // The login type is set before the callback, which turns it into the type text: "5" for QQ
    // here, "4" for loginTypeDornil in the next test.
    account()->setloginType(loginTypeQQ);
    // Has to exist before the callback, because the account request and the record are both logged
    // inside that call.
    SettingsAtSend seen;
    account()->qvLoginCallback("member 9", "Nick&Co", "http://icon/p.png");
    // The account request goes out before the user is written, the record after.
    EXPECT_EQ(seen.atAccount_, std::vector<std::string>{"(none)"});
    EXPECT_EQ(seen.atRecord_, std::vector<std::string>{"Nick&Co"});
    EXPECT_EQ(net()->getCurbdType(), "qvLogin");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The icon is stored locally in full, although the account request leaves it out.
    EXPECT_EQ(settings->getStringForKey("QvUserIcon"), "http://icon/p.png");
    EXPECT_EQ(settings->getStringForKey("QvUserId"), "member 9");
    EXPECT_EQ(settings->getStringForKey("QvUsertype"), "5");
    EXPECT_EQ(account()->getCurQvUserId(), "member 9");
    EXPECT_EQ(account()->getCurQvUserType(), "5");

    const auto accounts = waitForBodies("DornilUser", "getUserInfo");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(ownFields(accounts[0]), "&memberid=member%209&typeid=5&nick=Nick%26Co");
    const auto records = waitForBodies("LiveQuantity", "recordInfo");
    ASSERT_EQ(records.size(), 1u);
    // rfind with position 0 tests only whether the text starts this way; the longitude and
    // whatever follows it are left open.
    EXPECT_EQ(ownFields(records[0]).rfind("&user_id=member%209&nick=Nick%26Co&longitude=", 0), 0u);
    EXPECT_EQ(waitForBodies("Notice", "check_notice").size(), 1u);
    EXPECT_FALSE(engine::Log::recentContains("member 9"));
}

TEST_F(NetRequestTest, TheSignInCallbackWithEmptyTextsStillStartsBothRequests) {
    account()->setloginType(loginTypeDornil);
    // Empty values are sent as empty fields instead of stopping the sign-in, and the type is still
    // stored.
    account()->qvLoginCallback("", "", "");
    const auto accounts = waitForBodies("DornilUser", "getUserInfo");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(ownFields(accounts[0]), "&memberid=&typeid=4&nick=");
    EXPECT_EQ(waitForBodies("LiveQuantity", "recordInfo").size(), 1u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("QvUsertype"), "4");
}

// ---- Failed account replies on the login screen ----

// A login screen in the middle of a QQ sign-in: its busy mask is up.
class WaitingLoginScreen : public LoginHomeScene {
public:
    // Builds the waiting state by hand: the mask is a child of the screen, is remembered in m_mask
    // and is counted as shown. All three have to agree, since the tests check them separately. The
    // kind later decides which missing-app text appears.
    explicit WaitingLoginScreen(int kind = kLoginKindQQ) {
        m_mask = LayerMask::createWithTitle("", true);
        addChild(m_mask.get(), 1000);
        m_maskShown = true;
        m_loginKind = kind;
    }
};

// Any text node under the node showing exactly this text.
bool shows(engine::Node* node, const std::string& text) {
    // The cast gives null for nodes that are not text, and those are searched only through their
    // children. The match is on the whole text, so "Login failed" would not find "Login failed!".
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
        if (label->getString() == text) return true;
    }
    for (engine::Node* child : node->getChildren()) {
        if (shows(child, text)) return true;
    }
    return false;
}

// Adds the translated texts and a registered login screen to the request tests, so that a reply
// can be followed up to what the user sees.
class LoginScreenTest : public NetRequestTest {
protected:
    void SetUp() override {
        NetRequestTest::SetUp();
        // The result texts the screen shows, under their keys.
        tempDir_.write("texts.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
                       "<string key=\"Login failed\" value=\"Login failed!\"/>\n"
                       "<string key=\"UserCancelLogon\" value=\"Sign-in cancelled\"/>\n"
                       "<string key=\"No WeChat\" value=\"WeChat missing\"/>\n"
                       "<string key=\"No QQ\" value=\"QQ missing\"/>\n"
                       "<string key=\"OK\" value=\"OK\"/>\n</language>\n");
        // The values differ from their keys, as with "No QQ" and "QQ missing", so finding a value
        // on the screen proves that it went through the lookup.
        CultrureService::getInstance()->init(tempDir_.file("texts.xml"));
    }
    void TearDown() override {
        // The test body's own reference to the screen has ended by now, so the login service is
        // made to forget the screen before the rest is torn down.
        account()->setCurloginHomeScene(nullptr);
        NetRequestTest::TearDown();
    }

    engine::RefPtr<WaitingLoginScreen> registerScreen(int kind = LoginHomeScene::kLoginKindQQ) {
        engine::RefPtr<WaitingLoginScreen> login(new WaitingLoginScreen(kind));
        // The RefPtr holds its own reference, so the one from new is dropped. The caller has to
        // keep the returned pointer for as long as the screen is used.
        login->release();
        account()->setCurloginHomeScene(login.get());
        return login;
    }
    // The mask is gone and one "Login failed" dialog is up.
    static void expectLoginFailedShown(LoginHomeScene* login) {
        EXPECT_EQ(login->getMask(), nullptr);
        // A cleared pointer alone would not show that the mask left the screen, so the children
        // are searched as well.
        for (engine::Node* child : login->getChildren()) EXPECT_EQ(dynamic_cast<LayerMask*>(child), nullptr);
        // ASSERT returns only from this helper; the calling test goes on after a failure here.
        ASSERT_NE(login->getDialog(), nullptr);
        EXPECT_EQ(login->getDialog()->getParent(), login);
        EXPECT_EQ(login->getDialog()->getKind(), 1);
        EXPECT_TRUE(shows(login->getDialog(), "Login failed!"));
        EXPECT_FALSE(login->isMaskShown());
    }
};

// kind is the request kind assumed for the reply, and tellsTheScreen says whether the login screen
// has to react to it.
struct FailedAccountCase {
    const char* name;
    const char* kind;
    bool succeed;
    long code;
    const char* body;
    bool tellsTheScreen;
};

void PrintTo(const FailedAccountCase& c, std::ostream* os) { *os << c.kind << ' ' << c.name; }

class FailedAccountReply : public LoginScreenTest, public ::testing::WithParamInterface<FailedAccountCase> {};

TEST_P(FailedAccountReply, ReachesTheRegisteredLoginScreenOnlyWhenTheRequestFailed) {
    const FailedAccountCase& c = GetParam();
    auto login = registerScreen();
    // Remembered before the reply, so that the same mask can be checked afterwards even if the
    // screen has let go of it.
    LayerMask* mask = login->getMask();
    net()->setCurbdType(c.kind);
    net()->requestAllFunc(nullptr, reply(NetRequest::kAccountTag, c.succeed, c.code, c.body));
    if (c.tellsTheScreen) {
        expectLoginFailedShown(login.get());
        EXPECT_EQ(mask->getParent(), nullptr);
    } else {
        EXPECT_EQ(login->getMask(), mask);
        EXPECT_EQ(mask->getParent(), login.get());
        EXPECT_EQ(login->getDialog(), nullptr);
    }
    // This holds for every row: neither a failed sign-in nor any kind of binding reply marks a
    // sign-in as finished.
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
}

// A sign-in tells the screen about every failure, including a refusal by the server and a body
// that cannot be parsed. A binding does so only when the request itself failed: "bindNotFound"
// with status 404 shows the dialog, while "bindRefused", answered with status 200 and error 1,
// leaves the mask up.
INSTANTIATE_TEST_SUITE_P(
    Replies, FailedAccountReply,
    ::testing::Values(
        FailedAccountCase{"unreachable", "qvLogin", false, 0, "", true},
        FailedAccountCase{"notFound", "qvLogin", true, 404, "{\"error\":0,\"info\":{\"uuid\":\"u\"}}", true},
        FailedAccountCase{"refused", "qvLogin", true, 200, "{\"error\":3,\"info\":{\"uuid\":\"u\"}}", true},
        FailedAccountCase{"noUuid", "qvLogin", true, 200, "{\"error\":0,\"info\":{}}", true},
        FailedAccountCase{"noError", "qvLogin", true, 200, "{\"info\":{\"uuid\":\"u\"}}", true},
        FailedAccountCase{"notJson", "qvLogin", true, 200, "<html>", true},
        FailedAccountCase{"cutShort", "qvLogin", true, 200, "{\"error\":0,\"info\":{\"uu", true},
        FailedAccountCase{"tooDeep", "qvLogin", true, 200,
                          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", true},
        FailedAccountCase{"bindUnreachable", "sn", false, 0, "", true},
        FailedAccountCase{"bindNotFound", "sn", true, 404, "{\"error\":0}", true},
        FailedAccountCase{"bindRefused", "sn", true, 200, "{\"error\":1}", false}),
    [](const ::testing::TestParamInfo<FailedAccountCase>& info) { return info.param.name; });

TEST_F(LoginScreenTest, ARefusedSignInFromTheCallbackRemovesTheMask) {
    // The same refusal as in the table, but sent by the server in answer to the request that the
    // callback starts.
    server_.answer("DornilUser", "getUserInfo", 200, "{\"error\":2,\"info\":{}}");
    auto login = registerScreen();
    account()->qvLoginCallback("m", "n", "");
    ASSERT_TRUE(waitFor([&] { return login->getMask() == nullptr; }));
    expectLoginFailedShown(login.get());
}

TEST_F(LoginScreenTest, AFailedRequestWithoutALoginScreenChangesNothing) {
    auto login = registerScreen();
    // The screen exists but is no longer registered, so the failure has nobody to tell; the
    // completion has to cope with a null screen and leave this one as it was.
    account()->setCurloginHomeScene(nullptr);
    net()->setCurbdType("sn");
    net()->requestAllFunc(nullptr, reply(NetRequest::kAccountTag, false, 0, ""));
    EXPECT_NE(login->getMask(), nullptr);
    EXPECT_EQ(login->getDialog(), nullptr);
}

// maskShown is the state before the result, maskRemoved the expected change, and kind the sign-in
// the screen was waiting for.
struct ResultCodeCase {
    const char* name;
    int code;
    bool maskShown;
    int kind;
    bool maskRemoved;
    const char* dialog;  // null: no dialog
};

void PrintTo(const ResultCodeCase& c, std::ostream* os) { *os << c.name; }

class SignInResultCode : public LoginScreenTest, public ::testing::WithParamInterface<ResultCodeCase> {};

TEST_P(SignInResultCode, TurnsIntoTheMaskAndDialogChanges) {
    const ResultCodeCase& c = GetParam();
    auto login = registerScreen(c.kind);
    if (!c.maskShown) login->removeLayerMask(-1);  // the mask stays, no longer counted
    LayerMask* mask = login->getMask();
    account()->loginSDKCallback(c.code);
    // maskRemoved is compared in both directions, so a row with false also fails if the mask
    // disappears.
    EXPECT_EQ(login->getMask() == nullptr, c.maskRemoved);
    EXPECT_EQ(mask->getParent() == nullptr, c.maskRemoved);
    if (c.dialog) {
        ASSERT_NE(login->getDialog(), nullptr);
        EXPECT_TRUE(shows(login->getDialog(), c.dialog));
        // The other result texts must be absent, so a dialog that showed several of them at once
        // would fail.
        for (const char* other : {"Login failed!", "Sign-in cancelled", "WeChat missing", "QQ missing"}) {
            // Wrapping one side in std::string compares the characters; two plain pointers would
            // be compared by address.
            if (std::string(other) != c.dialog) {
                EXPECT_FALSE(shows(login->getDialog(), other)) << other;
            }
        }
    } else {
        EXPECT_EQ(login->getDialog(), nullptr);
    }
    // Holds even for the rows where the mask stays on the screen: after any result it no longer
    // counts as shown.
    EXPECT_FALSE(login->isMaskShown());
}

// Code 10 counts as a cancelled sign-in only while the mask is shown; without it nothing changes.
// Code -1 keeps the mask and opens no dialog, and 0 removes it silently. Code 3 picks its text by
// the waiting kind, and an unknown code such as 77 ends in the general failure text.
INSTANTIATE_TEST_SUITE_P(
    Codes, SignInResultCode,
    ::testing::Values(
        ResultCodeCase{"backInApp", 10, true, LoginHomeScene::kLoginKindWeChat, true, "Sign-in cancelled"},
        ResultCodeCase{"backInAppWithoutMask", 10, false, LoginHomeScene::kLoginKindWeChat, false, nullptr},
        ResultCodeCase{"keepMask", -1, true, LoginHomeScene::kLoginKindQQ, false, nullptr},
        ResultCodeCase{"succeeded", 0, true, LoginHomeScene::kLoginKindQQ, true, nullptr},
        ResultCodeCase{"failed", 1, true, LoginHomeScene::kLoginKindQQ, true, "Login failed!"},
        ResultCodeCase{"cancelled", 2, true, LoginHomeScene::kLoginKindQQ, true, "Sign-in cancelled"},
        ResultCodeCase{"noWeChat", 3, true, LoginHomeScene::kLoginKindWeChat, true, "WeChat missing"},
        ResultCodeCase{"noQQ", 3, true, LoginHomeScene::kLoginKindQQ, true, "QQ missing"},
        ResultCodeCase{"other", 77, true, LoginHomeScene::kLoginKindQQ, true, "Login failed!"}),
    [](const ::testing::TestParamInfo<ResultCodeCase>& info) { return info.param.name; });

TEST_F(LoginScreenTest, ASecondResultReplacesTheOpenDialogAndConfirmForgetsIt) {
    auto login = registerScreen();
    // Code 2 opens the first dialog; the call to loginFalied below then has to replace it instead
    // of putting a second one on top.
    login->removeLayerMask(2);
    PopMenu* first = login->getDialog();
    ASSERT_NE(first, nullptr);
    login->loginFalied();
    ASSERT_NE(login->getDialog(), nullptr);
    EXPECT_NE(login->getDialog(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    int dialogs = 0;
    // Each comparison adds 1 for a child that is a PopMenu and 0 for any other.
    for (engine::Node* child : login->getChildren()) dialogs += dynamic_cast<PopMenu*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

// ---- Usage statistics ----

TEST_F(NetRequestTest, TheUsageMarkCarriesTheSignedFieldsTheUserAndThePattern) {
    // The ampersand and the space show that the identifier is encoded: "u&1 x" travels as
    // u%261%20x.
    account()->setUser_login_uuid("u&1 x");
    StatisDataManager::getInstance()->statisUserPlayTime(2);
    const auto bodies = waitForBodies("Statistics", "statisticsData");
    ASSERT_EQ(bodies.size(), 1u);
    const std::string& body = bodies[0];
    EXPECT_EQ(ownFields(body), "&uuid=u%261%20x&pattern=2");
    // "con=Statistics&act=statisticsData&time=<seconds>&auth_code=<md5 of con, act, time, word>"
    const std::string timeKey = "&time=";
    const std::size_t time = body.find(timeKey);
    const std::size_t auth = body.find("&auth_code=");
    ASSERT_NE(time, std::string::npos);
    ASSERT_NE(auth, std::string::npos);
    // Cuts out what stands between "&time=" and "&auth_code=". The time is read from the body
    // because the test cannot know it beforehand, and the digest has to be computed over exactly
    // the same digits.
    const std::string seconds = body.substr(time + timeKey.size(), auth - time - timeKey.size());
    ASSERT_FALSE(seconds.empty());
    EXPECT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos);
    // The four parts are joined without separators and in this order; any other order gives a
    // different digest.
    const std::string signed_ = std::string("Statistics") + "statisticsData" + seconds + kServerSigningWord;
    // Room for 32 hexadecimal characters and the closing zero.
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(signed_.data()),
                   static_cast<unsigned int>(signed_.size()), digest);
    // 11 is the length of "&auth_code=" and 32 that of the digest, so the compared part ends with
    // the digest; the fields behind it were checked by ownFields above.
    EXPECT_EQ(body.substr(0, auth + 11 + 32),
              "con=Statistics&act=statisticsData&time=" + seconds + "&auth_code=" + digest);
    EXPECT_FALSE(engine::Log::recentContains("u&1 x"));
}

TEST_F(NetRequestTest, WithNobodySignedInTheUsageMarkGoesOutWithAnEmptyUser) {
    // Goes straight to the server client, without the statistics manager used in the test before.
    // A missing user does not hold the mark back; uuid is just sent empty.
    net()->statisticUserPlayTime(3);
    const auto bodies = waitForBodies("Statistics", "statisticsData");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(ownFields(bodies[0]), "&uuid=&pattern=3");
}

TEST_F(NetRequestTest, AnUnreachableStatisticsAddressOnlyLogs) {
    // The server does answer, but with status 404, and the client logs this as a failed connection
    // too.
    server_.answer("Statistics", "statisticsData", 404, "");
    account()->setUser_login_uuid("kept");
    net()->statisticUserPlayTime(1);
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("statistics request failed to connect"); }));
    // The failure must not spill over into the sign-in: the user stays and no screen change
    // starts.
    EXPECT_EQ(account()->getUser_login_uuid(), "kept");
    EXPECT_EQ(manager()->getGameState(), StateNone);
}

}  // namespace

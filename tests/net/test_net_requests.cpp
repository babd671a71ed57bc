// The server client's requests against the simulated maker's server: usage records, the
// privacy-policy state and its events, the network dialog, the version helpers, push
// messages, the POST wrapper, and what every unusable reply does to the sign-in.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "NetTestKit.h"
#include "app/PopMenu.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "link/BlueService.h"
#include "net/HttpWrapper.h"
#include "net/screens/LoginHomeScene.h"
#include "support/JavaRecorder.h"
#include "support/TinyPng.h"

namespace {

using nettest::NetTest;

// Cuts the wall clock's milliseconds down to whole seconds, the unit of the start times that the
// tests hand to isUpdatePlayTime.
long nowSeconds() { return static_cast<long>(engine::Clock::wallClockMillis() / 1000); }

class RequestsTest : public NetTest {
protected:
    // BlueService is reached through getInstance, so a handshake flag set by one test would still
    // be set in the next. It is put back here, before the base class takes its own parts down.
    void TearDown() override {
        BlueService::getInstance()->setIsShakeHands(false);
        NetTest::TearDown();
    }
    // Stands in for the Java side: a test sets what a static Java method answers and can later
    // read back which calls were made.
    testsupport::JavaRecorder java_;
};

// ---- Usage-time statistics ----

struct PlayCase {
    const char* name;
    long startBefore;  // seconds before now; negative: start -1
    // Handed to setIsShakeHands, which is what makes the client count as connected here.
    bool connected;
    // Expected both as the return value of isUpdatePlayTime and as the arrival of a record at the
    // server.
    bool sent;
};

// googletest finds this overload by argument type and prints the case's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayTime : public RequestsTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayTime, ARecordGoesOutOnlyForAMeasuredConnectedVisitOfTwoMinutes) {
    const PlayCase& c = GetParam();
    BlueService::getInstance()->setIsShakeHands(c.connected);
    account()->setUser_login_uuid("uuid-3");
    const long now = nowSeconds();
    // A negative startBefore becomes a start time of -1, not a time in the future. Otherwise the
    // visit began that many seconds ago.
    const long start = c.startBefore < 0 ? -1 : now - c.startBefore;
    EXPECT_EQ(net()->isUpdatePlayTime(2, start), c.sent);
    if (!c.sent) {
        // A false return alone would not prove that nothing was sent, so some steps run first to
        // let a stray request arrive. The check then covers requests of every kind, not just usage
        // records.
        step(20);
        EXPECT_TRUE(server_.requests().empty());
        return;
    }
    const auto records = waitForRequests("Statistics", "statisticsData");
    ASSERT_EQ(records.size(), 1u);
    const sim::ReceivedRequest& record = records[0];
    EXPECT_TRUE(record.signatureGood);
    // Five is the whole record: uuid, pattern, time_tag, start_time and over_time. With each of
    // them checked by name below, an additional field would fail here. The first three are also
    // tied to their position.
    ASSERT_EQ(record.fields.size(), 5u);
    EXPECT_EQ(record.fields[0], (std::pair<std::string, std::string>{"uuid", "uuid-3"}));
    EXPECT_EQ(record.fields[1], (std::pair<std::string, std::string>{"pattern", "2"}));
    EXPECT_EQ(record.fields[2].first, "time_tag");
    EXPECT_EQ(record.field("time_tag"), std::to_string(c.startBefore));
    EXPECT_EQ(record.field("start_time"), std::to_string(start));
    // The three times must agree with each other: for the 3600 case the start is now - 3600,
    // time_tag is 3600, and their sum has to be the end time that was sent.
    EXPECT_EQ(std::stol(record.field("start_time")) + std::stol(record.field("time_tag")),
              std::stol(record.field("over_time")));
}

// 119 and 120 pin the limit: a visit of exactly 120 seconds counts. The disconnected case lasts
// 300 seconds, long enough to be sent, so only the missing handshake can hold it back.
INSTANTIATE_TEST_SUITE_P(Visits, PlayTime,
                         ::testing::Values(PlayCase{"notMeasured", -1, true, false},
                                           PlayCase{"disconnected", 300, false, false},
                                           PlayCase{"short", 119, true, false},
                                           PlayCase{"exactlyTwoMinutes", 120, true, true},
                                           PlayCase{"long", 3600, true, true}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

TEST_F(RequestsTest, WithNobodySignedInARecordStillGoesOutWithAnEmptyUuid) {
    BlueService::getInstance()->setIsShakeHands(true);
    ASSERT_TRUE(net()->isUpdatePlayTime(1, nowSeconds() - 200));
    const auto records = waitForRequests("Statistics", "statisticsData");
    ASSERT_EQ(records.size(), 1u);
    // Asked separately from the value, so that a field sent empty is told apart from a field left
    // out.
    EXPECT_TRUE(records[0].has("uuid"));
    EXPECT_EQ(records[0].field("uuid"), "");
}

// ---- Privacy policy ----

const std::vector<std::string> kPrivacyEvents = {
    "checkPrivicayPolicyState_success", "checkPrivicayPolicyState_fail", "updatePrivicayPolicyState_success",
    "updatePrivicayPolicyState_fail"};

struct CheckCase {
    const char* name;
    int status;
    const char* reply;
    const char* event;  // null: none
    // Consent expected after the reply. The cases that expect -1 are those whose reply brings no
    // userinfo.
    int isAgree;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.reply; }

class PolicyCheck : public RequestsTest, public ::testing::WithParamInterface<CheckCase> {};

// The canned reply replaces the server's own answer, so each case controls both the HTTP status
// and the body. All four privacy events are listened to, which means an update event raised by
// mistake would be caught as well.
TEST_P(PolicyCheck, RaisesItsEventAndSetsTheConsent) {
    const CheckCase& c = GetParam();
    listen(kPrivacyEvents);
    server_.answer("PrivacyPolicyVer", "getVer", c.status, c.reply);
    account()->setUser_login_uuid("u-1");
    net()->checkPrivicayPolicyState();
    ASSERT_EQ(waitForRequests("PrivacyPolicyVer", "getVer").size(), 1u);
    // The result is left unused on purpose: for a case without an event, running out of time is
    // the expected outcome. Such a case waits only up to 60 instead of 3000, and the checks below
    // decide.
    waitFor([&] { return !events_.empty(); }, c.event ? 3000 : 60);
    if (c.event) {
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0], c.event);
    } else {
        EXPECT_TRUE(events_.empty());
    }
    EXPECT_EQ(account()->getIsAgree(), c.isAgree);
    EXPECT_EQ(server_.requestsOf("PrivacyPolicyVer", "getVer")[0].field("uuid"), "u-1");
}

// The success event says that the check went through, not that the user agreed: emptyAgree and
// noError raise it with consent 0. A missing "error" passes here, while a missing userinfo raises
// neither event. In wrongTypes the JSON value true does not count as agreement; the consent
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, PolicyCheck,
    ::testing::Values(
        CheckCase{"agreed", 200,
                  "{\"error\":0,\"new_ver\":\"2\",\"userinfo\":{\"ver\":\"2\",\"is_agree\":\"1\"}}",
                  "checkPrivicayPolicyState_success", 1},
        CheckCase{"emptyAgree", 200,
                  "{\"error\":0,\"new_ver\":\"2\",\"userinfo\":{\"ver\":\"1\",\"is_agree\":\"\"}}",
                  "checkPrivicayPolicyState_success", 0},
        CheckCase{"noError", 200, "{\"new_ver\":\"2\",\"userinfo\":{\"ver\":\"1\",\"is_agree\":\"0\"}}",
                  "checkPrivicayPolicyState_success", 0},
        CheckCase{"noUserInfo", 200, "{\"error\":0,\"new_ver\":\"2\"}", nullptr, -1},
        CheckCase{"refused", 200, "{\"error\":5}", "checkPrivicayPolicyState_fail", -1},
        CheckCase{"notJson", 200, "<html>", "checkPrivicayPolicyState_fail", -1},
        CheckCase{"serverError", 500, "{\"error\":0}", "checkPrivicayPolicyState_fail", -1},
        CheckCase{"wrongTypes", 200, "{\"error\":0,\"new_ver\":2,\"userinfo\":{\"ver\":1,\"is_agree\":true}}",
                  "checkPrivicayPolicyState_success", 0}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// Runs check and update against the simulated server's own logic instead of canned replies. The
// order matters: the check stores "2" as the new version and "0" as the user's version in the
// account, and the update reads both from there.
TEST_F(RequestsTest, TheServersOwnCheckSetsTheVersionsThatTheUpdateSendsBack) {
    listen(kPrivacyEvents);
    account()->setUser_login_uuid("u-7");
    net()->checkPrivicayPolicyState();
    ASSERT_TRUE(waitFor([&] { return countEvents("checkPrivicayPolicyState_success") == 1; }));
    EXPECT_EQ(account()->getNewver(), "2");
    EXPECT_EQ(account()->getVer(), "0");
    EXPECT_EQ(account()->getIsAgree(), 0);

    net()->updatePrivicayPolicyState();
    ASSERT_TRUE(waitFor([&] { return countEvents("updatePrivicayPolicyState_success") == 1; }));
    const auto updates = server_.requestsOf("PrivacyPolicyVer", "updateDate");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].signatureGood);
    // "uuid", then "&&ver" and "&&new_ver" as the server is sent them.
    EXPECT_NE(updates[0].body.find("&uuid=u-7&&ver=0&&new_ver=2"), std::string::npos) << updates[0].body;
    // Looks at the server's own state, so the update must have been accepted there and not just
    // reported as a success by the client.
    EXPECT_TRUE(server_.hasAgreed("u-7"));
}

struct UpdateCase {
    const char* name;
    int status;
    const char* reply;
    const char* event;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.reply; }

class PolicyUpdate : public RequestsTest, public ::testing::WithParamInterface<UpdateCase> {};

// No check runs first, so the update has to end in an event even though this test has set no
// versions.
TEST_P(PolicyUpdate, EndsInExactlyOneEvent) {
    listen(kPrivacyEvents);
    server_.answer("PrivacyPolicyVer", "updateDate", GetParam().status, GetParam().reply);
    net()->updatePrivicayPolicyState();
    ASSERT_TRUE(waitFor([&] { return !events_.empty(); }));
    // The wait above ends at the first event. These steps give a second one time to turn up, and
    // the comparison of the whole list would then fail.
    step(5);
    EXPECT_EQ(events_, std::vector<std::string>{GetParam().event});
}

// Success needs status 200 and the number 0. The text "0" fails, and so does a missing "error",
// which the check accepts. In serverError the body says 0, but the status 503 decides.
INSTANTIATE_TEST_SUITE_P(
    Replies, PolicyUpdate,
    ::testing::Values(UpdateCase{"done", 200, "{\"error\":0}", "updatePrivicayPolicyState_success"},
                      UpdateCase{"refused", 200, "{\"error\":1}", "updatePrivicayPolicyState_fail"},
                      UpdateCase{"errorAsText", 200, "{\"error\":\"0\"}", "updatePrivicayPolicyState_fail"},
                      UpdateCase{"noError", 200, "{\"info\":1}", "updatePrivicayPolicyState_fail"},
                      UpdateCase{"notJson", 200, "ok", "updatePrivicayPolicyState_fail"},
                      UpdateCase{"serverError", 503, "{\"error\":0}", "updatePrivicayPolicyState_fail"}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

// ---- Network dialog ----

TEST_F(RequestsTest, WithANetworkNoDialogIsShown) {
    // "()I" is the JNI signature of a method without arguments that returns an int. The answer 1
    // stands for a network being there; the next test answers -1 for none.
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", javapart::JavaValue(1));
    EXPECT_EQ(net()->isNetAndNote(scene()), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(RequestsTest, WithoutANetworkTheDialogGoesOnTheNodeOrTheRunningScene) {
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", javapart::JavaValue(-1));
    engine::Node* host = engine::Node::create();
    scene()->addChild(host);
    PopMenu* dialog = net()->isNetAndNote(host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), host);
    EXPECT_EQ(dialog->getLocalZOrder(), 1000);
    EXPECT_EQ(dialog->getKind(), 1);
    // Without a node the dialog falls back to the running scene of the director.
    PopMenu* onScene = net()->isNetAndNote(nullptr);
    ASSERT_NE(onScene, nullptr);
    EXPECT_EQ(onScene->getParent(), director()->getRunningScene());
    net()->noNetworkNote();
    int notes = 0;
    for (engine::Node* child : director()->getRunningScene()->getChildren()) {
        // The dialog added for the null node is also a PopMenu on this scene, so the z-order 101
        // is what picks out the note. The cast gives null for children of other types, and the
        // comparison adds 0 or 1.
        if (auto* popup = dynamic_cast<PopMenu*>(child)) notes += popup->getLocalZOrder() == 101;
    }
    EXPECT_EQ(notes, 1);
}

// ---- Version helpers, update check and push messages ----

struct VersionCase {
    const char* current;
    const char* newer;
    // True when the second version outranks the first; equal versions give false.
    bool isNewer;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.current << " -> " << c.newer; }

class VersionCompare : public RequestsTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCompare, ComparesPartByPartAsNumbers) {
    EXPECT_EQ(account()->compareString(GetParam().current, GetParam().newer), GetParam().isNewer);
}

// "1.2.0" against "1.10.0" separates the two ways of comparing: as text "10" sorts before "2", as
// numbers 10 is greater. "1.2" and "1.2.0" count as equal, so a missing part does not make a
// version newer. The part "x" ranks below 1, in line with leadingNumber, which gives 0 for text
// without digits.
INSTANTIATE_TEST_SUITE_P(Versions, VersionCompare,
                         ::testing::Values(VersionCase{"1.2.0", "1.10.0", true},
                                           VersionCase{"1.2", "1.2.0", false},
                                           VersionCase{"2.0.0", "1.9.9", false},
                                           VersionCase{"1.2.3", "1.2.3", false},
                                           VersionCase{"1.2.3", "1.2.4", true}, VersionCase{"", "", false},
                                           VersionCase{"1.x.0", "1.1.0", true}));

// Needs no fixture, because leadingNumber is static and works on its argument alone.
TEST(LeadingNumber, ReadsTheLeadingDigitsAfterBlanksAndASign) {
    // Reading stops at the first character that is not a digit, so "1.10" gives 1. Text without
    // leading digits gives 0, and 99999999999, too big for a 32-bit int, is held at the maximum
    // 2147483647 instead of wrapping round.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42}, {"  7abc", 7}, {"-3", -3},  {"+8", 8},
        {"abc", 0}, {"", 0},       {"1.10", 1}, {"99999999999", 2147483647},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(NetRequest::leadingNumber(text), number) << text;
}

TEST_F(RequestsTest, TheUpdateCheckAsksTheStoreOnlyOnChannelOne) {
    // "(II)V" takes two ints and returns nothing, so there is no value to define; the entry is
    // there for the call to be recorded.
    java_.defineAnswer("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
    java_.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", javapart::JavaValue(2));
    net()->updateApplication(true);
    // The flag takes the argument even on channel 2, where the store is not asked.
    EXPECT_TRUE(net()->getIsSystemupdate());
    EXPECT_TRUE(java_.callsTo("UpdateHelper", "checkDornilUpdateVersion").empty());
    java_.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", javapart::JavaValue(1));
    net()->updateApplication(false);
    EXPECT_FALSE(net()->getIsSystemupdate());
    // English, and the tip shown since the main menu is not the current screen.
    const auto checks = java_.callsTo("UpdateHelper", "checkDornilUpdateVersion");
    // The recorder holds the calls of both runs. The list was still empty after the first, so the
    // single call belongs to the run on channel 1.
    ASSERT_EQ(checks.size(), 1u);
}

TEST_F(RequestsTest, APushMessageSwitchesOnlyWhileSignedIn) {
    // Gives state 46 a screen of its own, so that the push message has something to switch to.
    manager()->registerScreen(static_cast<eGameState>(46), shelltest::screen("pushed"));
    manager()->setGameState(StateMainScene);
    account()->dornilPush("{\"QVROBOT\":1,\"GameScene\":46}");
    advance(0.2f);
    // The message was well formed and its screen registered, so the missing sign-in is the only
    // reason to stay. The same message is sent again once the stored login flag is set.
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    engine::UserDefault::getInstance()->setBoolForKey("QvLoginStatus", true);
    account()->dornilPush("{\"QVROBOT\":1,\"GameScene\":46}");
    advance(0.2f);
    EXPECT_EQ(manager()->getGameState(), 46);
    // Text cut off in the middle of the JSON is reported as false, not half applied.
    EXPECT_FALSE(account()->dornilPushCallback("{\"GameScene\":"));
    EXPECT_TRUE(account()->dornilPushCallback("{\"GameScene\":47}"));
    // A hundred opened and unclosed arrays: deep nesting must also end in a plain false.
    EXPECT_FALSE(account()->dornilPushCallback(std::string(100, '[')));
}

// ---- The POST wrapper ----

class Recorder : public DelegateDataRequest {
public:
    // Copies status and body out while the response is at hand, so a test can look at them after
    // the callback has returned.
    void onHttpManagerRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) override {
        codes.push_back(response->getResponseCode());
        bodies.push_back(response->getResponseDataString());
    }
    std::vector<long> codes;
    std::vector<std::string> bodies;
};

TEST_F(RequestsTest, TheWrapperSignsItsModuleAndActionAndHandsEveryPostReplyOver) {
    // Declared before the wrapper, because the wrapper is given its address: locals are destroyed
    // in reverse order, so the delegate outlives the wrapper.
    Recorder delegate;
    engine::RefPtr<HttpWrapper> wrapper(new HttpWrapper());
    // A new object starts with one reference and the RefPtr has added its own. Dropping the first
    // leaves the RefPtr as the owner, and the wrapper goes at the end of the test.
    wrapper->release();
    wrapper->setDelegateDataRequest(&delegate);
    std::vector<std::string> none;
    // Before setParameter: empty module and action, signed over the time and the word.
    wrapper->sendPostRequest("t", none, server_.base());
    wrapper->setParameter("Statistics", "statisticsData");
    std::vector<std::string> items = {"uuid=u", "pattern=3"};
    wrapper->sendPostRequest("t", items, server_.base());
    ASSERT_TRUE(waitFor([&] { return delegate.codes.size() == 2; }));
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The two requests may arrive in either order, so they are told apart by their module, which
    // is empty only in the one sent before setParameter.
    const sim::ReceivedRequest& bare = requests[0].con.empty() ? requests[0] : requests[1];
    const sim::ReceivedRequest& full = requests[0].con.empty() ? requests[1] : requests[0];
    EXPECT_TRUE(bare.signatureGood);
    EXPECT_TRUE(bare.fields.empty());
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // body starts with the empty module and action.
    EXPECT_EQ(bare.body.rfind("con=&act=&time=", 0), 0u);
    EXPECT_TRUE(full.signatureGood);
    EXPECT_EQ(full.field("pattern"), "3");
    // The unknown empty action is refused by the server, and still reaches the delegate.
    EXPECT_EQ(delegate.codes, (std::vector<long>{200, 200}));
}

TEST_F(RequestsTest, TheWrapperEncodesEachItemSoNoValueAddsAField) {
    Recorder delegate;
    engine::RefPtr<HttpWrapper> wrapper(new HttpWrapper());
    wrapper->release();
    wrapper->setDelegateDataRequest(&delegate);
    wrapper->setParameter("Statistics", "statisticsData");
    // Only the first '=' of an item separates name from value. Unencoded, the '&' in the first
    // item would split it and give four fields, two of them called pattern. The second item does
    // the same for a blank, a further '=' and a '%'.
    std::vector<std::string> items = {"uuid=u&pattern=9", "nick=a b=c%", "pattern=3"};
    wrapper->sendPostRequest("t", items, server_.base());
    const auto requests = waitForRequests("Statistics", "statisticsData");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].signatureGood);
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(requests[0].fields, (Fields{{"uuid", "u&pattern=9"}, {"nick", "a b=c%"}, {"pattern", "3"}}));
}

TEST_F(RequestsTest, AReplyAfterTheWrapperWentReachesNobody) {
    Recorder delegate;
    // A plain pointer here, since the test itself chooses the moment at which the wrapper goes.
    auto* wrapper = new HttpWrapper();
    wrapper->setDelegateDataRequest(&delegate);
    wrapper->setParameter("Statistics", "statisticsData");
    std::vector<std::string> items = {"uuid=u"};
    // Replies are kept back from here on. Together with the wait below, this makes sure that the
    // request has reached the server and is still unanswered when the wrapper is released.
    server_.hold();
    wrapper->sendPostRequest("t", items, server_.base());
    waitForRequests("Statistics", "statisticsData");
    wrapper->release();  // gone before either reply
    server_.release();
    // A live wrapper's requests, sent after the released one, come back after it.
    Recorder later;
    engine::RefPtr<HttpWrapper> live(new HttpWrapper());
    live->release();
    live->setDelegateDataRequest(&later);
    live->setParameter("Statistics", "statisticsData");
    live->sendPostRequest("t", items, server_.base());
    live->downloadImage(server_.url("/pictures/a.png").c_str());
    ASSERT_TRUE(waitFor([&] { return later.codes.size() == 2; }));
    // One POST from each wrapper: the released wrapper's request did arrive, so the delegate's
    // silence is not due to a request that was never sent.
    ASSERT_EQ(server_.requestsOf("Statistics", "statisticsData").size(), 2u);
    step(5);
    EXPECT_TRUE(delegate.codes.empty());
}

TEST_F(RequestsTest, TheWrappersPictureFetchPassesOnlyFoundPictures) {
    Recorder delegate;
    engine::RefPtr<HttpWrapper> wrapper(new HttpWrapper());
    wrapper->release();
    wrapper->setDelegateDataRequest(&delegate);
    // No notices are set yet, so this address gives a 404. The same address works further down,
    // after setNotices has put a picture there.
    wrapper->downloadImage(server_.url("/notice/0.png").c_str());
    // A 404 is a failed response: logged, never handed over.
    ASSERT_TRUE(waitFor([] { return engine::Log::recentContains("error buffer: HTTP status 404"); }));
    EXPECT_TRUE(delegate.codes.empty());
    server_.setNotices({{testsupport::pngNamed("!"), ""}});
    wrapper->downloadImage(server_.url("/notice/0.png").c_str());
    // A count of exactly one also shows that the earlier 404 did not reach the delegate late.
    ASSERT_TRUE(waitFor([&] { return delegate.codes.size() == 1; }));
    EXPECT_EQ(delegate.bodies[0], testsupport::pngNamed("!"));
}

// ---- Unusable replies on the sign-in road ----

// A login screen in the middle of a sign-in: its busy mask is up.
class WaitingLoginScreen : public LoginHomeScene {
public:
    // Sets the members that a sign-in under way would have set, so a test can watch the mask being
    // taken down without going through the buttons.
    WaitingLoginScreen() {
        m_mask = LayerMask::createWithTitle("", true);
        addChild(m_mask.get(), 1000);
        m_maskShown = true;
        m_loginKind = kLoginKindQQ;
    }
};

struct FaultCase {
    const char* name;
    sim::Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class UnusableAccountReply : public RequestsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UnusableAccountReply, EndsTheSignInOnTheLoginScreenWithoutStoringAnything) {
    server_.fault("DornilUser", "getUserInfo", GetParam().fault);
    // One byte over the cap is the smallest body that has to be refused.
    server_.setHugeBytes(NetRequest::kSmallReplyCap + 1);
    server_.setSlowMillis(0);
    // A silent server ends the request only through this timeout, which therefore has to run out
    // well before the wait for the dialog below does.
    engine::HttpClient::getInstance()->setTimeoutForRead(2);
    engine::RefPtr<WaitingLoginScreen> login(new WaitingLoginScreen());
    login->release();
    account()->setCurloginHomeScene(login.get());
    account()->setloginType(loginTypeDornil);
    account()->qvLoginCallback("member-1", "Ann", "");
    // The dialog marks the end of the failed sign-in. The checks after it rely on that: mask gone,
    // login flag not stored, sign-in not finished and no change of screen.
    ASSERT_TRUE(waitFor([&] { return login->getDialog() != nullptr; }, 6000));
    EXPECT_EQ(login->getMask(), nullptr);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("QvLoginStatus", false));
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(manager()->getGameState(), StateNone);
    // The failure is in the log, the user's ids are not.
    EXPECT_TRUE(engine::Log::recentContains("account"));
    EXPECT_FALSE(engine::Log::recentContains("member-1"));
    // Takes the screen out of the account before the RefPtr lets go of it at the end of the test.
    account()->setCurloginHomeScene(nullptr);
    server_.fault("DornilUser", "getUserInfo", sim::Fault::None);
}

// Two of the faults arrive as complete replies with unusable content; the other three break the
// transfer itself by cutting it short, exceeding the cap or sending nothing. All five must end in
// the same way.
INSTANTIATE_TEST_SUITE_P(Faults, UnusableAccountReply,
                         ::testing::Values(FaultCase{"notJson", sim::Fault::NotJson},
                                           FaultCase{"wrongTypes", sim::Fault::WrongTypes},
                                           FaultCase{"cutShort", sim::Fault::CloseMidReply},
                                           FaultCase{"huge", sim::Fault::HugeBody},
                                           FaultCase{"silent", sim::Fault::Silent}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(RequestsTest, AnUnusableNoticeReplyStillLetsTheSignInFinish) {
    manager()->registerScreen(StateSelectModeScene, shelltest::screen("productSelection"));
    for (sim::Fault fault : {sim::Fault::NotJson, sim::Fault::WrongTypes, sim::Fault::CloseMidReply}) {
        server_.fault("Notice", "check_notice", fault);
        // Each round has to start away from the target state, or the wait below would be satisfied
        // at once by the round before.
        manager()->setGameState(StateNone);
        account()->setloginType(loginTypeQQ);
        account()->qvLoginCallback("member-2", "Bo", "");
        ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateSelectModeScene; }))
            << static_cast<int>(fault);
        EXPECT_FALSE(net()->getBIsUpdateNotice());
    }
}

TEST_F(RequestsTest, NoLogLineCarriesASignatureOrTheUsersIds) {
    manager()->registerScreen(StateSelectModeScene, shelltest::screen("productSelection"));
    server_.setNotices({{testsupport::pngNamed("P"), "http://page"}});
    account()->setloginType(loginTypeWeChat);
    account()->qvLoginCallback("member-secret", "Nick", "");
    // Waits until the sign-in has got as far as its updateTime request, so the log holds the lines
    // of the requests made on the way there.
    ASSERT_TRUE(waitFor([&] { return !server_.requestsOf("DornilUser", "updateTime").empty(); }));
    net()->checkPrivicayPolicyState();
    BlueService::getInstance()->setIsShakeHands(true);
    // 500 seconds is above the limit of 120 and the handshake is set, so a usage record is sent
    // and its logging is covered too.
    net()->isUpdatePlayTime(3, nowSeconds() - 500);
    ASSERT_TRUE(waitFor([&] { return !server_.requestsOf("Statistics", "statisticsData").empty(); }));
    step(10);
    // The uuid comes from the server, so the test asks the server which one belongs to this
    // member. It must not be empty, because a search for empty text would say nothing about the
    // log.
    const std::string uuid = server_.uuidOf("member-secret");
    ASSERT_FALSE(uuid.empty());
    EXPECT_FALSE(engine::Log::recentContains("member-secret"));
    EXPECT_FALSE(engine::Log::recentContains(uuid));
    EXPECT_FALSE(engine::Log::recentContains("auth_code"));
    for (const sim::ReceivedRequest& request : server_.requests()) {
        EXPECT_TRUE(request.signatureGood) << request.con << "/" << request.act;
        const std::size_t auth = request.body.find("&auth_code=");
        ASSERT_NE(auth, std::string::npos);
        // "&auth_code=" has 11 characters, so auth + 11 is where the value starts; the 32
        // characters from there are looked for in the log. The assertion above keeps a failed find
        // out of this sum.
        EXPECT_FALSE(engine::Log::recentContains(request.body.substr(auth + 11, 32)));
    }
}

}  // namespace

namespace {

TEST_F(RequestsTest, ANoticePictureAddressThatWouldNameAnotherHostIsNotFetched) {
    // Picture addresses are relative and begin with a dot. Put behind the server's address,
    // ".evil.example/x.png" could lengthen the host name and ".//evil.example/y.png" could be read
    // as a host of its own. Only the third, with "./" and a plain path, is accepted.
    server_.answer("Notice", "check_notice", 200,
                   "{\"error\":\"0\",\"info\":[{\"down_address\":\".evil.example/x.png\"},"
                   "{\"down_address\":\".//evil.example/y.png\"},{\"down_address\":\"./pictures/ok.png\"}]}");
    net()->noticeLoginHttpPost();
    ASSERT_TRUE(waitFor([&] { return net()->getINoticeCurCount() == 1; }));
    step(20);
    // Refused entries stay in the total: one picture of three has arrived, so the notices do not
    // count as fully downloaded.
    EXPECT_EQ(net()->getINoticeCount(), 3);
    EXPECT_FALSE(net()->getBIsNoticeDown());
    EXPECT_TRUE(engine::Log::recentContains("notice 0: picture address refused"));
    EXPECT_TRUE(engine::Log::recentContains("notice 1: picture address refused"));
    // The number in the file name is the entry's place in the list, so the only picture fetched is
    // notice_2 and not notice_0.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(NetRequest::noticeFolder() + "notice_2.png"));
}

}  // namespace

namespace {

TEST_F(RequestsTest, TheWrapperWritesABodyOnlyUnderAPlainNameInTheWritableFolder) {
    auto* request = new engine::HttpRequest();
    engine::RefPtr<engine::HttpResponse> response(new engine::HttpResponse(request));
    response->release();
    // The response was built on the request before this reference is dropped, so the request stays
    // alive through the response.
    request->release();
    // The length 8 is given because the text contains a zero byte: without it the string would end
    // after "pic", and the test could not show that the body is written whole.
    const std::string body("pic\0ture", 8);
    response->responseData().assign(body.begin(), body.end());
    HttpWrapper wrapper;
    wrapper.writeFileFromRequest(response.get(), "dump.bin");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(tempDir_.file("dump.bin")), body);
    // Covers a way up, a subfolder, an empty name and the parent folder itself. The first two
    // would leave a file behind that can be looked for; for the other two it is enough that the
    // call returns.
    for (const char* name : {"../escape.bin", "sub/dir.bin", "", ".."}) {
        wrapper.writeFileFromRequest(response.get(), name);
    }
    EXPECT_FALSE(tempDir_.exists("../escape.bin"));
    EXPECT_FALSE(tempDir_.exists("sub/dir.bin"));
}

}  // namespace

namespace {

// The first use asks for both sensor catalogues and both manual lists, once; later uses ask nothing.
TEST_F(RequestsTest, TheFirstUseAsksForTheCataloguesAndManualListsOnce) {
    // Removes any server client that exists already, so that the getInstance below is a first use
    // again. Only then is the server's list cleared, which leaves just the requests of the new
    // client to be counted.
    NetRequest::destroyInstance();
    server_.clearReceived();
    // This call creates the client. The value is still -1, since no reply has been handled yet.
    EXPECT_EQ(NetRequest::getInstance()->getIs_manual_update(), -1);
    waitFor([&] { return server_.requests().size() >= shelltest::startUpActions().size(); });
    NetRequest::getInstance();
    step(30);
    const std::vector<std::string> actions = server_.actions();
    // A multiset ignores the order in which the requests arrived but keeps repeats, so a catalogue
    // asked for twice would fail.
    EXPECT_EQ(std::multiset<std::string>(actions.begin(), actions.end()), shelltest::startUpActions());
}

}  // namespace

namespace {

// A reply that comes after its server client was replaced reaches nobody (it would touch a
// freed object).
TEST_F(RequestsTest, AReplyToAReplacedServerClientIsDropped) {
    // The delay keeps the reply from coming back before the client is destroyed two lines below.
    server_.setSlowMillis(50);
    net()->sensorAllPushRequest();
    NetRequest::destroyInstance();
    waitFor([&] { return !server_.requestsOf("Sensor", "check_all_update").empty(); });
    step(30);
    // Asks hasInstance, because getInstance would itself create a client and hide the result.
    EXPECT_FALSE(NetRequest::hasInstance());  // nothing brought a server client back
}

}  // namespace

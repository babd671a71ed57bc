// The start screen and the server client's sign-in road behind it: the splash, the way
// on with and without a saved sign-in, the login record, the notice check and the join
// point that leaves for product selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakerServerKit.h"
#include "ShellTestKit.h"
#include "app/base/Md5.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/services_net_support.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "screens/start/StartScene.h"
#include "support/JavaRecorder.h"

namespace {

using shelltest::runningName;
using shelltest::screen;

// Runs the start screen and NetRequest against a local server whose answers the case sets and
// whose received bodies it reads back. The login and product selection screens are registered
// under short names, so that runningName() tells which one the app went to. A case usually
// prepares settings and answers, shows the start screen, lets time pass and then looks at the game
// state, the flags and the requests.
class StartScreenTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no case goes on without
        // its server.
        ASSERT_TRUE(server_.started());
        // Until a test says otherwise there are no notices.
        server_.answer("Notice", "check_notice", 200, "{\"error\":\"1\"}");
        // All three bases lead to the one server; a request is then told apart by its module and
        // action, whichever base it was built on.
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        shelltest::settleStartUp(server_);
        manager()->registerScreen(StateLoginHomeScene, screen("login"));
        manager()->registerScreen(StateSelectModeScene, screen("productSelection"));
    }

    // The new scene takes over with the frame that step(1) makes. The one-second wait is left to
    // the case, so that it can look at both sides of it.
    engine::Scene* showStartScreen() {
        engine::Scene* scene = StartScene::createScene();
        director()->replaceScene(scene);
        step(1);
        return scene;
    }

    // Leaves in the settings what an earlier sign-in would have: the flag and the three values
    // that go with it. Call it before the start screen is shown.
    static void saveSignIn(const std::string& uuid, const std::string& id, const std::string& nick) {
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        settings->setBoolForKey("QvLoginStatus", true);
        settings->setStringForKey("User_login_uuid", uuid);
        settings->setStringForKey("QvUserId", id);
        settings->setStringForKey("QvUserNick", nick);
    }

    // Fetched at each call: the singletons are ended between cases, and a pointer kept elsewhere
    // could outlive its instance.
    NetRequest* net() const { return NetRequest::getInstance(); }

    // Made together with the fixture object, so the server exists before SetUp and is still there
    // while TearDown runs.
    shelltest::MakerServer server_;
    testsupport::JavaRecorder java_;
};

TEST_F(StartScreenTest, TheSplashCoversTheScreenInsideASceneLayer) {
    // The scene is built but not run, so its children are looked at as createScene() leaves them,
    // before any frame.
    engine::Scene* scene = StartScene::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<StartScene*>(scene->getChildren()[0]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 1);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    engine::Sprite* splash = layer->getSplash();
    ASSERT_EQ(layer->getChildren()[0], splash);
    EXPECT_EQ(splash->getTextureName(), "skin001/pagebackground.png");
    const engine::Vec2 origin = director()->getVisibleOrigin();
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_EQ(splash->getPosition(),
              engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    const engine::Rect box = splash->getBoundingBox();
    // At least as large, not equal: an image of other proportions hangs over on one side when it
    // covers the screen. The 0.01 takes up float rounding from scaling.
    EXPECT_GE(box.size.width + 0.01f, visible.width);
    EXPECT_GE(box.size.height + 0.01f, visible.height);
}

TEST_F(StartScreenTest, WithoutASavedSignInTheLoginScreenOpensAfterOneSecondWithoutTransition) {
    showStartScreen();
    // The two waits stand on either side of the one-second mark: 0.9 s is short of it, and 0.9 +
    // 0.15 = 1.05 s is past it.
    advance(0.9f);
    EXPECT_EQ(manager()->getGameState(), StateNone);
    advance(0.15f);
    EXPECT_EQ(manager()->getGameState(), StateLoginHomeScene);
    EXPECT_EQ(LoginService::getInstance()->getdornilCount(), StateLoginHomeScene);
    EXPECT_FALSE(net()->getBIsLoggedIn());
    // The game state changes with the call, but the new scene runs from the next frame on, hence
    // the step before its name is asked for.
    step(1);
    EXPECT_EQ(runningName(), "login");
    // Without a sign-in there is nothing to record and no notice check, so the server has heard
    // nothing.
    EXPECT_TRUE(server_.bodies().empty());
}

TEST_F(StartScreenTest, ASavedSignInIsRestoredAndProductSelectionFollowsTheNotices) {
    java_.defineAnswer("SDKCommonUtils", "getLongitudeValue", "()Ljava/lang/String;", "0.0");
    java_.defineAnswer("SDKCommonUtils", "getLatitudeValue", "()Ljava/lang/String;", "31.25");
    saveSignIn("uuid-1", "user&7", "Nick Name");
    // The answers are kept back so that the moment between the restored sign-in and the end of the
    // notice check can be seen. Otherwise the screen might have changed before the checks below.
    server_.hold();
    engine::Scene* start = showStartScreen();
    advance(1.05f);
    EXPECT_EQ(LoginService::getInstance()->getUser_login_uuid(), "uuid-1");
    // The sign-in side is finished and marked as restored, yet the start scene still runs, because
    // the notice side is open.
    EXPECT_TRUE(net()->getBIsLoggedIn());
    EXPECT_TRUE(net()->getBIsIsLoginFinish());
    EXPECT_EQ(director()->getRunningScene(), start);
    server_.release();

    // The answer arrives in its own time, so the case waits for the state it causes and not for a
    // number of frames.
    ASSERT_TRUE(
        testsupport::waitForRunQueue([this] { return manager()->getGameState() == StateSelectModeScene; }));
    // Passing the join point lowers the flags again, as JoinPointTest checks for the flags set by
    // hand.
    EXPECT_FALSE(net()->getBIsLoggedIn());
    EXPECT_FALSE(net()->getBIsIsLoginFinish());
    EXPECT_FALSE(net()->getBIsUpdateNotice());
    step(1);
    EXPECT_EQ(runningName(), "productSelection");

    // The login record and the notice check come in no promised order. The wait is for both, and
    // each is then picked out by its module and action.
    ASSERT_TRUE(testsupport::waitForRunQueue([this] { return server_.bodies().size() >= 2; }));
    const std::vector<std::string> records = server_.bodiesOf("LiveQuantity", "recordInfo");
    ASSERT_EQ(records.size(), 1u);
    const std::string& record = records[0];
    // The user id comes first, each value form-encoded; a "0.0" position is sent empty.
    const std::size_t id = record.find("&user_id=user%267");
    const std::size_t nick = record.find("&nick=Nick%20Name");
    ASSERT_NE(id, std::string::npos) << record;
    ASSERT_NE(nick, std::string::npos) << record;
    EXPECT_LT(id, nick);
    // The longitude "0.0" leaves its field empty, so "&longitude=" runs straight into the next
    // field. The latitude 31.25 travels under the name dimens.
    EXPECT_NE(record.find("&longitude=&dimens=31.25"), std::string::npos) << record;
    EXPECT_EQ(server_.bodiesOf("Notice", "check_notice").size(), 1u);
    // A restored sign-in does not update the login time.
    step(30);
    // A request that must not come cannot be waited for; the 30 frames give it time to show up.
    EXPECT_TRUE(server_.bodiesOf("DornilUser", "updateTime").empty());
}

TEST_F(StartScreenTest, AFailedTextTableIsReadAgainOnceTheScreenHasAppeared) {
    // The text breaks off inside an attribute, so the parse fails, which the ASSERT below confirms
    // before the screen is shown.
    tempDir_.write("broken.xml", "<language><string key=");
    CultrureService::getInstance()->init(tempDir_.file("broken.xml"));
    ASSERT_FALSE(CultrureService::getInstance()->getLanguareParseResult());
    showStartScreen();
    EXPECT_TRUE(CultrureService::getInstance()->getLanguareParseResult());
    EXPECT_EQ(text("OK"), "OK");
}

TEST_F(StartScreenTest, AParsedTextTableIsLeftAlone) {
    CultrureService::getInstance()->init("skin001/ch/data.xml");
    showStartScreen();
    // The Chinese text marks the table loaded above: had the screen read a table again and got the
    // English one, this would be "OK".
    EXPECT_EQ(text("OK"), "确定");
}

// ---- The server client ----

TEST_F(StartScreenTest, RequestsAreSignedOverModuleActionTimeAndTheSigningWord) {
    // Whole seconds, rounded down: 1999 ms gives 1. The same number is signed and sent as time, so
    // the digest can be worked out again from the request.
    const long long seconds = engine::Clock::wallClockMillis() / 1000;
    const std::string joined = "Noticecheck_notice" + std::to_string(seconds) + "KITSIGN";
    // An MD5 digest is 32 hex digits, and the last byte is the zero that lets it be appended as a
    // C string.
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(joined.data()),
                   static_cast<unsigned>(joined.size()), digest);
    EXPECT_EQ(NetRequest::requestPrefix("Notice", "check_notice"),
              "con=Notice&act=check_notice&time=" + std::to_string(seconds) + "&auth_code=" + digest);
}

TEST_F(StartScreenTest, FieldValuesCannotAddOrOverrideFields) {
    // An unescaped & would start another field, and a + would be read as a space in a form. The é
    // is two bytes in UTF-8 and is encoded byte by byte, as %C3%A9.
    EXPECT_EQ(NetRequest::field("nick", "a&b=c d+é"), "&nick=a%26b%3Dc%20d%2B%C3%A9");
    // Letters, digits and the four marks - . _ ~ pass unchanged.
    EXPECT_EQ(NetRequest::field("uuid", "Az09-._~"), "&uuid=Az09-._~");
    // An empty value still sends its name, so the field is present and empty instead of missing.
    EXPECT_EQ(NetRequest::field("empty", ""), "&empty=");
}

// The first three are flags set before the join point is called; the last two are what must come
// of it.
struct JoinCase {
    bool noticeFinish;
    bool loginFinish;
    bool loggedIn;
    bool switches;
    // How many updateTime requests the server must receive: one for a fresh sign-in that leaves,
    // none otherwise.
    std::size_t timeUpdates;
};

// googletest finds this by the type's namespace and uses it in failure messages; without it the
// case would be shown as raw bytes.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << "notices " << c.noticeFinish << ", login " << c.loginFinish << ", restored " << c.loggedIn;
}

// Adds the parameter to the start screen's fixture, so every row gets its own server, settings and
// registered screens.
class JoinPointTest : public StartScreenTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinPointTest, LeavesOnlyWhenBothSidesFinished) {
    const JoinCase c = GetParam();
    // A value easy to find again in the request body, should an update be sent.
    LoginService::getInstance()->setUser_login_uuid("uuid-9");
    net()->setBIsNoticeFinish(c.noticeFinish);
    net()->setBIsIsLoginFinish(c.loginFinish);
    net()->setBIsLoggedIn(c.loggedIn);
    // Called directly, with no notice check or sign-in under way, so the three flags alone decide
    // the outcome.
    net()->loginOrNoticeUnZipFinish();
    EXPECT_EQ(manager()->getGameState() == StateSelectModeScene, c.switches);
    if (c.switches) {
        // The flags go down on leaving; if they stayed up, a later call would find both sides
        // finished and leave once more.
        EXPECT_FALSE(net()->getBIsNoticeFinish());
        EXPECT_FALSE(net()->getBIsIsLoginFinish());
        EXPECT_FALSE(net()->getBIsLoggedIn());
    } else {
        // When one side is still open, the flags must stay as they were: the side that finishes
        // later relies on finding the other's.
        EXPECT_EQ(net()->getBIsNoticeFinish(), c.noticeFinish);
        EXPECT_EQ(net()->getBIsIsLoginFinish(), c.loginFinish);
    }
    if (c.timeUpdates > 0) {
        ASSERT_TRUE(testsupport::waitForRunQueue([this] { return !server_.bodies().empty(); }));
        const std::vector<std::string> updates = server_.bodiesOf("DornilUser", "updateTime");
        ASSERT_EQ(updates.size(), c.timeUpdates);
        EXPECT_NE(updates[0].find("&uuid=uuid-9"), std::string::npos);
    } else {
        // Twenty frames give an unwanted request time to arrive before its absence is checked.
        step(20);
        EXPECT_TRUE(server_.bodies().empty());
    }
}

// The first two rows have both sides finished and differ in the third flag: a fresh sign-in sends
// one time update, a restored one none. The other three lack one side or both, and stay.
INSTANTIATE_TEST_SUITE_P(Flags, JoinPointTest,
                         ::testing::Values(JoinCase{true, true, false, true, 1},
                                           JoinCase{true, true, true, true, 0},
                                           JoinCase{true, false, false, false, 0},
                                           JoinCase{false, true, true, false, 0},
                                           JoinCase{false, false, false, false, 0}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                             // Builds names such as noticesLoginFresh or noNoticesNoLoginFresh.
                             // googletest wants them unique and made of letters, digits and
                             // underscores, so a new row needs a new combination of flags.
                             return std::string(info.param.noticeFinish ? "notices" : "noNotices") +
                                    (info.param.loginFinish ? "Login" : "NoLogin") +
                                    (info.param.loggedIn ? "Restored" : "Fresh");
                         });

TEST_F(StartScreenTest, NoticePicturesAreFetchedIntoTheNoticeFolderAndTheirLinksKept) {
    // A picture from an earlier check. It must be gone when noticeLoginHttpPost() returns, as no
    // frame passes before the check for it.
    tempDir_.write("noticeResources/stale.png", "old");
    server_.answer(
        "Notice", "check_notice", 200,
        "{\"error\":\"0\",\"info\":[{\"down_address\":\"./pictures/a.png\",\"url\":\"http://page/0\"},"
        "{\"down_address\":\"./pictures/b.png\"}]}");
    // With the sign-in side already finished, the end of the notice check is all the join point
    // still waits for. Marking it as restored keeps the time update out of the case.
    net()->setBIsIsLoginFinish(true);
    net()->setBIsLoggedIn(true);
    net()->noticeLoginHttpPost();
    EXPECT_TRUE(net()->getBIsLoginNotice());
    EXPECT_FALSE(tempDir_.exists("noticeResources/stale.png"));

    ASSERT_TRUE(
        testsupport::waitForRunQueue([this] { return manager()->getGameState() == StateSelectModeScene; }));
    EXPECT_TRUE(net()->getBIsUpdateNotice());
    EXPECT_EQ(net()->getINoticeCount(), 2);
    EXPECT_EQ(net()->getNoticeUrl(0), "http://page/0");
    // The second entry has no url. It keeps its place with an empty link, so that link 1 still
    // belongs to picture 1.
    EXPECT_EQ(net()->getNoticeUrl(1), "");
    // The screen change and the end of the downloads are waited for separately; the case asks for
    // no order between the two.
    ASSERT_TRUE(testsupport::waitForRunQueue([this] { return net()->getBIsNoticeDown(); }));
    EXPECT_EQ(net()->getINoticeCurCount(), 2);
    // The names come from the place in the list, not from the address: a.png is stored as
    // notice_0.png and b.png as notice_1.png.
    EXPECT_TRUE(tempDir_.exists("noticeResources/notice_0.png"));
    EXPECT_TRUE(tempDir_.exists("noticeResources/notice_1.png"));
}

TEST_F(StartScreenTest, ANoticeListWithABrokenEntryStopsThereAndNeverCountsAsDownloaded) {
    server_.answer(
        "Notice", "check_notice", 200,
        "{\"error\":\"0\",\"info\":[{\"down_address\":\"./pictures/a.png\"},7,{\"down_address\":\"./pictures/"
        "c.png\"}]}");
    net()->noticeLoginHttpPost();
    // The count is the length of the list, the broken entry included: 3. The downloads stop at 1,
    // since the second entry is a number and not an object, and 1 never reaches 3.
    ASSERT_TRUE(testsupport::waitForRunQueue([this] { return net()->getINoticeCount() == 3; }));
    ASSERT_TRUE(testsupport::waitForRunQueue([this] { return net()->getINoticeCurCount() == 1; }));
    // Time for the third picture to appear, if it had been asked for after all.
    step(30);
    EXPECT_FALSE(net()->getBIsNoticeDown());
    EXPECT_FALSE(tempDir_.exists("noticeResources/notice_2.png"));
}

struct NoticeReplyCase {
    // Becomes the end of the test's name, so it must be unique and without spaces or signs.
    const char* name;
    const char* reply;
};

void PrintTo(const NoticeReplyCase& c, std::ostream* os) { *os << c.reply; }

class NoticeReplyTest : public StartScreenTest, public ::testing::WithParamInterface<NoticeReplyCase> {};

TEST_P(NoticeReplyTest, ARefusalOrABrokenReplyStillEndsTheCheck) {
    server_.answer("Notice", "check_notice", 200, GetParam().reply);
    // The sign-in side is finished beforehand, so arriving at product selection shows that the
    // reply ended the notice side.
    net()->setBIsIsLoginFinish(true);
    net()->setBIsLoggedIn(true);
    net()->noticeLoginHttpPost();
    ASSERT_TRUE(
        testsupport::waitForRunQueue([this] { return manager()->getGameState() == StateSelectModeScene; }));
    EXPECT_FALSE(net()->getBIsUpdateNotice());
    // None of these replies yields a list, so no notice may be counted, even where the error field
    // says 0.
    EXPECT_EQ(net()->getINoticeCount(), 0);
}

// The rows are a refusal, a body that is not JSON, an info that is an object instead of an array,
// an error of 0 as a number with no info at all, and an array where the object should be.
INSTANTIATE_TEST_SUITE_P(
    Replies, NoticeReplyTest,
    ::testing::Values(NoticeReplyCase{"refused", "{\"error\":\"1\"}"}, NoticeReplyCase{"notJson", "<html>"},
                      NoticeReplyCase{"infoNotArray", "{\"error\":\"0\",\"info\":{}}"},
                      NoticeReplyCase{"noInfo", "{\"error\":0}"}, NoticeReplyCase{"array", "[1,2]"}),
    [](const ::testing::TestParamInfo<NoticeReplyCase>& info) { return info.param.name; });

TEST_F(StartScreenTest, AnUnreachableServerStillEndsTheNoticeCheck) {
    // These replace the bases set in SetUp. A local port where no server listens refuses the
    // connection at once, so the failure comes without a long wait.
    ConfigDataManager::setServerBaseAddresses("http://127.0.0.1:1", "http://127.0.0.1:1",
                                              "http://127.0.0.1:1");
    net()->setBIsIsLoginFinish(true);
    net()->setBIsLoggedIn(true);
    net()->noticeLoginHttpPost();
    ASSERT_TRUE(
        testsupport::waitForRunQueue([this] { return manager()->getGameState() == StateSelectModeScene; }));
    EXPECT_FALSE(net()->getBIsUpdateNotice());
}

TEST_F(StartScreenTest, ServerRelativeAddressesLoseTheirFirstCharacter) {
    // The leading dot is dropped and the rest joined to the base: "./files/a.png" gives the base
    // followed by "/files/a.png".
    EXPECT_EQ(net()->replaceString("./files/a.png"), server_.base() + "/files/a.png");
    // An empty address has no character to lose and gives the base alone.
    EXPECT_EQ(net()->replaceString(""), server_.base());
    // The value before any answer has set it.
    EXPECT_EQ(net()->getIs_manual_update(), -1);
}

}  // namespace

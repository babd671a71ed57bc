// The native entry points of the speech, sign-in, update, storage, photo and
// QR classes: each copies its arguments and posts to the engine thread, so
// nothing happens until the next frame; the two trace-only ones act at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/DataBaseManage.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "engine/UserDefault.h"
#include "java/JavaThread.h"
#include "java/NativeCall.h"
#include "net/LoginService.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

namespace {

// Returns the recent log lines that begin with the prefix, oldest order kept as the log gives it.
// A line shorter than the prefix compares unequal and is left out.
std::vector<std::string> engineLines(const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& line : engine::Log::recent()) {
        if (line.text.compare(0, prefix.size(), prefix) == 0) texts.push_back(line.text);
    }
    return texts;
}

class NativePostTest : public ::testing::Test {
protected:
    // Log and run queue are shared by the whole process, so lines and posted calls of an earlier
    // test are dropped here; otherwise the counts returned by frame() would include them. The
    // capacity of 4096 leaves ample room for the 200 lines one test compares.
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::setRecentCapacity(4096);
        engine::Log::clearRecent();
        engine::engineRunQueue().clear();
    }
    void TearDown() override { engine::Log::setEcho(true); }

    // Plays one engine frame on the test's own thread and returns how many posted calls ran, which
    // the tests compare with the number they posted.
    static std::size_t frame() { return engine::Director::getInstance()->drainRunQueue(); }

    // Declared before the recorder, so the folder is created first and removed last, after the
    // recorder is gone.
    testsupport::TempDir dir_;
    testsupport::JavaRecorder java_;
};

TEST_F(NativePostTest, EveryEntryPointIsExportedUnderItsJavaName) {
    // Pairs of Java class and method name, spelled exactly as registered, odd spellings included.
    // Renaming an entry point on one side only makes its lookup fail here.
    const std::vector<std::pair<const char*, const char*>> natives = {
        {"AppActivity", "getContextss"},
        {"AppActivity", "saveSucess"},
        {"AppActivity", "cancel"},
        {"VoiceUitty", "printResult"},
        {"VoiceUitty", "errorVoice"},
        {"XunFeiUtils", "errorHecheng"},
        {"DornilLoginUtils", "loginCallback"},
        {"QQLoginUtile", "qqLoginCallback"},
        {"SDKCommonUtils", "loginResultCallback"},
        {"UpdateHelper", "showDialog"},
        {"PelfinLocalStorage", "saveID"},
        {"PelfinLocalStorage", "giveCplusRe"},
        {"CaptureActivity", "qrScanResult"},
    };
    // EXPECT and not ASSERT, so one run reports each missing name and not just the first.
    for (const auto& [cls, method] : natives)
        EXPECT_TRUE(javapart::hasNative(cls, method)) << cls << "." << method;
}

TEST_F(NativePostTest, ManyCallsFromOneJavaThreadArriveInOrderEachWithItsOwnText) {
    // One Java thread runs its posts one after another, which is what makes a fixed order a fair
    // demand; several threads could interleave.
    javapart::JavaThread speech("speech");
    for (int i = 0; i < 200; ++i) {
        // The index is captured by value because the lambda runs later on the other thread, when
        // the loop has moved on.
        speech.post(
            [i] { javapart::callNative("VoiceUitty", "printResult", "phrase " + std::to_string(i)); });
    }
    // Without this wait the frame could run while the thread is still posting, and would drain
    // fewer than 200 calls.
    speech.waitIdle();
    EXPECT_TRUE(engineLines("vocieCallback").empty()) << "nothing may run before the engine's frame";

    EXPECT_EQ(frame(), 200u);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) expected.push_back("vocieCallback :phrase " + std::to_string(i));
    EXPECT_EQ(engineLines("vocieCallback"), expected);
}

TEST_F(NativePostTest, SaveIdSetsTheNewRowIdOnlyAtTheNextFrame) {
    DataBaseManage* store = DataBaseManage::getInstance();
    // The store is a singleton that keeps its id between tests, so a known start value is set
    // before checking that 41 has not arrived early.
    store->setNewId(0);
    javapart::callNative("PelfinLocalStorage", "saveID", 41);
    EXPECT_EQ(store->getNewId(), 0);
    frame();
    EXPECT_EQ(store->getNewId(), 41);
}

TEST_F(NativePostTest, TheTraceOnlyEntryPointsActAtOnceWithoutTheRunQueue) {
    javapart::callNative("XunFeiUtils", "errorHecheng");
    javapart::callNative("PelfinLocalStorage", "giveCplusRe", "answer", 2, 3);
    // No frame is run in this test: an empty queue together with the log lines shows that both
    // calls did their work directly.
    EXPECT_EQ(engine::engineRunQueue().pending(), 0u);
    EXPECT_TRUE(engine::Log::recentContains("errorHecheng"));
    EXPECT_TRUE(engine::Log::recentContains("giveCplusRe answer 2 3"));
}

TEST_F(NativePostTest, QrScanResultRaisesTheEventWithoutData) {
    int raised = 0;
    // Starts as a non-null dummy that is never dereferenced, so the null seen at the end must have
    // been written by the listener.
    void* data = reinterpret_cast<void*>(1);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The listener captures locals by reference, while the dispatcher lives on after the test; it
    // is therefore removed at the end, before those locals go away.
    auto* listener = dispatcher->addCustomEventListener("QRcodeResult", [&](engine::EventCustom* event) {
        ++raised;
        data = event->getUserData();
    });
    // The scanned text is handed in, yet the event's user data stays null, so a listener can't get
    // the text from the event.
    javapart::callNative("CaptureActivity", "qrScanResult", "https://example.org/x");
    EXPECT_EQ(raised, 0);
    frame();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(data, nullptr);
    dispatcher->removeEventListener(listener);
}

TEST_F(NativePostTest, ASignInSuccessStoresTheUserRecordAtTheNextFrame) {
    // The sign-in callback carries no type of its own, so the type is set on the account service
    // beforehand; it is later stored as the text "5".
    LoginService::getInstance()->setloginType(loginTypeQQ);
    javapart::callNative("QQLoginUtile", "qqLoginCallback", "openid-secret-7", "小明",
                         "http://127.0.0.1/i.png");
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Still empty after the call: the record is written by the posted work, not by the entry
    // point.
    EXPECT_EQ(settings->getStringForKey("QvUserNick"), "");
    frame();
    EXPECT_EQ(settings->getStringForKey("QvUserNick"), "小明");
    EXPECT_EQ(settings->getStringForKey("QvUserIcon"), "http://127.0.0.1/i.png");
    EXPECT_EQ(settings->getStringForKey("QvUserId"), "openid-secret-7");
    EXPECT_EQ(settings->getStringForKey("QvUsertype"), "5");
    EXPECT_EQ(LoginService::getInstance()->getCurQvUserNick(), "小明");
    // Looks through the whole recent log, not just the sign-in lines, since the user id must not
    // show up in any of them.
    for (const auto& line : engine::Log::recent()) {
        EXPECT_EQ(line.text.find("openid-secret-7"), std::string::npos) << "user id logged: " << line.text;
    }
}

TEST_F(NativePostTest, TheFirmsSignInArrivesTheSameWay) {
    LoginService::getInstance()->setloginType(loginTypeDornil);
    // Nickname and picture may be empty; the id is stored all the same, with type "4" in place of
    // QQ's "5".
    javapart::callNative("DornilLoginUtils", "loginCallback", "u1", "", "");
    frame();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("QvUserId"), "u1");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("QvUsertype"), "4");
}

TEST_F(NativePostTest, APushMessageNeedsASavedSignIn) {
    LoginService* account = LoginService::getInstance();
    // Starting from 1 makes an ignored message visible: the count stays 1, where an accepted one
    // would turn it into 46.
    account->setdornilCount(1);
    javapart::callNative("AppActivity", "getContextss", R"({"QVROBOT":1,"GameScene":46})");
    frame();
    EXPECT_EQ(account->getdornilCount(), 1);

    // This saved flag is the only thing that changes between the two identical messages, the first
    // ignored and the second accepted.
    engine::UserDefault::getInstance()->setBoolForKey("QvLoginStatus", true);
    javapart::callNative("AppActivity", "getContextss", R"({"QVROBOT":1,"GameScene":46})");
    frame();
    EXPECT_EQ(account->getdornilCount(), 46);
    // Three messages that must leave 46 in place: another scene after one has been taken, a
    // message without the QVROBOT key, and text that isn't JSON. All three run in the same frame.
    javapart::callNative("AppActivity", "getContextss", R"({"QVROBOT":1,"GameScene":47})");
    javapart::callNative("AppActivity", "getContextss", R"({"GameScene":12})");
    javapart::callNative("AppActivity", "getContextss", "not json");
    frame();
    EXPECT_EQ(account->getdornilCount(), 46);
}

TEST_F(NativePostTest, PushMessagesAreReadAsTheAccountServiceSays) {
    LoginService* account = LoginService::getInstance();
    account->setdornilCount(1);
    // The result tells whether the text could be parsed, not whether it was used: "{" gives false,
    // while the array "[1,2]" gives true and changes nothing.
    EXPECT_FALSE(account->dornilPushCallback("{"));
    EXPECT_TRUE(account->dornilPushCallback("[1,2]"));
    EXPECT_TRUE(account->dornilPushCallback(R"({"QVROBOT":"x","GameScene":0})"));
    EXPECT_EQ(account->getdornilCount(), 1);
    // The key QVROBOT only has to be present, its value may be null: with scene 33 the same shape
    // of message does set the count.
    EXPECT_TRUE(account->dornilPushCallback(R"({"QVROBOT":null,"GameScene":1})"));
    EXPECT_EQ(account->getdornilCount(), 1);
    EXPECT_TRUE(account->dornilPushCallback(R"({"QVROBOT":null,"GameScene":33})"));
    EXPECT_EQ(account->getdornilCount(), 33);
}

TEST_F(NativePostTest, PhotoResultsWithoutACubeScreenAreDroppedAtTheNextFrame) {
    javapart::callNative("AppActivity", "saveSucess", 2, "/sdcard/cube/2.jpg");
    javapart::callNative("AppActivity", "cancel", 3);
    EXPECT_FALSE(engine::Log::recentContains("photo result dropped"));
    // Both results are posted and counted as run even though no screen takes them; each leaves a
    // log line with its number, and the saved one also its path.
    EXPECT_EQ(frame(), 2u);
    EXPECT_TRUE(engine::Log::recentContains("saveSccess 2 /sdcard/cube/2.jpg: no cube screen"));
    EXPECT_TRUE(engine::Log::recentContains("cancelInitBtn 3: no cube screen"));
}

TEST_F(NativePostTest, TheOtherCallbacksArePostedToo) {
    javapart::callNative("VoiceUitty", "errorVoice");
    javapart::callNative("SDKCommonUtils", "loginResultCallback", 10);
    javapart::callNative("UpdateHelper", "showDialog", "a", "new version", "http://127.0.0.1/app.apk");
    // Checked before the frame, so the three calls are known to be waiting and the failure line
    // with code 10 can only come from running them.
    EXPECT_EQ(engine::engineRunQueue().pending(), 3u);
    EXPECT_FALSE(engine::Log::recentContains("失败类型"));
    EXPECT_EQ(frame(), 3u);
    EXPECT_TRUE(engine::Log::recentContains("失败类型====================================10"));
}

}  // namespace

// The small classes of the Java part: each answers from the values it was
// given, keeps what it was asked, and reports to the library's natives from
// the Java part's main thread.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_standins_natives.h"

namespace {

using standins_test::callBool;
using standins_test::callInt;
using standins_test::callText;
using standins_test::callVoid;
using standins_test::JArgs;
using standins_test::nativeEvents;
using standins_test::nativeEventsOf;
using standins_test::nativeNames;
using Names = std::vector<std::string>;

class StandInServices : public standins_test::StandInTest {
protected:
    // Every callback so far came from the main Java thread.
    void expectFromMainThread() {
        for (auto& e : nativeEvents()) {
            EXPECT_EQ(e.thread, java().voiceUitty().javaThread().id()) << e.method;
            EXPECT_NE(e.thread, std::this_thread::get_id()) << e.method;
        }
    }
};

// Speech recognition

TEST_F(StandInServices, StoppingListeningReportsWhatWasHeard) {
    auto& voice = java().voiceUitty();
    voice.queueRecognition("前进");
    voice.queueRecognitionError();
    callVoid("VoiceUitty", "onClickVioce", "()V");
    EXPECT_TRUE(voice.listening());
    callVoid("VoiceUitty", "stopListen", "()V");
    callVoid("VoiceUitty", "stopListen", "()V");  // not listening: nothing
    callVoid("VoiceUitty", "onClickVioce", "()V");
    callVoid("VoiceUitty", "stopListen", "()V");
    callVoid("VoiceUitty", "onClickVioce", "()V");
    callVoid("VoiceUitty", "stopListen", "()V");  // nothing heard
    settle();
    EXPECT_EQ(nativeNames(),
              (Names{"VoiceUitty.printResult", "VoiceUitty.errorVoice", "VoiceUitty.errorVoice"}));
    EXPECT_EQ(nativeEvents()[0].texts, Names{"前进"});
    expectFromMainThread();
}

TEST_F(StandInServices, CancelledListeningReportsNothing) {
    java().voiceUitty().queueRecognition("hello");
    callVoid("VoiceUitty", "onClickVioce", "()V");
    callVoid("VoiceUitty", "cancelListen", "()V");
    callVoid("VoiceUitty", "stopListen", "()V");
    settle();
    EXPECT_TRUE(nativeNames().empty());
    EXPECT_FALSE(java().voiceUitty().listening());
}

TEST_F(StandInServices, RecognitionCanBeReportedAtAnyTime) {
    java().voiceUitty().recognise("turn left");
    java().voiceUitty().failRecognition();
    settle();
    EXPECT_EQ(nativeNames(), (Names{"VoiceUitty.printResult", "VoiceUitty.errorVoice"}));
    EXPECT_EQ(nativeEvents()[0].texts, Names{"turn left"});
}

TEST_F(StandInServices, LanguageIsKept) {
    callVoid("VoiceUitty", "language", "(I)V", JArgs().number(1));
    EXPECT_EQ(java().voiceUitty().language(), 1);
}

TEST_F(StandInServices, PinyinComesFromTheTable) {
    auto& voice = java().voiceUitty();
    voice.setPinyin("前", "qian");
    voice.setPinyin("进", "jin");
    voice.setPinyin("后退", "houtui");
    struct Case {
        const char* text;
        const char* pinyin;
    };
    for (const Case& c : {Case{"前进", "qianjin"}, Case{"后退", "houtui"}, Case{"go 前进!", "go qianjin!"},
                          Case{"未知", "未知"}, Case{"", ""}}) {
        EXPECT_EQ(callText("VoiceUitty", "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;",
                           JArgs().text(c.text)),
                  c.pinyin)
            << c.text;
    }
}

// Speech output

TEST_F(StandInServices, SpokenTextsAreKeptAndFailuresReported) {
    auto& speech = java().xunFeiUtils();
    callVoid("XunFeiUtils", "XunFeiStart", "(Ljava/lang/String;)V", JArgs().text("你好"));
    speech.setSpeakingFails(true);
    callVoid("XunFeiUtils", "XunFeiStart", "(Ljava/lang/String;)V", JArgs().text("lost"));
    settle();
    EXPECT_EQ(speech.spoken(), Names{"你好"});
    EXPECT_EQ(nativeNames(), Names{"XunFeiUtils.errorHecheng"});
}

// Sign-in kits

struct SignInCase {
    const char* cls;
    const char* method;
    const char* callback;
};

class StandInSignIn : public StandInServices, public ::testing::WithParamInterface<SignInCase> {
protected:
    javapart::SignInKit& kit() {
        if (std::string(GetParam().cls) == "DornilLoginUtils") return java().dornilLoginUtils();
        return java().qqLoginUtile();
    }
    void signIn(int type) { callVoid(GetParam().cls, GetParam().method, "(I)V", JArgs().number(type)); }
};

void PrintTo(const SignInCase& c, std::ostream* out) { *out << c.cls << "." << c.method; }

TEST_P(StandInSignIn, SuccessGoesToTheKitsCallback) {
    kit().setResult(javapart::SignInResult::success("user-7", "Ann", "http://icon"));
    signIn(3);
    settle();
    ASSERT_EQ(nativeNames(), Names{GetParam().callback});
    EXPECT_EQ(nativeEvents()[0].texts, (Names{"user-7", "Ann", "http://icon"}));
    EXPECT_TRUE(kit().signedIn());
    EXPECT_EQ(kit().loginTypes(), std::vector<int>{3});
    expectFromMainThread();
}

TEST_P(StandInSignIn, FailureGoesToTheCommonCallbackWithItsCode) {
    kit().setResult(javapart::SignInResult::failure(-4));
    signIn(1);
    settle();
    ASSERT_EQ(nativeNames(), Names{"SDKCommonUtils.loginResultCallback"});
    EXPECT_EQ(nativeEvents()[0].numbers, std::vector<int>{-4});
    EXPECT_FALSE(kit().signedIn());
}

TEST_P(StandInSignIn, PendingSignInReportsWhenCompleted) {
    kit().setResult(javapart::SignInResult::pending());
    signIn(2);
    settle();
    EXPECT_TRUE(nativeNames().empty());
    kit().complete(javapart::SignInResult::success("u", "n", "i"));
    settle();
    EXPECT_EQ(nativeNames(), Names{GetParam().callback});
}

INSTANTIATE_TEST_SUITE_P(
    Kits, StandInSignIn,
    ::testing::Values(SignInCase{"DornilLoginUtils", "getToken", "DornilLoginUtils.loginCallback"},
                      SignInCase{"QQLoginUtile", "qqLogin", "QQLoginUtile.qqLoginCallback"},
                      SignInCase{"QQLoginUtile", "WechatLogin", "QQLoginUtile.qqLoginCallback"}));

// Out of the box the account kit waits, as its sign-in page does, while QQ and WeChat answer
// as on a phone without those apps: the failure callback with the missing app's code.
TEST_F(StandInServices, QQAndWeChatAnswerAsOnAPhoneWithoutTheirApps) {
    callVoid("DornilLoginUtils", "getToken", "(I)V", JArgs().number(4));
    callVoid("QQLoginUtile", "qqLogin", "(I)V", JArgs().number(5));
    callVoid("QQLoginUtile", "WechatLogin", "(I)V", JArgs().number(6));
    settle();
    ASSERT_EQ(nativeNames(),
              (Names{"SDKCommonUtils.loginResultCallback", "SDKCommonUtils.loginResultCallback"}));
    EXPECT_EQ(nativeEvents()[0].numbers, std::vector<int>{3});
    EXPECT_EQ(nativeEvents()[1].numbers, std::vector<int>{3});
    EXPECT_FALSE(java().qqLoginUtile().signedIn());
}

TEST_F(StandInServices, SignOutEndsTheQQSession) {
    java().qqLoginUtile().setResult(javapart::SignInResult::success("u", "n", "i"));
    callVoid("QQLoginUtile", "qqLogin", "(I)V", JArgs().number(0));
    EXPECT_TRUE(java().qqLoginUtile().signedIn());
    callVoid("QQLoginUtile", "qqSignOut", "(I)V", JArgs().number(0));
    EXPECT_FALSE(java().qqLoginUtile().signedIn());
}

// Updates

TEST_F(StandInServices, VersionComparisonOffersOnlyANewerVersion) {
    struct Case {
        const char* local;
        const char* offered;
        bool newer;
    };
    for (const Case& c : {Case{"1.0.0", "1.0.1", true}, Case{"1.0.0", "1.0.0", false},
                          Case{"1.0.0", "0.9.9", false}, Case{"1.9.0", "1.10.0", true},
                          Case{"1.0.0", "1.0", false}, Case{"1.1.9", "V1.2", true}, Case{"2.0", "", false}}) {
        java().updateHelper().setLocalVersion(c.local);
        EXPECT_EQ(
            callBool("UpdateHelper", "compareVersion", "(Ljava/lang/String;)Z", JArgs().text(c.offered)),
            c.newer)
            << c.local << " vs " << c.offered;
    }
}

TEST_F(StandInServices, UpdateValuesAnswerAsSet) {
    auto& update = java().updateHelper();
    EXPECT_EQ(callText("UpdateHelper", "getLocalVersionNumber", "()Ljava/lang/String;"), "1.0.0");
    EXPECT_EQ(callInt("UpdateHelper", "getNetWorkType", "()I"), javapart::UpdateHelper::kWifi);
    EXPECT_EQ(callInt("UpdateHelper", "getUpdateChannel", "()I"), 0);
    update.setLocalVersion("3.2.1");
    update.setNetworkType(javapart::UpdateHelper::kNoNetwork);
    update.setUpdateChannel(1);
    EXPECT_EQ(callText("UpdateHelper", "getLocalVersionNumber", "()Ljava/lang/String;"), "3.2.1");
    EXPECT_EQ(callInt("UpdateHelper", "getNetWorkType", "()I"), -1);
    EXPECT_EQ(callInt("UpdateHelper", "getUpdateChannel", "()I"), 1);
    callVoid("UpdateHelper", "showToast", "(Ljava/lang/String;)V", JArgs().text("status monitoring"));
    callVoid("UpdateHelper", "download", "(Ljava/lang/String;)V",
             JArgs().text("http://example.test/app.apk"));
    EXPECT_EQ(update.toasts(), Names{"status monitoring"});
    EXPECT_EQ(update.downloads(), Names{"http://example.test/app.apk"});
}

TEST_F(StandInServices, StoreCheckReportsAnOfferWhenThereIsOne) {
    callVoid("UpdateHelper", "checkDornilUpdateVersion", "(II)V", JArgs().number(1).number(0));
    settle();
    EXPECT_TRUE(nativeNames().empty());
    java().updateHelper().setStoreOffer(
        javapart::UpdateHelper::StoreOffer{"2.0.0", "Faster", "http://store/x"});
    callVoid("UpdateHelper", "checkDornilUpdateVersion", "(II)V", JArgs().number(0).number(1));
    settle();
    ASSERT_EQ(nativeNames(), Names{"UpdateHelper.showDialog"});
    EXPECT_EQ(nativeEvents()[0].texts, (Names{"2.0.0", "Faster", "http://store/x"}));
    EXPECT_EQ(java().updateHelper().storeChecks(), (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
}

// The activity

TEST_F(StandInServices, PhotoOutcomeAnswersTakePhotoWithItsCode) {
    auto& activity = java().appActivity();
    callVoid("AppActivity", "takePhoto", "(I)V", JArgs().number(4));  // the user is still at the camera
    activity.setPhotoOutcome(javapart::AppActivity::PhotoOutcome::saved("/photos/face5.png"));
    callVoid("AppActivity", "takePhoto", "(I)V", JArgs().number(5));
    activity.setPhotoOutcome(javapart::AppActivity::PhotoOutcome::cancelled());
    callVoid("AppActivity", "takePhoto", "(I)V", JArgs().number(6));
    activity.photoSaved(4, "/photos/face4.png");
    settle();
    EXPECT_EQ(nativeNames(),
              (Names{"AppActivity.saveSucess", "AppActivity.cancel", "AppActivity.saveSucess"}));
    auto events = nativeEvents();
    EXPECT_EQ(events[0].numbers, std::vector<int>{5});
    EXPECT_EQ(events[0].texts, Names{"/photos/face5.png"});
    EXPECT_EQ(events[1].numbers, std::vector<int>{6});
    EXPECT_EQ(events[2].numbers, std::vector<int>{4});
    EXPECT_EQ(activity.photoRequests(), (std::vector<int>{4, 5, 6}));
}

TEST_F(StandInServices, KillProcessIsRecordedNotCarriedOut) {
    bool handled = false;
    java().appActivity().setKillHandler([&] { handled = true; });
    callVoid("AppActivity", "killProcess", "()V");
    EXPECT_TRUE(java().appActivity().killRequested());
    EXPECT_TRUE(handled);
}

TEST_F(StandInServices, GamePadAndPushCallbacksArriveInOrder) {
    auto& activity = java().appActivity();
    activity.gamePadJoystickMode(true);
    activity.gamePadKeyDown();
    activity.gamePadStick(10, -20);
    activity.gamePadJoystickMode(false);
    activity.pushMessage("{\"msg\":1}");
    activity.photoCancelled(2);
    settle();
    EXPECT_EQ(nativeNames(), (Names{"AppActivity.setJoystickMode", "AppActivity.gamePadkeyDown",
                                    "AppActivity.gamePadMotionEventMove", "AppActivity.resetJoystickMode",
                                    "AppActivity.getContextss", "AppActivity.cancel"}));
    EXPECT_EQ(nativeEvents()[2].numbers, (std::vector<int>{10, -20}));
    EXPECT_EQ(nativeEvents()[4].texts, Names{"{\"msg\":1}"});
    expectFromMainThread();
}

TEST_F(StandInServices, SetHideHidesTheKeyboard) {
    java().engineActivity().showKeyboard();
    callVoid("EngineActivity", "setHide", "()V");
    EXPECT_FALSE(java().engineActivity().keyboardShown());
}

// Phone values and services

TEST_F(StandInServices, PhoneValuesAnswerAsSet) {
    auto& sdk = java().sdkCommonUtils();
    sdk.setLightLevel("412");
    sdk.setSoundLevel("57");
    sdk.setLocation("113.95", "22.54");
    struct Case {
        const char* method;
        const char* value;
    };
    for (const Case& c : {Case{"getLightSensorValue", "412"}, Case{"getAudioSensorValue", "57"},
                          Case{"getLongitudeValue", "113.95"}, Case{"getLatitudeValue", "22.54"}}) {
        EXPECT_EQ(callText("SDKCommonUtils", c.method, "()Ljava/lang/String;"), c.value) << c.method;
    }
    EXPECT_TRUE(sdk.audioRecording());
    callVoid("SDKCommonUtils", "stopAudioRecord", "()V");
    EXPECT_FALSE(sdk.audioRecording());
}

TEST_F(StandInServices, PermissionsDecideWhatThePhoneGives) {
    auto& sdk = java().sdkCommonUtils();
    sdk.setLocation("1", "2");
    sdk.setAudioPermission(false);
    sdk.setLocationPermission(false);
    EXPECT_FALSE(callBool("SDKCommonUtils", "isAudioEnable", "()Z"));
    EXPECT_FALSE(callBool("SDKCommonUtils", "isLocationEnable", "()Z"));
    EXPECT_EQ(callText("SDKCommonUtils", "getAudioSensorValue", "()Ljava/lang/String;"), "");
    EXPECT_EQ(callText("SDKCommonUtils", "getLongitudeValue", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(sdk.audioRecording());

    sdk.setAudioRequestGranted(false);
    callVoid("SDKCommonUtils", "settingAuidoEnable", "()V");
    EXPECT_FALSE(callBool("SDKCommonUtils", "isAudioEnable", "()Z"));
    sdk.setAudioRequestGranted(true);
    callVoid("SDKCommonUtils", "settingAuidoEnable", "()V");
    EXPECT_TRUE(callBool("SDKCommonUtils", "isAudioEnable", "()Z"));
}

TEST_F(StandInServices, RatingPageOpens) {
    EXPECT_FALSE(java().sdkCommonUtils().ratingPageOpened());
    callVoid("SDKCommonUtils", "appComment", "()V");
    EXPECT_TRUE(java().sdkCommonUtils().ratingPageOpened());
}

TEST_F(StandInServices, QRScanReportsTheCodeInFrontOfTheCamera) {
    callVoid("SDKCommonUtils", "ScanQRCode", "()V");
    settle();
    EXPECT_TRUE(nativeNames().empty());
    EXPECT_TRUE(java().captureActivity().scanOpen());
    java().captureActivity().scanned("robot:42");
    java().captureActivity().setNextCode(std::string("robot:43"));
    callVoid("SDKCommonUtils", "ScanQRCode", "()V");
    callVoid("SDKCommonUtils", "ScanQRCode", "()V");  // the code was used up
    settle();
    EXPECT_EQ(nativeNames(), (Names{"CaptureActivity.qrScanResult", "CaptureActivity.qrScanResult"}));
    EXPECT_EQ(nativeEvents()[0].texts, Names{"robot:42"});
    EXPECT_EQ(nativeEvents()[1].texts, Names{"robot:43"});
}

TEST_F(StandInServices, NotchAnswersAsSet) {
    EXPECT_FALSE(callBool("HaveNotch", "isHaveNotch", "()Z"));
    java().haveNotch().setHasNotch(true);
    EXPECT_TRUE(callBool("HaveNotch", "isHaveNotch", "()Z"));
}

// Other apps

TEST_F(StandInServices, LaunchesAreKeptWithTheirFourTexts) {
    callVoid("OpenOtherApp", "launchapp",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             JArgs()
                 .text("org.example.app")
                 .text("org.example.app.Main")
                 .text("app://x?data=100")
                 .text("store?id="));
    auto launches = java().openOtherApp().launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].package, "org.example.app");
    EXPECT_EQ(launches[0].activity, "org.example.app.Main");
    EXPECT_EQ(launches[0].link, "app://x?data=100");
    EXPECT_EQ(launches[0].storePage, "store?id=");
}

TEST_F(StandInServices, RandomUuidsAreQueuedFirstThenFreshVersionFour) {
    java().openOtherApp().queueUuid("fixed-uuid");
    EXPECT_EQ(callText("OpenOtherApp", "getRandomUUID", "()Ljava/lang/String;"), "fixed-uuid");
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string uuid = callText("OpenOtherApp", "getRandomUUID", "()Ljava/lang/String;");
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace

// Every outgoing bridge function: the Java class, method and signature it
// looks up, the arguments it converts, the answer it passes back, the
// neutral answer when the Java side is missing, and the local references it
// leaves behind (none).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/BluetoothJNI.h"
#include "bridge/HaveNotchJNI.h"
#include "bridge/LoginJNI.h"
#include "bridge/OpenOtherAppJNI.h"
#include "bridge/SDKCommonUtilsJNI.h"
#include "bridge/UpdateJNI.h"
#include "bridge/VoiceJNI.h"
#include "engine/Log.h"
#include "support/JavaRecorder.h"

using javapart::JavaValue;

namespace {

const char kString[] = "Ljava/lang/String;";

std::string sig(const std::string& args, const std::string& result) { return "(" + args + ")" + result; }

struct BridgeCase {
    const char* name;
    const char* className;
    const char* method;
    std::string signature;
    JavaValue answer;                   // what the fake Java method answers
    std::function<JavaValue()> invoke;  // the bridge call; its result, or None for void
    std::vector<JavaValue> expectedArgs;
    JavaValue expectedResult;  // with the method registered
    JavaValue neutralResult;   // with nothing registered
};

// Test names show the case, not its bytes.
void PrintTo(const BridgeCase& c, std::ostream* out) { *out << c.name; }

JavaValue none() { return JavaValue(); }
JavaValue text(const char* value) { return JavaValue(std::string(value)); }
JavaValue number(int value) { return JavaValue(static_cast<std::int32_t>(value)); }

std::vector<BridgeCase> cases() {
    const std::string S = kString;
    return {
        {"startScan",
         "BluetoothUtils",
         "scanLeDevice",
         "(Z)V",
         none(),
         [] {
             BluetoothJNI_startScan();
             return none();
         },
         {JavaValue(true)},
         none(),
         none()},
        {"stopScan",
         "BluetoothUtils",
         "scanLeDevice",
         "(Z)V",
         none(),
         [] {
             BluetoothJNI_stopScan();
             return none();
         },
         {JavaValue(false)},
         none(),
         none()},
        {"scanLeDevice",
         "BluetoothUtils",
         "scanLeDevice",
         "(Z)V",
         none(),
         [] {
             BluetoothJNI_scanLeDevice(true);
             return none();
         },
         {JavaValue(true)},
         none(),
         none()},
        // Java's boolean is not used by connect.
        {"connect",
         "BluetoothUtils",
         "connect",
         sig(S, "Z"),
         JavaValue(true),
         [] {
             BluetoothJNI_connect("00:11:22:33:44:55");
             return none();
         },
         {text("00:11:22:33:44:55")},
         none(),
         none()},
        {"resumeConnect",
         "BluetoothUtils",
         "reConnect",
         sig(S, "V"),
         none(),
         [] {
             BluetoothJNI_resumeConnect("AA");
             return none();
         },
         {text("AA")},
         none(),
         none()},
        {"disconnect",
         "BluetoothUtils",
         "disconnect",
         "()V",
         none(),
         [] {
             BluetoothJNI_disconnect();
             return none();
         },
         {},
         none(),
         none()},
        {"close",
         "BluetoothUtils",
         "close",
         "()V",
         none(),
         [] {
             BluetoothJNI_close();
             return none();
         },
         {},
         none(),
         none()},
        {"getDiscoverCompleteState",
         "BluetoothUtils",
         "getDiscoverCompleteState",
         "()Z",
         JavaValue(true),
         [] { return JavaValue(BluetoothJNI_getDiscoverCompleteState()); },
         {},
         JavaValue(true),
         JavaValue(false)},
        {"getDeviceInfo",
         "BluetoothUtils",
         "getDeviceInfo",
         sig("", S),
         text("device 7"),
         [] { return JavaValue(BluetoothJNI_getDeviceInfo()); },
         {},
         text("device 7"),
         text("")},
        {"isBluetoothEnable",
         "BluetoothUtils",
         "isBluetoothEnable",
         "()Z",
         JavaValue(true),
         [] { return JavaValue(BluetoothJNI_isBluetoothEnable()); },
         {},
         JavaValue(true),
         JavaValue(false)},
        {"enableBluetooth",
         "BluetoothUtils",
         "enableBluetooth",
         "()V",
         none(),
         [] {
             BluetoothJNI_enableBluetooth();
             return none();
         },
         {},
         none(),
         none()},
        {"unzip",
         "BluetoothUtils",
         "unzip",
         sig(S + S, "V"),
         none(),
         [] {
             CommonJNI_unzip("/data/pkg.zip", "/data/out/");
             return none();
         },
         {text("/data/pkg.zip"), text("/data/out/")},
         none(),
         none()},

        {"voice",
         "VoiceUitty",
         "onClickVioce",
         "()V",
         none(),
         [] {
             BluetoothJNI_voice();
             return none();
         },
         {},
         none(),
         none()},
        {"StopListen",
         "VoiceUitty",
         "stopListen",
         "()V",
         none(),
         [] {
             BluetoothJNI_StopListen();
             return none();
         },
         {},
         none(),
         none()},
        {"CancelListen",
         "VoiceUitty",
         "cancelListen",
         "()V",
         none(),
         [] {
             BluetoothJNI_CancelListen();
             return none();
         },
         {},
         none(),
         none()},
        {"Language",
         "VoiceUitty",
         "language",
         "(I)V",
         none(),
         [] {
             BluetoothJNI_Language(1);
             return none();
         },
         {number(1)},
         none(),
         none()},
        {"resultPinyin",
         "VoiceUitty",
         "resultPinyin",
         sig(S, S),
         text("qian jin"),
         [] { return JavaValue(BluetoothJNI_resultPinyin("前进")); },
         {text("前进")},
         text("qian jin"),
         text("")},
        {"XunFeiStart_Hecheng",
         "XunFeiUtils",
         "XunFeiStart",
         sig(S, "V"),
         none(),
         [] {
             BluetoothJNI_XunFeiStart_Hecheng("hello");
             return none();
         },
         {text("hello")},
         none(),
         none()},

        {"DornilLogin",
         "DornilLoginUtils",
         "getToken",
         "(I)V",
         none(),
         [] {
             LoginJNI_DornilLogin(4);
             return none();
         },
         {number(4)},
         none(),
         none()},
        {"qqLoginUtils",
         "QQLoginUtile",
         "qqLogin",
         "(I)V",
         none(),
         [] {
             BluetoothJNI_qqLoginUtils(5);
             return none();
         },
         {number(5)},
         none(),
         none()},
        {"qqSignOut",
         "QQLoginUtile",
         "qqSignOut",
         "(I)V",
         none(),
         [] {
             BluetoothJNI_qqSignOut(5);
             return none();
         },
         {number(5)},
         none(),
         none()},
        {"WeChatLoginUtils",
         "QQLoginUtile",
         "WechatLogin",
         "(I)V",
         none(),
         [] {
             BluetoothJNI_WeChatLoginUtils(6);
             return none();
         },
         {number(6)},
         none(),
         none()},

        {"compareVersion",
         "UpdateHelper",
         "compareVersion",
         sig(S, "Z"),
         JavaValue(true),
         [] { return JavaValue(LoginJNI_compareVersion("1.2.0")); },
         {text("1.2.0")},
         JavaValue(true),
         JavaValue(false)},
        {"downloadVersion",
         "UpdateHelper",
         "download",
         sig(S, "V"),
         none(),
         [] {
             LoginJNI_downloadVersion("http://127.0.0.1/app.apk");
             return none();
         },
         {text("http://127.0.0.1/app.apk")},
         none(),
         none()},
        {"getUpdateChannel",
         "UpdateHelper",
         "getUpdateChannel",
         "()I",
         number(7),
         [] { return JavaValue(static_cast<std::int32_t>(UpdateJNI_getUpdateChannel())); },
         {},
         number(7),
         number(0)},
        {"checkDornilUpdateVersion",
         "UpdateHelper",
         "checkDornilUpdateVersion",
         "(II)V",
         none(),
         [] {
             UpdateJNI_checkDornilUpdateVersion(1, 0);
             return none();
         },
         {number(1), number(0)},
         none(),
         none()},
        {"getLocalVersionNumber",
         "UpdateHelper",
         "getLocalVersionNumber",
         sig("", S),
         text("2.4.1"),
         [] { return JavaValue(UpdateJNI_getLocalVersionNumber()); },
         {},
         text("2.4.1"),
         text("")},
        {"showToast",
         "UpdateHelper",
         "showToast",
         sig(S, "V"),
         none(),
         [] {
             UpdateJNI_showToast("saved");
             return none();
         },
         {text("saved")},
         none(),
         none()},
        // -1 is "no network"; the missing method answers 0.
        {"getNetWorkType",
         "UpdateHelper",
         "getNetWorkType",
         "()I",
         number(-1),
         [] { return JavaValue(static_cast<std::int32_t>(UpdateJNI_getNetWorkType())); },
         {},
         number(-1),
         number(0)},
        {"killProcess",
         "AppActivity",
         "killProcess",
         "()V",
         none(),
         [] {
             UpdateJNI_killProcess();
             return none();
         },
         {},
         none(),
         none()},
        {"takePhoto",
         "AppActivity",
         "takePhoto",
         "(I)V",
         none(),
         [] {
             UpdateJNI_takePhoto(3);
             return none();
         },
         {number(3)},
         none(),
         none()},
        {"setHideKeyboard",
         kEngineActivityClass,
         "setHide",
         "()V",
         none(),
         [] {
             setHideKeyboard();
             return none();
         },
         {},
         none(),
         none()},

        {"getLightSensorValue",
         "SDKCommonUtils",
         "getLightSensorValue",
         sig("", S),
         text("312"),
         [] { return JavaValue(SDKCommonUtilsJNI_getLightSensorValue()); },
         {},
         text("312"),
         text("")},
        {"getAudioSensorValue",
         "SDKCommonUtils",
         "getAudioSensorValue",
         sig("", S),
         text("48"),
         [] { return JavaValue(SDKCommonUtilsJNI_getAudioSensorValue()); },
         {},
         text("48"),
         text("")},
        {"getLongitudeValue",
         "SDKCommonUtils",
         "getLongitudeValue",
         sig("", S),
         text("116.39"),
         [] { return JavaValue(SDKCommonUtilsJNI_getLongitudeValue()); },
         {},
         text("116.39"),
         text("")},
        {"getLatitudeValue",
         "SDKCommonUtils",
         "getLatitudeValue",
         sig("", S),
         text("39.91"),
         [] { return JavaValue(SDKCommonUtilsJNI_getLatitudeValue()); },
         {},
         text("39.91"),
         text("")},
        {"stopAudioRecord",
         "SDKCommonUtils",
         "stopAudioRecord",
         "()V",
         none(),
         [] {
             SDKCommonUtilsJNI_stopAudioRecord();
             return none();
         },
         {},
         none(),
         none()},
        {"isAudioEnable",
         "SDKCommonUtils",
         "isAudioEnable",
         "()Z",
         JavaValue(true),
         [] { return JavaValue(SDKCommonUtilsJNI_isAudioEnable()); },
         {},
         JavaValue(true),
         JavaValue(false)},
        {"isLocationEnable",
         "SDKCommonUtils",
         "isLocationEnable",
         "()Z",
         JavaValue(true),
         [] { return JavaValue(SDKCommonUtilsJNI_isLocationEnable()); },
         {},
         JavaValue(true),
         JavaValue(false)},
        {"settingAuidoEnable",
         "SDKCommonUtils",
         "settingAuidoEnable",
         "()V",
         none(),
         [] {
             SDKCommonUtilsJNI_settingAuidoEnable();
             return none();
         },
         {},
         none(),
         none()},
        {"appComment",
         "SDKCommonUtils",
         "appComment",
         "()V",
         none(),
         [] {
             SDKCommonUtilsJNI_appComment();
             return none();
         },
         {},
         none(),
         none()},
        {"ScanQRCode",
         "SDKCommonUtils",
         "ScanQRCode",
         "()V",
         none(),
         [] {
             SDKCommonUtilsJNI_ScanQRCode();
             return none();
         },
         {},
         none(),
         none()},

        {"isHaveNotch",
         "HaveNotch",
         "isHaveNotch",
         "()Z",
         JavaValue(true),
         [] { return JavaValue(HaveNotchJNI_isHaveNotch()); },
         {},
         JavaValue(true),
         JavaValue(false)},
        {"OpenOtherApp",
         "OpenOtherApp",
         "launchapp",
         sig(S + S + S + S, "V"),
         none(),
         [] {
             BluetoothJNI_OpenOtherApp("org.pkg", "org.pkg.Main", "scheme://1?data=100", "https://s/?id=");
             return none();
         },
         {text("org.pkg"), text("org.pkg.Main"), text("scheme://1?data=100"), text("https://s/?id=")},
         none(),
         none()},
        {"getRandomUUID",
         "OpenOtherApp",
         "getRandomUUID",
         sig("", S),
         text("0f8fad5b-d9cb-469f-a165-70867728950e"),
         [] { return JavaValue(BluetoothJNI_getRandomUUID()); },
         {},
         text("0f8fad5b-d9cb-469f-a165-70867728950e"),
         text("")},
    };
}

class BridgeCallTest : public ::testing::TestWithParam<BridgeCase> {
protected:
    testsupport::JavaRecorder java_;
};

TEST_P(BridgeCallTest, CallsTheJavaMethodWithConvertedArgumentsAndPassesTheAnswerOn) {
    const BridgeCase& c = GetParam();
    java_.defineAnswer(c.className, c.method, c.signature, c.answer);
    java_.env();
    std::size_t refsBefore = java_.localRefs();

    JavaValue result = c.invoke();

    EXPECT_EQ(result, c.expectedResult);
    auto calls = java_.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].simpleClassName(), c.className);
    EXPECT_EQ(calls[0].methodName, c.method);
    EXPECT_EQ(calls[0].signature, c.signature);
    EXPECT_EQ(calls[0].args, c.expectedArgs);
    EXPECT_EQ(java_.localRefs(), refsBefore) << "local references left behind";
}

TEST_P(BridgeCallTest, MissingClassGivesTheNeutralResultAndCallsNothing) {
    const BridgeCase& c = GetParam();
    java_.env();
    std::size_t refsBefore = java_.localRefs();

    EXPECT_EQ(c.invoke(), c.neutralResult);
    EXPECT_EQ(java_.callCount(), 0u);
    EXPECT_EQ(java_.localRefs(), refsBefore);
}

TEST_P(BridgeCallTest, AMethodOfTheSameNameWithAnotherSignatureIsNotCalled) {
    const BridgeCase& c = GetParam();
    std::string other =
        c.signature.substr(0, c.signature.find(')') + 1) + (c.signature.back() == 'V' ? "I" : "V");
    java_.defineAnswer(c.className, c.method, other, c.signature.back() == 'V' ? number(1) : none());

    EXPECT_EQ(c.invoke(), c.neutralResult);
    EXPECT_EQ(java_.callCount(), 0u);
}

TEST_P(BridgeCallTest, AThrowingMethodGivesTheNeutralResultAndLeavesNoException) {
    const BridgeCase& c = GetParam();
    java_.defineThrow(c.className, c.method, c.signature, "java/lang/IllegalStateException");
    JNIEnv* env = java_.env();
    std::size_t refsBefore = java_.localRefs();

    EXPECT_EQ(c.invoke(), c.neutralResult);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(java_.localRefs(), refsBefore);
}

TEST(BridgeLogTest, ThePhoneLocationNeverReachesTheLog) {
    testsupport::JavaRecorder java;
    java.defineAnswer("SDKCommonUtils", "getLongitudeValue", sig("", kString), text("116.3912"));
    java.defineAnswer("SDKCommonUtils", "getLatitudeValue", sig("", kString), text("39.9075"));
    java.defineAnswer("SDKCommonUtils", "getLightSensorValue", sig("", kString), text("321"));
    engine::Log::clearRecent();
    EXPECT_EQ(SDKCommonUtilsJNI_getLongitudeValue(), "116.3912");
    EXPECT_EQ(SDKCommonUtilsJNI_getLatitudeValue(), "39.9075");
    EXPECT_EQ(SDKCommonUtilsJNI_getLightSensorValue(), "321");
    EXPECT_FALSE(engine::Log::recentContains("116.39"));
    EXPECT_FALSE(engine::Log::recentContains("39.90"));
    // Other sensor answers are still traced.
    EXPECT_TRUE(engine::Log::recentContains("321"));
}

INSTANTIATE_TEST_SUITE_P(EveryBridgeFunction, BridgeCallTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BridgeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

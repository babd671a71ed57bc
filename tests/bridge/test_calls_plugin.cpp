// The platform plug-in: which Java method each operation reaches, the
// operations that reach none, and the few that add a rule of their own.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "bridge/plugin/BluePlugin.h"
#include "bridge/UpdateJNI.h"
#include "config/ConfigDataManager.h"
#include "engine/Ref.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

using javapart::JavaValue;

namespace {

const std::string S = "Ljava/lang/String;";

// Every Java method a plug-in operation may reach, registered with a fixed answer.
void registerEverything(testsupport::JavaRecorder& java) {
    java.defineAnswer("BluetoothUtils", "scanLeDevice", "(Z)V");
    java.defineAnswer("BluetoothUtils", "connect", "(" + S + ")Z", JavaValue(true));
    java.defineAnswer("BluetoothUtils", "reConnect", "(" + S + ")V");
    java.defineAnswer("BluetoothUtils", "disconnect", "()V");
    java.defineAnswer("BluetoothUtils", "close", "()V");
    java.defineAnswer("BluetoothUtils", "isBluetoothEnable", "()Z", JavaValue(true));
    java.defineAnswer("BluetoothUtils", "enableBluetooth", "()V");
    java.defineAnswer("BluetoothUtils", "writeDataToDevice", "([B)V");
    java.defineAnswer("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", JavaValue(true));
    java.defineAnswer("BluetoothUtils", "unzip", "(" + S + S + ")V");
    java.defineAnswer("VoiceUitty", "onClickVioce", "()V");
    java.defineAnswer("VoiceUitty", "stopListen", "()V");
    java.defineAnswer("VoiceUitty", "cancelListen", "()V");
    java.defineAnswer("VoiceUitty", "language", "(I)V");
    java.defineAnswer("VoiceUitty", "resultPinyin", "(" + S + ")" + S, JavaValue("ni hao"));
    java.defineAnswer("XunFeiUtils", "XunFeiStart", "(" + S + ")V");
    java.defineAnswer("DornilLoginUtils", "getToken", "(I)V");
    java.defineAnswer("QQLoginUtile", "qqLogin", "(I)V");
    java.defineAnswer("QQLoginUtile", "qqSignOut", "(I)V");
    java.defineAnswer("QQLoginUtile", "WechatLogin", "(I)V");
    java.defineAnswer("UpdateHelper", "compareVersion", "(" + S + ")Z", JavaValue(true));
    java.defineAnswer("UpdateHelper", "download", "(" + S + ")V");
    java.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", JavaValue(std::int32_t{1}));
    java.defineAnswer("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
    java.defineAnswer("UpdateHelper", "getLocalVersionNumber", "()" + S, JavaValue("3.0.2"));
    java.defineAnswer("UpdateHelper", "showToast", "(" + S + ")V");
    java.defineAnswer("UpdateHelper", "getNetWorkType", "()I", JavaValue(std::int32_t{1}));
    java.defineAnswer("AppActivity", "killProcess", "()V");
    java.defineAnswer("AppActivity", "takePhoto", "(I)V");
    java.defineAnswer(kEngineActivityClass, "setHide", "()V");
    java.defineAnswer("SDKCommonUtils", "getLightSensorValue", "()" + S, JavaValue("300"));
    java.defineAnswer("SDKCommonUtils", "getAudioSensorValue", "()" + S, JavaValue("55"));
    java.defineAnswer("SDKCommonUtils", "getLongitudeValue", "()" + S, JavaValue("116.4"));
    java.defineAnswer("SDKCommonUtils", "getLatitudeValue", "()" + S, JavaValue("39.9"));
    java.defineAnswer("SDKCommonUtils", "stopAudioRecord", "()V");
    java.defineAnswer("SDKCommonUtils", "isAudioEnable", "()Z", JavaValue(true));
    java.defineAnswer("SDKCommonUtils", "isLocationEnable", "()Z", JavaValue(false));
    java.defineAnswer("SDKCommonUtils", "settingAuidoEnable", "()V");
    java.defineAnswer("SDKCommonUtils", "appComment", "()V");
    java.defineAnswer("HaveNotch", "isHaveNotch", "()Z", JavaValue(true));
}

std::vector<std::string> methodsCalled(const testsupport::JavaRecorder& java) {
    std::vector<std::string> names;
    for (const auto& call : java.calls()) names.push_back(call.simpleClassName() + "." + call.methodName);
    return names;
}

struct ForwardCase {
    const char* name;
    std::function<void(BluePlugin&)> operation;
    std::vector<std::string> reached;  // Class.method, in order
};

// Test names show the case, not its bytes.
void PrintTo(const ForwardCase& c, std::ostream* out) { *out << c.name; }

class PluginForwardTest : public ::testing::TestWithParam<ForwardCase> {
protected:
    testsupport::JavaRecorder java_;
};

TEST_P(PluginForwardTest, ReachesExactlyItsJavaMethods) {
    registerEverything(java_);
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    ASSERT_NE(plugin.get(), nullptr);
    GetParam().operation(*plugin);
    EXPECT_EQ(methodsCalled(java_), GetParam().reached);
}

unsigned char gFrame[20] = {0x55, 0x01, 0x02};

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, PluginForwardTest,
    ::testing::Values(
        ForwardCase{"scan", [](BluePlugin& p) { p.scan(); }, {"BluetoothUtils.scanLeDevice"}},
        ForwardCase{"stopScan", [](BluePlugin& p) { p.stopScan(); }, {"BluetoothUtils.scanLeDevice"}},
        ForwardCase{"connect", [](BluePlugin& p) { p.connect("AA"); }, {"BluetoothUtils.connect"}},
        ForwardCase{"resumeConnect", [](BluePlugin& p) { p.resumeConnect("AA"); }, {}},
        ForwardCase{"disconnect", [](BluePlugin& p) { p.disconnect(); }, {"BluetoothUtils.disconnect"}},
        ForwardCase{"bluetoothClose", [](BluePlugin& p) { p.bluetoothClose(); }, {"BluetoothUtils.close"}},
        ForwardCase{"isBluetoothEnable",
                    [](BluePlugin& p) { EXPECT_TRUE(p.isBluetoothEnable()); },
                    {"BluetoothUtils.isBluetoothEnable"}},
        ForwardCase{"enableBluetooth",
                    [](BluePlugin& p) { p.enableBluetooth(); },
                    {"BluetoothUtils.enableBluetooth"}},
        ForwardCase{
            "speechRecogition", [](BluePlugin& p) { p.speechRecogition(); }, {"VoiceUitty.onClickVioce"}},
        ForwardCase{"voiceStop", [](BluePlugin& p) { p.voiceStop(); }, {"VoiceUitty.stopListen"}},
        ForwardCase{"voiceCancel", [](BluePlugin& p) { p.voiceCancel(); }, {"VoiceUitty.cancelListen"}},
        ForwardCase{"setLanguages", [](BluePlugin& p) { p.setLanguages(1); }, {"VoiceUitty.language"}},
        ForwardCase{"sendFirmupdate",
                    [](BluePlugin& p) { EXPECT_TRUE(p.sendFirmupdate(gFrame)); },
                    {"BluetoothUtils.writeDataToDeviceForResult"}},
        ForwardCase{"getPyForCharacter",
                    [](BluePlugin& p) { EXPECT_EQ(p.getPyForCharacter("你好"), "ni hao"); },
                    {"VoiceUitty.resultPinyin"}},
        ForwardCase{
            "sendBytes", [](BluePlugin& p) { p.sendBytes(gFrame); }, {"BluetoothUtils.writeDataToDevice"}},
        ForwardCase{"unzip", [](BluePlugin& p) { p.unzip("/a.zip", "/b/"); }, {"BluetoothUtils.unzip"}},
        ForwardCase{"loginDornil", [](BluePlugin& p) { p.loginDornil(4); }, {"DornilLoginUtils.getToken"}},
        ForwardCase{"microblogLogin", [](BluePlugin& p) { p.microblogLogin(4); }, {}},
        ForwardCase{"weChatLogin", [](BluePlugin& p) { p.weChatLogin(6); }, {"QQLoginUtile.WechatLogin"}},
        ForwardCase{"phoneNumberLogin", [](BluePlugin& p) { p.phoneNumberLogin(4); }, {}},
        ForwardCase{"tencentQQ", [](BluePlugin& p) { p.tencentQQ(5); }, {"QQLoginUtile.qqLogin"}},
        ForwardCase{
            "tencentQQSignOut", [](BluePlugin& p) { p.tencentQQSignOut(5); }, {"QQLoginUtile.qqSignOut"}},
        ForwardCase{"compareVersion",
                    [](BluePlugin& p) { EXPECT_TRUE(p.compareVersion("1.0")); },
                    {"UpdateHelper.compareVersion"}},
        ForwardCase{"getUpdateChannel",
                    [](BluePlugin& p) { EXPECT_EQ(p.getUpdateChannel(), 1); },
                    {"UpdateHelper.getUpdateChannel"}},
        ForwardCase{"getLocalVersionNumber",
                    [](BluePlugin& p) { EXPECT_EQ(p.getLocalVersionNumber(), "3.0.2"); },
                    {"UpdateHelper.getLocalVersionNumber"}},
        ForwardCase{"soundSend",
                    [](BluePlugin& p) { EXPECT_EQ(p.soundSend("ignored"), "55"); },
                    {"SDKCommonUtils.getAudioSensorValue"}},
        ForwardCase{"soundSendEmptyArgument",
                    [](BluePlugin& p) { EXPECT_EQ(p.soundSend(""), "55"); },
                    {"SDKCommonUtils.getAudioSensorValue"}},
        ForwardCase{"lightSend",
                    [](BluePlugin& p) { EXPECT_EQ(p.lightSend("x"), "300"); },
                    {"SDKCommonUtils.getLightSensorValue"}},
        ForwardCase{"gpslongitude",
                    [](BluePlugin& p) { EXPECT_EQ(p.gpslongitude("x"), "116.4"); },
                    {"SDKCommonUtils.getLongitudeValue"}},
        ForwardCase{"gpslatitude",
                    [](BluePlugin& p) { EXPECT_EQ(p.gpslatitude("x"), "39.9"); },
                    {"SDKCommonUtils.getLatitudeValue"}},
        ForwardCase{"isAudioEnable",
                    [](BluePlugin& p) { EXPECT_TRUE(p.isAudioEnable()); },
                    {"SDKCommonUtils.isAudioEnable"}},
        ForwardCase{"settingAuidoEnable",
                    [](BluePlugin& p) { p.settingAuidoEnable(); },
                    {"SDKCommonUtils.settingAuidoEnable"}},
        // Always true and never asked, whatever the phone's permission.
        ForwardCase{"isLocationEnable", [](BluePlugin& p) { EXPECT_TRUE(p.isLocationEnable()); }, {}},
        ForwardCase{"settingLocationEnable", [](BluePlugin& p) { p.settingLocationEnable(); }, {}},
        ForwardCase{"hideKeyboard", [](BluePlugin& p) { p.hideKeyboard(); }, {"EngineActivity.setHide"}},
        ForwardCase{
            "voiceContent", [](BluePlugin& p) { p.voiceContent("hello"); }, {"XunFeiUtils.XunFeiStart"}},
        ForwardCase{"stopSpeaking", [](BluePlugin& p) { p.stopSpeaking(); }, {}},
        ForwardCase{"deallocSpeech", [](BluePlugin& p) { p.deallocSpeech(); }, {}},
        ForwardCase{"showToast", [](BluePlugin& p) { p.showToast("t"); }, {"UpdateHelper.showToast"}},
        ForwardCase{
            "showToastWithoutText", [](BluePlugin& p) { static_cast<BluePluginBase&>(p).showToast(); }, {}},
        ForwardCase{"getNetWorkType",
                    [](BluePlugin& p) { EXPECT_EQ(p.getNetWorkType(), 1); },
                    {"UpdateHelper.getNetWorkType"}},
        ForwardCase{"isNetWorkReach",
                    [](BluePlugin& p) { EXPECT_EQ(p.isNetWorkReach(), 1); },
                    {"UpdateHelper.getNetWorkType"}},
        ForwardCase{"killProcess", [](BluePlugin& p) { p.killProcess(); }, {"AppActivity.killProcess"}},
        ForwardCase{"appComment", [](BluePlugin& p) { p.appComment(); }, {"SDKCommonUtils.appComment"}},
        ForwardCase{
            "stopSoundSend", [](BluePlugin& p) { p.stopSoundSend(); }, {"SDKCommonUtils.stopAudioRecord"}},
        ForwardCase{"getLiuHaiPixel",
                    [](BluePlugin& p) { EXPECT_EQ(p.getLiuHaiPixel(), 64.0f); },
                    {"HaveNotch.isHaveNotch"}}),
    [](const ::testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.name); });

class PluginRuleTest : public ::testing::Test {
protected:
    testsupport::TempDir dir_;
    testsupport::JavaRecorder java_;
};

TEST_F(PluginRuleTest, ScanAndStopScanPassTrueAndFalse) {
    registerEverything(java_);
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    plugin->scan();
    plugin->stopScan();
    auto calls = java_.callsTo("BluetoothUtils", "scanLeDevice");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].boolArg(0));
    EXPECT_FALSE(calls[1].boolArg(0));
}

TEST_F(PluginRuleTest, TakePhotoPassesOnlyTheKind) {
    registerEverything(java_);
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    plugin->takePhoto(3, 1);
    auto calls = java_.callsTo("AppActivity", "takePhoto");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<JavaValue>{JavaValue(std::int32_t{3})});
}

TEST_F(PluginRuleTest, NotchPixelsAreExactlySixtyFourOrZero) {
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    EXPECT_EQ(plugin->getLiuHaiPixel(), 0.0f);
    java_.defineAnswer("HaveNotch", "isHaveNotch", "()Z", JavaValue(false));
    EXPECT_EQ(plugin->getLiuHaiPixel(), 0.0f);
    java_.defineAnswer("HaveNotch", "isHaveNotch", "()Z", JavaValue(true));
    EXPECT_EQ(plugin->getLiuHaiPixel(), 64.0f);
}

TEST_F(PluginRuleTest, WithoutJavaTheOperationsGiveNeutralAnswersAndLocationStaysOn) {
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    EXPECT_FALSE(plugin->sendFirmupdate(gFrame));
    EXPECT_EQ(plugin->getPyForCharacter("字"), "");
    EXPECT_EQ(plugin->isNetWorkReach(), 0);
    EXPECT_TRUE(plugin->isLocationEnable());
    EXPECT_EQ(java_.callCount(), 0u);
}

TEST_F(PluginRuleTest, DownloadOnNetworkTypeZeroToastsAndStillDownloads) {
    registerEverything(java_);
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", JavaValue(std::int32_t{0}));
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    plugin->downloadVersion("http://127.0.0.1/new.apk");

    EXPECT_EQ(methodsCalled(java_),
              (std::vector<std::string>{"UpdateHelper.getNetWorkType", "UpdateHelper.showToast",
                                        "UpdateHelper.download"}));
    auto toast = java_.callsTo("UpdateHelper", "showToast");
    ASSERT_EQ(toast.size(), 1u);
    EXPECT_EQ(toast[0].stringArg(0), CultrureService::getInstance()->getString("status monitoring"));
    EXPECT_EQ(java_.callsTo("UpdateHelper", "download")[0].stringArg(0), "http://127.0.0.1/new.apk");
}

TEST_F(PluginRuleTest, DownloadOnAnyOtherNetworkTypeOnlyDownloads) {
    registerEverything(java_);
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", JavaValue(std::int32_t{-1}));
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());
    plugin->downloadVersion("u");
    EXPECT_EQ(methodsCalled(java_),
              (std::vector<std::string>{"UpdateHelper.getNetWorkType", "UpdateHelper.download"}));
}

struct UpdateCheckCase {
    eLanguageType language;
    eGameState state;
    int isTip;
    int expectedFirst;
    int expectedSecond;
};

// Test names show the case, not its bytes.
void PrintTo(const UpdateCheckCase& c, std::ostream* out) {
    *out << "language " << c.language << ", state " << c.state << ", tip " << c.isTip;
}

class PluginUpdateCheckTest : public PluginRuleTest, public ::testing::WithParamInterface<UpdateCheckCase> {};

TEST_P(PluginUpdateCheckTest, SendsTheLanguageFlagAndTheTipOnlyFromTheMainMenu) {
    const UpdateCheckCase& c = GetParam();
    registerEverything(java_);
    ConfigDataManager::getInstance()->setLanguageType(c.language);
    GameSceneManager::getInstance()->setGameState(c.state);
    engine::RefPtr<BluePlugin> plugin(BluePlugin::create());

    plugin->checkDornilUpdateVersion(c.isTip);

    auto calls = java_.callsTo("UpdateHelper", "checkDornilUpdateVersion");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].intArg(0), c.expectedFirst);
    EXPECT_EQ(calls[0].intArg(1), c.expectedSecond);
}

INSTANTIATE_TEST_SUITE_P(LanguageAndScreen, PluginUpdateCheckTest,
                         ::testing::Values(UpdateCheckCase{LanguageEnglish, StateMainScene, 0, 1, 0},
                                           UpdateCheckCase{LanguageChinese, StateMainScene, 0, 0, 0},
                                           UpdateCheckCase{LanguageChinese, StateMainScene, 5, 0, 5},
                                           UpdateCheckCase{LanguageEnglish, StateConfigScene, 0, 1, 1},
                                           UpdateCheckCase{LanguageChinese, StateNone, 0, 0, 1}));

}  // namespace

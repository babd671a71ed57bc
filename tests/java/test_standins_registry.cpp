// Every Java class of the Java part is registered by its full name with
// exactly the methods and signatures the library looks up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/JniUtils.h"
#include "java/ClassRegistry.h"
#include "test_standins_natives.h"

namespace {

struct Signature {
    const char* cls;
    const char* method;
    const char* sig;
};

const std::vector<Signature> kSignatures = {
    {"BluetoothUtils", "scanLeDevice", "(Z)V"},
    {"BluetoothUtils", "connect", "(Ljava/lang/String;)Z"},
    {"BluetoothUtils", "reConnect", "(Ljava/lang/String;)V"},
    {"BluetoothUtils", "disconnect", "()V"},
    {"BluetoothUtils", "close", "()V"},
    {"BluetoothUtils", "writeDataToDevice", "([B)V"},
    {"BluetoothUtils", "writeDataToDeviceForResult", "([B)Z"},
    {"BluetoothUtils", "readDataFromDevice", "([B)V"},
    {"BluetoothUtils", "getDiscoverCompleteState", "()Z"},
    {"BluetoothUtils", "getDeviceInfo", "()Ljava/lang/String;"},
    {"BluetoothUtils", "isBluetoothEnable", "()Z"},
    {"BluetoothUtils", "enableBluetooth", "()V"},
    {"BluetoothUtils", "unzip", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"VoiceUitty", "onClickVioce", "()V"},
    {"VoiceUitty", "stopListen", "()V"},
    {"VoiceUitty", "cancelListen", "()V"},
    {"VoiceUitty", "language", "(I)V"},
    {"VoiceUitty", "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;"},
    {"XunFeiUtils", "XunFeiStart", "(Ljava/lang/String;)V"},
    {"DornilLoginUtils", "getToken", "(I)V"},
    {"QQLoginUtile", "qqLogin", "(I)V"},
    {"QQLoginUtile", "qqSignOut", "(I)V"},
    {"QQLoginUtile", "WechatLogin", "(I)V"},
    {"UpdateHelper", "compareVersion", "(Ljava/lang/String;)Z"},
    {"UpdateHelper", "download", "(Ljava/lang/String;)V"},
    {"UpdateHelper", "getUpdateChannel", "()I"},
    {"UpdateHelper", "checkDornilUpdateVersion", "(II)V"},
    {"UpdateHelper", "getLocalVersionNumber", "()Ljava/lang/String;"},
    {"UpdateHelper", "showToast", "(Ljava/lang/String;)V"},
    {"UpdateHelper", "getNetWorkType", "()I"},
    {"AppActivity", "killProcess", "()V"},
    {"AppActivity", "takePhoto", "(I)V"},
    {"EngineActivity", "setHide", "()V"},
    {"SDKCommonUtils", "getLightSensorValue", "()Ljava/lang/String;"},
    {"SDKCommonUtils", "getAudioSensorValue", "()Ljava/lang/String;"},
    {"SDKCommonUtils", "getLongitudeValue", "()Ljava/lang/String;"},
    {"SDKCommonUtils", "getLatitudeValue", "()Ljava/lang/String;"},
    {"SDKCommonUtils", "stopAudioRecord", "()V"},
    {"SDKCommonUtils", "isAudioEnable", "()Z"},
    {"SDKCommonUtils", "isLocationEnable", "()Z"},
    {"SDKCommonUtils", "settingAuidoEnable", "()V"},
    {"SDKCommonUtils", "appComment", "()V"},
    {"SDKCommonUtils", "ScanQRCode", "()V"},
    {"HaveNotch", "isHaveNotch", "()Z"},
    {"OpenOtherApp", "launchapp",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"OpenOtherApp", "getRandomUUID", "()Ljava/lang/String;"},
    {"PelfinLocalStorage", "openDatabase", "()V"},
    {"PelfinLocalStorage", "destory", "()V"},
    {"PelfinLocalStorage", "createTable", "(Ljava/lang/String;)V"},
    {"PelfinLocalStorage", "setItem", "(Ljava/lang/String;)V"},
    {"PelfinLocalStorage", "updateItem", "(Ljava/lang/String;)V"},
    {"PelfinLocalStorage", "removeItem", "(Ljava/lang/String;)V"},
    {"PelfinLocalStorage", "clear", "(Ljava/lang/String;)V"},
    {"PelfinLocalStorage", "getItem", "(Ljava/lang/String;II)Ljava/lang/String;"},
    {"BlueMeshUtils", "init", "()I"},
    {"BlueMeshUtils", "initBle", "()Z"},
    {"BlueMeshUtils", "checkPermission", "()Z"},
    {"BlueMeshUtils", "startScan", "(Ljava/lang/String;Z)V"},
    {"BlueMeshUtils", "stopScan", "()V"},
    {"BlueMeshUtils", "connect", "(Ljava/lang/String;)V"},
    {"BlueMeshUtils", "disconnect", "()V"},
    {"BlueMeshUtils", "meshDestroy", "()V"},
    {"BlueMeshUtils", "addConfigurationClient", "()I"},
    {"BlueMeshUtils", "inviteStartProvision", "(Ljava/lang/String;[BS)V"},
    {"BlueMeshUtils", "getCompositionData", "(Ljava/lang/String;S)I"},
    {"BlueMeshUtils", "addDevKey", "([BS)I"},
    {"BlueMeshUtils", "deleteDevKey", "(S)I"},
    {"BlueMeshUtils", "addAppKey", "(Ljava/lang/String;S)I"},
    {"BlueMeshUtils", "bindModel", "(Ljava/lang/String;S)V"},
    {"BlueMeshUtils", "bindOrloModel", "()I"},
    {"BlueMeshUtils", "provData", "(IS[B)V"},
    {"BlueMeshUtils", "sendData", "(S[B)V"},
    {"BlueMeshUtils", "addSubscription", "(SSS)V"},
    {"BlueMeshUtils", "deleteSubscription", "(SSS)V"},
    {"BlueMeshUtils", "deleteAllSubscription", "(SS)V"},
    {"BlueMeshUtils", "getVendorModelSubscription", "(S)V"},
    {"BlueMeshUtils", "readStatus", "()V"},
    {"BlueMeshUtils", "setBinFilePath", "(Ljava/lang/String;)V"},
    {"BlueMeshUtils", "setOtaBinFileRaw", "([B)V"},
    {"BlueMeshUtils", "StartOTAUpdate", "()V"},
    {"BlueMeshUtils", "doApply", "()V"},
    {"BlueMeshUtils", "vibrate", "(I)V"},
};

class StandInRegistry : public standins_test::StandInTest {};

TEST_F(StandInRegistry, EveryMethodIsFoundByNameAndSignature) {
    auto& registry = javapart::ClassRegistry::instance();
    for (const Signature& s : kSignatures) {
        SCOPED_TRACE(std::string(s.cls) + "." + s.method + s.sig);
        EXPECT_TRUE(registry.hasStaticMethod(s.cls, s.method, s.sig));
        EXPECT_TRUE(standins_test::jniFinds(s.cls, s.method, s.sig));
    }
    EXPECT_TRUE(registry.hasClass("CaptureActivity"));
}

TEST_F(StandInRegistry, ClassesLiveInTheKitPackageAndEngineLookupsFindThem) {
    EXPECT_TRUE(
        javapart::ClassRegistry::instance().hasClass(std::string(KIT_JAVA_PACKAGE) + "/BluetoothUtils"));
    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniUtils::getStaticMethodInfo(info, "UpdateHelper", "getNetWorkType", "()I"));
    EXPECT_EQ(info.env->CallStaticIntMethod(info.classID, info.methodID), javapart::UpdateHelper::kWifi);
    info.env->DeleteLocalRef(info.classID);
}

TEST_F(StandInRegistry, AnotherSignatureOfAKnownNameIsNotFound) {
    // A lookup with a wrong signature misses, as in a JVM.
    EXPECT_FALSE(standins_test::jniFinds("BluetoothUtils", "connect", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(
        standins_test::jniFinds("PelfinLocalStorage", "getItem", "(Ljava/lang/String;)Ljava/lang/String;"));
    EXPECT_FALSE(standins_test::jniFinds("UpdateHelper", "getNetWorkType", "()Z"));
}

TEST_F(StandInRegistry, UninstallRemovesEveryClassAndReinstallBringsThemBack) {
    javapart::uninstallStandIns();
    EXPECT_EQ(javapart::installedStandIns(), nullptr);
    for (const Signature& s : kSignatures)
        EXPECT_FALSE(standins_test::jniFinds(s.cls, s.method, s.sig)) << s.method;
    EXPECT_FALSE(javapart::ClassRegistry::instance().hasClass("CaptureActivity"));

    javapart::StandInOptions options;
    options.transport = std::make_shared<javapart::ScriptedBluetoothTransport>();
    javapart::installStandIns(std::move(options));
    for (const Signature& s : kSignatures)
        EXPECT_TRUE(standins_test::jniFinds(s.cls, s.method, s.sig)) << s.method;
}

TEST_F(StandInRegistry, NullTextArgumentThrowsNullPointerExceptionInTheCaller) {
    standins_test::callVoid("UpdateHelper", "showToast", "(Ljava/lang/String;)V",
                            standins_test::JArgs().null());
    EXPECT_EQ(standins_test::takeException(), "java/lang/NullPointerException");
    EXPECT_TRUE(javapart::installedStandIns()->updateHelper().toasts().empty());
}

}  // namespace

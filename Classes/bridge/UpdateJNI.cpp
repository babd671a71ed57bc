/*
 * Turns plain functions into calls of static Java methods. Each function builds a JavaStaticCall
 * from a class name, a method name and a JNI type descriptor, invokes it and hands back the Java
 * result, if there is one. Functions that pass a text, and those that log only a real answer, ask
 * found() first. Nothing is kept between calls.
 */
#include "bridge/UpdateJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

constexpr const char* kUpdate = "UpdateHelper";
constexpr const char* kActivity = "AppActivity";
constexpr const char* kTag = "BluetoothJNI";

}  // namespace

extern "C" {

bool LoginJNI_compareVersion(std::string version) {
    // The descriptor must match the Java method exactly: one String in, a boolean out. False is
    // either Java's answer or a missing method; callers cannot tell which.
    JavaStaticCall call(kUpdate, "compareVersion", "(Ljava/lang/String;)Z");
    if (!call.found()) return false;
    return call.callBool(call.string(version));
}

void LoginJNI_downloadVersion(std::string url) {
    {
        // The inner block destroys the call object before the log line is written; that line
        // appears whether or not the method was found.
        JavaStaticCall call(kUpdate, "download", "(Ljava/lang/String;)V");
        if (call.found()) call.callVoid(call.string(url));
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "LoginJNI_downloadVersion");
}

int UpdateJNI_getUpdateChannel() {
    JavaStaticCall call(kUpdate, "getUpdateChannel", "()I");
    // Leaving here also skips the log line, so a logged channel 0 is Java's own answer.
    if (!call.found()) return 0;
    int channel = call.callInt();
    engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "UpdateJNI_getUpdateChannel---%d", channel);
    return channel;
}

void UpdateJNI_checkDornilUpdateVersion(int num, int isTip) {
    {
        JavaStaticCall call(kUpdate, "checkDornilUpdateVersion", "(II)V");
        call.callVoid(static_cast<jint>(num), static_cast<jint>(isTip));
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag,
                       "UpdateJNI_CheckDornilUpdateVersion-num-%d-isTip-%d-end", num, isTip);
}

std::string UpdateJNI_getLocalVersionNumber() {
    JavaStaticCall call(kUpdate, "getLocalVersionNumber", "()Ljava/lang/String;");
    return call.callString();
}

void UpdateJNI_showToast(std::string text) {
    {
        JavaStaticCall call(kUpdate, "showToast", "(Ljava/lang/String;)V");
        if (call.found()) call.callVoid(call.string(text));
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "UpdateJNI_showToast--%s-", text.c_str());
}

int UpdateJNI_getNetWorkType() {
    int type = 0;
    {
        JavaStaticCall call(kUpdate, "getNetWorkType", "()I");
        // The result 0 is ambiguous, but the log is not: the line with the number is written only
        // when the method was found.
        if (call.found()) {
            type = call.callInt();
            engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "UpdateJNI_getNetWorkType--%d-", type);
        }
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "UpdateJNI_getNetWorkType-end");
    return type;
}

void UpdateJNI_killProcess() {
    {
        JavaStaticCall call(kActivity, "killProcess", "()V");
        // The log line below is written only if this call returns.
        call.callVoid();
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "UpdateJNI_killProcess");
}

void UpdateJNI_takePhoto(int n) {
    {
        JavaStaticCall call(kActivity, "takePhoto", "(I)V");
        call.callVoid(static_cast<jint>(n));
    }
    engine::log("UpdateJNI_takePhoto %d", n);
}

void setHideKeyboard() {
    {
        JavaStaticCall call(kEngineActivityClass, "setHide", "()V");
        call.callVoid();
    }
    engine::log("setHideKeyboard");
}

}  // extern "C"

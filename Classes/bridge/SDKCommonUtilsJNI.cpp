/*
 * Forwards argument-free requests to one Java class through three helpers, chosen by whether the
 * answer is text, a flag or nothing. Every call resolves its method anew and no answer is kept, so
 * each request asks Java again. Text stays text here: reading a number out of a sensor value or
 * coordinate is left to the caller.
 */
#include "bridge/SDKCommonUtilsJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

constexpr const char* kClass = "SDKCommonUtils";

// `traced` false for answers that must not reach the log (the phone's location).
std::string askText(const char* method, bool traced = true) {
    std::string text;
    {
        JavaStaticCall call(kClass, method, "()Ljava/lang/String;");
        text = call.callString();
    }
    // Untraced answers still log the method name, so the call shows but its value does not.
    if (traced)
        engine::log("SDKCommonUtilsJNI_%s %s", method, text.c_str());
    else
        engine::log("SDKCommonUtilsJNI_%s", method);
    return text;
}

void callVoid(const char* method, bool traced) {
    {
        JavaStaticCall call(kClass, method, "()V");
        call.callVoid();
    }
    // Here `traced` false drops the line altogether, unlike in `askText`.
    if (traced) engine::log("SDKCommonUtilsJNI_%s", method);
}

bool askFlag(const char* method) {
    // False can mean that Java said no, that the method is missing or that it threw.
    JavaStaticCall call(kClass, method, "()Z");
    return call.callBool();
}

}  // namespace

extern "C" {

std::string SDKCommonUtilsJNI_getLightSensorValue() { return askText("getLightSensorValue"); }

std::string SDKCommonUtilsJNI_getAudioSensorValue() { return askText("getAudioSensorValue"); }

void SDKCommonUtilsJNI_stopAudioRecord() { callVoid("stopAudioRecord", true); }

std::string SDKCommonUtilsJNI_getLongitudeValue() { return askText("getLongitudeValue", false); }

std::string SDKCommonUtilsJNI_getLatitudeValue() { return askText("getLatitudeValue", false); }

bool SDKCommonUtilsJNI_isAudioEnable() {
    bool enabled = askFlag("isAudioEnable");
    if (enabled) engine::log("SDKCommonUtilsJNI_isAudioEnable");
    return enabled;
}

bool SDKCommonUtilsJNI_isLocationEnable() { return askFlag("isLocationEnable"); }

void SDKCommonUtilsJNI_settingAuidoEnable() { callVoid("settingAuidoEnable", true); }

void SDKCommonUtilsJNI_appComment() { callVoid("appComment", true); }

void SDKCommonUtilsJNI_ScanQRCode() { callVoid("ScanQRCode", false); }

}  // extern "C"

/*
 * Forwards speech commands to static Java methods. Only the pinyin lookup yields a result here;
 * recognised text and recognition errors come back through the natives printResult and errorVoice,
 * which post them to the engine thread.
 */
#include "bridge/VoiceJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

constexpr const char* kVoice = "VoiceUitty";
constexpr const char* kSpeech = "XunFeiUtils";

void trace(const char* text) { engine::androidLog(engine::ANDROID_LOG_DEBUG, "BluetoothJNI", "%s", text); }

// Serves only static methods without arguments or result; the call object is gone before the
// caller traces.
void callNoArgs(const char* method) {
    JavaStaticCall call(kVoice, method, "()V");
    call.callVoid();
}

}  // namespace

extern "C" {

void BluetoothJNI_voice() {
    callNoArgs("onClickVioce");
    trace("BluetoothJNI_voice");
}

void BluetoothJNI_StopListen() {
    callNoArgs("stopListen");
    trace("BluetoothJNI_StopListen");
}

void BluetoothJNI_CancelListen() {
    callNoArgs("cancelListen");
    trace("BluetoothJNI_CancelListen");
}

void BluetoothJNI_Language(int language) {
    {
        JavaStaticCall call(kVoice, "language", "(I)V");
        call.callVoid(static_cast<jint>(language));
    }
    trace("BluetoothJNI_Language语言测试---------------------------");
}

std::string BluetoothJNI_resultPinyin(std::string text) {
    JavaStaticCall call(kVoice, "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;");
    // A missing method reads as an empty text, and the argument is then never converted.
    if (!call.found()) return std::string();
    return call.callString(call.string(text));
}

void BluetoothJNI_XunFeiStart_Hecheng(std::string text) {
    JavaStaticCall call(kSpeech, "XunFeiStart", "(Ljava/lang/String;)V");
    if (call.found()) call.callVoid(call.string(text));
}

}  // extern "C"

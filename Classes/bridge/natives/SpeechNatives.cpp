// Natives of the speech classes VoiceUitty and XunFeiUtils.
#include "bridge/natives/NativeSupport.h"
#include "net/LoginService.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_robokit_companion_VoiceUitty_printResult(JNIEnv* env, jclass, jstring text) {
    natives::trace("printResult");
    // The text is copied while the task is built, before this native returns and its reference
    // ends. The trace after it tells only that the task is queued, not that encodeCharacters() has
    // run.
    natives::post(
        [phrase = natives::copyText(env, text)] { LoginService::getInstance()->encodeCharacters(phrase); });
    natives::trace("printResult posted");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_VoiceUitty_errorVoice(JNIEnv*, jclass) {
    // Java passes no reason, so the service learns only that recognition failed.
    natives::post([] { LoginService::getInstance()->voiceIdentiFailure(); });
    natives::trace("errorVoice");
}

// A speech-output error changes nothing.
JNIEXPORT void JNICALL Java_org_robokit_companion_XunFeiUtils_errorHecheng(JNIEnv*, jclass) {
    natives::trace("errorHecheng");
}

}  // extern "C"

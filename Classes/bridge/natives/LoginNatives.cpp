// Natives of the sign-in kits DornilLoginUtils, QQLoginUtile and SDKCommonUtils
// and of the update class UpdateHelper, all reaching the account service.
#include "bridge/natives/NativeSupport.h"
#include "net/LoginService.h"

namespace {

// Common end of both sign-in kits: the service receives the same three texts either way and cannot
// tell from them which kit reported.
void postLogin(JNIEnv* env, jstring userId, jstring nickname, jstring icon) {
    // The captures copy the texts now, on the calling Java thread: env and the jstring references
    // are valid only during this native call, while the task runs later on the engine thread. A
    // null text arrives as an empty one.
    natives::post([id = natives::copyText(env, userId), nick = natives::copyText(env, nickname),
                   picture = natives::copyText(env, icon)] {
        LoginService::getInstance()->qvLoginCallback(id, nick, picture);
    });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_robokit_companion_DornilLoginUtils_loginCallback(JNIEnv* env, jclass,
                                                                                 jstring userId,
                                                                                 jstring nickname,
                                                                                 jstring icon) {
    postLogin(env, userId, nickname, icon);
}

JNIEXPORT void JNICALL Java_org_robokit_companion_QQLoginUtile_qqLoginCallback(JNIEnv* env, jclass,
                                                                               jstring userId,
                                                                               jstring nickname,
                                                                               jstring icon) {
    // Posting comes first, so the trace below may be written before or after the engine thread
    // handles the sign-in; it makes its own copies of nickname and icon.
    postLogin(env, userId, nickname, icon);
    // The user id is an account identifier and stays out of the log.
    natives::trace("qqLoginCallback (user id hidden) " + natives::copyText(env, nickname) + " " +
                   natives::copyText(env, icon));
}

JNIEXPORT void JNICALL Java_org_robokit_companion_SDKCommonUtils_loginResultCallback(JNIEnv*, jclass,
                                                                                     jint code) {
    // The code is a plain number captured by value, so nothing of the Java environment is needed
    // later.
    natives::post([code] { LoginService::getInstance()->loginSDKCallback(code); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_UpdateHelper_showDialog(JNIEnv* env, jclass, jstring first,
                                                                          jstring second, jstring third) {
    // Shows nothing itself: the three texts are copied here and reach updateVersion() in the order
    // Java gave them.
    natives::post(
        [a = natives::copyText(env, first), b = natives::copyText(env, second),
         c = natives::copyText(env, third)] { LoginService::getInstance()->updateVersion(a, b, c); });
}

}  // extern "C"

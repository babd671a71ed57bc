// Natives of AppActivity that reach the account service and the photo relay.
// (Its game-pad natives live with the controller link.)
#include "app/CubeCrossPlatform.h"
#include "bridge/natives/NativeSupport.h"
#include "net/LoginService.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_getContextss(JNIEnv* env, jclass,
                                                                           jstring message) {
    natives::post(
        [text = natives::copyText(env, message)] { LoginService::getInstance()->dornilPush(text); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_saveSucess(JNIEnv* env, jclass, jint code,
                                                                         jstring path) {
    natives::post([code, text = natives::copyText(env, path)] {
        CubeCrossPlatform::getInstance()->saveSccess(code, text);
    });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_cancel(JNIEnv*, jclass, jint code) {
    natives::post([code] { CubeCrossPlatform::getInstance()->cancelInitBtn(code); });
}

}  // extern "C"

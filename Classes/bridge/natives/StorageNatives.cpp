// Natives of the SQL store PelfinLocalStorage and of the QR scanner CaptureActivity.
#include "bridge/natives/NativeSupport.h"
#include "config/DataBaseManage.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

extern "C" {

// The id of the row just inserted; arrives after the insert returned.
JNIEXPORT void JNICALL Java_org_robokit_companion_PelfinLocalStorage_saveID(JNIEnv*, jclass, jint id) {
    natives::trace("saveID " + std::to_string(id));
    natives::post([id] { DataBaseManage::getInstance()->setNewId(id); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_PelfinLocalStorage_giveCplusRe(JNIEnv* env, jclass,
                                                                                 jstring text, jint a,
                                                                                 jint b) {
    std::string copy = natives::copyText(env, text);
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "QVLocalStorage_android", "giveCplusRe %.256s %d %d",
                       copy.c_str(), a, b);
}

// The scanned text is not passed on.
JNIEXPORT void JNICALL Java_org_robokit_companion_CaptureActivity_qrScanResult(JNIEnv*, jclass, jstring) {
    natives::post(
        [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("QRcodeResult"); });
}

}  // extern "C"

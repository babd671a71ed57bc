/*
 * Starts sign-in and sign-out in Java by passing one number to a static method that returns
 * nothing. All entry points share one helper, and its trace is written whether or not Java was
 * reached.
 */
#include "bridge/LoginJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

void callWithInt(const char* className, const char* method, int n, const char* traceText) {
    {
        JavaStaticCall call(className, method, "(I)V");
        // The cast matches the `I` in the signature, which JNI uses to read the variadic argument.
        call.callVoid(static_cast<jint>(n));
    }
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BluetoothJNI", "%s", traceText);
}

}  // namespace

extern "C" {

void LoginJNI_DornilLogin(int n) { callWithInt("DornilLoginUtils", "getToken", n, "LoginJNI_DornilLogin"); }

void BluetoothJNI_qqLoginUtils(int n) {
    callWithInt("QQLoginUtile", "qqLogin", n, "BluetoothJNI_qqLoginUtils");
}

void BluetoothJNI_qqSignOut(int n) {
    callWithInt("QQLoginUtile", "qqSignOut", n, "BluetoothJNI_qqLoginUtils");
}

void BluetoothJNI_WeChatLoginUtils(int n) {
    callWithInt("QQLoginUtile", "WechatLogin", n, "BluetoothJNI_WeChatLoginUtils");
}

}  // extern "C"

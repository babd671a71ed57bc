package org.robokit.companion;

public class QQLoginUtile {
    public static void qqLogin(int type) {
        Calls.record("QQLoginUtile.qqLogin", type);
    }

    public static void WechatLogin(int type) {
        Calls.record("QQLoginUtile.WechatLogin", type);
    }

    public static void qqSignOut(int type) {
        Calls.record("QQLoginUtile.qqSignOut", type);
    }

    public static native void qqLoginCallback(String userId, String nickname, String icon);
}

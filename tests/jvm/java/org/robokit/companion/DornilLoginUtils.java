package org.robokit.companion;

public class DornilLoginUtils {
    public static void getToken(int type) {
        Calls.record("DornilLoginUtils.getToken", type);
    }

    public static native void loginCallback(String userId, String nickname, String icon);
}

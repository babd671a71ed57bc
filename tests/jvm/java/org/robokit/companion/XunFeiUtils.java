package org.robokit.companion;

public class XunFeiUtils {
    public static void XunFeiStart(String text) {
        Calls.record("XunFeiUtils.XunFeiStart", text);
    }

    public static native void errorHecheng();
}

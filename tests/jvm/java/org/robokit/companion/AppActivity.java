package org.robokit.companion;

public class AppActivity {
    public static void killProcess() {
        Calls.record("AppActivity.killProcess");
    }

    public static void takePhoto(int code) {
        Calls.record("AppActivity.takePhoto", code);
    }

    public static native void getContextss(String message);
    public static native void saveSucess(int code, String path);
    public static native void cancel(int code);
    public static native void gamePadkeyDown();
    public static native void gamePadMotionEventMove(int x, int y);
    public static native void setJoystickMode();
    public static native void resetJoystickMode();
}

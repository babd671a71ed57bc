package org.robokit.companion;

public class UpdateHelper {
    public static volatile boolean newerVersion = false;
    public static volatile int channel = 0;
    public static volatile String localVersion = "1.0.0";
    public static volatile boolean versionThrows = false;
    public static volatile int networkType = 1;

    public static boolean compareVersion(String version) {
        Calls.record("UpdateHelper.compareVersion", version);
        return newerVersion;
    }

    public static void download(String url) {
        Calls.record("UpdateHelper.download", url);
    }

    public static int getUpdateChannel() {
        Calls.record("UpdateHelper.getUpdateChannel");
        return channel;
    }

    public static void checkDornilUpdateVersion(int number, int tip) {
        Calls.record("UpdateHelper.checkDornilUpdateVersion", number, tip);
    }

    public static String getLocalVersionNumber() {
        Calls.record("UpdateHelper.getLocalVersionNumber");
        if (versionThrows) throw new IllegalStateException("no package information");
        return localVersion;
    }

    public static void showToast(String text) {
        Calls.record("UpdateHelper.showToast", text);
    }

    public static int getNetWorkType() {
        Calls.record("UpdateHelper.getNetWorkType");
        return networkType;
    }

    public static native void showDialog(String version, String description, String url);
}

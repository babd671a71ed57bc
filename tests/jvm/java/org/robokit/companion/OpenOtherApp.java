package org.robokit.companion;

public class OpenOtherApp {
    public static volatile String uuid = "";

    public static void launchapp(String packageName, String activity, String link, String extra) {
        Calls.record("OpenOtherApp.launchapp", packageName, activity, link, extra);
    }

    public static String getRandomUUID() {
        Calls.record("OpenOtherApp.getRandomUUID");
        return uuid;
    }
}

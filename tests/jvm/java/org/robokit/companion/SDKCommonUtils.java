package org.robokit.companion;

public class SDKCommonUtils {
    public static volatile String light = "";
    public static volatile String longitude = "";
    public static volatile String latitude = "";
    public static volatile String sound = "";
    public static volatile boolean audioEnabled = false;
    public static volatile boolean locationEnabled = false;

    public static String getLightSensorValue() {
        Calls.record("SDKCommonUtils.getLightSensorValue");
        return light;
    }

    public static String getLongitudeValue() {
        Calls.record("SDKCommonUtils.getLongitudeValue");
        return longitude;
    }

    public static String getLatitudeValue() {
        Calls.record("SDKCommonUtils.getLatitudeValue");
        return latitude;
    }

    public static String getAudioSensorValue() {
        Calls.record("SDKCommonUtils.getAudioSensorValue");
        return sound;
    }

    public static void stopAudioRecord() {
        Calls.record("SDKCommonUtils.stopAudioRecord");
    }

    public static boolean isAudioEnable() {
        Calls.record("SDKCommonUtils.isAudioEnable");
        return audioEnabled;
    }

    public static boolean isLocationEnable() {
        Calls.record("SDKCommonUtils.isLocationEnable");
        return locationEnabled;
    }

    public static void settingAuidoEnable() {
        Calls.record("SDKCommonUtils.settingAuidoEnable");
    }

    public static void appComment() {
        Calls.record("SDKCommonUtils.appComment");
    }

    public static void ScanQRCode() {
        Calls.record("SDKCommonUtils.ScanQRCode");
    }

    public static native void loginResultCallback(int code);
}

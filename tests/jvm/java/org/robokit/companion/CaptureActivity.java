package org.robokit.companion;

public class CaptureActivity {
    public static native void qrScanResult(String text);
}

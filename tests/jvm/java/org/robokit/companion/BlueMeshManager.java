package org.robokit.companion;

/** The mesh stack's callbacks into the library, made from the stack's own threads. */
public class BlueMeshManager {
    public static native void mOnLeScan(String name, String address, int rssi, byte[] uuid, int oobInfo, byte[] uriHash);
    public static native void mOnUpdateRssi(String text, int rssi);
    public static native void mOnMeshProvisionServiceFound();
    public static native void mOnMeshProxyServiceFound();
    public static native void mOnMeshProvCapReceived(int elements, int algorithms, int publicKeyType, int staticOobType,
                                                     int outputOobSize, int outputOobAction, int inputOobSize,
                                                     int inputOobAction);
    public static native void mOnMeshProvStateChanged(boolean success, byte[] deviceKey, short unicast);
    public static native void mOnMeshAliProvisioningResponse(byte[] random, byte[] confirmation);
    public static native void mOnMeshAliProvisioningConfirmationDevice(byte[] random, byte[] confirmation, byte[] key);
    public static native void mOnMeshConfigCompositionReceived();
    public static native void mOnMeshConfigAppKeyStatusReceived();
    public static native void mBindModelFinish();
    public static native void mOnMeshInitDone();
    public static native void mOnNormalScan(String name, String address, int rssi);
    public static native void mOnGattConnected();
    public static native void mOnGattDisconnected();
    public static native void mOnReadData(String sender, byte[] data);
    public static native void mFinalResult(int result);
    public static native void mSubItemResult(int item);
    public static native void mStartItem(int item);
    public static native void mProgress(float progress);
    public static native void setBlueState(int state);
    public static native void onMeshConfigSubscriptionStatusReceivedAndroid(int status, short first, short second);
    public static native void onMeshConfigModelSubscriptionListReceived(int status, short unicast, String list);
}

package org.robokit.companion;

/** The Bluetooth class: records what the library asks; answers come from the fields. */
public class BluetoothUtils {
    public static volatile boolean connectAnswer = true;
    public static volatile boolean writeForResultAnswer = true;
    public static volatile boolean discoverComplete = false;
    public static volatile String deviceInfo = "";
    public static volatile boolean enabled = true;

    public static void scanLeDevice(boolean on) {
        Calls.record("BluetoothUtils.scanLeDevice", on);
    }

    public static boolean connect(String address) {
        Calls.record("BluetoothUtils.connect", address);
        return connectAnswer;
    }

    public static void reConnect(String address) {
        Calls.record("BluetoothUtils.reConnect", address);
    }

    public static void disconnect() {
        Calls.record("BluetoothUtils.disconnect");
    }

    public static void close() {
        Calls.record("BluetoothUtils.close");
    }

    public static void writeDataToDevice(byte[] frame) {
        Calls.record("BluetoothUtils.writeDataToDevice", (Object) frame.clone());
    }

    public static boolean writeDataToDeviceForResult(byte[] frame) {
        Calls.record("BluetoothUtils.writeDataToDeviceForResult", (Object) frame.clone());
        return writeForResultAnswer;
    }

    public static void readDataFromDevice(byte[] buffer) {
        Calls.record("BluetoothUtils.readDataFromDevice", buffer.length);
    }

    public static boolean getDiscoverCompleteState() {
        Calls.record("BluetoothUtils.getDiscoverCompleteState");
        return discoverComplete;
    }

    public static String getDeviceInfo() {
        Calls.record("BluetoothUtils.getDeviceInfo");
        return deviceInfo;
    }

    public static boolean isBluetoothEnable() {
        Calls.record("BluetoothUtils.isBluetoothEnable");
        return enabled;
    }

    public static void enableBluetooth() {
        Calls.record("BluetoothUtils.enableBluetooth");
    }

    public static void unzip(String zipPath, String folder) {
        Calls.record("BluetoothUtils.unzip", zipPath, folder);
    }

    public static native void foundedDeviceChanged(String device);
    public static native void deviceConnected(String name, String address);
    public static native void bytesReceived(byte[] data);
    public static native void deviceDisconnected();
    public static native void shakeHandle();
    public static native void deviceBluetoothState(int state);
    public static native int getRecivedState();
}

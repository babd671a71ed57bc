package org.robokit.companion;

/** The mesh stack: records what the library asks; answers come from the fields. */
public class BlueMeshUtils {
    public static volatile boolean bleAnswer = true;
    public static volatile boolean permissionAnswer = true;
    public static volatile int clientAnswer = 1;

    public static int init() {
        Calls.record("BlueMeshUtils.init");
        return 0;
    }

    public static boolean initBle() {
        Calls.record("BlueMeshUtils.initBle");
        return bleAnswer;
    }

    public static boolean checkPermission() {
        Calls.record("BlueMeshUtils.checkPermission");
        return permissionAnswer;
    }

    public static void startScan(String filter, boolean clear) {
        Calls.record("BlueMeshUtils.startScan", filter, clear);
    }

    public static void stopScan() {
        Calls.record("BlueMeshUtils.stopScan");
    }

    public static void connect(String address) {
        Calls.record("BlueMeshUtils.connect", address);
    }

    public static void disconnect() {
        Calls.record("BlueMeshUtils.disconnect");
    }

    public static void meshDestroy() {
        Calls.record("BlueMeshUtils.meshDestroy");
    }

    public static int addConfigurationClient() {
        Calls.record("BlueMeshUtils.addConfigurationClient");
        return clientAnswer;
    }

    public static void inviteStartProvision(String address, byte[] uuid, short unicast) {
        Calls.record("BlueMeshUtils.inviteStartProvision", address, uuid.clone(), unicast);
    }

    public static int getCompositionData(String address, short unicast) {
        Calls.record("BlueMeshUtils.getCompositionData", address, unicast);
        return 0;
    }

    public static int addDevKey(byte[] key, short unicast) {
        Calls.record("BlueMeshUtils.addDevKey", key.clone(), unicast);
        return 0;
    }

    public static int deleteDevKey(short unicast) {
        Calls.record("BlueMeshUtils.deleteDevKey", unicast);
        return 0;
    }

    public static int addAppKey(String address, short unicast) {
        Calls.record("BlueMeshUtils.addAppKey", address, unicast);
        return 0;
    }

    public static void bindModel(String address, short unicast) {
        Calls.record("BlueMeshUtils.bindModel", address, unicast);
    }

    public static int bindOrloModel() {
        Calls.record("BlueMeshUtils.bindOrloModel");
        return 0;
    }

    public static void provData(int type, short destination, byte[] data) {
        Calls.record("BlueMeshUtils.provData", type, destination, data.clone());
    }

    public static void sendData(short destination, byte[] data) {
        Calls.record("BlueMeshUtils.sendData", destination, data.clone());
    }

    public static void addSubscription(short unicast, short element, short group) {
        Calls.record("BlueMeshUtils.addSubscription", unicast, element, group);
    }

    public static void deleteSubscription(short unicast, short element, short group) {
        Calls.record("BlueMeshUtils.deleteSubscription", unicast, element, group);
    }

    public static void deleteAllSubscription(short unicast, short element) {
        Calls.record("BlueMeshUtils.deleteAllSubscription", unicast, element);
    }

    public static void getVendorModelSubscription(short unicast) {
        Calls.record("BlueMeshUtils.getVendorModelSubscription", unicast);
    }

    public static void readStatus() {
        Calls.record("BlueMeshUtils.readStatus");
    }

    public static void setBinFilePath(String path) {
        Calls.record("BlueMeshUtils.setBinFilePath", path);
    }

    public static void setOtaBinFileRaw(byte[] image) {
        Calls.record("BlueMeshUtils.setOtaBinFileRaw", image.clone());
    }

    public static void StartOTAUpdate() {
        Calls.record("BlueMeshUtils.StartOTAUpdate");
    }

    public static byte checkIsOTAing() {
        Calls.record("BlueMeshUtils.checkIsOTAing");
        return 0;
    }

    public static void doApply() {
        Calls.record("BlueMeshUtils.doApply");
    }

    public static void vibrate(int milliseconds) {
        Calls.record("BlueMeshUtils.vibrate", milliseconds);
    }
}

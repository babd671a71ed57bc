package org.robokit.companion;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

/**
 * The library as the app's Java part meets it: loaded with System.load, started, driven from the
 * engine's drawing thread, called back from other Java threads and calling into Java from its own.
 * Arguments: the library, a writable folder, the resource folder.
 */
public final class JvmTest {
    private static final String NICKNAME = "Nick\uD83D\uDE00\u4F60";
    private static final String PROGRAM = "Prog\uD83D\uDE00@&x";
    private static final String TOAST = "Saved \uD83D\uDE00";
    private static final String DEVICE = "QVbot&AA:01&-40";

    private final List<String> failures = new ArrayList<>();
    private final ExecutorService glThread = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread 1"));
    private final ExecutorService bluetooth = Executors.newSingleThreadExecutor(r -> new Thread(r, "BluetoothCallbacks"));

    private JvmTest() {}

    public static int run(String[] args) {
        JvmTest test = new JvmTest();
        try {
            test.all(args[0], args[1], args[2]);
        } catch (Throwable t) {
            test.fail("the test stopped: " + t);
            t.printStackTrace();
        } finally {
            test.glThread.shutdown();
            test.bluetooth.shutdown();
        }
        if (test.failures.isEmpty()) {
            System.out.println("JVM TEST PASSED");
            return 0;
        }
        for (String failure : test.failures) System.out.println("FAILED: " + failure);
        return 1;
    }

    private void all(String library, String writable, String resources) throws Exception {
        System.load(library);
        check(TestEngine.started(), "loading the library runs the start-up entry point");
        check(onGl(() -> TestEngine.launch(writable, resources, "http://127.0.0.1:1")), "the launch handler succeeds");
        check(!Calls.of("PelfinLocalStorage.createTable").isEmpty(), "the launch reached the SQL store in Java");

        connection();
        mesh();
        signIn();
        savedProgram();
        toast();
        unzipFromWorker(writable);
        throwingMethod();
        missingClass();
        everyOtherNative();

        act("shutdown", "");
    }

    // ---- the controller link

    private static byte[] frame(int group, int command, int sub, int... bytes) {
        byte[] f = new byte[20];
        f[0] = 0x55;
        f[1] = (byte) group;
        f[2] = (byte) command;
        f[3] = (byte) sub;
        for (int i = 0; i + 1 < bytes.length; i += 2) f[bytes[i]] = (byte) bytes[i + 1];
        int xor = 0;
        for (int i = 0; i < 18; ++i) xor ^= f[i] & 0xFF;
        f[18] = (byte) xor;
        f[19] = (byte) 0xAA;
        return f;
    }

    private void connection() throws Exception {
        onJava(() -> BluetoothUtils.foundedDeviceChanged(DEVICE));
        step(1);
        checkEqual(act("foundDevices", ""), DEVICE, "the found device reaches the link");

        act("connect", "AA:01");
        List<Calls.Call> connects = Calls.take("BluetoothUtils.connect");
        check(connects.size() == 1 && "AA:01".equals(connects.get(0).text(0)), "the link asks Java to connect to AA:01");

        onJava(() -> {
            BluetoothUtils.deviceConnected("QVbot", "AA:01");
            BluetoothUtils.shakeHandle();
        });
        step(1);
        List<Calls.Call> written = Calls.take("BluetoothUtils.writeDataToDevice");
        // 55 01 01 00, fourteen zeros, the checksum 55, AA.
        byte[] handshake = frame(1, 1, 0);
        check(!written.isEmpty() && Arrays.equals(written.get(0).bytes(0), handshake),
              "the handshake frame is written: " + describe(written));
        // Callbacks arrive on a Java thread; the library answers on the engine's thread.
        check(!written.isEmpty() && written.get(0).thread.equals("GLThread 1"),
              "the handshake is written from the engine's drawing thread");

        // The controller's idle frame, split across two deliveries.
        byte[] idle = frame(1, 2, 0);
        onJava(() -> {
            BluetoothUtils.bytesReceived(Arrays.copyOfRange(idle, 0, 7));
            BluetoothUtils.bytesReceived(Arrays.copyOfRange(idle, 7, 20));
        });
        step(1);
        checkEqual(act("shakenHands", ""), "yes", "the reassembled idle frame completes the handshake");
        Calls.take("BluetoothUtils.writeDataToDevice");

        act("switchMode", "7");
        byte[] modeFrame = frame(1, 5, 0, 4, 7);
        boolean sent = false;
        for (int i = 0; i < 5 && !sent; ++i) {
            onJava(() -> BluetoothUtils.bytesReceived(idle));
            step(1);
            for (Calls.Call call : Calls.take("BluetoothUtils.writeDataToDevice")) {
                sent |= Arrays.equals(call.bytes(0), modeFrame);
            }
        }
        check(sent, "the mode switch is written back on an idle frame");

        int[] state = new int[1];
        onJava(() -> state[0] = BluetoothUtils.getRecivedState());
        check(state[0] >= 0, "the received state is read at once");
        onJava(() -> BluetoothUtils.deviceBluetoothState(12));
        step(1);
    }

    // ---- the wireless-module link

    private void mesh() throws Exception {
        act("meshScan", "");
        List<Calls.Call> scans = Calls.take("BlueMeshUtils.startScan");
        check(scans.size() == 1 && "".equals(scans.get(0).text(0)) && Boolean.TRUE.equals(scans.get(0).args[1]),
              "a scan asks the mesh stack with an empty filter");

        byte[] uuid = new byte[16];
        for (int i = 0; i < 16; ++i) uuid[i] = (byte) (0xF0 + i);
        onJava(() -> {
            BlueMeshManager.mOnLeScan("ORLO_XL", "5C:01:02:03:04:05", -50, uuid, 0, new byte[0]);
            BlueMeshManager.mOnLeScan("ORLO_XL", "5C:01:02:03:04:06", -50, new byte[0], 0, new byte[0]);
        });
        step(1);
        checkEqual(act("meshFound", ""), "5C:01:02:03:04:05 f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
                   "an unprovisioned motor is found, one with an empty uuid is not");

        act("meshConnectNormal", "5C:01:02:03:04:07");
        List<Calls.Call> connects = Calls.take("BlueMeshUtils.connect");
        check(connects.size() == 1 && "5C:01:02:03:04:07".equals(connects.get(0).text(0)),
              "a plain link asks the stack to connect");
        onJava(BlueMeshManager::mOnMeshProxyServiceFound);
        step(1);
        checkEqual(act("meshCurrent", ""), "5C:01:02:03:04:07", "the proxy service makes the module current");

        act("meshVersion", "");
        step(20);
        List<Calls.Call> sends = Calls.take("BlueMeshUtils.provData");
        check(sends.size() == 1 && Integer.valueOf(3).equals(sends.get(0).args[0])
                      && Short.valueOf((short) -1).equals(sends.get(0).args[1])
                      && Arrays.equals(sends.get(0).bytes(2), new byte[] {0x00, 0x54}),
              "the version query goes over the direct link as provData(3, -1, 00 54)");
        check(!sends.isEmpty() && sends.get(0).thread.equals("GLThread 1"), "the pump sends from the engine's thread");
        onJava(() -> BlueMeshManager.mOnReadData("5C:01:02:03:04:07", new byte[] {4, 0x4C, 1, 0, 0, 3}));
        step(1);
        checkEqual(act("meshVersionValue", ""), "1003", "the version reply is read");

        act("meshSubscribe", "");
        List<Calls.Call> subs = Calls.take("BlueMeshUtils.addSubscription");
        check(subs.size() == 1 && Short.valueOf((short) 5).equals(subs.get(0).args[0])
                      && Short.valueOf((short) -16383).equals(subs.get(0).args[2]),
              "a subscription to 0xC001 crosses as the short -16383");
        checkEqual(act("meshConfigClient", ""), "1", "an integer answer of the stack comes back");
        Calls.take("BlueMeshUtils.addConfigurationClient");
    }

    // ---- texts of every plane, both ways

    private void signIn() throws Exception {
        onJava(() -> DornilLoginUtils.loginCallback("user-1", NICKNAME, "icon.png"));
        step(1);
        checkEqual(act("nickname", ""), NICKNAME, "the sign-in callback's nickname arrives whole");
    }

    private void savedProgram() throws Exception {
        OpenOtherApp.uuid = "uuid-1";
        checkEqual(act("insertProgram", PROGRAM), "uuid-1", "the insert takes the unique id from Java");
        List<Calls.Call> inserts = Calls.take("PelfinLocalStorage.setItem");
        String sql = inserts.isEmpty() ? "" : inserts.get(inserts.size() - 1).text(0);
        String head = "INSERT INTO ArchiveTable (ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID)"
                + " VALUES (NULL,0,'" + PROGRAM + "','{}',";
        check(sql.startsWith(head) && sql.endsWith(",'uuid-1');"), "the insert's SQL text arrives whole: " + escaped(sql));

        onJava(() -> PelfinLocalStorage.saveID(7));
        step(1);
        checkEqual(act("newProgramId", ""), "7", "the store's new row id reaches the library");

        PelfinLocalStorage.answer = "1@&6@&ArchiveID@&ServiceArchiveID@&ArchiveName@&ArchiveJSON@&CreateTime@&UniqueID"
                + "@&7@&0@&" + PelfinLocalStorage.encodeCell(PROGRAM) + "@&{}@&1700000000@&uuid-1";
        checkEqual(act("programName", "uuid-1"), PROGRAM, "the queried name comes back whole");
        List<Calls.Call> queries = Calls.take("PelfinLocalStorage.getItem");
        check(!queries.isEmpty() && queries.get(queries.size() - 1).text(0).contains("'uuid-1'"),
              "the query names the unique id");
        PelfinLocalStorage.answer = "";
    }

    private void toast() throws Exception {
        act("toast", TOAST);
        List<Calls.Call> toasts = Calls.take("UpdateHelper.showToast");
        check(toasts.size() == 1 && TOAST.equals(toasts.get(0).text(0)), "the toast's text arrives whole");
    }

    // ---- threads and failures

    private void unzipFromWorker(String writable) throws Exception {
        String zip = writable + "/package-\u00E9.zip";
        String folder = writable + "/unpacked";
        act("unzipOnWorker", zip + "\n" + folder);
        List<Calls.Call> unzips = Calls.take("BluetoothUtils.unzip");
        check(unzips.size() == 1, "a library thread's call finds the Java part's class in its own class loader");
        if (unzips.size() == 1) {
            Calls.Call call = unzips.get(0);
            checkEqual(call.text(0), zip, "the unzip's package path");
            checkEqual(call.text(1), folder, "the unzip's folder");
            check(!call.thread.equals("GLThread 1"), "the unzip came on the library's own thread, not " + call.thread);
        }
    }

    private void throwingMethod() throws Exception {
        UpdateHelper.versionThrows = true;
        checkEqual(act("localVersion", ""), "", "a Java method that throws gives the neutral answer");
        check(Calls.take("UpdateHelper.getLocalVersionNumber").size() == 1, "the throwing method was called");
        UpdateHelper.versionThrows = false;
        checkEqual(act("localVersion", ""), "1.0.0", "calls after the exception work");
    }

    private void missingClass() throws Exception {
        int before = Calls.count();
        checkEqual(act("missingClassCall", ""), "done", "a call of a class the Java part lacks returns");
        check(Calls.count() == before, "nothing reached Java for the missing class");
    }

    // Every native not yet called, once, so each one binds.
    private void everyOtherNative() throws Exception {
        onJava(() -> {
            AppActivity.getContextss("push message");
            AppActivity.saveSucess(3, "/tmp/photo.png");
            AppActivity.cancel(3);
            AppActivity.setJoystickMode();
            AppActivity.gamePadkeyDown();
            AppActivity.gamePadMotionEventMove(128, 128);
            AppActivity.resetJoystickMode();
            PelfinLocalStorage.giveCplusRe("text", 0, 0);
            CaptureActivity.qrScanResult("qr");
            QQLoginUtile.qqLoginCallback("user-2", NICKNAME, "icon.png");
            SDKCommonUtils.loginResultCallback(1);
            UpdateHelper.showDialog("9.9.9", "notes \uD83D\uDE00", "http://127.0.0.1:1/app");
            VoiceUitty.printResult("forward");
            VoiceUitty.errorVoice();
            XunFeiUtils.errorHecheng();
            BlueMeshManager.mOnUpdateRssi("5C", -40);
            BlueMeshManager.mOnMeshProvisionServiceFound();
            BlueMeshManager.mOnMeshProvCapReceived(1, 1, 0, 0, 0, 0, 0, 0);
            BlueMeshManager.mOnMeshProvStateChanged(true, new byte[16], (short) 5);
            BlueMeshManager.mOnMeshAliProvisioningResponse(new byte[16], new byte[16]);
            BlueMeshManager.mOnMeshAliProvisioningConfirmationDevice(new byte[16], new byte[16], new byte[16]);
            BlueMeshManager.mOnMeshConfigCompositionReceived();
            BlueMeshManager.mOnMeshConfigAppKeyStatusReceived();
            BlueMeshManager.mBindModelFinish();
            BlueMeshManager.mOnMeshInitDone();
            BlueMeshManager.mOnNormalScan("ORLO_St", "5C:01:02:03:04:08", -60);
            BlueMeshManager.mOnGattConnected();
            BlueMeshManager.mFinalResult(1);
            BlueMeshManager.mSubItemResult(0);
            BlueMeshManager.mStartItem(0);
            BlueMeshManager.mProgress(50.0f);
            BlueMeshManager.onMeshConfigSubscriptionStatusReceivedAndroid(0, (short) 5, (short) -16383);
            BlueMeshManager.onMeshConfigModelSubscriptionListReceived(0, (short) 5, "49153;49160");
            BlueMeshManager.setBlueState(1);
            BlueMeshManager.mOnGattDisconnected();
        });
        step(10);
        onJava(BluetoothUtils::deviceDisconnected);
        step(10);
    }

    // ---- plumbing

    private <T> T onGl(Callable<T> work) throws Exception {
        Future<T> result = glThread.submit(work);
        return result.get(60, TimeUnit.SECONDS);
    }

    private void onJava(Runnable work) throws Exception {
        bluetooth.submit(work).get(60, TimeUnit.SECONDS);
    }

    private void step(int frames) throws Exception {
        onGl(() -> {
            TestEngine.step(frames);
            return null;
        });
    }

    private String act(String action, String argument) throws Exception {
        return onGl(() -> TestEngine.act(action, argument));
    }

    private void check(boolean ok, String what) {
        System.out.println((ok ? "ok      " : "FAILED  ") + escaped(what));
        if (!ok) fail(what);
    }

    private void checkEqual(String got, String expected, String what) {
        check(expected.equals(got), what + " (expected \"" + escaped(expected) + "\", got \"" + escaped(got) + "\")");
    }

    private void fail(String what) {
        failures.add(escaped(what));
    }

    // Non-ASCII as \\uXXXX, so the log reads the same in any terminal encoding.
    private static String escaped(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c >= 0x20 && c < 0x7F) out.append(c);
            else out.append(String.format("\\u%04X", (int) c));
        }
        return out.toString();
    }

    private static String describe(List<Calls.Call> frames) {
        StringBuilder out = new StringBuilder();
        for (Calls.Call call : frames) {
            out.append('[');
            for (byte b : call.bytes(0)) out.append(String.format("%02X", b & 0xFF));
            out.append(']');
        }
        return out.toString();
    }
}

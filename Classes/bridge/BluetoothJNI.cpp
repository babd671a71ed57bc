/*
 * Forwards plain C-linkage calls to static methods of one Java class, each looked up by name and
 * JNI signature for the single call. Most functions leave a debug line, some only for a certain
 * answer. The helpers cover the methods without arguments and the fixed-length frame writes.
 */
#include "bridge/BluetoothJNI.h"

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

constexpr const char* kClass = "BluetoothUtils";
constexpr const char* kTag = "BluetoothJNI";
// A frame passed to either write must have at least 20 readable bytes, as no length comes with the
// pointer; a shorter message has to be padded by the caller.
constexpr int kFrameLength = 20;
constexpr int kReadLength = 100;

void trace(const char* text) { engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "%s", text); }

void callNoArgs(const char* method) {
    JavaStaticCall call(kClass, method, "()V");
    call.callVoid();
}

// The frame writes copy exactly kFrameLength bytes into a fresh array.
bool writeFrame(const char* method, const char* signature, unsigned char* frame, bool wantAnswer) {
    // wantAnswer must agree with the signature: true with "([B)Z", false with "([B)V", because JNI
    // needs the call that fits the method's return type.
    if (!frame) return false;
    JavaStaticCall call(kClass, method, signature);
    if (!call.found()) return false;
    jbyteArray bytes = call.bytes(frame, kFrameLength);
    if (wantAnswer) return call.callBool(bytes);
    call.callVoid(bytes);
    // For a write without an answer false is the fixed result and does not mean failure.
    return false;
}

}  // namespace

extern "C" {

void BluetoothJNI_scanLeDevice(bool on) {
    {
        JavaStaticCall call(kClass, "scanLeDevice", "(Z)V");
        call.callVoid(static_cast<jboolean>(on ? JNI_TRUE : JNI_FALSE));
    }
    trace("BluetoothJNI_scanLeDevice");
}

void BluetoothJNI_startScan() {
    BluetoothJNI_scanLeDevice(true);
    trace("BluetoothJNI_startScan()");
}

void BluetoothJNI_stopScan() {
    BluetoothJNI_scanLeDevice(false);
    trace("BluetoothJNI_stopScan()");
}

void BluetoothJNI_connect(std::string address) {
    {
        JavaStaticCall call(kClass, "connect", "(Ljava/lang/String;)Z");
        // The Java method returns a boolean, so callBool is needed although the answer is dropped.
        if (call.found()) call.callBool(call.string(address));
    }
    trace("BluetoothJNI_connect");
}

void BluetoothJNI_resumeConnect(std::string address) {
    {
        JavaStaticCall call(kClass, "reConnect", "(Ljava/lang/String;)V");
        if (call.found()) call.callVoid(call.string(address));
    }
    trace("BluetoothJNI_connect");
}

void BluetoothJNI_disconnect() {
    callNoArgs("disconnect");
    trace("BluetoothJNI_disconnect");
}

void BluetoothJNI_close() {
    callNoArgs("close");
    trace("BluetoothJNI_close");
}

void BluetoothJNI_writeDataToDevice(unsigned char* frame) {
    writeFrame("writeDataToDevice", "([B)V", frame, false);
    trace("BluetoothJNI_writeToDevice");
}

bool BluetoothJNI_writeDataToDeviceForResult(unsigned char* frame) {
    bool written = writeFrame("writeDataToDeviceForResult", "([B)Z", frame, true);
    if (written) trace("BluetoothJNI_writeDataToDeviceForResult");
    return written;
}

void BluetoothJNI_readDataFromDevice(unsigned char* buffer) {
    {
        JavaStaticCall call(kClass, "readDataFromDevice", "([B)V");
        // The buffer must have at least 100 readable bytes; a null one skips the call but is still
        // traced.
        if (call.found() && buffer) call.callVoid(call.bytes(buffer, kReadLength));
    }
    trace("BluetoothJNI_readDataFromDevice");
}

bool BluetoothJNI_getDiscoverCompleteState() {
    bool complete = false;
    {
        JavaStaticCall call(kClass, "getDiscoverCompleteState", "()Z");
        complete = call.callBool();
    }
    // Only a true answer is logged, so repeated asking while discovery runs adds no lines.
    if (complete) trace("BluetoothJNI_getDiscoverCompleteState");
    return complete;
}

std::string BluetoothJNI_getDeviceInfo() {
    JavaStaticCall call(kClass, "getDeviceInfo", "()Ljava/lang/String;");
    return call.callString();
}

bool BluetoothJNI_isBluetoothEnable() {
    bool found = false;
    bool enabled = false;
    {
        JavaStaticCall call(kClass, "isBluetoothEnable", "()Z");
        // Kept apart from the answer so that the line below is logged when Java says disabled, not
        // when the method is missing.
        found = call.found();
        enabled = call.callBool();
    }
    if (found && !enabled) trace("BluetoothJNI_isBluetoothEnable");
    return enabled;
}

void BluetoothJNI_enableBluetooth() {
    callNoArgs("enableBluetooth");
    trace("BluetoothJNI_enableBluetooth");
}

void CommonJNI_unzip(const char* zipPath, const char* destDir) {
    {
        JavaStaticCall call(kClass, "unzip", "(Ljava/lang/String;Ljava/lang/String;)V");
        if (call.found()) {
            // A null path is sent as an empty string, since a std::string must not be built from a
            // null pointer.
            call.callVoid(call.string(zipPath ? zipPath : ""), call.string(destDir ? destDir : ""));
        }
    }
    trace("CommonJNI_unzip");
}

}  // extern "C"

#include "mesh/BlueMeshManagerJNI.h"

#include <jni.h>

#include <string>

#include "bridge/JavaStaticCall.h"
#include "engine/Log.h"

namespace {

constexpr const char* kMeshClass = "BlueMeshUtils";

void trace(const char* function) {
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BlueMeshManagerJNI", "%s", function);
}

jshort shortOf(int value) { return static_cast<jshort>(static_cast<std::uint16_t>(value)); }

// A void method; the call's local references go when it ends, before the trace.
template <typename... Args>
void callVoid(const char* function, const char* method, const char* signature, Args... args) {
    {
        JavaStaticCall call(kMeshClass, method, signature);
        call.callVoid(args(call)...);
    }
    trace(function);
}

template <typename... Args>
int callInt(const char* function, const char* method, const char* signature, Args... args) {
    int answer = -1;
    {
        JavaStaticCall call(kMeshClass, method, signature);
        if (call.found()) answer = call.callInt(args(call)...);
    }
    trace(function);
    return answer;
}

template <typename... Args>
bool callBool(const char* function, const char* method, const char* signature, Args... args) {
    bool answer = false;
    {
        JavaStaticCall call(kMeshClass, method, signature);
        answer = call.callBool(args(call)...);
    }
    trace(function);
    return answer;
}

// Arguments are made inside the call, so the strings and arrays belong to it.
auto text(const char* value) {
    return [value](JavaStaticCall& call) -> jstring { return call.string(value ? value : ""); };
}
auto bytes(const unsigned char* data, int length) {
    return [data, length](JavaStaticCall& call) -> jbyteArray {
        return call.bytes(data, data && length > 0 ? length : 0);
    };
}
auto shortArg(int value) {
    return [value](JavaStaticCall&) -> jint { return shortOf(value); };  // promoted, as varargs do
}
auto intArg(int value) {
    return [value](JavaStaticCall&) -> jint { return value; };
}
auto boolArg(bool value) {
    return [value](JavaStaticCall&) -> jint { return value ? JNI_TRUE : JNI_FALSE; };
}

}  // namespace

extern "C" {

int BlueMeshManagerJNI_init() { return callInt("BlueMeshManagerJNI_init", "init", "()I"); }

bool BlueMeshManagerJNI_initBle() { return callBool("BlueMeshManagerJNI_initBle", "initBle", "()Z"); }

bool BlueMeshManagerJNI_checkPermission() {
    return callBool("BlueMeshManagerJNI_checkPermission", "checkPermission", "()Z");
}

void BlueMeshManagerJNI_startScan(const char* filter, bool flag) {
    callVoid("BlueMeshManagerJNI_startScan", "startScan", "(Ljava/lang/String;Z)V", text(filter),
             boolArg(flag));
}

void BlueMeshManagerJNI_stopScan() { callVoid("BlueMeshManagerJNI_stopScan", "stopScan", "()V"); }

void BlueMeshManagerJNI_connect(const char* address) {
    callVoid("BlueMeshManagerJNI_connect", "connect", "(Ljava/lang/String;)V", text(address));
}

void BlueMeshManagerJNI_disconnect() { callVoid("BlueMeshManagerJNI_disconnect", "disconnect", "()V"); }

void BlueMeshManagerJNI_meshDestroy() { callVoid("BlueMeshManagerJNI_meshDestroy", "meshDestroy", "()V"); }

int BlueMeshManagerJNI_addConfigurationClient() {
    return callInt("BlueMeshManagerJNI_addConfigurationClient", "addConfigurationClient", "()I");
}

void BlueMeshManagerJNI_inviteStartProvision(const char* address, const unsigned char* uuid, int unicast) {
    callVoid("BlueMeshManagerJNI_inviteStartProvision", "inviteStartProvision", "(Ljava/lang/String;[BS)V",
             text(address), bytes(uuid, 16), shortArg(unicast));
}

int BlueMeshManagerJNI_getCompositionData(const char* address, int unicast) {
    return callInt("BlueMeshManagerJNI_getCompositionData", "getCompositionData", "(Ljava/lang/String;S)I",
                   text(address), shortArg(unicast));
}

int BlueMeshManagerJNI_addDevKey(const unsigned char* key, int unicast) {
    return callInt("BlueMeshManagerJNI_addDevKey", "addDevKey", "([BS)I", bytes(key, 16), shortArg(unicast));
}

int BlueMeshManagerJNI_deleteDevKey(int unicast) {
    return callInt("BlueMeshManagerJNI_deleteDevKey", "deleteDevKey", "(S)I", shortArg(unicast));
}

int BlueMeshManagerJNI_addAppKey(const char* address, int unicast) {
    return callInt("BlueMeshManagerJNI_addAppKey", "addAppKey", "(Ljava/lang/String;S)I", text(address),
                   shortArg(unicast));
}

void BlueMeshManagerJNI_bindModel(const char* address, int unicast) {
    callVoid("BlueMeshManagerJNI_bindModel", "bindModel", "(Ljava/lang/String;S)V", text(address),
             shortArg(unicast));
}

int BlueMeshManagerJNI_bindOrloModel() {
    return callInt("BlueMeshManagerJNI_bindOrloModel", "bindOrloModel", "()I");
}

void BlueMeshManagerJNI_provData(int type, int destination, const unsigned char* data, int length) {
    callVoid("BlueMeshManagerJNI_provData", "provData", "(IS[B)V", intArg(type), shortArg(destination),
             bytes(data, length));
}

void BlueMeshManagerJNI_sendData(int destination, const unsigned char* data, int length) {
    callVoid("BlueMeshManagerJNI_sendData", "sendData", "(S[B)V", shortArg(destination), bytes(data, length));
}

void BlueMeshManagerJNI_addSubscription(int unicast, int element, int group) {
    callVoid("BlueMeshManagerJNI_addSubscription", "addSubscription", "(SSS)V", shortArg(unicast),
             shortArg(element), shortArg(group));
}

void BlueMeshManagerJNI_deleteSubscription(int unicast, int element, int group) {
    callVoid("BlueMeshManagerJNI_deleteSubscription", "deleteSubscription", "(SSS)V", shortArg(unicast),
             shortArg(element), shortArg(group));
}

void BlueMeshManagerJNI_deleteAllSubscription(int unicast, int element) {
    callVoid("BlueMeshManagerJNI_deleteAllSubscription", "deleteAllSubscription", "(SS)V", shortArg(unicast),
             shortArg(element));
}

void BlueMeshManagerJNI_getVendorModelSubscription(int unicast) {
    callVoid("BlueMeshManagerJNI_getVendorModelSubscription", "getVendorModelSubscription", "(S)V",
             shortArg(unicast));
}

void BlueMeshManagerJNI_readStatus() { callVoid("BlueMeshManagerJNI_readStatus", "readStatus", "()V"); }

void BlueMeshManagerJNI_setBinFilePath(const char* path) {
    callVoid("BlueMeshManagerJNI_setBinFilePath", "setBinFilePath", "(Ljava/lang/String;)V", text(path));
}

void BlueMeshManagerJNI_setOtaBinFileRaw(const unsigned char* data, int length) {
    callVoid("BlueMeshManagerJNI_setOtaBinFileRaw", "setOtaBinFileRaw", "([B)V", bytes(data, length));
}

void BlueMeshManagerJNI_StartOTAUpdate() {
    callVoid("BlueMeshManagerJNI_StartOTAUpdate", "StartOTAUpdate", "()V");
}

bool BlueMeshManagerJNI_checkIsOTAing() {
    // Declared "()B": any non-zero byte means an update is running.
    bool answer = false;
    {
        JavaStaticCall call(kMeshClass, "checkIsOTAing", "()B");
        if (call.found()) answer = call.callByte() != 0;
    }
    trace("BlueMeshManagerJNI_checkIsOTAing");
    return answer;
}

void BlueMeshManagerJNI_doApply() { callVoid("BlueMeshManagerJNI_doApply", "doApply", "()V"); }

void BlueMeshManagerJNI_vibrate(int milliseconds) {
    callVoid("BlueMeshManagerJNI_vibrate", "vibrate", "(I)V", intArg(milliseconds));
}

void BlueMeshManagerJNI_clearAllData(const char* value) {
    {
        JavaStaticCall call("AppActivity", "clearAllCache", "(Ljava/lang/String;)V");
        call.callVoid(call.string(value ? value : ""));
    }
    trace("BlueMeshManagerJNI_clearAllData");
}

}  // extern "C"

// Entry points of the Java mesh stack's class BlueMeshManager. They run on Java threads: each
// copies its arguments, posts one call of a link-service handler to the engine thread and
// returns. The handlers therefore run one after the other, in posting order, at the next frame.
#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bridge/JavaText.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "mesh/WirelessBlueService.h"

namespace {

constexpr bool samePackage(const char* a, const char* b) {
    return *a == *b && (*a == '\0' || samePackage(a + 1, b + 1));
}
static_assert(samePackage(KIT_JAVA_PACKAGE, "org/robokit/companion"),
              "the native names must follow KIT_JAVA_PACKAGE");

constexpr const char* kTag = "BlueMeshManager";
// Device keys and beacon UUIDs are 16 bytes; a shorter array cannot be read as one.
constexpr jsize kKeyBytes = 16;

void trace(const char* entry) { engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "%s", entry); }

template <typename Work>
void post(Work work) {
    engine::engineRunQueue().post([work = std::move(work)]() {
        if (WirelessBlueService* service = WirelessBlueService::getInstance()) work(service);
    });
}

std::vector<unsigned char> copyBytes(JNIEnv* env, jbyteArray array) {
    std::vector<unsigned char> bytes;
    if (!array) return bytes;
    const jsize length = env->GetArrayLength(array);
    if (length <= 0) return bytes;
    bytes.resize(static_cast<std::size_t>(length));
    env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

std::string text(JNIEnv* env, jstring value) { return javatext::javaStringText(env, value); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnLeScan(JNIEnv* env, jclass, jstring name,
                                                                            jstring address, jint rssi,
                                                                            jbyteArray uuid, jint oobInfo,
                                                                            jbyteArray uriHash) {
    std::vector<unsigned char> id = copyBytes(env, uuid);
    if (id.size() < static_cast<std::size_t>(kKeyBytes)) {
        trace("mOnLeScan without a whole uuid");
        return;
    }
    trace("mOnLeScan");
    std::vector<unsigned char> hashBytes = copyBytes(env, uriHash);
    std::string hash(hashBytes.begin(), hashBytes.end());
    hash = hash.substr(0, hash.find('\0'));
    post([n = text(env, name), a = text(env, address), rssi = static_cast<int>(rssi), id = std::move(id),
          oob = static_cast<std::int16_t>(oobInfo), hash = std::move(hash)](WirelessBlueService* service) {
        service->onLeScan(n, a, rssi, id.data(), static_cast<int>(id.size()), oob, hash);
    });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnUpdateRssi(JNIEnv* env, jclass,
                                                                                jstring value, jint rssi) {
    trace("mOnUpdateRssi");
    post([t = text(env, value), rssi = static_cast<int>(rssi)](WirelessBlueService* service) {
        service->onUpdateRssi(t, rssi);
    });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshProvisionServiceFound(JNIEnv*,
                                                                                               jclass) {
    trace("mOnMeshProvisionServiceFound");
    post([](WirelessBlueService* service) { service->onMeshProvisionServiceFound(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshProxyServiceFound(JNIEnv*, jclass) {
    trace("mOnMeshProxyServiceFound");
    post([](WirelessBlueService* service) { service->onMeshProxyServiceFound(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshProvCapReceived(
    JNIEnv*, jclass, jint elements, jint algorithms, jint publicKeyType, jint staticOobType,
    jint outputOobSize, jint outputOobAction, jint inputOobSize, jint inputOobAction) {
    trace("mOnMeshProvCapReceived");
    const int values[8] = {
        static_cast<std::uint8_t>(elements),      static_cast<std::uint16_t>(algorithms),
        static_cast<std::uint8_t>(publicKeyType), static_cast<std::uint8_t>(staticOobType),
        static_cast<std::uint8_t>(outputOobSize), static_cast<std::uint16_t>(outputOobAction),
        static_cast<std::uint8_t>(inputOobSize),  static_cast<std::uint16_t>(inputOobAction)};
    post([v = std::vector<int>(values, values + 8)](WirelessBlueService* service) {
        service->onMeshProvCapReceived(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshProvStateChanged(
    JNIEnv* env, jclass, jboolean success, jbyteArray deviceKey, jshort unicast) {
    std::vector<unsigned char> key = copyBytes(env, deviceKey);
    if (key.size() < static_cast<std::size_t>(kKeyBytes)) {
        trace("mOnMeshProvStateChanged without a whole device key");
        return;
    }
    trace("mOnMeshProvStateChanged");
    post([ok = success == JNI_TRUE, key = std::move(key), address = static_cast<int>(unicast)](
             WirelessBlueService* service) { service->onMeshProvStateChanged(ok, key.data(), address); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshAliProvisioningResponse(JNIEnv*,
                                                                                                 jclass,
                                                                                                 jbyteArray,
                                                                                                 jbyteArray) {
    trace("mOnMeshAliProvisioningResponse");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshAliProvisioningConfirmationDevice(
    JNIEnv*, jclass, jbyteArray, jbyteArray, jbyteArray) {
    trace("mOnMeshAliProvisioningConfirmationDevice");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshConfigCompositionReceived(JNIEnv*,
                                                                                                   jclass) {
    trace("mOnMeshConfigCompositionReceived");
    post([](WirelessBlueService* service) { service->onMeshConfigCompositionReceived(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshConfigAppKeyStatusReceived(JNIEnv*,
                                                                                                    jclass) {
    trace("mOnMeshConfigAppKeyStatusReceived");
    post([](WirelessBlueService* service) { service->onMeshConfigAppKeyStatusReceived(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mBindModelFinish(JNIEnv*, jclass) {
    trace("mBindModelFinish");
    post([](WirelessBlueService* service) { service->bindModelFinish(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnMeshInitDone(JNIEnv*, jclass) {
    trace("mOnMeshInitDone");
    post([](WirelessBlueService* service) { service->onMeshInitDone(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnNormalScan(JNIEnv* env, jclass,
                                                                                jstring name, jstring address,
                                                                                jint rssi) {
    trace("mOnNormalScan");
    post([n = text(env, name), a = text(env, address), rssi = static_cast<int>(rssi)](
             WirelessBlueService* service) { service->onNormalScan(n, a, rssi); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnGattConnected(JNIEnv*, jclass) {
    trace("mOnGattConnected");
    post([](WirelessBlueService* service) { service->onGattConnected(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnGattDisconnected(JNIEnv*, jclass) {
    trace("mOnGattDisconnected");
    post([](WirelessBlueService* service) { service->onGattDisconnected(); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mOnReadData(JNIEnv* env, jclass,
                                                                              jstring sender,
                                                                              jbyteArray data) {
    std::vector<unsigned char> bytes = copyBytes(env, data);
    if (bytes.empty()) {
        trace("mOnReadData without data");
        return;
    }
    trace("mOnReadData");
    post([s = text(env, sender), bytes = std::move(bytes)](WirelessBlueService* service) {
        service->onReadData(s, bytes.data(), static_cast<int>(bytes.size()));
    });
}

// The stack reports how the update ended: 1 when the module took the whole image.
JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mFinalResult(JNIEnv*, jclass, jint result) {
    trace("mFinalResult");
    post([value = static_cast<int>(result)](WirelessBlueService* service) { service->updateResult(value); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mSubItemResult(JNIEnv*, jclass, jint) {
    trace("mSubItemResult");
    post([](WirelessBlueService*) { trace("subItemResult"); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mStartItem(JNIEnv*, jclass, jint) {
    trace("mStartItem");
    post([](WirelessBlueService*) { trace("startItem"); });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_mProgress(JNIEnv*, jclass,
                                                                            jfloat progress) {
    trace("mProgress");
    post([value = static_cast<float>(progress)](WirelessBlueService* service) {
        service->updateProgress(value);
    });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_setBlueState(JNIEnv*, jclass, jint state) {
    trace("setBlueState");
    post([value = static_cast<int>(state)](WirelessBlueService* service) {
        if (service->getBlueStateCallback()) service->getBlueStateCallback()(value);
    });
}

JNIEXPORT void JNICALL
Java_org_robokit_companion_BlueMeshManager_onMeshConfigSubscriptionStatusReceivedAndroid(JNIEnv*, jclass,
                                                                                         jint status,
                                                                                         jshort first,
                                                                                         jshort second) {
    trace("onMeshConfigSubscriptionStatusReceivedAndroid");
    post([status = static_cast<int>(status), a = static_cast<int>(first),
          b = static_cast<int>(static_cast<std::uint16_t>(second))](WirelessBlueService* service) {
        service->onMeshConfigSubscriptionStatusReceived(status, a, b);
    });
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BlueMeshManager_onMeshConfigModelSubscriptionListReceived(
    JNIEnv* env, jclass, jint status, jshort unicast, jstring list) {
    trace("onMeshConfigModelSubscriptionListReceived");
    post([status = static_cast<int>(status), address = static_cast<int>(unicast),
          t = text(env, list)](WirelessBlueService* service) {
        service->onEventModelSububscriptionListAndroid(status, address, t);
    });
}

}  // extern "C"

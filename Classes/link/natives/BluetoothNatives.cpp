// Entry points of the Java part's Bluetooth class and of the activity's game
// pad. They run on Java threads: each copies its arguments and posts the work
// to the engine thread, except the three that only touch an atomic number of
// the link.
#include <jni.h>

#include <string>
#include <utility>
#include <vector>

#include "bridge/JavaText.h"
#include "engine/Log.h"
#include "engine/RunQueue.h"
#include "link/BlueService.h"

namespace {

// Compares the two texts one character per call and is true only when both end at the same place,
// so a mere prefix does not pass. Being constexpr, it lets the check below stop the build instead
// of leaving Java with native methods it cannot find at run time.
constexpr bool samePackage(const char* a, const char* b) {
    return *a == *b && (*a == '\0' || samePackage(a + 1, b + 1));
}
// The exported names below spell the package out.
static_assert(samePackage(KIT_JAVA_PACKAGE, "org/robokit/companion"),
              "the native names must follow KIT_JAVA_PACKAGE");

constexpr const char* kTag = "BluetoothJNI";

constexpr int kJoystickMode = 7;

// Takes any callable that accepts a BlueService pointer. The service is looked up when the work
// runs, not when it is posted, so a null instance at that moment drops the work quietly.
template <typename Work>
void post(Work work) {
    engine::engineRunQueue().post([work = std::move(work)]() {
        if (BlueService* service = BlueService::getInstance()) work(service);
    });
}

// The entry points call this after post(), so a line in the log tells that the work was queued,
// not that it has run.
void trace(const char* entry) { engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "%s", entry); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_foundedDeviceChanged(JNIEnv* env, jclass,
                                                                                      jstring device) {
    // The text must be copied here: the JNIEnv belongs to this thread and the jstring reference
    // ends with this call, while the posted work runs later.
    std::string text = javatext::javaStringText(env, device);
    post([text = std::move(text)](BlueService* service) { service->foundedDeviceChanged(text); });
    trace("foundedDeviceChanged");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_deviceConnected(JNIEnv* env, jclass,
                                                                                 jstring first,
                                                                                 jstring second) {
    std::string a = javatext::javaStringText(env, first);
    std::string b = javatext::javaStringText(env, second);
    post([a = std::move(a), b = std::move(b)](BlueService* service) { service->deviceConnected(a, b); });
    trace("deviceConnected");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_bytesReceived(JNIEnv* env, jclass,
                                                                               jbyteArray data) {
    // Stays empty for a null or zero-length array; the work is posted all the same, with a length
    // of 0.
    std::vector<unsigned char> bytes;
    if (data) {
        const jsize length = env->GetArrayLength(data);
        if (length > 0) {
            bytes.resize(static_cast<std::size_t>(length));
            jbyte* elements = env->GetByteArrayElements(data, nullptr);
            if (elements) {
                std::copy(elements, elements + length, reinterpret_cast<jbyte*>(bytes.data()));
                // JNI_ABORT releases the elements without copying them back, as they were only
                // read.
                env->ReleaseByteArrayElements(data, elements, JNI_ABORT);
            } else {
                // The vector was already sized and filled with zeros; without this clear a failed
                // access would be delivered as that many zero bytes.
                bytes.clear();
            }
        }
    }
    post([bytes = std::move(bytes)](BlueService* service) {
        // The pointer is into the vector held by the posted work, so it is good only for the
        // length of this call.
        service->bytesReceived(bytes.data(), static_cast<int>(bytes.size()));
    });
    trace("bytesReceived");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_deviceDisconnected(JNIEnv*, jclass) {
    post([](BlueService* service) { service->deviceDisconnected(); });
    trace("deviceDisconnected");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_shakeHandle(JNIEnv*, jclass) {
    post([](BlueService* service) { service->shakeHandsCallfun(0); });
    trace("shakeHandle");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_deviceBluetoothState(JNIEnv*, jclass,
                                                                                      jint state) {
    const int value = state;
    post([value](BlueService* service) { service->deviceBluetoothState(value); });
    trace("deviceBluetoothState");
}

JNIEXPORT jint JNICALL Java_org_robokit_companion_BluetoothUtils_getRecivedState(JNIEnv*, jclass) {
    BlueService* service = BlueService::existingInstance();
    // Answered directly on the calling thread, because Java needs the value at once. Without a
    // service the answer is 0.
    const int state = service ? service->getByteReceivedState() : 0;
    engine::log("getRecivedState %d", state);
    return state;
}

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_gamePadkeyDown(JNIEnv*, jclass) {
    post([](BlueService* service) { service->moveRockerTest(); });
    trace("gamePadkeyDown");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_gamePadMotionEventMove(JNIEnv*, jclass, jint x,
                                                                                     jint y) {
    const int stickX = x;
    const int stickY = y;
    post([stickX, stickY](BlueService* service) {
        // Stick values are forwarded only in mode 7. In any other mode the event stops everything
        // and asks for mode 7, and its own x and y are dropped; movement begins with a later event
        // that finds the mode changed.
        if (service->getSwitchNum() == kJoystickMode) {
            service->move(stickX, stickY, false, false);
        } else {
            service->allStop();
            service->SwitchState(kJoystickMode);
        }
    });
    trace("gamePadMotionEventMove");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_setJoystickMode(JNIEnv*, jclass) {
    // A static store that needs no instance, so it is called here without going through post().
    BlueService::storeHandleState(HandleJoystickOn);
    trace("setJoystickMode");
}

JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_resetJoystickMode(JNIEnv*, jclass) {
    BlueService::storeHandleState(HandleJoystickOff);
    trace("resetJoystickMode");
}

}  // extern "C"

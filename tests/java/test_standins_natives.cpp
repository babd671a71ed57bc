// The library's natives as the stand-ins reach them, recording each call.
#include "test_standins_natives.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "engine/JniUtils.h"
#include "java/ClassRegistry.h"
#include "java/JavaEnv.h"
#include "java/JavaMachine.h"

namespace standins_test {

namespace {

// Holds both ends of the JNI boundary for the tests. The extern "C" functions are the natives that
// Java code calls; apart from the state getter, each appends one event to a shared list. The call
// helpers go the other way: they look up a class and a static method, call it with a jvalue array,
// note and clear a Java exception, and release their references. Natives may run on Java threads
// while a test reads, so the list is touched only under its mutex and handed out as a copy.
std::mutex eventsMutex;
std::vector<NativeEvent> events;
// Atomic because a test sets it on one thread while a native may read it on another.
std::atomic<int> receivedState{0};
// Kept per thread, like a pending Java exception, so takeException must be called on the thread
// that made the call.
thread_local std::string lastException;

std::string text(JNIEnv* env, jstring s) { return engine::JniUtils::jstring2string(env, s); }

void record(const char* method, std::vector<std::string> texts = {}, std::vector<int> numbers = {},
            std::vector<std::uint8_t> bytes = {}) {
    // The thread id is taken here, on the thread that called the native, which lets tests check
    // where an event came from. The event is built before locking, so the mutex is held only for
    // the append.
    NativeEvent e{method, std::move(texts), std::move(numbers), std::move(bytes), std::this_thread::get_id()};
    std::lock_guard<std::mutex> lock(eventsMutex);
    events.push_back(std::move(e));
}

// Looks up the env of the calling thread each time, because a JNIEnv must not be used on another
// thread.
JNIEnv* env() { return javapart::attachCurrentThread(); }

jclass findClass(JNIEnv* e, const std::string& cls) {
    jclass c = e->FindClass(javapart::ClassRegistry::fullName(cls).c_str());
    if (!c) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // in that state, so it is cleared before the C++ exception leaves.
        e->ExceptionClear();
        throw std::runtime_error("no class " + cls);
    }
    return c;
}

jmethodID findMethod(JNIEnv* e, jclass c, const std::string& cls, const std::string& method,
                     const std::string& sig) {
    jmethodID m = e->GetStaticMethodID(c, method.c_str(), sig.c_str());
    if (!m) {
        e->ExceptionClear();
        // On failure this function releases the caller's class reference, because the throw skips
        // the DeleteLocalRef at the end of the caller. On success the caller still owns it.
        e->DeleteLocalRef(c);
        throw std::runtime_error("no method " + cls + "." + method + sig);
    }
    return m;
}

void afterCall(JNIEnv* e) {
    // Emptied first, so after a call that went well takeException does not return the exception of
    // an earlier one.
    lastException.clear();
    if (!e->ExceptionCheck()) return;
    auto& jenv = javapart::JavaEnv::from(e, "afterCall");
    // The type name has to be read before ExceptionClear, which drops the pending exception.
    lastException = jenv.pending() ? jenv.pending()->typeName() : "?";
    e->ExceptionClear();
}

}  // namespace

// Returns a copy, so a caller can loop over it while natives go on adding events.
std::vector<NativeEvent> nativeEvents() {
    std::lock_guard<std::mutex> lock(eventsMutex);
    return events;
}

std::vector<NativeEvent> nativeEventsOf(const std::string& method) {
    std::vector<NativeEvent> out;
    // Takes the lock only through nativeEvents. Locking here as well would block, as std::mutex is
    // not recursive. The match is on the whole name, such as "BluetoothUtils.bytesReceived".
    for (auto& e : nativeEvents()) {
        if (e.method == method) out.push_back(e);
    }
    return out;
}

std::vector<std::string> nativeNames() {
    std::vector<std::string> out;
    for (auto& e : nativeEvents()) out.push_back(e.method);
    return out;
}

// Removes only what has been recorded so far. Work still under way can add events afterwards, so a
// test that needs an empty list settles first.
void clearNativeEvents() {
    std::lock_guard<std::mutex> lock(eventsMutex);
    events.clear();
}

void setReceivedState(int state) { receivedState = state; }

// Keeps the env of the constructing thread. Local references belong to one thread, so the builder
// has to be filled, used and destroyed on that same thread.
JArgs::JArgs() : env_(env()) {}

JArgs::~JArgs() {
    // The references live as long as the builder. A temporary written inside a call expression is
    // destroyed at the end of the full expression, after the Java method has returned.
    for (jobject r : refs_) env_->DeleteLocalRef(r);
}

JArgs& JArgs::text(const std::string& value) {
    jvalue v;
    v.l = env_->NewStringUTF(value.c_str());
    // The handle is stored twice: in refs_ for the release and in values_ for the call. The order
    // of the builder calls is the order of the Java parameters.
    refs_.push_back(v.l);
    values_.push_back(v);
    return *this;
}

JArgs& JArgs::bytes(const std::vector<std::uint8_t>& value) {
    jbyteArray a = env_->NewByteArray(static_cast<jsize>(value.size()));
    // An empty vector may have a null data pointer, so the copy is skipped; the method still gets
    // a real array of length 0.
    if (!value.empty()) {
        env_->SetByteArrayRegion(a, 0, static_cast<jsize>(value.size()),
                                 reinterpret_cast<const jbyte*>(value.data()));
    }
    refs_.push_back(a);
    jvalue v;
    v.l = a;
    values_.push_back(v);
    return *this;
}

JArgs& JArgs::number(int value) {
    jvalue v;
    v.i = value;
    values_.push_back(v);
    return *this;
}

JArgs& JArgs::flag(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    values_.push_back(v);
    return *this;
}

JArgs& JArgs::null() {
    jvalue v;
    v.l = nullptr;
    // A null needs no release, so it goes into values_ only.
    values_.push_back(v);
    return *this;
}

void callVoid(const std::string& cls, const std::string& method, const std::string& sig, const JArgs& args) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    jmethodID m = findMethod(e, c, cls, method, sig);
    // The A form takes its arguments from the array according to the signature and is given no
    // count, so args must hold at least as many values as sig names. For "(Z)V" that is one flag.
    e->CallStaticVoidMethodA(c, m, args.values());
    // A Java exception does not become a C++ one: the helper returns normally, and the test asks
    // takeException for the type name. Only a failed lookup throws.
    afterCall(e);
    e->DeleteLocalRef(c);
}

bool callBool(const std::string& cls, const std::string& method, const std::string& sig, const JArgs& args) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    jmethodID m = findMethod(e, c, cls, method, sig);
    jboolean r = e->CallStaticBooleanMethodA(c, m, args.values());
    afterCall(e);
    e->DeleteLocalRef(c);
    // If the method threw, the result has no meaning, so a test that expects an exception should
    // look at takeException and not at this value.
    return r == JNI_TRUE;
}

int callInt(const std::string& cls, const std::string& method, const std::string& sig, const JArgs& args) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    jmethodID m = findMethod(e, c, cls, method, sig);
    jint r = e->CallStaticIntMethodA(c, m, args.values());
    afterCall(e);
    e->DeleteLocalRef(c);
    return r;
}

std::string callText(const std::string& cls, const std::string& method, const std::string& sig,
                     const JArgs& args) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    jmethodID m = findMethod(e, c, cls, method, sig);
    auto r = static_cast<jstring>(e->CallStaticObjectMethodA(c, m, args.values()));
    // The exception is cleared before the string is read, because JNI string functions must not be
    // called while one is pending.
    afterCall(e);
    // A null result becomes an empty string, so a caller cannot tell null from "".
    std::string out = r ? engine::JniUtils::jstring2string(e, r) : std::string();
    if (r) e->DeleteLocalRef(r);
    e->DeleteLocalRef(c);
    return out;
}

std::string takeException() {
    std::string out = lastException;
    // Reading empties the slot, so a second call in a row returns an empty string.
    lastException.clear();
    return out;
}

bool jniFinds(const std::string& cls, const std::string& method, const std::string& sig) {
    JNIEnv* e = env();
    jclass c = e->FindClass(javapart::ClassRegistry::fullName(cls).c_str());
    if (!c) {
        // Unlike findClass, a miss is an ordinary answer here, so the exception is dropped and
        // false is returned.
        e->ExceptionClear();
        return false;
    }
    jmethodID m = e->GetStaticMethodID(c, method.c_str(), sig.c_str());
    if (!m) e->ExceptionClear();
    e->DeleteLocalRef(c);
    // The method ID is only compared with null, so it does not matter that the class reference is
    // already gone.
    return m != nullptr;
}

}  // namespace standins_test

using standins_test::record;

extern "C" {

// BluetoothUtils
JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_foundedDeviceChanged(JNIEnv* env, jclass,
                                                                                      jstring device) {
    // The VM finds a native by a name built from package, class and method, so the function name
    // must keep the exact spelling of the Java declaration. The text is copied at once because the
    // reference is valid only during this call.
    record("BluetoothUtils.foundedDeviceChanged", {standins_test::text(env, device)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_deviceConnected(JNIEnv* env, jclass,
                                                                                 jstring first,
                                                                                 jstring second) {
    record("BluetoothUtils.deviceConnected",
           {standins_test::text(env, first), standins_test::text(env, second)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_bytesReceived(JNIEnv* env, jclass,
                                                                               jbyteArray data) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(env->GetArrayLength(data)));
    jbyte* elements = env->GetByteArrayElements(data, nullptr);
    // The copy is skipped for an empty array, where the pointers involved need not be valid.
    if (!bytes.empty()) std::memcpy(bytes.data(), elements, bytes.size());
    // Needed for an empty array too, since each Get must be paired with a Release. JNI_ABORT frees
    // the buffer without copying it back, which fits because the data was only read.
    env->ReleaseByteArrayElements(data, elements, JNI_ABORT);
    record("BluetoothUtils.bytesReceived", {}, {}, std::move(bytes));
}
JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_deviceDisconnected(JNIEnv*, jclass) {
    record("BluetoothUtils.deviceDisconnected");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_shakeHandle(JNIEnv*, jclass) {
    record("BluetoothUtils.shakeHandle");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_BluetoothUtils_deviceBluetoothState(JNIEnv*, jclass,
                                                                                      jint state) {
    // The empty braces stand for the texts, so the state lands in numbers; bytes is left at its
    // default.
    record("BluetoothUtils.deviceBluetoothState", {}, {state});
}
JNIEXPORT jint JNICALL Java_org_robokit_companion_BluetoothUtils_getRecivedState(JNIEnv*, jclass) {
    // Returns what setReceivedState stored, 0 at first, and adds no event, so polling it does not
    // disturb tests that compare the event list.
    return standins_test::receivedState.load();
}

// AppActivity
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_gamePadkeyDown(JNIEnv*, jclass) {
    record("AppActivity.gamePadkeyDown");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_gamePadMotionEventMove(JNIEnv*, jclass, jint x,
                                                                                     jint y) {
    // Stored in parameter order, so numbers[0] is x and numbers[1] is y.
    record("AppActivity.gamePadMotionEventMove", {}, {x, y});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_setJoystickMode(JNIEnv*, jclass) {
    record("AppActivity.setJoystickMode");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_resetJoystickMode(JNIEnv*, jclass) {
    record("AppActivity.resetJoystickMode");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_getContextss(JNIEnv* env, jclass,
                                                                           jstring message) {
    record("AppActivity.getContextss", {standins_test::text(env, message)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_saveSucess(JNIEnv* env, jclass, jint code,
                                                                         jstring path) {
    // The values are sorted by type and not by position: the path goes to texts[0], although it is
    // the second parameter, and the code to numbers[0].
    record("AppActivity.saveSucess", {standins_test::text(env, path)}, {code});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_AppActivity_cancel(JNIEnv*, jclass, jint code) {
    record("AppActivity.cancel", {}, {code});
}

// Speech, sign-in, update, storage, scanning
JNIEXPORT void JNICALL Java_org_robokit_companion_VoiceUitty_printResult(JNIEnv* env, jclass, jstring text) {
    record("VoiceUitty.printResult", {standins_test::text(env, text)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_VoiceUitty_errorVoice(JNIEnv*, jclass) {
    record("VoiceUitty.errorVoice");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_XunFeiUtils_errorHecheng(JNIEnv*, jclass) {
    record("XunFeiUtils.errorHecheng");
}
JNIEXPORT void JNICALL Java_org_robokit_companion_DornilLoginUtils_loginCallback(JNIEnv* env, jclass,
                                                                                 jstring a, jstring b,
                                                                                 jstring c) {
    // All three strings go into texts in parameter order, so a test reads a, b and c as texts[0]
    // to texts[2].
    record("DornilLoginUtils.loginCallback",
           {standins_test::text(env, a), standins_test::text(env, b), standins_test::text(env, c)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_QQLoginUtile_qqLoginCallback(JNIEnv* env, jclass, jstring a,
                                                                               jstring b, jstring c) {
    record("QQLoginUtile.qqLoginCallback",
           {standins_test::text(env, a), standins_test::text(env, b), standins_test::text(env, c)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_SDKCommonUtils_loginResultCallback(JNIEnv*, jclass,
                                                                                     jint code) {
    record("SDKCommonUtils.loginResultCallback", {}, {code});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_UpdateHelper_showDialog(JNIEnv* env, jclass, jstring a,
                                                                          jstring b, jstring c) {
    record("UpdateHelper.showDialog",
           {standins_test::text(env, a), standins_test::text(env, b), standins_test::text(env, c)});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_PelfinLocalStorage_saveID(JNIEnv*, jclass, jint id) {
    record("PelfinLocalStorage.saveID", {}, {id});
}
JNIEXPORT void JNICALL Java_org_robokit_companion_CaptureActivity_qrScanResult(JNIEnv* env, jclass,
                                                                               jstring text) {
    // The helper is written with its namespace because the parameter of the same name hides it
    // inside this function.
    record("CaptureActivity.qrScanResult", {standins_test::text(env, text)});
}

}  // extern "C"

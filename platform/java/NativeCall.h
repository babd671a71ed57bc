#pragma once
// Calling the library's native entry points as Java does. The entry point is
// bound by its JNI name, Java_<package>_<Class>_<method> with JNI's mangling,
// through dlsym on the running program (test programs export their symbols),
// and called on the calling thread's env (attached when needed) with the
// arguments converted to Java values:
//
//   javapart::callNative("BluetoothUtils", "bytesReceived", std::vector<uint8_t>{...});
//   int state = javapart::callNative<int>("BluetoothUtils", "getRecivedState");
//
// Arguments: bool, short, int, int64_t, float, double, std::string or a C string
// (a new String), std::vector<uint8_t> (a new byte[]), nullptr (a null
// reference). Results: void, bool, int, int64_t, float, double, std::string.
// As in a JVM, the call runs in a local frame of its own, so the argument
// references and whatever the native leaves behind are released after it.
// A class name without '/' is a class of the kit's package.
#include <jni.h>

#include <cstdint>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "java/JavaException.h"

namespace javapart {

// JNI's mangling of one name: '/' -> '_', '_' -> "_1", ';' -> "_2", '[' -> "_3",
// other non-alphanumerics -> "_0xxxx" (UTF-16, lower-case hex).
std::string jniMangle(const std::string& name);
// "Java_org_robokit_companion_BluetoothUtils_bytesReceived"
std::string nativeSymbolName(const std::string& className, const std::string& methodName);
// The entry point's address, or null when the program has none; found addresses are cached.
void* findNative(const std::string& className, const std::string& methodName);
bool hasNative(const std::string& className, const std::string& methodName);

// The frame of one native call on the calling thread.
class NativeCall {
public:
    NativeCall(const std::string& className, const std::string& methodName);
    ~NativeCall();
    NativeCall(const NativeCall&) = delete;
    NativeCall& operator=(const NativeCall&) = delete;

    // Throws std::runtime_error when the program has no such entry point.
    void* entry() const;
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }

    jstring newString(const char* text);
    jbyteArray newBytes(const std::vector<std::uint8_t>& bytes);
    std::string readString(jstring text);

    // Ends the frame; throws JavaException when the native left an exception pending.
    void finish();

private:
    void endFrame();

    std::string className_;
    std::string methodName_;
    void* entry_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    std::size_t depth_ = 0;
    bool finished_ = false;
};

namespace detail {

template <typename T, typename = void>
struct NativeArg;  // an argument type callNative cannot pass to Java

template <>
struct NativeArg<bool> {
    using Jni = jboolean;
    static Jni convert(NativeCall&, bool v) { return v ? JNI_TRUE : JNI_FALSE; }
};
template <>
struct NativeArg<short> {
    using Jni = jshort;
    static Jni convert(NativeCall&, short v) { return v; }
};
template <>
struct NativeArg<int> {
    using Jni = jint;
    static Jni convert(NativeCall&, int v) { return v; }
};
template <>
struct NativeArg<long> {
    using Jni = jlong;
    static Jni convert(NativeCall&, long v) { return v; }
};
template <>
struct NativeArg<long long> {
    using Jni = jlong;
    static Jni convert(NativeCall&, long long v) { return static_cast<jlong>(v); }
};
template <>
struct NativeArg<float> {
    using Jni = jfloat;
    static Jni convert(NativeCall&, float v) { return v; }
};
template <>
struct NativeArg<double> {
    using Jni = jdouble;
    static Jni convert(NativeCall&, double v) { return v; }
};
template <>
struct NativeArg<std::string> {
    using Jni = jstring;
    static Jni convert(NativeCall& call, const std::string& v) { return call.newString(v.c_str()); }
};
template <>
struct NativeArg<const char*> {
    using Jni = jstring;
    static Jni convert(NativeCall& call, const char* v) { return call.newString(v); }
};
template <>
struct NativeArg<char*> : NativeArg<const char*> {};
template <std::size_t N>
struct NativeArg<char[N]> : NativeArg<const char*> {};
template <>
struct NativeArg<std::vector<std::uint8_t>> {
    using Jni = jbyteArray;
    static Jni convert(NativeCall& call, const std::vector<std::uint8_t>& v) { return call.newBytes(v); }
};
template <>
struct NativeArg<std::nullptr_t> {
    using Jni = jobject;
    static Jni convert(NativeCall&, std::nullptr_t) { return nullptr; }
};

template <typename R>
struct NativeResult;  // a result type callNative cannot take from Java

template <>
struct NativeResult<void> {
    using Jni = void;
};
template <>
struct NativeResult<bool> {
    using Jni = jboolean;
    static bool convert(NativeCall&, jboolean v) { return v != JNI_FALSE; }
};
template <>
struct NativeResult<int> {
    using Jni = jint;
    static int convert(NativeCall&, jint v) { return v; }
};
template <>
struct NativeResult<std::int64_t> {
    using Jni = jlong;
    static std::int64_t convert(NativeCall&, jlong v) { return v; }
};
template <>
struct NativeResult<float> {
    using Jni = jfloat;
    static float convert(NativeCall&, jfloat v) { return v; }
};
template <>
struct NativeResult<double> {
    using Jni = jdouble;
    static double convert(NativeCall&, jdouble v) { return v; }
};
template <>
struct NativeResult<std::string> {
    using Jni = jstring;
    static std::string convert(NativeCall& call, jstring v) { return call.readString(v); }
};

}  // namespace detail

template <typename R = void, typename... Args>
R callNative(const std::string& className, const std::string& methodName, const Args&... args) {
    NativeCall call(className, methodName);
    using Entry = typename detail::NativeResult<R>::Jni(JNICALL*)(JNIEnv*, jclass,
                                                                  typename detail::NativeArg<Args>::Jni...);
    auto entry = reinterpret_cast<Entry>(call.entry());
    if constexpr (std::is_void_v<R>) {
        entry(call.env(), call.cls(), detail::NativeArg<Args>::convert(call, args)...);
        call.finish();
    } else {
        auto raw = entry(call.env(), call.cls(), detail::NativeArg<Args>::convert(call, args)...);
        R result = detail::NativeResult<R>::convert(call, raw);
        call.finish();
        return result;
    }
}

}  // namespace javapart

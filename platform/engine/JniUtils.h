#pragma once
// The engine's JNI helpers for the library: the JavaVM, the calling thread's
// JNIEnv, static-method lookup and string conversion. Plain <jni.h> only.
//
// A lookup that misses (class or method) answers false and leaves no
// exception pending. After a call through the info, the caller releases the
// class reference (DeleteLocalRef of classID) and, since a Java method may
// throw, clears what it threw with clearPendingException before its next JNI
// call, taking the neutral result.
#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference the caller deletes
    jmethodID methodID = nullptr;
};

class JniUtils {
public:
    // Set by the library's load hook (JNI_OnLoad), the desktop app and the test
    // fixtures; null forgets it. Each call forgets the kept class loader.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's env; a thread is attached on first use and detached
    // again when it ends. Null without a VM.
    static JNIEnv* getEnv();

    // "BluetoothUtils" -> KIT_JAVA_PACKAGE "/BluetoothUtils"; a name with '/' is kept.
    static std::string fullClassName(const char* className);

    // Called on the thread that loads the library, where FindClass sees the
    // app's classes: keeps the class loader of `anchorClass` (one of the app's
    // classes) as a global reference. From then on lookups load the app's
    // classes through it on every thread, also on threads the library started
    // itself, where FindClass only sees the system's classes. False (lookups
    // keep using FindClass) when the class or its loader cannot be had.
    static bool cacheClassLoader(JNIEnv* env, const char* anchorClass);
    static bool hasClassLoader();

    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // True when an exception was pending; it is described to the log and cleared.
    static bool clearPendingException(JNIEnv* env);

    // Through the JVM's modified UTF-8 (GetStringUTFChars, NewStringUTF): right
    // for class names and ASCII, not for texts outside the Basic Multilingual
    // Plane or holding NUL, which the library's bridge converts itself. "" for null.
    static std::string jstring2string(jstring text);
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local reference the caller deletes; the text ends at its first NUL byte.
    static jstring newStringUTF(JNIEnv* env, const std::string& text);
};

}  // namespace engine

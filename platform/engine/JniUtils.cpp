/*
 * Holds the process-wide JavaVM and an optional app class loader, and builds static-method lookups
 * on them. A lookup takes the calling thread's env, attaching the thread if needed, completes the
 * class name, loads the class through the kept loader or FindClass, and then asks for the method
 * ID. The VM must be set before getEnv can answer, and setting it drops the kept loader, so
 * cacheClassLoader has to come after setJavaVM.
 */
#include "engine/JniUtils.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<JavaVM*> gJavaVM{nullptr};
// Set on the loading thread before other threads look classes up.
std::atomic<jobject> gClassLoader{nullptr};
// Useful only together with gClassLoader; findAppClass falls back to FindClass when either is
// null.
std::atomic<jmethodID> gLoadClass{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct AttachedThread {
    // Stays null on a thread that was already attached when getEnv first saw it, so such a thread
    // is not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread tAttached;

// Through the cached class loader when there is one, else FindClass; null
// (nothing pending) when the class is missing.
jclass findAppClass(JNIEnv* env, const std::string& name) {
    jobject loader = gClassLoader.load();
    jmethodID loadClass = gLoadClass.load();
    if (!loader || !loadClass) {
        jclass cls = env->FindClass(name.c_str());
        if (!cls || env->ExceptionCheck()) {
            env->ExceptionClear();
            return nullptr;
        }
        return cls;
    }
    // ClassLoader.loadClass wants dots where FindClass wants slashes: "a/b/C" becomes "a.b.C".
    std::string binaryName = name;
    for (char& ch : binaryName) {
        if (ch == '/') ch = '.';
    }
    jstring text = env->NewStringUTF(binaryName.c_str());
    if (!text || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject cls = env->CallObjectMethod(loader, loadClass, text);
    // Remembered before the clear below, which wipes the only sign that loadClass threw.
    const bool missing = env->ExceptionCheck();
    env->ExceptionClear();
    // A thread attached from native code has no Java frame to return to, so local references left
    // here would pile up until it detaches.
    env->DeleteLocalRef(text);
    if (missing) {
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return static_cast<jclass>(cls);
}

}  // namespace

void JniUtils::setJavaVM(JavaVM* vm) {
    JavaVM* earlier = gJavaVM.exchange(vm);
    // The loader's global reference belongs to the earlier VM, so it is deleted through that VM's
    // env and not through the new one's.
    jobject loader = gClassLoader.exchange(nullptr);
    gLoadClass.store(nullptr);
    if (loader && earlier) {
        void* env = nullptr;
        if (earlier->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
            static_cast<JNIEnv*>(env)->DeleteGlobalRef(loader);
    }
}

bool JniUtils::cacheClassLoader(JNIEnv* env, const char* anchorClass) {
    if (!env || !anchorClass) return false;
    // Most JNI calls, FindClass among them, must not be made while an exception is pending.
    clearPendingException(env);
    jclass anchor = env->FindClass(fullClassName(anchorClass).c_str());
    if (!anchor || env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    // getClassLoader is a method of java.lang.Class, so it is looked up on the class of the
    // anchor's class object and not on the anchor itself.
    jclass classClass = env->GetObjectClass(anchor);
    jmethodID getClassLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jobject loader = nullptr;
    if (getClassLoader) {
        // Answers null without throwing for a class of the bootstrap loader; nothing is cached
        // then and the result is false.
        loader = env->CallObjectMethod(anchor, getClassLoader);
        if (env->ExceptionCheck()) loader = nullptr;
    }
    env->ExceptionClear();
    jclass loaderClass = nullptr;
    jmethodID loadClass = nullptr;
    if (loader) {
        loaderClass = env->FindClass("java/lang/ClassLoader");
        if (loaderClass && !env->ExceptionCheck()) {
            loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        }
        env->ExceptionClear();
    }
    // The local reference is valid only on this thread and until the native call returns; the
    // global one serves other threads later.
    jobject global = loadClass ? env->NewGlobalRef(loader) : nullptr;
    if (loaderClass) env->DeleteLocalRef(loaderClass);
    if (loader) env->DeleteLocalRef(loader);
    if (classClass) env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);
    if (!global) return false;
    // Stored before the loader because findAppClass reads the two in the opposite order: a thread
    // that sees the first loader also finds its method ID.
    gLoadClass.store(loadClass);
    if (jobject earlier = gClassLoader.exchange(global)) env->DeleteGlobalRef(earlier);
    return true;
}

bool JniUtils::hasClassLoader() { return gClassLoader.load() != nullptr; }

JavaVM* JniUtils::getJavaVM() { return gJavaVM.load(); }

JNIEnv* JniUtils::getEnv() {
    JavaVM* vm = gJavaVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    // Asks before attaching: JNI_OK means the thread already has an env, and JNI_EDETACHED is the
    // one answer that leads to an attach.
    jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // Set only after a successful attach; from here on the thread's exit detaches it through
    // AttachedThread's destructor.
    tAttached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::string JniUtils::fullClassName(const char* className) {
    std::string name = className ? className : "";
    if (name.find('/') != std::string::npos) return name;
    return std::string(KIT_JAVA_PACKAGE) + "/" + name;
}

bool JniUtils::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                   const char* signature) {
    // Reset first, so a failed lookup leaves null fields and no class or method from an earlier
    // one.
    info = JniMethodInfo();
    if (!className || !*className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    // A lookup must not fail because of an exception someone else left behind.
    clearPendingException(env);

    jclass cls = findAppClass(env, fullClassName(className));
    if (!cls) return false;
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    // A missing method leaves NoSuchMethodError pending and the class reference still held; both
    // are dropped before answering false.
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

bool JniUtils::clearPendingException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    // Must come before the clear, since it prints the exception that is still pending.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string JniUtils::jstring2string(jstring text) { return jstring2string(getEnv(), text); }

std::string JniUtils::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::string();
    // The length counts bytes of the modified UTF-8 form, not characters. The copy is made before
    // the release, after which chars is no longer valid.
    std::string out(chars, static_cast<std::size_t>(env->GetStringUTFLength(text)));
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring JniUtils::newStringUTF(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    return env->NewStringUTF(text.c_str());
}

}  // namespace engine

#include "engine/JniUtils.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<JavaVM*> gJavaVM{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread tAttached;

}  // namespace

void JniUtils::setJavaVM(JavaVM* vm) {
    gJavaVM.store(vm);
}

JavaVM* JniUtils::getJavaVM() {
    return gJavaVM.load();
}

JNIEnv* JniUtils::getEnv() {
    JavaVM* vm = gJavaVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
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
    info = JniMethodInfo();
    if (!className || !*className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    // A lookup must not fail because of an exception someone else left behind.
    clearPendingException(env);

    jclass cls = env->FindClass(fullClassName(className).c_str());
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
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
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string JniUtils::jstring2string(jstring text) {
    return jstring2string(getEnv(), text);
}

std::string JniUtils::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::string();
    std::string out(chars, static_cast<std::size_t>(env->GetStringUTFLength(text)));
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring JniUtils::newStringUTF(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    return env->NewStringUTF(text.c_str());
}

}  // namespace engine

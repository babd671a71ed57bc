/*
 * Ties every local reference of one Java call to the object's lifetime: the constructor resolves
 * class and method, the argument builders record what they create in `created_`, and the
 * destructor deletes it all. Arguments therefore stay valid only while the object lives.
 */
#include "bridge/JavaStaticCall.h"

#include "bridge/JavaText.h"

JavaStaticCall::JavaStaticCall(const char* className, const char* methodName, const char* signature) {
    found_ = engine::JniUtils::getStaticMethodInfo(info_, className, methodName, signature);
}

JavaStaticCall::~JavaStaticCall() {
    if (!found_) return;
    for (jobject ref : created_) {
        if (ref) info_.env->DeleteLocalRef(ref);
    }
    info_.env->DeleteLocalRef(info_.classID);
}

jstring JavaStaticCall::string(const std::string& text) {
    if (!found_) return nullptr;
    jstring value = javatext::newJavaString(info_.env, text);
    created_.push_back(value);
    return value;
}

jbyteArray JavaStaticCall::bytes(const unsigned char* data, int length) {
    if (!found_) return nullptr;
    jbyteArray value = info_.env->NewByteArray(length);
    if (value && length > 0) {
        info_.env->SetByteArrayRegion(value, 0, length, reinterpret_cast<const jbyte*>(data));
    }
    created_.push_back(value);
    return value;
}

// Runs right after each call, because most JNI functions must not be called while an exception is
// pending.
bool JavaStaticCall::threw() { return engine::JniUtils::clearPendingException(info_.env); }

std::string JavaStaticCall::takeString(jstring answer) {
    if (!answer) return std::string();
    std::string text = javatext::javaStringText(info_.env, answer);
    // `answer` is not in `created_`, so it is released here.
    info_.env->DeleteLocalRef(answer);
    return text;
}

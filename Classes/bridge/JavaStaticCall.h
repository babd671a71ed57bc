#pragma once
// One call of a static Java method, the way every bridge function makes it:
// look the class and method up afresh, convert the arguments, call, convert
// the answer, and release every local reference it created (arguments, a
// returned string, the class) when it goes out of scope. A missing class or
// method, or a Java method that throws, gives the neutral result.
#include <jni.h>

#include <string>
#include <vector>

#include "engine/JniUtils.h"

class JavaStaticCall {
public:
    JavaStaticCall(const char* className, const char* methodName, const char* signature);
    ~JavaStaticCall();
    JavaStaticCall(const JavaStaticCall&) = delete;
    JavaStaticCall& operator=(const JavaStaticCall&) = delete;

    bool found() const { return found_; }

    // New Java values owned by this call (null when the method was not found);
    // texts cross as UTF-16 (bridge/JavaText.h).
    jstring string(const std::string& text);
    jbyteArray bytes(const unsigned char* data, int length);

    template <typename... Args>
    void callVoid(Args... args) {
        if (!found_) return;
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, args...);
        threw();
    }

    template <typename... Args>
    bool callBool(Args... args) {
        if (!found_) return false;
        jboolean answer = info_.env->CallStaticBooleanMethod(info_.classID, info_.methodID, args...);
        if (threw()) return false;
        return answer == JNI_TRUE;
    }

    template <typename... Args>
    int callInt(Args... args) {
        if (!found_) return 0;
        jint answer = info_.env->CallStaticIntMethod(info_.classID, info_.methodID, args...);
        if (threw()) return 0;
        return answer;
    }

    template <typename... Args>
    int callByte(Args... args) {
        if (!found_) return 0;
        jbyte answer = info_.env->CallStaticByteMethod(info_.classID, info_.methodID, args...);
        if (threw()) return 0;
        return answer;
    }

    template <typename... Args>
    std::string callString(Args... args) {
        if (!found_) return std::string();
        jobject answer = info_.env->CallStaticObjectMethod(info_.classID, info_.methodID, args...);
        if (threw()) {
            if (answer) info_.env->DeleteLocalRef(answer);
            return std::string();
        }
        return takeString(static_cast<jstring>(answer));
    }

private:
    // True when the call threw; the exception is cleared.
    bool threw();
    std::string takeString(jstring answer);

    engine::JniMethodInfo info_;
    bool found_ = false;
    std::vector<jobject> created_;
};

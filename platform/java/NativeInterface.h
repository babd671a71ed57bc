#pragma once
// The JNINativeInterface_ table every stand-in JNIEnv points at. The functions
// the library uses are real; every other slot ends the process with a message
// naming that function, so an unexpected use is found at once.
//
// Misses behave as in a JVM: FindClass answers null with a pending
// java/lang/NoClassDefFoundError, GetStaticMethodID null with a pending
// java/lang/NoSuchMethodError. The library must ExceptionClear (as
// engine::JniUtils::getStaticMethodInfo does) before its next JNI call, and
// likewise after a Java method that threw (its result is then 0 or null).
#include <jni.h>

#include <cstddef>

namespace javapart {

class NativeInterface {
public:
    static const JNINativeInterface_* table();
    // Number of slots in this jni.h's table, and the JNI name of one.
    static std::size_t slotCount();
    static const char* slotName(std::size_t index);
};

}  // namespace javapart

#pragma once
// Test fixture for everything that talks to the Java part: installs the
// stand-in VM into the engine's JNI utilities, registers fake Java classes
// and static methods, and reads the calls they received. The registry and
// the call log start empty and are emptied again when the recorder goes.
// Class names without '/' are classes of the kit's package.
#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

#include "java/ClassRegistry.h"
#include "java/JavaValue.h"
#include "java/MethodCall.h"

namespace testsupport {

class JavaRecorder {
public:
    JavaRecorder();
    ~JavaRecorder();
    JavaRecorder(const JavaRecorder&) = delete;
    JavaRecorder& operator=(const JavaRecorder&) = delete;

    // A method whose body decides (see javapart::StaticMethod).
    void define(const std::string& className, const std::string& methodName, const std::string& signature,
                javapart::StaticMethod body);
    // A method that answers the same value on every call ({} for void).
    void defineAnswer(const std::string& className, const std::string& methodName,
                      const std::string& signature, javapart::JavaValue answer = {});
    // A method that throws an exception of the given class on every call.
    void defineThrow(const std::string& className, const std::string& methodName,
                     const std::string& signature, const std::string& exceptionClass,
                     const std::string& message = "thrown by the test");
    void defineClass(const std::string& className);
    bool remove(const std::string& className, const std::string& methodName, const std::string& signature);
    bool removeClass(const std::string& className);

    std::vector<javapart::MethodCall> calls() const;
    std::vector<javapart::MethodCall> callsTo(const std::string& className,
                                              const std::string& methodName) const;
    std::size_t callCount() const;
    void clearCalls();

    // The calling thread's env, attached when needed.
    JNIEnv* env() const;
    // Leak checks: live local references of the calling thread, buffers not released.
    std::size_t localRefs() const;
    std::size_t pinnedBuffers() const;
};

}  // namespace testsupport

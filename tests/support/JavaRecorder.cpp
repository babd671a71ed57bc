/*
 * Gives tests a fake Java side by forwarding to the process-wide ClassRegistry and CallLog. The
 * recorder has no fields of its own, so two alive at once would share their classes and calls, and
 * either one's end would empty both. A test constructs it first, defines the classes and methods
 * the code under test will call, runs that code and then reads the log.
 */
#include "support/JavaRecorder.h"

#include "engine/JniUtils.h"
#include "java/CallLog.h"
#include "java/JavaMachine.h"

namespace testsupport {

// The registry and log are emptied before the engine is given the VM, so it cannot reach
// definitions left from earlier.
JavaRecorder::JavaRecorder() {
    javapart::ClassRegistry::instance().clear();
    javapart::CallLog::instance().clear();
    // The test's thread plays the engine's drawing thread, a Java thread that sees the app's classes.
    javapart::attachCurrentThread();
    engine::JniUtils::setJavaVM(javapart::javaVM());
}

// The engine loses the VM first, and only then do the classes behind it go.
JavaRecorder::~JavaRecorder() {
    engine::JniUtils::setJavaVM(nullptr);
    javapart::ClassRegistry::instance().clear();
    javapart::CallLog::instance().clear();
}

void JavaRecorder::define(const std::string& className, const std::string& methodName,
                          const std::string& signature, javapart::StaticMethod body) {
    javapart::ClassRegistry::instance().addStaticMethod(className, methodName, signature, std::move(body));
}

// The lambda keeps its own copy of the answer, because it runs long after this call has returned.
void JavaRecorder::defineAnswer(const std::string& className, const std::string& methodName,
                                const std::string& signature, javapart::JavaValue answer) {
    define(className, methodName, signature, [answer](const javapart::MethodCall&) { return answer; });
}

void JavaRecorder::defineThrow(const std::string& className, const std::string& methodName,
                               const std::string& signature, const std::string& exceptionClass,
                               const std::string& message) {
    // Throwing only sets the Java exception; the body still has to return, so it gives back an
    // empty value.
    define(className, methodName, signature, [exceptionClass, message](const javapart::MethodCall&) {
        javapart::throwJavaException(exceptionClass, message);
        return javapart::JavaValue();
    });
}

void JavaRecorder::defineClass(const std::string& className) {
    javapart::ClassRegistry::instance().addClass(className);
}

bool JavaRecorder::remove(const std::string& className, const std::string& methodName,
                          const std::string& signature) {
    return javapart::ClassRegistry::instance().removeStaticMethod(className, methodName, signature);
}

bool JavaRecorder::removeClass(const std::string& className) {
    return javapart::ClassRegistry::instance().removeClass(className);
}

// The result is a copy: calls made later do not show up in it, and clearCalls leaves it intact.
std::vector<javapart::MethodCall> JavaRecorder::calls() const {
    return javapart::CallLog::instance().calls();
}

std::vector<javapart::MethodCall> JavaRecorder::callsTo(const std::string& className,
                                                        const std::string& methodName) const {
    return javapart::CallLog::instance().callsTo(className, methodName);
}

std::size_t JavaRecorder::callCount() const { return javapart::CallLog::instance().size(); }

void JavaRecorder::clearCalls() { javapart::CallLog::instance().clear(); }

JNIEnv* JavaRecorder::env() const { return javapart::attachCurrentThread(); }

std::size_t JavaRecorder::localRefs() const { return javapart::localRefCount(); }

std::size_t JavaRecorder::pinnedBuffers() const { return javapart::pinnedBufferCount(); }

}  // namespace testsupport

/*
 * Connects a played Java class with the library in both directions. Calls from the library arrive
 * through bodies registered with method(), and calls to its natives leave through
 * runLibraryNative, which logs a failure instead of passing it on. The constructor adds the class
 * to the registry, and unregister() takes it out, either early or from the destructor.
 */
#include "java/standins/StandInClass.h"

#include <stdexcept>

#include "engine/Log.h"
#include "java/ClassRegistry.h"
#include "java/JavaException.h"
#include "java/JavaMachine.h"

namespace javapart {

namespace {

// Thrown from a method body; the registry turns it into a pending Java exception.
class NullArgument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void runLibraryNative(const std::string& tag, const std::string& className, const std::string& methodName,
                      const std::function<void()>& call) {
    // Checked up front, so a missing native costs one warning and call is not tried.
    if (!hasNative(className, methodName)) {
        engine::androidLog(engine::ANDROID_LOG_WARN, tag.c_str(), "no native %s for %s",
                           nativeSymbolName(className, methodName).c_str(), methodName.c_str());
        return;
    }
    try {
        // A Java exception is logged as a warning and any other standard exception as an error;
        // neither reaches the thread that runs the posted call.
        call();
    } catch (const JavaException& e) {
        engine::androidLog(engine::ANDROID_LOG_WARN, tag.c_str(), "native %s.%s threw %s", className.c_str(),
                           methodName.c_str(), e.what());
    } catch (const std::exception& e) {
        engine::androidLog(engine::ANDROID_LOG_ERROR, tag.c_str(), "native %s.%s failed: %s",
                           className.c_str(), methodName.c_str(), e.what());
    }
}

StandInClass::StandInClass(std::string simpleName, std::shared_ptr<JavaThread> thread)
    : simpleName_(std::move(simpleName)), thread_(std::move(thread)) {
    // Tests the member because the parameter has been moved from. Throwing before addClass
    // matters: the destructor does not run for a failed constructor, so nothing would remove the
    // class again.
    if (!thread_) throw std::invalid_argument("a stand-in class needs a Java thread");
    ClassRegistry::instance().addClass(simpleName_);
}

StandInClass::~StandInClass() { unregister(); }

std::string StandInClass::fullName() const { return ClassRegistry::fullName(simpleName_); }

// Removal goes by name, so the flag lets it happen only once. Otherwise the destructor, running
// after an early unregister(), could take out a newer class registered under the same name.
void StandInClass::unregister() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!registered_) return;
    registered_ = false;
    ClassRegistry::instance().removeClass(simpleName_);
}

void StandInClass::method(const std::string& name, const std::string& signature, StaticMethod body) {
    ClassRegistry::instance().addStaticMethod(
        simpleName_, name, signature, [body = std::move(body)](const MethodCall& call) -> JavaValue {
            try {
                return body(call);
            } catch (const NullArgument&) {
                return JavaValue();  // the NullPointerException stays pending for the caller
            }
        });
}

const std::string& StandInClass::textArg(const MethodCall& call, std::size_t i) {
    const JavaValue& value = call.arg(i);
    if (value.isNull()) {
        // The Java exception is raised first, then the C++ one leaves the method body so that no
        // later step runs with the null. The wrapper in method() catches it.
        throwJavaException(
            "java/lang/NullPointerException",
            call.simpleClassName() + "." + call.methodName + ": argument " + std::to_string(i) + " is null");
        throw NullArgument("null argument");
    }
    return value.asString();
}

}  // namespace javapart

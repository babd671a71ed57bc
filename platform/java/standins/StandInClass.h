#pragma once
// The common part of the Java classes the stand-in plays: static methods
// registered under the class's full name, settable state behind one lock,
// and callbacks into the library's natives made from a Java thread, posted
// in order, as the Java part makes them.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "java/JavaClass.h"
#include "java/JavaThread.h"
#include "java/MethodCall.h"
#include "java/NativeCall.h"

namespace javapart {

// Runs one call of a library native on the calling (Java) thread. A native
// the program lacks, or one that leaves an exception, is logged under the tag
// and the call is dropped, as a Java caller would catch it.
void runLibraryNative(const std::string& tag, const std::string& className, const std::string& methodName,
                      const std::function<void()>& call);

class StandInClass {
public:
    StandInClass(std::string simpleName, std::shared_ptr<JavaThread> thread);
    virtual ~StandInClass();
    StandInClass(const StandInClass&) = delete;
    StandInClass& operator=(const StandInClass&) = delete;

    // "BluetoothUtils"; the full name carries the kit's package.
    const std::string& simpleName() const { return simpleName_; }
    std::string fullName() const;

    JavaThread& javaThread() const { return *thread_; }
    // Returns once every callback posted so far has been made.
    void waitIdle() const { thread_->waitIdle(); }

    // Takes the class out of the registry; its methods are no longer found.
    void unregister();

protected:
    // Registers one static method; the class itself is registered by the constructor.
    void method(const std::string& name, const std::string& signature, StaticMethod body);

    // Posts a call of the library's native className.methodName to the Java
    // thread. Arguments are copied (texts, byte vectors, ints, bools).
    template <typename... Args>
    void callBack(const std::string& className, const std::string& methodName, Args... args) const {
        std::string tag = simpleName_;
        thread_->post([tag, className, methodName, args...]() {
            runLibraryNative(tag, className, methodName, [&] { callNative(className, methodName, args...); });
        });
    }

    // Argument i as a text; a null String throws java/lang/NullPointerException
    // in the caller, as the Java method would.
    static const std::string& textArg(const MethodCall& call, std::size_t i);

    mutable std::mutex mutex_;

private:
    std::string simpleName_;
    std::shared_ptr<JavaThread> thread_;
    bool registered_ = true;
};

}  // namespace javapart

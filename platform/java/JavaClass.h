#pragma once
// A Java class of the stand-in: a name and the static methods registered on
// it, each backed by a C++ callable. A jmethodID points at a Method.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "java/JavaObject.h"
#include "java/JavaValue.h"
#include "java/MethodCall.h"
#include "java/MethodSignature.h"

namespace javapart {

// The body of a static method: gets the decoded arguments, answers a value of
// the signature's result kind ({} for void). To throw, call
// throwJavaException() (JavaMachine.h) and return {}; a C++ exception that
// leaves the body becomes a pending java/lang/RuntimeException.
using StaticMethod = std::function<JavaValue(const MethodCall& call)>;

class JavaClass : public JavaObject {
public:
    struct Method {
        static constexpr std::uint32_t kMagic = 0x4a4d4944;  // tells a jmethodID of ours from junk
        std::uint32_t magic = kMagic;
        JavaClass* owner = nullptr;
        std::string name;
        MethodSignature signature;
        std::shared_ptr<const StaticMethod> body;
        bool removed = false;  // unregistered: its jmethodID may no longer be called
    };

    explicit JavaClass(std::string name);

    const std::string& name() const { return name_; }
    std::string describe() const override;

    // Not thread-safe by themselves: ClassRegistry guards every class with its lock.
    Method* findMethod(const std::string& name, const std::string& signature);
    // Replaces the body of an existing method in place, so ids already handed out stay valid.
    Method& putMethod(const std::string& name, const MethodSignature& signature, StaticMethod body);
    bool removeMethod(const std::string& name, const std::string& signature);
    void removeAllMethods();
    std::size_t methodCount() const { return methods_.size(); }

private:
    std::string name_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Method>> methods_;
    // Removed methods stay allocated: a stale jmethodID must be diagnosed, not dangle.
    std::vector<std::unique_ptr<Method>> retired_;
};

}  // namespace javapart

#pragma once
// The "Java classes" the stand-in knows, by full name, each with its static
// methods by name and JNI signature. FindClass and GetStaticMethodID find only
// what is registered here, so a missing class or method is really missing.
//
// Everywhere in this API (not in JNI's FindClass, which wants full names) a
// class name without '/' is a class of the kit's package: "BluetoothUtils"
// means KIT_JAVA_PACKAGE "/BluetoothUtils". Thread-safe.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "java/JavaClass.h"

namespace javapart {

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // "BluetoothUtils" -> "org/robokit/companion/BluetoothUtils"; a name with '/' stays.
    static std::string fullName(const std::string& name);

    // Registers an empty class (nothing happens when it exists).
    void addClass(const std::string& className);
    // Registers the class when needed, then the method; registering the same
    // name and signature again replaces the body. Throws std::invalid_argument
    // for a signature that is malformed or uses a type the bridge does not carry.
    void addStaticMethod(const std::string& className, const std::string& methodName,
                         const std::string& signature, StaticMethod body);
    bool removeStaticMethod(const std::string& className, const std::string& methodName,
                            const std::string& signature);
    bool removeClass(const std::string& className);
    // Forgets every class; for tests.
    void clear();

    bool hasClass(const std::string& className) const;
    bool hasStaticMethod(const std::string& className, const std::string& methodName,
                         const std::string& signature) const;
    std::vector<std::string> classNames() const;

    // For the JNI functions: exact full names, null when absent.
    std::shared_ptr<JavaClass> findClass(const std::string& fullClassName) const;
    const JavaClass::Method* findStaticMethod(JavaClass& cls, const std::string& methodName,
                                              const std::string& signature) const;
    // The current body of a method; null once it was removed.
    std::shared_ptr<const StaticMethod> bodyOf(const JavaClass::Method& method) const;

private:
    ClassRegistry() = default;

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<JavaClass>> classes_;
    // Removed classes stay alive for handles and method ids still held.
    std::vector<std::shared_ptr<JavaClass>> retired_;
};

}  // namespace javapart

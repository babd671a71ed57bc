/*
 * Maps full class names to JavaClass objects and guards them, together with the methods inside
 * them, with a single mutex. Registration goes through addClass() and addStaticMethod(); a caller
 * then goes from findClass() to findStaticMethod() to bodyOf(), and each step takes the lock anew.
 * A class or method can therefore vanish between two steps, which is why removal retires objects
 * instead of freeing them.
 */
#include "java/ClassRegistry.h"

#include <stdexcept>

namespace javapart {

ClassRegistry& ClassRegistry::instance() {
    // Never destroyed: threads that end after main() may still look classes up.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

std::string ClassRegistry::fullName(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    return std::string(KIT_JAVA_PACKAGE) + "/" + name;
}

void ClassRegistry::addClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = classes_[fullName(className)];
    if (!slot) slot = std::make_shared<JavaClass>(fullName(className));
}

void ClassRegistry::addStaticMethod(const std::string& className, const std::string& methodName,
                                    const std::string& signature, StaticMethod body) {
    // Parsing and the checks below come before the lock and before the map is touched, so a
    // rejected registration leaves no empty class behind.
    auto parsed = MethodSignature::parse(signature);
    if (!parsed) {
        throw std::invalid_argument("unsupported JNI signature \"" + signature + "\" for " +
                                    fullName(className) + "." + methodName);
    }
    if (methodName.empty() || !body) {
        throw std::invalid_argument("a static method needs a name and a body");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = classes_[fullName(className)];
    if (!slot) slot = std::make_shared<JavaClass>(fullName(className));
    slot->putMethod(methodName, *parsed, std::move(body));
}

bool ClassRegistry::removeStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(fullName(className));
    return it != classes_.end() && it->second->removeMethod(methodName, signature);
}

bool ClassRegistry::removeClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(fullName(className));
    if (it == classes_.end()) return false;
    // Marking the methods removed makes bodyOf() answer null for ids taken earlier. Registering
    // the same name again creates a new JavaClass; the old ids stay dead.
    it->second->removeAllMethods();
    retired_.push_back(it->second);
    classes_.erase(it);
    return true;
}

void ClassRegistry::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : classes_) {
        entry.second->removeAllMethods();
        retired_.push_back(entry.second);
    }
    classes_.clear();
}

bool ClassRegistry::hasClass(const std::string& className) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return classes_.count(fullName(className)) != 0;
}

bool ClassRegistry::hasStaticMethod(const std::string& className, const std::string& methodName,
                                    const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(fullName(className));
    return it != classes_.end() && it->second->findMethod(methodName, signature) != nullptr;
}

std::vector<std::string> ClassRegistry::classNames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& entry : classes_) names.push_back(entry.first);
    return names;
}

std::shared_ptr<JavaClass> ClassRegistry::findClass(const std::string& fullClassName) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(fullClassName);
    return it == classes_.end() ? nullptr : it->second;
}

// The returned pointer outlives the lock because a removed Method is moved to its class's retired
// list, not deleted.
const JavaClass::Method* ClassRegistry::findStaticMethod(JavaClass& cls, const std::string& methodName,
                                                         const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cls.findMethod(methodName, signature);
}

std::shared_ptr<const StaticMethod> ClassRegistry::bodyOf(const JavaClass::Method& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The shared_ptr is copied under the lock, so the caller can run the body without holding it,
    // even if another thread replaces or removes the method meanwhile.
    return method.removed ? nullptr : method.body;
}

}  // namespace javapart

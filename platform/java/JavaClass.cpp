/*
 * Stores a class's methods by name and signature text, so overloads are separate entries. Each
 * Method has its own heap allocation, whose address stays the same while it is replaced or
 * retired.
 */
#include "java/JavaClass.h"

namespace javapart {

JavaClass::JavaClass(std::string name) : JavaObject(Kind::Class, "java/lang/Class"), name_(std::move(name)) {}

std::string JavaClass::describe() const { return "class " + name_; }

JavaClass::Method* JavaClass::findMethod(const std::string& name, const std::string& signature) {
    auto it = methods_.find({name, signature});
    return it == methods_.end() ? nullptr : it->second.get();
}

JavaClass::Method& JavaClass::putMethod(const std::string& name, const MethodSignature& signature,
                                        StaticMethod body) {
    auto& slot = methods_[{name, signature.text()}];
    if (!slot) {
        slot = std::make_unique<Method>();
        slot->owner = this;
        slot->name = name;
        slot->signature = signature;
    }
    // Only the pointer to the body is swapped; a call that already holds the old body finishes
    // with it.
    slot->body = std::make_shared<const StaticMethod>(std::move(body));
    return *slot;
}

bool JavaClass::removeMethod(const std::string& name, const std::string& signature) {
    auto it = methods_.find({name, signature});
    if (it == methods_.end()) return false;
    it->second->removed = true;
    // Ownership must move out before the erase, which would otherwise free the Method.
    retired_.push_back(std::move(it->second));
    methods_.erase(it);
    return true;
}

void JavaClass::removeAllMethods() {
    for (auto& entry : methods_) {
        entry.second->removed = true;
        retired_.push_back(std::move(entry.second));
    }
    methods_.clear();
}

}  // namespace javapart

/*
 * Creates plain named components and copies them; clone() compares the exact type, because copying
 * a subclass here would lose its own part.
 */
#include "engine/Component.h"

#include <typeinfo>

namespace engine {

Component* Component::create(const std::string& name) { return createAndInit<Component>(name); }

bool Component::init(const std::string& name) {
    name_ = name;
    return true;
}

Component* Component::clone() const {
    if (typeid(*this) != typeid(Component)) return nullptr;
    auto* copy = new Component();
    copy->init(name_);
    return copy;
}

}  // namespace engine

#include "engine/Component.h"

namespace engine {

Component* Component::create(const std::string& name) { return createAndInit<Component>(name); }

bool Component::init(const std::string& name) {
    name_ = name;
    return true;
}

}  // namespace engine

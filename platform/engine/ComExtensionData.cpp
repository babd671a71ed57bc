#include "engine/ComExtensionData.h"

#include <typeinfo>

namespace engine {

const char* const ComExtensionData::COMPONENT_NAME = "ComExtensionData";

ComExtensionData* ComExtensionData::create() { return createAndInit<ComExtensionData>(); }

ComExtensionData* ComExtensionData::create(const std::string& customProperty) {
    return createAndInit<ComExtensionData>(customProperty);
}

bool ComExtensionData::init(const std::string& customProperty) {
    // Every node of a layout carries one: the name is copied, not rebuilt from text.
    static const std::string name(COMPONENT_NAME);
    Component::init(name);
    customProperty_ = customProperty;
    return true;
}

Component* ComExtensionData::clone() const {
    if (typeid(*this) != typeid(ComExtensionData)) return nullptr;
    auto* copy = new ComExtensionData();
    copy->setName(getName());
    copy->customProperty_ = customProperty_;
    copy->autorelease();
    return copy;
}

}  // namespace engine

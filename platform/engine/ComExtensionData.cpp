#include "engine/ComExtensionData.h"

#include <typeinfo>

namespace engine {

const char* const ComExtensionData::COMPONENT_NAME = "ComExtensionData";

ComExtensionData* ComExtensionData::create() { return createAndInit<ComExtensionData>(); }

ComExtensionData* ComExtensionData::create(const std::string& customProperty) {
    return createAndInit<ComExtensionData>(customProperty);
}

namespace {
// Every node of a layout carries one: they share the name. Never destroyed, so
// components that outlive the statics still have it.
const std::string* sharedName() {
    static const std::string* name = new std::string(ComExtensionData::COMPONENT_NAME);
    return name;
}
}  // namespace

bool ComExtensionData::init(const std::string& customProperty) {
    setFixedName(sharedName());
    customProperty_ = customProperty;
    return true;
}

Component* ComExtensionData::clone() const {
    if (typeid(*this) != typeid(ComExtensionData)) return nullptr;
    auto* copy = new ComExtensionData();
    if (&getName() == sharedName()) {
        copy->setFixedName(sharedName());
    } else {
        copy->setName(getName());
    }
    copy->customProperty_ = customProperty_;
    return copy;
}

bool ComExtensionData::clonesOnDemand() const { return typeid(*this) == typeid(ComExtensionData); }

}  // namespace engine

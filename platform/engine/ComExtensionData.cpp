#include "engine/ComExtensionData.h"

namespace engine {

const char* const ComExtensionData::COMPONENT_NAME = "ComExtensionData";

ComExtensionData* ComExtensionData::create() { return createAndInit<ComExtensionData>(); }

ComExtensionData* ComExtensionData::create(const std::string& customProperty) {
    return createAndInit<ComExtensionData>(customProperty);
}

bool ComExtensionData::init(const std::string& customProperty) {
    Component::init(COMPONENT_NAME);
    customProperty_ = customProperty;
    return true;
}

}  // namespace engine

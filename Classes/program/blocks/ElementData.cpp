#include "program/blocks/ElementData.h"

#include <typeinfo>

ElementData* ElementData::create() {
    auto* data = new (std::nothrow) ElementData();
    if (!data) return nullptr;
    if (!data->init()) {
        data->release();
        return nullptr;
    }
    data->autorelease();
    return data;
}

ElementData* asElementData(engine::Ref* object) {
    // The class is final: its exact type decides, without a full cast.
    return object && typeid(*object) == typeid(ElementData) ? static_cast<ElementData*>(object) : nullptr;
}

ElementData* elementDataOf(const engine::Node* node) { return node ? asElementData(node->getUserObject()) : nullptr; }

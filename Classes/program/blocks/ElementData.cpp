#include "program/blocks/ElementData.h"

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
    return dynamic_cast<ElementData*>(object);
}

ElementData* elementDataOf(const engine::Node* node) { return node ? asElementData(node->getUserObject()) : nullptr; }

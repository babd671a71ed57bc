#include "program/blocks/ElementData.h"

#include <typeinfo>

#include "app/base/ExactCast.h"

namespace {

ElementData* initialised(ElementData* data) {
    if (!data) return nullptr;
    if (!data->init()) {
        data->release();
        return nullptr;
    }
    data->autorelease();
    return data;
}

}  // namespace

ElementData* ElementData::create() {
    // Default-initialised: every member has its initialiser, and `ElementData()` would
    // first zero the whole node.
    return initialised(new (std::nothrow) ElementData);
}

ElementData* ElementData::create(std::string_view key, std::string_view value, std::string_view dataType) {
    return initialised(new (std::nothrow) ElementData(key, value, dataType));
}

ElementData* asElementData(engine::Ref* object) {
    // Asked of every child of every parameter button while faces are filled in; most
    // records are of exactly this class. The type's address alone: comparing types
    // spells out their names when they differ, as for every label asked. A type known
    // by another address takes the full cast below.
    if (object && &typeid(*object) == &typeid(ElementData)) return static_cast<ElementData*>(object);
    return typeCachedCast<ElementData>(object);
}

ElementData* elementDataOf(const engine::Node* node) {
    return node ? asElementData(node->getUserObject()) : nullptr;
}

#pragma once
// The record of one block parameter: it sits on the parameter's button as its
// user object (and child, which keeps it alive), and on a data block itself.
// The custom-joystick bindings derive from it to carry a number to and from the keypad.
#include <set>
#include <string>
#include <string_view>

#include "engine/Node.h"

class ElementBase;

class ElementData : public engine::Node {
public:
    // Every member has its initialiser: create() makes records default-initialised.
    static ElementData* create();
    // A record made with its texts: every parameter of every block built gets one,
    // and texts given at construction are not assigned over empty ones.
    static ElementData* create(std::string_view key, std::string_view value, std::string_view dataType);

    ElementData() = default;

    std::string key;
    std::string value;
    ElementBase* owner = nullptr;
    // The drop placeholder shown in place of this parameter's node, if any.
    ElementBase* copyElement = nullptr;
    // "NumberE", "VariableE", a sensor or board type text, or empty.
    std::string dataType;
    std::string extraValue;
    // Type names of the data blocks that may be dropped here; null for none.
    // Shared by every parameter of the same row, never freed.
    const std::set<std::string>* acceptTypes = nullptr;

    bool accepts(const std::string& typeName) const {
        return acceptTypes && acceptTypes->count(typeName) != 0;
    }

private:
    ElementData(std::string_view key, std::string_view value, std::string_view dataType)
        : key(key), value(value), dataType(dataType) {}
};

// The ElementData a node carries as its user object, or null.
ElementData* elementDataOf(const engine::Node* node);
// The object as a parameter record, or null when it is none.
ElementData* asElementData(engine::Ref* object);

#pragma once
// A block and the JSON value it is to be filled from (card-program conversion).
// Owns neither.
#include <rapidjson/document.h>

class ElementBase;

class ElementAndValue {
public:
    ElementAndValue(ElementBase* element, const rapidjson::Value* value) : element(element), value(value) {}
    virtual ~ElementAndValue() = default;

    ElementBase* element;
    const rapidjson::Value* value;
};

#pragma once
// Variable = the code of a keyboard key ("VarKeyValueE").
#include "program/blocks/ElementBase.h"

class VarKeyValueElement : public ElementBase {
public:
    static constexpr float kKeyFontSize = 45.0f;

    // Row function: the key's caption; a code without a key keeps the label.
    static std::string showKeyValue(ElementBase& block, ElementData& data);
};

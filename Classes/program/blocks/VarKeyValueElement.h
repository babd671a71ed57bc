#pragma once
// Variable = the code of a keyboard key ("VarKeyValueE").
#include "program/blocks/ElementBase.h"

class VarKeyValueElement : public ElementBase {
public:
    // Row function: the key's caption, at the block's font size and fitted to its field; a
    // code without a key keeps the label.
    static std::string showKeyValue(ElementBase& block, ElementData& data);
};

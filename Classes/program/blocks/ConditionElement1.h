#pragma once
// The if/else block ("ConditionE1"): "If", a condition, body 1, "Else", body 2.
#include "program/blocks/ConditionElementBase.h"

class ConditionElement1 : public ConditionElementBase {
public:
    ConditionElement1() : ConditionElementBase(2) {}
};

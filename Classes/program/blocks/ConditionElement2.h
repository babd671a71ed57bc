#pragma once
// The if block ("ConditionE2"): "If", a condition, one body.
#include "program/blocks/ConditionElementBase.h"

class ConditionElement2 : public ConditionElementBase {
public:
    ConditionElement2() : ConditionElementBase(1) {}
    bool initUI() override;
};

#pragma once
// Variable = a random number from one operand to another ("RanAssignmentE").
#include "program/blocks/ElementBase.h"

class RanAssignmentElement : public ElementBase {
public:
    bool initUI() override;
};

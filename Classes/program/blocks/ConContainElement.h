#pragma once
// The comparison condition ("ConContainE"): variable, operator, and a number
// or a plugged variable. Edits re-lay the if block that holds it.
#include "program/blocks/ElementBase.h"

class ConContainElement : public ElementBase {
public:
    void initDerived() override;
    void changedData() override;
    ElementBase* clone() override;
};

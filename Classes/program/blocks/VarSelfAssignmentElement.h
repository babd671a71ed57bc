#pragma once
// Variable ++ or -- ("VarSelfAssignmentE"); a tap on the sign toggles it.
#include "program/blocks/ElementBase.h"

class VarSelfAssignmentElement : public ElementBase {
public:
    void onParameterTouched(engine::Node* button, int eventType) override;
    // In a program: "++" becomes "--", anything else "++".
    void onTouchValue(engine::Ref* sender, int eventType);
};

#pragma once
// The default condition ("ConditionTrueE") of every if block: "True" or
// "False", toggled by a tap; compiles to a relation with a fixed outcome.
#include "program/blocks/ElementBase.h"

class TrueElement : public ElementBase {
public:
    // A tap toggles the value instead of opening a popup.
    void onParameterTouched(engine::Node* button, int eventType) override;
    // In a program: "0" becomes "1", anything else "0".
    void onTouchCon(engine::Ref* sender, int eventType);
    void refreshCon();
    // The holder re-sizes its header around the new width.
    void refreshImgFrameSize() override;

    // Row function: "True" for "1", "False" for "0"; other texts keep the label.
    static std::string showCon(ElementBase& block, ElementData& data);
};

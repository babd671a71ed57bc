#pragma once
// The variable block ("VariableE"): a data block that stands for one variable
// in the number socket it is plugged into. It emits nothing; its host compiles
// the variable's register instead of the socket's typed number.
#include "program/blocks/ElementBase.h"

class VariableElement : public ElementBase {
public:
    bool initUI() override;
    void resetDefaultData() override;
    // Any key: redraws the name, re-sizes the frame and lets the host re-lay
    // its row.
    void freshShow(const std::string& key) override;
    void refreshData() override;
};

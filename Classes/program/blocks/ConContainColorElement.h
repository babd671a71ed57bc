#pragma once
// The colour condition ("ConContainCE"): variable equals a colour of the
// colour list. Its operator is a fixed "==" label, not a button.
#include "program/blocks/ElementBase.h"

class ConContainColorElement : public ElementBase {
public:
    bool initUI() override;
    void changedData() override;

    // Row functions: the colour's localised name (an unknown number becomes
    // the first colour), and the first colour's number.
    static std::string showColor(ElementBase& block, ElementData& data);
    static std::string defaultColor();
};

#pragma once
// Shows a variable on one of the phone's screens while the program runs
// ("VarShowE"). Compiling it notes the screen, so the run-time panel gives
// that screen a holder.
#include "program/blocks/ElementBase.h"

class VarShowElement : public ElementBase {
public:
    ~VarShowElement() override;

    virtual engine::Node* getTxtInstruction() const { return m_txtInstruction; }
    virtual void setTxtInstruction(engine::Node* label) { m_txtInstruction = label; }

    bool initUI() override;

    // Row functions: the screen text (a number that is no screen becomes the
    // first screen; 0 stays) and the first screen's number.
    static std::string showScreen(ElementBase& block, ElementData& data);
    static std::string defaultScreen();

private:
    engine::Node* m_txtInstruction = nullptr;
};

#pragma once
// The break block ("BreakE"): leaves the innermost loop around it.
#include "program/blocks/ElementBase.h"

class BreakElement : public ElementBase {
public:
    bool initUI() override;
    void changedData() override;
    void setTargets(ElementBase* successor) override;

    static unsigned char* emit(ElementBase& block, ProgrammingStatement& out);

private:
    engine::Node* m_frame = nullptr;
    engine::Node* m_label = nullptr;
};

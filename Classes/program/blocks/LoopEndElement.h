#pragma once
// The end of a loop ("LoopEndE"), made by its loop; no face. Its loop is its
// previous block.
#include "program/blocks/ElementBase.h"

class LoopEndElement : public ElementBase {
public:
    // The block after the loop hangs directly under the end block.
    engine::Vec2 getNextElementPos() override { return engine::Vec2(0.0f, 0.0f); }
    void setTargets(ElementBase* successor) override;

    static unsigned char* emit(ElementBase& block, ProgrammingStatement& out);
};

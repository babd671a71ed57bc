#pragma once
// The end block ("ProgrammingEndE") appended for one compile run; no face.
#include "program/blocks/ElementBase.h"

class ProgrammingEndElement : public ElementBase {
public:
    // It names itself as its successor.
    void setTargets(ElementBase*) override { m_nextIndex = m_curIndex; }

    static unsigned char* emit(ElementBase& block, ProgrammingStatement& out);
};

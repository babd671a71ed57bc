/*
 * Works out where control goes when a loop body finishes and writes the matching end instruction.
 * Both steps find the loop through the previous-block link and branch on its mode, since the end
 * stores none itself. emit reads the indices that setTargets stored, so targets must be set first.
 */
#include "program/blocks/LoopEndElement.h"

#include "app/base/ExactCast.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/LoopElement.h"

namespace {

// Compiling asks it of every loop end twice.
LoopElement* loopOf(const ElementBase& end) { return exactFirstCast<LoopElement>(end.getProElement()); }

}  // namespace

void LoopEndElement::setTargets(ElementBase* successor) {
    LoopElement* loop = loopOf(*this);
    if (!loop) return;
    const LoopElement::Mode mode = loop->getLoopMode();
    // The pro index leads back to the loop and the next index on to the successor; without a
    // successor the next index keeps its earlier value.
    if (mode == LoopElement::Mode::Count || mode == LoopElement::Mode::Time) {
        m_proIndex = loop->getCurIndex();
        if (successor) m_nextIndex = successor->getCurIndex();
    } else if (mode == LoopElement::Mode::Infinite) {
        m_nextIndex = loop->getCurIndex();
        // An endless loop's end never leaves it: no second target, whatever an
        // earlier compile of another mode left here.
        m_proIndex = 0;
    }
}

unsigned char* LoopEndElement::emit(ElementBase& block, ProgrammingStatement& out) {
    LoopElement* loop = loopOf(block);
    if (!loop) return nullptr;
    const LoopElement::Mode mode = loop->getLoopMode();
    // Loop index 3 gives end id 131.
    const int endId = loop->getLoopIndex() + 128;
    if (mode == LoopElement::Mode::Count)
        return out.loop_for_limited_end(endId, block.getNextIndex(), block.getProIndex());
    if (mode == LoopElement::Mode::Time)
        return out.loop_for_time_end(endId, block.getNextIndex(), block.getProIndex());
    // An endless loop reuses the timed end instruction, with its next index aimed back at the
    // loop.
    if (mode == LoopElement::Mode::Infinite) {
        block.setNextIndex(loop->getCurIndex());
        return out.loop_for_time_end(endId, block.getNextIndex(), block.getProIndex());
    }
    return nullptr;
}

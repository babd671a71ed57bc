/*
 * Sizes the break block's frame to its label and works out where the break jumps. The search for
 * the jump climbs from container to container until it has passed a loop, then takes the index of
 * the block that runs after it. That index is stored in the block and emit hands it to the
 * statement builder, so setTargets has to run before emit.
 */
#include "program/blocks/BreakElement.h"

#include <algorithm>

#include "program/ProgrammingStatement.h"

bool BreakElement::initUI() {
    if (!ElementBase::initUI()) return false;
    m_frame = getLayoutRoot()->findChildByName("img_programFrame");
    m_label = m_frame ? m_frame->findChildByName("txt_loop") : nullptr;
    if (m_frame) m_touchRect = m_frame->getBoundingBox();
    localiseFace();
    return true;
}

void BreakElement::changedData() {
    if (!m_frame) return;
    const float labelWidth = m_label ? m_label->getContentSize().width * m_label->getScaleX() : 0.0f;
    // A label 130 wide gives 170, one 100 wide gives 140 and is raised to 160; a missing label
    // also ends at 160.
    const float width = std::max(labelWidth + 40.0f, 160.0f);
    m_frame->setContentSize(engine::Size(width, m_frame->getContentSize().height));
    if (m_label) m_label->setPositionX(width / 2.0f);
    m_touchRect = m_frame->getBoundingBox();
}

void BreakElement::setTargets(ElementBase*) {
    m_proIndex = 0;
    ElementBase* p = getProCenterElement1() ? getProCenterElement1() : getProCenterElement2();
    ElementBase* target = nullptr;
    if (!p) {
        target = getLastElement();
    } else {
        bool loopPassed = false;
        // Bounded like the successor search: a container cycle cannot hang the compile.
        const std::size_t limit = walkStepLimit();
        for (std::size_t steps = 0; !target && steps < limit; ++steps) {
            // Past a loop that has nothing after its end part, the container's own follower is
            // taken. If that container is an outer loop, its follower is its end part, so the
            // outer loop goes on.
            if (loopPassed) {
                target = p->getNextElement();
            } else if (p->getLoopPart() == LoopPart::Loop) {
                ElementBase* end = p->getNextElement();
                if (end && end->getNextElement())
                    target = end->getNextElement();
                else
                    loopPassed = true;
            }
            if (target) break;
            ElementBase* up =
                p->getProCenterElement1() ? p->getProCenterElement1() : p->getProCenterElement2();
            if (!up) {
                target = p->getLastElement();
                break;
            }
            p = up;
        }
    }
    if (target) m_nextIndex = target->getCurIndex();
}

unsigned char* BreakElement::emit(ElementBase& block, ProgrammingStatement& out) {
    return out.loop_break(block.getNextIndex(), block.getProIndex());
}

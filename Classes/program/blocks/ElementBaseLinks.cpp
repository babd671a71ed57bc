// Links between blocks and the successor search.
#include "engine/Log.h"
#include "program/blocks/ElementBase.h"

void ElementBase::setProElement(ElementBase* pro) {
    if (pro) {
        pro->m_nextElement = this;
    } else if (m_proElement && m_proElement->m_nextElement == this) {
        m_proElement->m_nextElement = nullptr;
    }
    m_proElement = pro;
}

void ElementBase::setNextElement(ElementBase* next) {
    if (next) {
        next->m_proElement = this;
    } else if (m_nextElement && m_nextElement->m_proElement == this) {
        m_nextElement->m_proElement = nullptr;
    }
    m_nextElement = next;
}

void ElementBase::setNextElementWithPro(ElementBase* next) {
    if (next) {
        next->m_proElement = this;
        m_nextElement = next;
        return;
    }
    if (!m_nextElement) return;
    if (m_nextElement->m_proElement == this) m_nextElement->m_proElement = nullptr;
    m_nextElement = nullptr;
}

void ElementBase::setConditionElement(ElementBase* condition) {
    if (condition) {
        condition->setProConditionElement(this);
    } else if (m_conditionElement) {
        m_conditionElement->setProConditionElement(nullptr);
    }
    m_conditionElement = condition;
}

void ElementBase::setDefaultConElement(ElementBase* condition) {
    if (condition) {
        condition->setProConditionElement(this);
    } else if (m_defaultConElement) {
        m_defaultConElement->setProConditionElement(nullptr);
    }
    m_defaultConElement = condition;
}

// A chain is walked along next links; a corrupted chain that loops back is cut
// at its first repeat.
namespace {

template <class F>
void forChain(ElementBase* head, F&& visit) {
    for (ElementBase* b = head; b; b = b->getNextElement()) {
        visit(b);
        if (b->getNextElement() == head) break;
    }
}

}  // namespace

void ElementBase::setCenterElement1(ElementBase* head) {
    if (head) {
        forChain(head, [this](ElementBase* b) { b->setProCenterElement1(this); });
    } else {
        forChain(m_centerElement1, [](ElementBase* b) { b->setProCenterElement1(nullptr); });
    }
    m_centerElement1 = head;
}

void ElementBase::setCenterElement2(ElementBase* head) {
    if (head) {
        forChain(head, [this](ElementBase* b) { b->setProCenterElement2(this); });
    } else {
        forChain(m_centerElement2, [](ElementBase* b) { b->setProCenterElement2(nullptr); });
    }
    m_centerElement2 = head;
}

void ElementBase::setAllProElement1(ElementBase* container) {
    forChain(this, [container](ElementBase* b) { b->setProCenterElement1(container); });
}

void ElementBase::setAllProElement2(ElementBase* container) {
    forChain(this, [container](ElementBase* b) { b->setProCenterElement2(container); });
}

void ElementBase::setAllProElementNullptr() {
    if (getProCenterElement1()) setAllProElement1(nullptr);
    if (getProCenterElement2()) setAllProElement2(nullptr);
}

ElementBase* ElementBase::getLastElement() {
    ElementBase* last = this;
    // Bounded like the successor search, so a cycle of next links cannot hang.
    const std::size_t limit = walkStepLimit();
    for (std::size_t steps = 0; last->m_nextElement && last->m_nextElement != this && steps < limit;
         ++steps) {
        last = last->m_nextElement;
    }
    return last;
}

ElementBase* ElementBase::getCenterNextElement() {
    if (m_nextElement) return m_nextElement;
    ElementBase* c1 = getProCenterElement1();
    ElementBase* c2 = getProCenterElement2();
    if (!c1 && !c2) return nullptr;
    const long limit = static_cast<long>(walkStepLimit());
    long steps = -1;
    for (;;) {
        ElementBase* candidate = c1 ? c1 : c2;
        if (candidate->m_nextElement) return candidate->m_nextElement;
        if (++steps >= limit) {
            engine::log("loop ElementBase::getCenterNextElement max break");
            return nullptr;
        }
        c1 = candidate->getProCenterElement1();
        c2 = candidate->getProCenterElement2();
        if (!c1 && !c2) return nullptr;
    }
}

void ElementBase::resetProNextIndex() {
    m_proIndex = 0;
    if (ElementBase* successor = getCenterNextElement()) m_nextIndex = successor->getCurIndex();
}

// ---- Chain edits ----

void ElementBase::insertAfter(ElementBase* head) {
    if (!head || head == this) return;
    head->setAllCurState(m_curState);
    ElementBase* c1 = getProCenterElement1();
    ElementBase* c2 = getProCenterElement2();
    if (c1) head->setAllProElement1(c1);
    if (c2) head->setAllProElement2(c2);
    ElementBase* last = head->getLastElement();
    if (ElementBase* next = m_nextElement) {
        setNextElementWithPro(nullptr);
        next->setPosition(last->getNextElementPos());
        next->addToParent(last, 0);
        last->setNextElementWithPro(next);
    }
    head->setPosition(getNextElementPos());
    head->addToParent(this, 0);
    setNextElementWithPro(head);
    if (c1) {
        c1->freshProElementSize(1);
    } else if (c2) {
        c2->freshProElementSize(2);
    }
}

void ElementBase::insertBodyHead(int body, ElementBase* head) {
    if (!head || head == this || (body != 1 && body != 2)) return;
    head->setAllCurState(m_curState);
    if (body == 1)
        head->setAllProElement1(this);
    else
        head->setAllProElement2(this);
    ElementBase* old = body == 1 ? m_centerElement1 : m_centerElement2;
    if (old) {
        ElementBase* last = head->getLastElement();
        last->setNextElementWithPro(old);
        old->setPosition(last->getNextElementPos());
        old->addToParent(last, 0);
    }
    if (body == 1) {
        setCenterElement1(head);
        head->setPosition(getCenterElementPos1());
    } else {
        setCenterElement2(head);
        head->setPosition(getCenterElementPos2());
    }
    head->addToParent(this, 0);
    freshProElementSize(body);
}

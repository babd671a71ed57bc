/*
 * Relies on ElementBase for its behaviour and, after its own layout has changed, lets the block
 * holding it lay itself out again.
 */
#include "program/blocks/ConContainElement.h"

#include "engine/Log.h"

void ConContainElement::initDerived() {
    engine::log("ConContainElement::initUI");
    ElementBase::initDerived();
}

void ConContainElement::changedData() {
    ElementBase::changedData();
    if (m_proConditionElement) m_proConditionElement->changedData();
}

ElementBase* ConContainElement::clone() {
    engine::log("ConContainElement::clone");
    return ElementBase::clone();
}

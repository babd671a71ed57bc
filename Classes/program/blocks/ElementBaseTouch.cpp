// The block's own touch listener and the state spread over a chain.
#include <algorithm>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"
#include "program/blocks/ElementBase.h"

void ElementBase::initTouchListener() {
    // The start block never moves.
    if (m_elementType == elementTypes().BeginE) return;
    // Callbacks made in place, and held by the dispatcher alone from the start
    // rather than through the pool till the frame ends: every block makes one.
    auto* listener = new engine::EventListenerTouchOneByOne(
        [this](engine::Touch* touch, engine::Event* event) { return onTouchBeganElement(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchMovedElement(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchEndedOrC(touch, event); },
        [this](engine::Touch* touch, engine::Event* event) { onTouchEndedOrC(touch, event); });
    listener->init();
    listener->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_eventListenerTouchMove = listener;
    listener->release();
}

void ElementBase::setEventListenerSwallow(bool swallow) {
    if (m_eventListenerTouchMove) m_eventListenerTouchMove->setSwallowTouches(swallow);
}

void ElementBase::setAllCurState(int state) {
    // A lone block, as most inserted blocks are, needs no list of blocks to do.
    if (!m_nextElement && !m_conditionElement && !m_defaultConElement && !m_centerElement1 &&
        !m_centerElement2 && m_mapChangeElement.empty()) {
        setCurState(state);
        return;
    }
    // Over the chain, its plugged blocks, conditions and bodies with a list of
    // blocks still to do: neither a long chain nor deep nesting deepens the
    // stack, and a block met twice through corrupted links is done once.
    const unsigned long walk = nextWalk();
    // One list per thread, kept: a program is built by setting the state of block after
    // block. Nothing in the walk sets a state again, so the list is never in use twice.
    thread_local std::vector<ElementBase*> pending;
    pending.assign(1, this);
    while (!pending.empty()) {
        ElementBase* b = pending.back();
        pending.pop_back();
        if (!b->firstVisit(walk)) continue;
        b->setCurState(state);
        for (const auto& entry : b->m_mapChangeElement) {
            if (entry.second) pending.push_back(entry.second);
        }
        for (ElementBase* inner : {b->m_nextElement, b->m_conditionElement, b->m_defaultConElement,
                                   b->m_centerElement1, b->m_centerElement2}) {
            if (inner) pending.push_back(inner);
        }
    }
}

bool ElementBase::isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                                  const std::function<bool(ElementBase*&, int)>& callable) {
    if (!isContainPos(this, m_touchRect, min, max)) return false;
    if (callable(block, eCopyPosNext)) return true;
    insertAfter(block);
    return true;
}

// Links between blocks and the successor search.
#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "engine/Log.h"
#include "program/blocks/ElementBase.h"

// Keeps the links between blocks matched at both ends and splices chains of blocks into a program.
// The setters write a link and its back link, then call noteGeometryChange; insertAfter and
// insertBodyHead build on them to hang a chain behind a block or at the head of a body. Both
// finish in resizeBodyOf, which sizes the body at once or, while a BatchedSizes lives, queues it
// for that object's destructor. getCenterNextElement uses the container back links to find what
// follows a body.
void ElementBase::setProElement(ElementBase* pro) {
    if (pro) {
        pro->m_nextElement = this;
    } else if (m_proElement && m_proElement->m_nextElement == this) {
        m_proElement->m_nextElement = nullptr;
    }
    // The walk over a program follows next links: a drag's kept walk is stale now.
    if (m_proElement) m_proElement->noteGeometryChange();
    if (pro) pro->noteGeometryChange();
    m_proElement = pro;
}

// Null detaches the follower. Its back link is cleared only while it still names this block, so a
// follower already hung elsewhere keeps its new predecessor.
void ElementBase::setNextElement(ElementBase* next) {
    if (next) {
        next->m_proElement = this;
    } else if (m_nextElement && m_nextElement->m_proElement == this) {
        m_nextElement->m_proElement = nullptr;
    }
    m_nextElement = next;
    noteGeometryChange();
}

// Differs from setNextElement in one case: null on a block with no follower returns without noting
// a geometry change.
void ElementBase::setNextElementWithPro(ElementBase* next) {
    if (next) {
        next->m_proElement = this;
        m_nextElement = next;
        noteGeometryChange();
        return;
    }
    if (!m_nextElement) return;
    if (m_nextElement->m_proElement == this) m_nextElement->m_proElement = nullptr;
    m_nextElement = nullptr;
    noteGeometryChange();
}

void ElementBase::setConditionElement(ElementBase* condition) {
    if (condition) {
        condition->setProConditionElement(this);
    } else if (m_conditionElement) {
        m_conditionElement->setProConditionElement(nullptr);
    }
    m_conditionElement = condition;
    noteGeometryChange();
}

// Sets the same back link as setConditionElement, so that link alone does not tell which of the
// two slots holds the condition.
void ElementBase::setDefaultConElement(ElementBase* condition) {
    if (condition) {
        condition->setProConditionElement(this);
    } else if (m_defaultConElement) {
        m_defaultConElement->setProConditionElement(nullptr);
    }
    m_defaultConElement = condition;
    noteGeometryChange();
}

// A chain is walked along next links; a corrupted chain that loops back is cut
// at its first repeat.
namespace {

// A null head visits nothing. With A, B, C and C linking back to A, the visit sees each once and
// stops at C. The next link is read after the visit, so a visit must leave it alone.
template <class F>
void forChain(ElementBase* head, F&& visit) {
    for (ElementBase* b = head; b; b = b->getNextElement()) {
        visit(b);
        if (b->getNextElement() == head) break;
    }
}

}  // namespace

// The whole chain gets the back link, not just its head: insertAfter reads the container from
// whichever block it is called on.
void ElementBase::setCenterElement1(ElementBase* head) {
    if (head) {
        forChain(head, [this](ElementBase* b) { b->setProCenterElement1(this); });
    } else {
        // The old chain is reachable only through m_centerElement1, so its back links go before
        // the field is overwritten.
        forChain(m_centerElement1, [](ElementBase* b) { b->setProCenterElement1(nullptr); });
    }
    m_centerElement1 = head;
    noteGeometryChange();
}

void ElementBase::setCenterElement2(ElementBase* head) {
    if (head) {
        forChain(head, [this](ElementBase* b) { b->setProCenterElement2(this); });
    } else {
        forChain(m_centerElement2, [](ElementBase* b) { b->setProCenterElement2(nullptr); });
    }
    m_centerElement2 = head;
    noteGeometryChange();
}

// Starts at this block; blocks ahead of it in the chain keep their container.
void ElementBase::setAllProElement1(ElementBase* container) {
    forChain(this, [container](ElementBase* b) { b->setProCenterElement1(container); });
}

void ElementBase::setAllProElement2(ElementBase* container) {
    forChain(this, [container](ElementBase* b) { b->setProCenterElement2(container); });
}

// This block's own back links decide for the rest of the chain.
void ElementBase::setAllProElementNullptr() {
    if (getProCenterElement1()) setAllProElement1(nullptr);
    if (getProCenterElement2()) setAllProElement2(nullptr);
}

ElementBase* ElementBase::getLastElement() {
    ElementBase* last = this;
    // Bounded like the successor search, so a cycle of next links cannot hang.
    const std::size_t limit = walkStepLimit();
    // In a ring A, B, C, A the walk from A stops at C, the block whose next link is the start.
    for (std::size_t steps = 0; last->m_nextElement && last->m_nextElement != this && steps < limit;
         ++steps) {
        last = last->m_nextElement;
    }
    return last;
}

// A block's own follower wins; otherwise the search climbs container by container. For the last
// block of a loop nested in another loop's body, it returns the inner loop's follower, or failing
// that the outer loop's.
ElementBase* ElementBase::getCenterNextElement() {
    if (m_nextElement) return m_nextElement;
    ElementBase* c1 = getProCenterElement1();
    ElementBase* c2 = getProCenterElement2();
    if (!c1 && !c2) return nullptr;
    const long limit = static_cast<long>(walkStepLimit());
    // Starting at -1 lets limit + 1 containers be asked. With a limit of 3, the fourth one without
    // a follower brings steps to 3 and ends the search with null.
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

// A null successor leaves m_nextIndex as it was; only m_proIndex is reset.
void ElementBase::setTargets(ElementBase* successor) {
    m_proIndex = 0;
    if (successor) m_nextIndex = successor->getCurIndex();
}

// ---- Chain edits ----

void ElementBase::insertAfter(ElementBase* head) {
    if (!head || head == this) return;
    // State and container are spread before the splice, while the new chain still ends at its own
    // last block, so neither walk runs on into this block's old follower.
    head->setAllCurState(m_curState);
    ElementBase* c1 = getProCenterElement1();
    ElementBase* c2 = getProCenterElement2();
    if (c1) head->setAllProElement1(c1);
    if (c2) head->setAllProElement2(c2);
    ElementBase* last = head->getLastElement();
    // The old follower moves behind the end of the new chain: inserting B1, B2 after A in A, C
    // gives A, B1, B2, C. It is detached first, then positioned from and parented to the last new
    // block.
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
        resizeBodyOf(c1, 1);
    } else if (c2) {
        resizeBodyOf(c2, 2);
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
    // The old body is joined on before setCenterElement1 or setCenterElement2 runs, so their walk
    // tags new and old blocks alike.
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
    resizeBodyOf(this, body);
}

// ---- Batched sizing ----

namespace {

// Bodies changed while a batch lives, each container kept alive until it is sized.
std::vector<std::pair<ElementBase*, int>>& pendingBodies() {
    static std::vector<std::pair<ElementBase*, int>> pending;
    return pending;
}

// The body that holds the block, as (container, body), or (null, 0).
std::pair<ElementBase*, int> holderOf(ElementBase* block) {
    // Body 1 is asked first, the same preference as in getCenterNextElement.
    if (ElementBase* c = block->getProCenterElement1()) return {c, 1};
    if (ElementBase* c = block->getProCenterElement2()) return {c, 2};
    return {nullptr, 0};
}

}  // namespace

void ElementBase::resizeBodyOf(ElementBase* container, int body) {
    if (s_batchedSizes == 0) {
        container->freshProElementSize(body);
        return;
    }
    // A run of blocks appended to one body asks for the same body again and again.
    std::vector<std::pair<ElementBase*, int>>& pending = pendingBodies();
    // Only back-to-back repeats are dropped here; the destructor's seen set catches the others.
    if (!pending.empty() && pending.back() == std::make_pair(container, body)) return;
    // One retain for each queued entry, paired with one release at the end of the destructor.
    container->retain();
    pending.emplace_back(container, body);
}

ElementBase::BatchedSizes::~BatchedSizes() {
    // Batches may nest; only the end of the outermost one does the sizing.
    if (--s_batchedSizes > 0) return;
    std::vector<std::pair<ElementBase*, int>> pending;
    pending.swap(pendingBodies());
    // Sizing a body after an insert sizes every body around it too, from the inside out.
    std::set<std::pair<ElementBase*, int>> seen;
    struct Body {
        std::size_t depth;
        ElementBase* container;
        int body;
    };
    std::vector<Body> bodies;
    const std::size_t limit = walkStepLimit();
    for (const auto& changed : pending) {
        std::vector<std::pair<ElementBase*, int>> up;
        std::pair<ElementBase*, int> at = changed;
        // Climbs from the changed body to the outermost one. Meeting a body already seen ends the
        // climb, because an earlier climb has gone on from there.
        while (at.first && up.size() < limit && seen.insert(at).second) {
            up.push_back(at);
            at = holderOf(at.first);
        }
        for (const auto& b : up) {
            std::size_t depth = 0;
            // Depth counts the holders above a container: a top-level loop has 0, a loop in its
            // body 1, so the inner one is sized first.
            for (auto h = holderOf(b.first); h.first && depth < limit; h = holderOf(h.first)) ++depth;
            bodies.push_back({depth, b.first, b.second});
        }
    }
    // Deepest first (bodies at one depth do not hold each other); a container's first
    // body before its second, as its own sizing goes.
    std::sort(bodies.begin(), bodies.end(), [](const Body& a, const Body& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        // std::less gives a total order even for pointers to unrelated objects, which the plain
        // operator does not promise.
        if (a.container != b.container) return std::less<ElementBase*>()(a.container, b.container);
        return a.body < b.body;
    });
    for (const Body& b : bodies) b.container->freshSelfElementSize(b.body);
    for (const auto& changed : pending) changed.first->release();
}

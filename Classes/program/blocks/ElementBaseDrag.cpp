// Dragging blocks out of the palette and around the canvas, and dropping them
// after a block, into a body, a socket, a condition slot, loose on the canvas
// or on the delete area.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/GlobalFunction.h"
#include "engine/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "program/ProgrammingData.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ElementData.h"
#include "program/blocks/GlobalFunctionBlocks.h"

namespace {

constexpr float kHoldSeconds = 0.2f;
constexpr const char* kHoldKey = "touchSchedulTime";
constexpr float kPaletteTravel = 20.0f;
constexpr int kPickUpMoves = 5;
constexpr float kPickUpTravel = 50.0f;
constexpr int kPluggedZOrder = 10;

// The drop's own callable: insert the dragged block itself.
bool insertItself(ElementBase*&, int) { return false; }

using Transforms = std::unordered_map<const engine::Node*, engine::AffineTransform>;

// Node-to-world transforms of one search; null outside a search.
Transforms* g_transforms = nullptr;
// Those a drag's index keeps from move to move (its root and the nodes under it), or null.
Transforms* g_kept = nullptr;
// While the index is made: transforms found under kept ones are kept too.
bool g_keepNew = false;

const engine::AffineTransform* knownToWorld(const engine::Node* node) {
    if (g_kept) {
        auto kept = g_kept->find(node);
        if (kept != g_kept->end()) return &kept->second;
    }
    auto found = g_transforms->find(node);
    return found != g_transforms->end() ? &found->second : nullptr;
}

// Each node's transform is its parent's times its own, whichever nodes are known already:
// the same numbers for a node however the search came to it.
const engine::AffineTransform& cachedToWorld(const engine::Node* node) {
    if (const engine::AffineTransform* known = knownToWorld(node)) return *known;
    // Up to the first node already known (a chain nests one node per block), then down.
    thread_local std::vector<const engine::Node*> climb;
    climb.clear();
    const engine::AffineTransform* above = nullptr;
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if ((above = knownToWorld(n))) break;
        climb.push_back(n);
    }
    // Found under the index's root: under it too.
    const bool keep = g_keepNew && above && g_kept->count(climb.back()->getParent());
    Transforms& into = keep ? *g_kept : *g_transforms;
    for (auto it = climb.rbegin(); it != climb.rend(); ++it) {
        engine::AffineTransform t = (*it)->getNodeToParentTransform();
        if (above) t = above->concat(t);
        above = &into.emplace(*it, t).first->second;
    }
    return *above;
}

bool sameTransform(const engine::AffineTransform& x, const engine::AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The palette is drawn over the canvas: a block let go there would lie hidden under it, so
// the palette takes it back. Only a block that lies over it for the most part, as the user
// sees it: the finger alone may hold a wide block by its end just inside the palette's edge.
bool overPalette(const ElementBase::Editor& scene, engine::Vec2 min, engine::Vec2 max) {
    engine::Node* area = scene.getPaletteArea();
    if (!area) return false;
    const engine::Vec2 inArea = area->convertToNodeSpace((min + max) * 0.5f);
    const engine::Size size = area->getContentSize();
    return engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inArea);
}

}  // namespace

ElementBase::DragSearch::DragSearch() {
    if (!g_transforms) g_transforms = new Transforms();
}

ElementBase::DragSearch::~DragSearch() {
    delete g_transforms;
    g_transforms = nullptr;
}

engine::Vec2 ElementBase::worldPoint(const engine::Node* node, engine::Vec2 point) {
    if (!g_transforms) return node->convertToWorldSpace(point);
    return cachedToWorld(node).apply(point);
}

// Every rectangle a drag's search tests, in world space, with the walk's turn of the block
// it was tested for; looked up through a grid of cells about the dragged block's size. Made
// by one walk in which every test only notes its rectangle and fails (no test then changes
// anything), and kept while no node under the walk's root changes its place, size or
// children, no link changes and the root stays where it is in the world.
class ElementBase::DragIndex {
public:
    struct Box {
        float x0, y0, x1, y1;
        std::uint32_t turn;
    };
    static constexpr std::uint32_t kNoTurn = 0xffffffffu;
    // A box over more cells than this is tried on every move instead.
    static constexpr long long kMostCells = 64;

    int posType = -1;
    const ElementBase* root = nullptr;
    unsigned long rootArrival = 0;
    const engine::Node* rootParent = nullptr;
    engine::AffineTransform rootWorld;
    std::uint32_t snapshot = 0;
    std::vector<ElementBase*> walk;
    // A turn whose visit ends the walk whatever the rectangles: tried on every move.
    std::uint32_t stopTurn = kNoTurn;
    std::vector<Box> boxes;
    float cell = 1.0f;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> cells;  // (cell, box), sorted
    std::vector<std::uint32_t> wide;                             // boxes over many cells
    Transforms kept;
    // False when the walk met a block or tested a node outside its root's subtree, whose
    // changes the root's stamp does not show: then the index serves one move only.
    bool tracked = true;

    // The cells x0..x1, y0..y1 a box or a query covers; false when too many or not finite.
    bool cellSpan(float x0, float y0, float x1, float y1, long long span[4]) const {
        const float v[4] = {x0 / cell, y0 / cell, x1 / cell, y1 / cell};
        for (int i = 0; i < 4; ++i) {
            if (!(std::fabs(v[i]) < 1.0e9f)) return false;
            span[i] = static_cast<long long>(std::floor(v[i]));
        }
        return (span[2] - span[0] + 1) * (span[3] - span[1] + 1) <= kMostCells;
    }
    static std::uint64_t key(long long cx, long long cy) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
               static_cast<std::uint32_t>(cy);
    }
    void fillCells() {
        cells.clear();
        wide.clear();
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            long long span[4];
            if (!cellSpan(b.x0, b.y0, b.x1, b.y1, span)) {
                wide.push_back(i);
                continue;
            }
            for (long long cx = span[0]; cx <= span[2]; ++cx)
                for (long long cy = span[1]; cy <= span[3]; ++cy) cells.emplace_back(key(cx, cy), i);
        }
        std::sort(cells.begin(), cells.end());
    }
    // The turns, in order, whose boxes meet min..max (the test's own comparison), with the stop.
    void turnsNear(engine::Vec2 min, engine::Vec2 max, std::vector<std::uint32_t>& turns) const {
        turns.clear();
        auto meets = [&](const Box& b) {
            return b.x0 <= max.x && min.x <= b.x1 && b.y0 <= max.y && min.y <= b.y1;
        };
        auto take = [&](std::uint32_t i) {
            if (meets(boxes[i])) turns.push_back(boxes[i].turn);
        };
        long long span[4];
        if (cellSpan(min.x, min.y, max.x, max.y, span)) {
            for (long long cx = span[0]; cx <= span[2]; ++cx) {
                for (long long cy = span[1]; cy <= span[3]; ++cy) {
                    const std::uint64_t k = key(cx, cy);
                    auto it =
                        std::lower_bound(cells.begin(), cells.end(), std::make_pair(k, std::uint32_t(0)));
                    for (; it != cells.end() && it->first == k; ++it) take(it->second);
                }
            }
            for (std::uint32_t i : wide) take(i);
        } else {
            for (std::uint32_t i = 0; i < boxes.size(); ++i) take(i);
        }
        if (stopTurn != kNoTurn) turns.push_back(stopTurn);
        std::sort(turns.begin(), turns.end());
        turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
        while (!turns.empty() && stopTurn != kNoTurn && turns.back() > stopTurn) turns.pop_back();
    }
};

namespace {

// While the index is made: where each test notes its rectangle, and the turn it belongs to.
ElementBase::DragIndex* g_noting = nullptr;
std::uint32_t g_turn = 0;

// The index of each block being dragged (one per finger that drags), by block. Never
// destroyed: blocks still die while the engine goes down at exit, and each asks it.
std::vector<std::pair<const ElementBase*, std::unique_ptr<ElementBase::DragIndex>>>& dragIndexes() {
    static auto* indexes =
        new std::vector<std::pair<const ElementBase*, std::unique_ptr<ElementBase::DragIndex>>>();
    return *indexes;
}

}  // namespace

bool ElementBase::isContainPos(engine::Node* node, const engine::Rect& rect, engine::Vec2 min,
                               engine::Vec2 max) {
    if (!node) return false;
    const engine::Vec2 a = worldPoint(node, rect.origin);
    const engine::Vec2 b =
        worldPoint(node, engine::Vec2(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (g_noting) {
        g_noting->boxes.push_back({x0, y0, x1, y1, g_turn});
        if (!g_kept->count(node)) g_noting->tracked = false;
        return false;
    }
    return x0 <= max.x && min.x <= x1 && y0 <= max.y && min.y <= y1;
}

void ElementBase::dropDragIndex() {
    auto& indexes = dragIndexes();
    for (auto it = indexes.begin(); it != indexes.end(); ++it) {
        if (it->first == this) {
            indexes.erase(it);
            return;
        }
    }
}

void ElementBase::visitNear(ElementBase* start, engine::Vec2 min, engine::Vec2 max,
                            const std::function<bool(ElementBase*)>& visit) {
    if (!start) return;
    DragSearch search;
    const engine::AffineTransform rootWorld = cachedToWorld(start);
    DragIndex* index = nullptr;
    for (auto& [block, kept] : dragIndexes()) {
        if (block == this) index = kept.get();
    }
    const bool kept =
        index && index->tracked && index->posType == m_elementPosType && index->root == start &&
        index->rootArrival == start->getOrderOfArrival() && index->rootParent == start->getParent() &&
        start->getGeometryStamp() <= index->snapshot && sameTransform(index->rootWorld, rootWorld);
    if (!kept) {
        if (!index) {
            dragIndexes().emplace_back(this, std::make_unique<DragIndex>());
            index = dragIndexes().back().second.get();
        }
        index->posType = m_elementPosType;
        index->root = start;
        index->rootArrival = start->getOrderOfArrival();
        index->rootParent = start->getParent();
        index->rootWorld = rootWorld;
        index->snapshot = engine::Node::geometrySnapshot();
        index->walk.clear();
        index->boxes.clear();
        index->stopTurn = DragIndex::kNoTurn;
        index->tracked = true;
        index->kept.clear();
        index->kept.emplace(start, rootWorld);
        g_kept = &index->kept;
        g_keepNew = true;
        g_noting = index;
        GlobalFunction::ergodicNormalElement(start, [&](ElementBase* e) {
            g_turn = static_cast<std::uint32_t>(index->walk.size());
            index->walk.push_back(e);
            cachedToWorld(e);
            if (!g_kept->count(e)) index->tracked = false;
            if (!visit(e)) return false;
            index->stopTurn = g_turn;
            return true;
        });
        g_noting = nullptr;
        g_keepNew = false;
        const engine::Vec2 size = max - min;
        const float cell = std::max(size.x, size.y);
        index->cell = std::isfinite(cell) && cell > 0.0f ? cell : 1.0f;
        index->fillCells();
    }
    g_kept = &index->kept;
    thread_local std::vector<std::uint32_t> turns;
    index->turnsNear(min, max, turns);
    for (std::uint32_t turn : turns) {
        if (visit(index->walk[turn])) break;
    }
    g_kept = nullptr;
}

bool ElementBase::isDelete(engine::Node* node, engine::Vec2 min, engine::Vec2 max) {
    if (!node) return false;
    engine::Node* space = node->getParent();
    if (!space) return false;
    return isContainPos(space, node->getBoundingBox(), min, max);
}

namespace {

// A block is touched only where it is drawn: not where a clipping panel above it (the
// canvas's window, the palette list) cuts it away.
bool shownAt(const engine::Node* block, const engine::Vec2& world) {
    for (const engine::Node* n = block->getParent(); n; n = n->getParent()) {
        auto* panel = dynamic_cast<const engine::ui::Layout*>(n);
        if (panel && panel->isClippingEnabled() && !panel->hitTest(world)) return false;
    }
    return true;
}

}  // namespace

bool ElementBase::onTouchBeganElement(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!m_touchRect.containsPoint(local)) return false;
    if (!shownAt(this, touch->getLocation())) return false;
    m_dragDistance = 0.0f;
    m_dragMoveCount = 0;
    unschedule(kHoldKey);
    if (m_curState == eElementStateNew) {
        // A palette sample: only inside the palette's visible area.
        engine::Node* area =
            getParent() && getParent()->getParent() ? getParent()->getParent()->getParent() : nullptr;
        if (area) {
            const engine::Vec2 inArea = area->convertToNodeSpace(touch->getLocation());
            const engine::Size size = area->getContentSize();
            if (!engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inArea)) return false;
        }
        m_isTouchHold = false;
        scheduleOnce([this](float) { m_isTouchHold = true; }, kHoldSeconds, kHoldKey);
    }
    return true;
}

void ElementBase::onTouchMovedElement(engine::Touch* touch, engine::Event*) {
    Editor* scene = editorProvider() ? editorProvider()() : nullptr;
    if (!scene) return;
    engine::Node* canvas = scene->getNodeProgrammingBg();
    if (m_curState == eElementStateNew) {
        if (m_dragDistance < kPaletteTravel) m_dragDistance += std::fabs(touch->getDelta().y);
        if (!m_isTouchHold) return;
        m_isTouchHold = false;
        if (m_dragDistance >= kPaletteTravel || !canvas) return;
        scene->setLvMenuBgVisible(false);
        if (engine::Node* area = scene->getNodeDeleteElement()) area->setVisible(true);
        engine::Node* palette = getParent();
        // The palette keeps a sample in this one's place.
        if (ElementBase* sample = clone()) {
            sample->setPosition(getPosition());
            sample->setScale(getScale());
            sample->setEventListenerSwallow(false);
            palette->addChild(sample, getLocalZOrder());
        }
        const engine::Vec2 grip = convertToNodeSpace(touch->getLocation());
        // A sample shrunk to fit the palette is a full-size block on the canvas.
        setScale(1.0f);
        addToParent(canvas, 0);
        const engine::Vec2 finger = canvas->convertToNodeSpace(touch->getLocation());
        setPosition(engine::Vec2(finger.x - grip.x, finger.y - grip.y));
        setEventListenerSwallow(true);
        setAllCurState(eElementStateDragging);
        return;
    }
    if (m_curState == eElementStateProgram || m_curState == eElementStateLoose) {
        if (m_dragMoveCount >= kPickUpMoves) return;
        ++m_dragMoveCount;
        m_dragDistance += touch->getDelta().length();
        if (m_dragMoveCount != kPickUpMoves || m_dragDistance >= kPickUpTravel) return;
        scene->setLvMenuBgVisible(false);
        if (engine::Node* area = scene->getNodeDeleteElement()) area->setVisible(true);
        engine::Vec2 min, max;
        touchRectWorld(min, max);
        const bool wasLoose = m_curState == eElementStateLoose;
        if (m_elementPosType == eElementPosCondition) {
            if (ElementBase* holder = m_proConditionElement) {
                holder->setConditionElement(nullptr);
                setProConditionElement(nullptr);
                holder->changedData();
            }
            if (canvas) {
                const engine::Vec2 world = convertToWorldSpace(engine::Vec2::ZERO);
                addToParent(canvas, 0);
                setPosition(canvas->convertToNodeSpace(world));
            }
        } else if (m_elementPosType == eElementPosData) {
            if (ElementBase* holder = m_dataTypePosParentE) {
                ElementData* data = elementDataOf(this);
                const std::string key = data ? data->key : std::string();
                holder->getMapChangeElement().erase(key);
                auto socket = holder->getMapDefaulNode().find(key);
                if (socket != holder->getMapDefaulNode().end()) socket->second->setVisible(true);
                holder->changedData();
                setDataTypePosParentE(nullptr);
                if (data) data->key.clear();
            }
            if (canvas) {
                const engine::Vec2 world = convertToWorldSpace(engine::Vec2::ZERO);
                addToParent(canvas, 0);
                setPosition(canvas->convertToNodeSpace(world));
            }
        } else if (touch->getLocation().x >= min.x + (max.x - min.x) / 2.0f) {
            GlobalFunction::removeSelfFromParentElement(this, false);
        } else {
            GlobalFunction::removeFromParentElement(this, false);
        }
        if (wasLoose) GlobalFunction::setNodeGLProgramColor(this, MyGLProgram::ColorNormal, true);
        setAllCurState(eElementStateDragging);
        return;
    }
    if (m_curState != eElementStateDragging) return;

    // Dragging: follow the finger in the canvas's scale.
    const engine::Vec2 trueScale =
        canvas ? AdaptUIManager::getInstance()->getTrueScale(canvas) : engine::Vec2(1, 1);
    const engine::Vec2 delta = touch->getDelta();
    setPosition(getPosition() + engine::Vec2(delta.x / (trueScale.x != 0.0f ? trueScale.x : 1.0f),
                                             delta.y / (trueScale.y != 0.0f ? trueScale.y : 1.0f)));
    engine::Vec2 min, max;
    touchRectWorld(min, max);
    bool found = false;
    ElementBase* start = scene->getNodeBeginElement();
    auto* copy = dynamic_cast<CopyElement*>(m_selfCopyElement);
    if (m_elementPosType == eElementPosStatement) {
        // The search stops at the first change it makes, so kept transforms stay true.
        visitNear(start, min, max, [&](ElementBase* e) {
            if (e == this) return false;
            found = e->isContainAndAdd(min, max, this, showCopyCallable(e));
            return found;
        });
        copy = dynamic_cast<CopyElement*>(m_selfCopyElement);
        if (!found && copy && copy->getAddToElement()) {
            GlobalFunction::removeSelfFromParentElement(copy, true);
            copy->setAddToElement(nullptr);
            copy->setCopyPostype(eCopyPosNone);
        }
    } else if (m_elementPosType == eElementPosData) {
        engine::Node* before = copy ? copy->getAddToElement() : nullptr;
        visitNear(start, min, max, [&](ElementBase* e) {
            if (isDataTypeCopyPosContain(e, found, min, max)) return true;
            if (ElementBase* c = e->getConditionElement())
                return isDataTypeCopyPosContain(c, found, min, max);
            return false;
        });
        copy = dynamic_cast<CopyElement*>(m_selfCopyElement);
        if (!found && copy && before && copy->getAddToElement()) {
            engine::Node* socket = copy->getAddToElement();
            copy->removeFromParentAndCleanup(false);
            copy->setAddToElement(nullptr);
            if (ElementData* data = elementDataOf(socket)) {
                if (data->owner) data->owner->refreshData();
            }
        }
    } else if (m_elementPosType == eElementPosCondition) {
        visitNear(start, min, max,
                  [&](ElementBase* e) { return isConTypeCopyPosContain(e, found, min, max); });
        copy = dynamic_cast<CopyElement*>(m_selfCopyElement);
        if (!found && copy && copy->getAddToElement()) {
            auto* node = dynamic_cast<ElementBase*>(copy->getAddToElement());
            copy->removeFromParentAndCleanup(false);
            copy->setAddToElement(nullptr);
            if (node && node->getProConditionElement()) node->getProConditionElement()->refreshData();
        }
    }
    if (!found && (isDelete(scene->getNodeDeleteElement(), min, max) || overPalette(*scene, min, max))) {
        scene->startDeleteAction();
    } else {
        scene->stopDeleteAction();
    }
}

void ElementBase::onTouchEndedOrC(engine::Touch* touch, engine::Event*) {
    unschedule(kHoldKey);
    dropDragIndex();
    Editor* scene = editorProvider() ? editorProvider()() : nullptr;
    if (scene) scene->setLvMenuBgVisible(true);
    if (m_curState != eElementStateDragging || !scene) return;
    if (engine::Node* area = scene->getNodeDeleteElement()) area->setVisible(false);
    scene->stopDeleteAction();
    engine::Vec2 min, max;
    touchRectWorld(min, max);
    bool found = false;
    bool destroyed = false;
    retain();
    ElementBase* start = scene->getNodeBeginElement();
    // The placeholder leaves before the block takes its place.
    GlobalFunction::removeCopyFromElement(this, m_elementPosType);
    if (m_elementPosType == eElementPosStatement) {
        DragSearch search;
        GlobalFunction::ergodicNormalElement(start, [&](ElementBase* e) {
            if (e == this) return false;
            found = e->isContainAndAdd(min, max, this, &insertItself);
            return found;
        });
    } else if (m_elementPosType == eElementPosData) {
        GlobalFunction::ergodicNormalElement(start, [&](ElementBase* e) {
            if (isdataTypePosContain(e, found, min, max)) return true;
            if (ElementBase* c = e->getConditionElement()) return isdataTypePosContain(c, found, min, max);
            return false;
        });
        destroyed = getParent() == nullptr;
    } else if (m_elementPosType == eElementPosCondition) {
        GlobalFunction::ergodicNormalElement(
            start, [&](ElementBase* e) { return isConTypePosContain(e, found, min, max); });
        destroyed = getParent() == nullptr;
    }
    if (!found && !destroyed) {
        if (isDelete(scene->getNodeDeleteElement(), min, max) || overPalette(*scene, min, max)) {
            removeFromParentAndCleanup(true);
        } else {
            setAllCurState(eElementStateLoose);
            GlobalFunction::setNodeGLProgramColor(this, MyGLProgram::ColorAvgBlackWhite, true);
        }
    }
    release();
}

bool ElementBase::isdataTypePosContain(ElementBase* target, bool& found, engine::Vec2 min, engine::Vec2 max) {
    if (!target) return false;
    for (auto& [key, socket] : target->getMapDefaulNode()) {
        ElementData* data = elementDataOf(socket);
        auto& plugged = target->getMapChangeElement();
        auto entry = plugged.find(key);
        if (entry == plugged.end() || !entry->second) {
            if (!isDelete(socket, min, max)) continue;
            if (!data || !data->accepts(m_elementType)) return true;
            ProgrammingData::getInstance()->addChangeElement(target, socket, this, key);
            found = true;
            return true;
        }
        ElementBase* p = entry->second;
        if (!isContainPos(p, p->getTouchRect(), min, max)) continue;
        if (data && m_elementType == data->dataType) {
            // Dropping the socket's own kind clears it: both blocks go.
            p->removeFromParentAndCleanup(true);
            plugged.erase(key);
            socket->setVisible(true);
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(socket)) widget->setTouchEnabled(true);
            removeFromParentAndCleanup(true);
            target->changedData();
            return true;
        }
        if (m_elementType == p->getElementType()) return true;
        ElementData* own = elementDataOf(p);
        if (own && own->accepts(m_elementType)) {
            entry->second = this;
            addToParent(socket->getParent(), kPluggedZOrder);
            p->removeFromParentAndCleanup(true);
            setPosition(engine::Vec2(socket->getPositionX() - m_touchRect.size.width / 2.0f,
                                     socket->getPositionY() + m_touchRect.size.height / 2.0f));
            setAllCurState(target->getCurState());
            if (ElementData* mine = elementDataOf(this)) mine->key = key;
            setDataTypePosParentE(target);
            target->changedData();
            found = true;
        }
        return true;
    }
    return false;
}

bool ElementBase::isConTypePosContain(ElementBase* target, bool& found, engine::Vec2 min, engine::Vec2 max) {
    if (!target) return false;
    ElementBase* d = target->getDefaultConElement();
    if (!d) return false;
    auto place = [&]() {
        addToParent(d->getParent(), 0);
        setPosition(engine::Vec2(
            d->getPositionX() + d->getTouchRect().size.width / 2.0f - m_touchRect.size.width / 2.0f,
            d->getPositionY() - d->getTouchRect().size.height / 2.0f + m_touchRect.size.height / 2.0f));
        setProConditionElement(target);
        target->setConditionElement(this);
        setAllCurState(target->getCurState());
        target->changedData();
        found = true;
    };
    ElementBase* c = target->getConditionElement();
    if (!c) {
        if (!isContainPos(d, d->getTouchRect(), min, max)) return false;
        if (m_elementType == d->getElementType()) return true;
        place();
        return true;
    }
    if (!isContainPos(c, c->getTouchRect(), min, max)) return false;
    if (m_elementType == d->getElementType()) {
        c->setProConditionElement(nullptr);
        target->setConditionElement(nullptr);
        c->removeFromParentAndCleanup(true);
        removeFromParentAndCleanup(true);
        target->changedData();
        return true;
    }
    if (m_elementType == c->getElementType()) return true;
    c->setProConditionElement(nullptr);
    target->setConditionElement(nullptr);
    c->removeFromParentAndCleanup(true);
    place();
    return true;
}

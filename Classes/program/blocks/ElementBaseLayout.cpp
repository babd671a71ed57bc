// Row layout, button sizes, attach points, chain height and the container tree.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "app/base/ExactCast.h"
#include "engine/ui/Button.h"
#include "program/blocks/ElementBase.h"

namespace {

// Kept clear above and below a caption inside its button's frame.
constexpr float kCaptionMargin = 4.0f;
// Kept clear on each side of a caption: the button's rounded ends take a fifth of its height.
constexpr float kCaptionSide = 10.0f;
constexpr float kMinButtonWidth = 50.0f;

}  // namespace

engine::Vec2 ElementBase::getNextElementPos() {
    return engine::Vec2(m_touchRect.origin.x, m_touchRect.origin.y);
}

engine::Vec2 ElementBase::getCenterElementPos1() { return engine::Vec2(0.0f, 0.0f); }

engine::Vec2 ElementBase::getCenterElementPos2() { return engine::Vec2(0.0f, 0.0f); }

void ElementBase::freshProElementSize(ElementBase*) {}

void ElementBase::freshProElementSize(int) {}

void ElementBase::freshSelfElementSize(int) {}

void ElementBase::refreshImgFrameSize() {
    if (!m_imgProgramFrame) return;
    float x = 0.0f;
    for (ElementNode* record : m_vecElementNode) {
        engine::Node* node = record->node;
        const float left = record->leftMargin;
        const float right = record->rightMargin;
        ElementData* data = elementDataOf(node);
        ElementBase* placeholder = data ? data->copyElement : nullptr;
        // Most rows hold no plugged block: no lookup then.
        const auto plugged =
            m_mapChangeElement.empty() ? m_mapChangeElement.end() : m_mapChangeElement.find(record->name);
        if (record->name.empty() || plugged == m_mapChangeElement.end()) {
            if (placeholder) {
                node->setVisible(false);
                placeholder->setPositionX(x + left);
                x += left + placeholder->getTouchRect().size.width + right;
            } else {
                node->setVisible(true);
                // Only a button (described as one) is enabled; both are fixed by the
                // node's class, asked once per row node.
                if (record->plainButton < 0) {
                    // A button of exactly that class describes itself as one: its
                    // description is not spelled out for every block.
                    record->plainButton =
                        &typeid(*node) == &typeid(engine::ui::Button) ||
                        (typeCachedCast<engine::ui::Button>(node) && node->getDescription() == "Button");
                }
                if (record->plainButton) static_cast<engine::ui::Button*>(node)->setEnabled(true);
                const float w = node->getContentSize().width * node->getScaleX();
                node->setPositionX(x + left + w / 2.0f);
                x += left + w + right;
            }
            continue;
        }
        ElementBase* block = plugged->second;
        node->setVisible(false);
        if (placeholder) {
            if (block) block->setVisible(false);
            placeholder->setPositionX(x + left);
            x += left + placeholder->getTouchRect().size.width + right;
        } else if (block) {
            block->setVisible(true);
            if (engine::Node* frame = block->getImgProgramFrame()) {
                block->setPositionX(x + left);
                x += left + frame->getContentSize().width * frame->getScaleX() + right;
            }
        }
    }
    m_imgProgramFrame->setContentSize(engine::Size(x, m_imgProgramFrame->getContentSize().height));
    m_touchRect = m_imgProgramFrame->getBoundingBox();
}

void ElementBase::fitCaption(engine::Node* button, const std::string& caption) {
    engine::Node* label = labelOf(button);
    if (!button || !label) return;
    setLabelText(label, caption);
    const float height = label->getContentSize().height;
    const float room = button->getContentSize().height - 2.0f * kCaptionMargin;
    label->setScale(height > room && height > 0.0f && room > 0.0f ? room / height : 1.0f);
}

void ElementBase::refreshNodeSize(engine::Node* background, engine::Node* label) {
    if (!background || !label) return;
    const float width =
        std::max(label->getContentSize().width * label->getScaleX() + 2.0f * kCaptionSide, kMinButtonWidth);
    background->setContentSize(engine::Size(width, background->getContentSize().height));
    label->setPositionX(width / 2.0f);
}

namespace {

// Chains climb this per block on every edit: a node that only shifts points
// is climbed by its shift, without building the whole transform.
engine::Vec2 toParent(const engine::Node* node, const engine::Vec2& p) {
    engine::Vec2 shift;
    if (!node->getShiftToParent(shift)) return node->getNodeToParentTransform().apply(p);
    return engine::Vec2(p.x + shift.x, p.y + shift.y);
}

}  // namespace

engine::Vec2 ElementBase::convertPoint(const engine::Node* from, engine::Vec2 point, const engine::Node* to) {
    // Chains and faces hang node under node: climbing from one node to its
    // ancestor gives the point a trip through world space gives, without
    // walking the whole scene above.
    const engine::Node* node = from;
    engine::Vec2 p = point;
    for (; node && node != to; node = node->getParent()) p = toParent(node, p);
    if (node == to) return p;
    return to->convertToNodeSpace(from->convertToWorldSpace(point));
}

void ElementBase::convertPoints(const engine::Node* from, engine::Vec2& a, engine::Vec2& b,
                                const engine::Node* to) {
    // Containers re-measure their frames on every edit of their body.
    const engine::Node* node = from;
    engine::Vec2 pa = a;
    engine::Vec2 pb = b;
    for (; node && node != to; node = node->getParent()) {
        engine::Vec2 shift;
        if (node->getShiftToParent(shift)) {
            pa = engine::Vec2(pa.x + shift.x, pa.y + shift.y);
            pb = engine::Vec2(pb.x + shift.x, pb.y + shift.y);
        } else {
            const engine::AffineTransform t = node->getNodeToParentTransform();
            pa = t.apply(pa);
            pb = t.apply(pb);
        }
    }
    if (node == to) {
        a = pa;
        b = pb;
        return;
    }
    a = convertPoint(from, a, to);
    b = convertPoint(from, b, to);
}

engine::Rect ElementBase::boxIn(const engine::Node* node, const engine::Node* space) {
    engine::Vec2 a;
    engine::Vec2 b;
    if (node->getRotation() == 0.0f) {
        // Unturned, its box is the climb of two opposite corners.
        const engine::Size& size = node->getContentSize();
        b = engine::Vec2(size.width, size.height);
        convertPoints(node, a, b, space);
    } else {
        const engine::Rect box = node->getBoundingBox();
        a = box.origin;
        b = engine::Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height);
        if (const engine::Node* parent = node->getParent()) convertPoints(parent, a, b, space);
    }
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

engine::Rect ElementBase::spanOfFrames(const engine::Node* top, const engine::Node* bottom) const {
    const engine::Rect upper = boxIn(top, this);
    const engine::Rect lower = boxIn(bottom, this);
    return engine::Rect(lower.origin.x, lower.origin.y, upper.origin.x + upper.size.width - lower.origin.x,
                        upper.origin.y + upper.size.height - lower.origin.y);
}

engine::Vec2 ElementBase::bodyHeadUnder(const engine::Node* top, float indent) const {
    if (!top) return engine::Vec2(indent, 0.0f);
    const engine::Rect header = boxIn(top, this);
    return engine::Vec2(header.origin.x + indent, header.origin.y);
}

float ElementBase::getAllHeight() {
    ElementBase* last = getLastElement();
    return std::fabs(convertPoint(last, last->getNextElementPos(), this).y);
}

void ElementBase::addToParent(engine::Node* parent, int zOrder) {
    retain();
    if (getParent()) removeFromParentAndCleanup(false);
    if (parent) parent->addChild(this, zOrder);
    release();
}

// ---- ElementTree ----

// The tree is built, sized and freed with lists of work instead of recursion,
// so containers nested deep do not deepen the stack.

ElementTree::~ElementTree() {
    std::vector<ElementTree*> owned(m_vecCElementTree1.begin(), m_vecCElementTree1.end());
    owned.insert(owned.end(), m_vecCElementTree2.begin(), m_vecCElementTree2.end());
    m_vecCElementTree1.clear();
    m_vecCElementTree2.clear();
    while (!owned.empty()) {
        ElementTree* tree = owned.back();
        owned.pop_back();
        owned.insert(owned.end(), tree->m_vecCElementTree1.begin(), tree->m_vecCElementTree1.end());
        owned.insert(owned.end(), tree->m_vecCElementTree2.begin(), tree->m_vecCElementTree2.end());
        tree->m_vecCElementTree1.clear();
        tree->m_vecCElementTree2.clear();
        delete tree;
    }
}

void ElementTree::addChildren(ElementBase* head, int body) {
    struct Work {
        ElementTree* tree;
        ElementBase* head;
        int body;
    };
    const std::size_t limit = ElementBase::walkStepLimit();
    // A chain without a container (a loose block) has no tree to add: nothing is allocated.
    {
        std::size_t steps = 0;
        ElementBase* b = head;
        while (b && steps < limit && !b->getCenterElement1() && !b->getCenterElement2()) {
            b = b->getNextElement();
            ++steps;
        }
        if (!b || steps >= limit) return;
    }
    std::vector<Work> pending{{this, head, body}};
    std::size_t trees = 0;
    while (!pending.empty()) {
        const Work work = pending.back();
        pending.pop_back();
        std::size_t steps = 0;
        for (ElementBase* b = work.head; b && steps < limit; b = b->getNextElement(), ++steps) {
            if (!b->getCenterElement1() && !b->getCenterElement2()) continue;
            // More trees than blocks: the links form a cycle.
            if (++trees > limit) return;
            auto* tree = new ElementTree(b);
            if (work.body == 1) {
                tree->setProCElementTree1(work.tree);
                work.tree->pushbackVecCElementTree1(tree);
            } else {
                tree->setProCElementTree2(work.tree);
                work.tree->pushbackVecCElementTree2(tree);
            }
            if (b->getCenterElement2()) pending.push_back({tree, b->getCenterElement2(), 2});
            if (b->getCenterElement1()) pending.push_back({tree, b->getCenterElement1(), 1});
        }
    }
}

void ElementTree::addCElementTree1(ElementBase* head) { addChildren(head, 1); }

void ElementTree::addCElementTree2(ElementBase* head) { addChildren(head, 2); }

void ElementTree::refreshSize(ElementBase* head) {
    addCElementTree1(head);
    refreshSelfSize();
}

void ElementTree::refreshSelfSize() {
    if (m_vecCElementTree1.empty() && m_vecCElementTree2.empty()) {
        if (m_curElement) {
            m_curElement->freshSelfElementSize(1);
            m_curElement->freshSelfElementSize(2);
        }
        return;
    }
    // Inside out: body 1's containers, this body 1, body 2's containers, this body 2.
    struct Step {
        ElementTree* tree;
        int phase;  // 0: body 1's trees next; 1: size body 1, then body 2's trees; 2: size body 2
    };
    std::vector<Step> pending{{this, 0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        ElementTree* tree = step.tree;
        if (step.phase == 0) {
            pending.push_back({tree, 1});
            for (auto it = tree->m_vecCElementTree1.rbegin(); it != tree->m_vecCElementTree1.rend(); ++it)
                pending.push_back({*it, 0});
        } else if (step.phase == 1) {
            if (tree->m_curElement) tree->m_curElement->freshSelfElementSize(1);
            pending.push_back({tree, 2});
            for (auto it = tree->m_vecCElementTree2.rbegin(); it != tree->m_vecCElementTree2.rend(); ++it)
                pending.push_back({*it, 0});
        } else if (tree->m_curElement) {
            tree->m_curElement->freshSelfElementSize(2);
        }
    }
}

/*
 * Lays out the if and if/else blocks, places dragged blocks into them and compiles them into one
 * conditional jump. The header's width follows whatever stands in the condition slot, and each
 * side bar's height follows the chain of blocks in its body. A change of body height moves the
 * blocks below and is passed outwards to the enclosing containers. For compilation setTargets must
 * store the two jump indices before getStatement writes them into the condition's instruction.
 */
#include "program/blocks/ConditionElementBase.h"

#include <algorithm>
#include <cmath>

#include "app/base/CultrureService.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Log.h"
#include "program/ProgrammingStatement.h"

namespace {

// The body heads sit this far right of their header's left edge.
constexpr float kBodyIndent = 14.0f;
// Room around the "If" label on each side of the condition.
constexpr float kLabelInset = 18.0f;
constexpr float kLabelGap = 30.0f;
// The slot's frame stands this far around the condition it holds.
constexpr float kSocketSide = 10.0f;
constexpr float kSocketRise = 2.0f;

// Null is accepted because a block with one body leaves its second header unset.
void setWidth(engine::Node* node, float width) {
    if (node) node->setContentSize(engine::Size(width, node->getContentSize().height));
}

}  // namespace

void ConditionElementBase::initDerived() {
    // A face without its required nodes stops here, so the block gets no default condition.
    if (!initUI()) return;
    resetDefaultData();
    refreshTouchRect();
}

bool ConditionElementBase::initUI() {
    if (!ElementBase::initUI()) return false;
    if (!getLayoutRoot()) return false;
    m_imgConditionFrame1 = faceNode("img_conditionFrame1");
    m_imgConditionFrame3 = faceNode("img_conditionFrame3");
    m_imgConditionFrame4 = faceNode("img_conditionFrame4");
    m_imgConditionInputF = faceNode("img_conditionInputF");
    m_ifLabel = faceNode("txt_if");
    CultrureService* texts = CultrureService::getInstance();
    if (m_ifLabel) setLabelText(m_ifLabel, texts->getString("If"));
    if (m_bodies == 2) {
        m_imgConditionFrame2 = faceNode("img_conditionFrame2");
        m_imgConditionFrame5 = faceNode("img_conditionFrame5");
        m_elseLabel = faceNode("txt_else");
        if (m_elseLabel) setLabelText(m_elseLabel, texts->getString("Else"));
        // The second header and second side bar are required for two bodies, while a missing
        // "Else" label is tolerated.
        if (!m_imgConditionFrame2 || !m_imgConditionFrame5) return false;
    }
    return m_imgConditionFrame1 && m_imgConditionFrame3 && m_imgConditionFrame4 && m_ifLabel;
}

void ConditionElementBase::resetDefaultData() {
    ElementBase* condition = createWithType(elementTypes().ConditionTrueE);
    if (condition && m_imgConditionFrame1) {
        const engine::Size size = condition->getTouchRect().size;
        const engine::Size header = m_imgConditionFrame1->getContentSize();
        // A block's position is its top left corner and it hangs down from there, hence half its
        // height is added. In a header of 200 by 60, a condition of 80 by 30 goes to (60, 45),
        // which puts its middle at (100, 30).
        condition->setPosition(
            engine::Vec2(header.width / 2.0f - size.width / 2.0f, header.height / 2.0f + size.height / 2.0f));
        m_imgConditionFrame1->addChild(condition);
        setDefaultConElement(condition);
        // The default condition cannot be dragged out of its slot.
        if (engine::EventListenerTouchOneByOne* listener = condition->getEventListenerTouchMove()) {
            condition->getEventDispatcher()->removeEventListener(listener);
            // The dispatcher has let go of the listener, so the stored pointer must not outlive
            // it.
            condition->setEventListenerTouchMove(nullptr);
        }
    }
    if (!m_showDeferred) refreshData();
}

void ConditionElementBase::refreshData() { changedData(); }

// Picks what fills the slot, sizes the header around it and then places the condition, socket
// frame and labels. The order matters: positions are computed from the new header width, and the
// touch rectangle is taken last, from the resized frames.
void ConditionElementBase::refreshImgFrameSize() {
    if (!m_imgConditionFrame1 || !m_imgConditionFrame3 || !m_ifLabel) return;
    // The condition node shown in the slot: the drop placeholder, the plugged
    // condition or the default one.
    engine::Node* shown = nullptr;
    engine::Rect shownRect;
    // The placeholder is looked up on the default condition even when another one is plugged in,
    // because isConTypeCopyPosContain attaches it there. While it is shown both real conditions
    // are hidden and its size alone counts.
    const ElementData* slotData = elementDataOf(m_defaultConElement);
    if (slotData && slotData->copyElement) {
        if (m_defaultConElement) m_defaultConElement->setVisible(false);
        if (m_conditionElement) m_conditionElement->setVisible(false);
        shown = slotData->copyElement;
        shownRect = slotData->copyElement->getTouchRect();
    } else if (m_conditionElement) {
        if (m_defaultConElement) m_defaultConElement->setVisible(false);
        m_conditionElement->setVisible(true);
        shown = m_conditionElement;
        shownRect = m_conditionElement->getTouchRect();
    } else if (m_defaultConElement) {
        m_defaultConElement->setVisible(true);
        shown = m_defaultConElement;
        shownRect = m_defaultConElement->getTouchRect();
    }
    const float labelWidth = m_ifLabel->getContentSize().width * m_ifLabel->getScaleX();
    // The label's room is reserved on both sides so that the centred condition stays clear of it.
    // A label 40 wide and a condition 80 wide give 2 * (40 + 18 + 30) + 80 = 256; with 20 and 40
    // the sum is 176 and the minimum of 200 applies.
    const float width =
        std::max(2.0f * (labelWidth + kLabelInset + kLabelGap) + shownRect.size.width, kMinHeaderWidth);
    setWidth(m_imgConditionFrame1, width);
    setWidth(m_imgConditionFrame2, width);
    setWidth(m_imgConditionFrame3, width);
    const engine::Size header = m_imgConditionFrame1->getContentSize();
    if (shown) {
        shown->setPosition(engine::Vec2(header.width / 2.0f - shownRect.size.width / 2.0f,
                                        header.height / 2.0f + shownRect.size.height / 2.0f));
        // The frame follows the condition: left where the face put it, a wide label or a wide
        // condition would run over it.
        if (m_imgConditionInputF) {
            // A condition of 80 by 30 gets a socket frame of 100 by 34.
            m_imgConditionInputF->setContentSize(engine::Size(shownRect.size.width + 2.0f * kSocketSide,
                                                              shownRect.size.height + 2.0f * kSocketRise));
            m_imgConditionInputF->setPosition(engine::Vec2(header.width / 2.0f, header.height / 2.0f));
        }
    }
    // Multiplying by the anchor puts the label's left edge at the inset whatever its anchor is: 40
    // wide with anchor 0.5 goes to x = 38 and starts at 18.
    m_ifLabel->setPositionX(labelWidth * m_ifLabel->getAnchorPoint().x + kLabelInset);
    if (m_elseLabel) {
        const float elseWidth = m_elseLabel->getContentSize().width * m_elseLabel->getScaleX();
        m_elseLabel->setPositionX(elseWidth * m_elseLabel->getAnchorPoint().x + kLabelInset);
    }
    refreshTouchRect();
}

void ConditionElementBase::refreshTouchRect() {
    if (!m_imgConditionFrame1 || !m_imgConditionFrame3) return;
    // The rectangle runs from the first header to the closing frame, so it has to be taken again
    // whenever a side bar or a width changes.
    m_touchRect = spanOfFrames(m_imgConditionFrame1, m_imgConditionFrame3);
}

engine::Vec2 ConditionElementBase::getCenterElementPos1() {
    return bodyHeadUnder(m_imgConditionFrame1, kBodyIndent);
}

engine::Vec2 ConditionElementBase::getCenterElementPos2() {
    if (m_bodies != 2 || !m_imgConditionFrame2) return ElementBase::getCenterElementPos2();
    const engine::Rect header = boxIn(m_imgConditionFrame2, this);
    // The second body starts at the lower edge of the "Else" header, indented like the first.
    return engine::Vec2(header.origin.x + kBodyIndent, header.origin.y);
}

// An empty body falls through to the follower. With a follower at index 9 and a first body
// starting at 4, an if jumps to 4 when true and to 9 when false; if the body is empty, both are 9.
// Without any block to go to, the index concerned keeps its earlier value.
void ConditionElementBase::setTargets(ElementBase* follower) {
    ElementBase* whenTrue = m_centerElement1 ? m_centerElement1 : follower;
    if (whenTrue) m_nextIndex = whenTrue->getCurIndex();
    ElementBase* whenFalse = m_bodies == 2 && m_centerElement2 ? m_centerElement2 : follower;
    if (whenFalse) m_proIndex = whenFalse->getCurIndex();
}

unsigned char* ConditionElementBase::getStatement() {
    ElementBase* condition = m_conditionElement ? m_conditionElement : m_defaultConElement;
    if (!condition) return nullptr;
    unsigned char* instruction = condition->getStatement();
    // The true target goes first, the false target second. A condition that yields no instruction
    // makes this block yield none either.
    if (instruction) ProgrammingStatement::addEndByte(instruction, m_nextIndex, m_proIndex);
    return instruction;
}

bool ConditionElementBase::isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                                           const std::function<bool(ElementBase*&, int)>& callable) {
    // The callback may replace the block, since it gets the pointer by reference; a drag uses this
    // to insert the placeholder instead. If it returns true nothing is inserted here, but the hit
    // still counts and the caller gets true.
    if (!m_imgConditionFrame1 || !m_imgConditionFrame3) return false;
    if (isContainPos(m_imgConditionFrame1->getParent(), m_imgConditionFrame1->getBoundingBox(), min, max)) {
        if (callable(block, eCopyPosCenter1)) return true;
        insertBodyHead(1, block);
        return true;
    }
    if (m_bodies == 2 && m_imgConditionFrame2 &&
        isContainPos(m_imgConditionFrame2->getParent(), m_imgConditionFrame2->getBoundingBox(), min, max)) {
        if (callable(block, eCopyPosCenter2)) return true;
        insertBodyHead(2, block);
        return true;
    }
    // The closing frame stands for the place after the whole block, not for a body.
    if (isContainPos(m_imgConditionFrame3->getParent(), m_imgConditionFrame3->getBoundingBox(), min, max)) {
        if (callable(block, eCopyPosNext)) return true;
        insertAfter(block);
        return true;
    }
    return false;
}

// Fits one side bar to its body and shifts what lies below. An empty body gets a height of 14 when
// a minimum is asked for and 0 otherwise; a filled one takes the height of its whole chain.
void ConditionElementBase::resizeBody(int body, bool withMinimum) {
    if (body < 1 || body > m_bodies) return;
    engine::Node* bar = body == 1 ? m_imgConditionFrame4 : m_imgConditionFrame5;
    ElementBase* head = body == 1 ? m_centerElement1 : m_centerElement2;
    if (!bar) return;
    float height = kEmptyBodyHeight;
    if (head) {
        height = head->getAllHeight();
    } else if (!withMinimum) {
        height = 0.0f;
    }
    // The second bar copies the first one's width, so both sides of an if/else match.
    const float width = body == 1 || !m_imgConditionFrame4 ? bar->getContentSize().width
                                                           : m_imgConditionFrame4->getContentSize().width;
    bar->setContentSize(engine::Size(width, height));
    refreshTouchRect();
    // The second body hangs below the first, so it moves when the first changes height. The
    // follower comes after both.
    if (body == 1 && m_bodies == 2 && m_centerElement2) m_centerElement2->setPosition(getCenterElementPos2());
    if (m_nextElement) m_nextElement->setPosition(getNextElementPos());
}

void ConditionElementBase::freshProElementSize(int body) {
    // This block is resized before its container, because the container measures a height that
    // includes this one. The number passed on tells the container which of its bodies to measure.
    resizeBody(body, true);
    if (ElementBase* c = getProCenterElement1()) {
        c->freshProElementSize(1);
    } else if (ElementBase* c2 = getProCenterElement2()) {
        c2->freshProElementSize(2);
    }
}

void ConditionElementBase::freshProElementSize(ElementBase* block) {
    // Here an empty body shrinks to 0 instead of keeping its minimum. Each container is handed its
    // inner neighbour, and resizes its first body only if that neighbour names it as first-body
    // container.
    if (block && block->getProCenterElement1() == this) resizeBody(1, false);
    if (ElementBase* c = getProCenterElement1()) {
        c->freshProElementSize(this);
    } else if (ElementBase* c2 = getProCenterElement2()) {
        c2->freshProElementSize(this);
    }
}

void ConditionElementBase::freshSelfElementSize(int body) { resizeBody(body, true); }

rapidjson::Value& ConditionElementBase::getRapidjson(rapidjson::Value& value, Allocator& allocator) {
    ElementBase::getRapidjson(value, allocator);
    writeCenterLinks(value, allocator);
    writeConditions(value, allocator);
    return value;
}

bool ConditionElementBase::initRapidjson(const rapidjson::Value& value,
                                         const std::vector<ElementBase*>& blocks) {
    // A partly read block still reads its condition and bodies.
    bool ok = ElementBase::initRapidjson(value, blocks);
    if (!value.IsObject()) return false;
    // The read stands before "&& ok" so that an earlier failure cannot skip it; the same goes for
    // the body links.
    ok = readConditions(value, blocks) && ok;
    if (m_defaultConElement) m_defaultConElement->setAllCurState(m_curState);
    ok = readCenterLinks(value, blocks) && ok;
    // Layout waits until the condition and bodies are linked, since their sizes decide the header
    // and side bars.
    changedData();
    if (!ok) engine::log("ConditionElementBase: %s read with members skipped", m_elementType.c_str());
    return ok;
}

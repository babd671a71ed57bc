#include "program/blocks/LoopElement.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "app/base/CultrureService.h"
#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "program/ProgrammingStatement.h"

namespace {

// Body-bar height of an empty loop.
constexpr float kEmptyBodyHeight = 14.0f;
// The body head sits this far right of the header's left edge.
constexpr float kBodyIndent = 14.0f;
// The header: the title this far in, the field this far after it and before the right edge.
constexpr float kTitleLeft = 10.0f;
constexpr float kFieldGap = 20.0f;
constexpr float kLeastHeaderWidth = 200.0f;

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

void LoopElement::initDerived() {
    if (!initUI()) return;
    refreshTouchRect();
    resetDefaultData();
}

bool LoopElement::initUI() {
    if (!ElementBase::initUI()) return false;
    m_imgConditionFrame1 = faceNode("img_loopFrame1");
    m_imgConditionFrame4 = faceNode("img_loopFrame4");
    m_imgConditionFrame3 = faceNode("img_loopFrame3");
    m_btnInputBg = faceNode("btn_inputBg");
    m_txtInput = faceNode("txt_loop");
    if (engine::Node* unused = faceNode("btn_timeType")) unused->setVisible(false);
    return m_imgConditionFrame1 && m_imgConditionFrame3 && m_imgConditionFrame4 && m_btnInputBg && m_txtInput;
}

bool LoopElement::s_withoutEnd = false;

ElementBase* LoopElement::createWithoutEnd() {
    s_withoutEnd = true;
    ElementBase* loop = createWithType(elementTypes().LoopE);
    s_withoutEnd = false;
    return loop;
}

void LoopElement::resetDefaultData() {
    // Taken by the loop asked for alone, before anything else is made.
    const bool withEnd = !s_withoutEnd;
    s_withoutEnd = false;
    if (ElementBase* end = withEnd ? createWithType(elementTypes().LoopEndE) : nullptr) {
        end->setPosition(getNextElementPos());
        addChild(end);
        setNextElementWithPro(end);
    }
    ElementBase::resetDefaultData();
}

LoopElement::Mode LoopElement::modeOf(std::string_view mode) {
    // Measured once, not at every comparison.
    static constexpr std::string_view kInfinite(kLoopInfinite);
    static constexpr std::string_view kCount(kLoopCount);
    static constexpr std::string_view kTime(kLoopTime);
    if (mode == kInfinite) return Mode::Infinite;
    if (mode == kCount) return Mode::Count;
    if (mode == kTime) return Mode::Time;
    return Mode::Other;
}

namespace {

// The value's mode and number, on either side of its first "_" (the whole value
// both when it has none).
struct LoopValue {
    std::string_view mode;
    std::string_view number;
};

LoopValue splitLoopValue(const std::string& value) {
    const std::string_view v(value);
    const std::size_t cut = v.find('_');
    return {v.substr(0, cut), cut == std::string_view::npos ? v : v.substr(cut + 1)};
}

}  // namespace

LoopElement::Mode LoopElement::getLoopMode() const {
    // Compiling asks every loop's mode several times: no copy of the value is made.
    const ElementData* data = parameterData("looptype");
    return data ? modeOf(splitLoopValue(data->value).mode) : Mode::Other;
}

void LoopElement::freshLoopType() { freshShow("looptype"); }

void LoopElement::freshShow(const std::string& key) {
    if (key == "looptype") {
        if (const ParamRow* param = paramRow(key)) refreshParameter(*param);
    }
    changedData();
}

std::string LoopElement::showLoopType(ElementBase& block, ElementData& data) {
    auto& loop = static_cast<LoopElement&>(block);
    const std::size_t cut = data.value.find('_');
    const std::string mode = data.value.substr(0, cut);
    std::string number = cut == std::string::npos ? data.value : data.value.substr(cut + 1);
    const Mode kind = modeOf(mode);
    // A mode of a damaged document has no name: its label stays empty.
    if (loop.m_txtInput) setLabelText(loop.m_txtInput, kind == Mode::Other ? std::string() : text(mode));
    std::string label;
    if (kind == Mode::Time) {
        const float seconds = std::min(static_cast<float>(fixedtext::parse(number)), kMaxLoopTime);
        number = GlobalFunction::getMaxIntAndOneFloat(seconds);
        label = number + "s";
    } else if (kind == Mode::Count) {
        number = GlobalFunction::getMaxIntAndTwoFloat(static_cast<float>(fixedtext::parse(number)));
        label = number;
    } else if (kind == Mode::Infinite) {
        label = text("Infinite");
    } else {
        // An unknown mode leaves the label as it is.
        const engine::Node* shown = labelOf(loop.m_btnInputBg);
        if (auto* t = dynamic_cast<const engine::ui::Text*>(shown)) label = t->getString();
    }
    data.value = mode + "_" + number;
    return label;
}

void LoopElement::refreshImgFrameSize() {
    if (!m_imgConditionFrame1 || !m_imgConditionFrame3 || !m_btnInputBg || !m_txtInput) return;
    const float titleWidth = m_txtInput->getContentSize().width * m_txtInput->getScaleX();
    const float fieldWidth = m_btnInputBg->getContentSize().width * m_btnInputBg->getScaleX();
    // The field follows the title, as in the other blocks' rows. Centred in a header as much
    // wider again as the title, a first loop ran under the canvas tools at the opening zoom.
    const float fieldX = kTitleLeft + titleWidth + kFieldGap + fieldWidth / 2.0f;
    const float width = std::max(fieldX + fieldWidth / 2.0f + kFieldGap, kLeastHeaderWidth);
    m_imgConditionFrame1->setContentSize(engine::Size(width, m_imgConditionFrame1->getContentSize().height));
    m_imgConditionFrame3->setContentSize(engine::Size(width, m_imgConditionFrame3->getContentSize().height));
    m_txtInput->setPositionX(titleWidth * m_txtInput->getAnchorPoint().x + kTitleLeft);
    m_btnInputBg->setPositionX(fieldX);
    refreshTouchRect();
}

void LoopElement::refreshTouchRect() {
    if (!m_imgConditionFrame1 || !m_imgConditionFrame3) return;
    m_touchRect = spanOfFrames(m_imgConditionFrame1, m_imgConditionFrame3);
}

engine::Vec2 LoopElement::getCenterElementPos1() { return bodyHeadUnder(m_imgConditionFrame1, kBodyIndent); }

void LoopElement::resizeBody() {
    if (!m_imgConditionFrame4) return;
    const float height = m_centerElement1 ? m_centerElement1->getAllHeight() : kEmptyBodyHeight;
    m_imgConditionFrame4->setContentSize(engine::Size(m_imgConditionFrame4->getContentSize().width, height));
    refreshTouchRect();
    if (m_nextElement) m_nextElement->setPosition(getNextElementPos());
}

void LoopElement::freshProElementSize(int body) {
    if (body == 1) resizeBody();
    if (ElementBase* c = getProCenterElement1()) {
        c->freshProElementSize(1);
    } else if (ElementBase* c2 = getProCenterElement2()) {
        c2->freshProElementSize(2);
    }
}

void LoopElement::freshSelfElementSize(int body) {
    if (body == 1) resizeBody();
}

bool LoopElement::isContainAndAdd(engine::Vec2 min, engine::Vec2 max, ElementBase* block,
                                  const std::function<bool(ElementBase*&, int)>& callable) {
    if (!m_imgConditionFrame1 || !m_imgConditionFrame3) return false;
    if (isContainPos(m_imgConditionFrame1->getParent(), m_imgConditionFrame1->getBoundingBox(), min, max)) {
        if (callable(block, eCopyPosCenter1)) return true;
        insertBodyHead(1, block);
        return true;
    }
    if (isContainPos(m_imgConditionFrame3->getParent(), m_imgConditionFrame3->getBoundingBox(), min, max)) {
        if (callable(block, eCopyPosNext)) return true;
        // After the loop means after its end block.
        if (m_nextElement)
            m_nextElement->insertAfter(block);
        else
            insertAfter(block);
        return true;
    }
    return false;
}

void LoopElement::setTargets(ElementBase* successor) {
    if (m_centerElement1) {
        m_nextIndex = m_centerElement1->getCurIndex();
    } else if (successor) {
        m_nextIndex = successor->getCurIndex();
    }
}

rapidjson::Value& LoopElement::getRapidjson(rapidjson::Value& value, Allocator& allocator) {
    ElementBase::getRapidjson(value, allocator);
    writeCenterLinks(value, allocator);
    return value;
}

bool LoopElement::initRapidjson(const rapidjson::Value& value, const std::vector<ElementBase*>& blocks) {
    bool ok = ElementBase::initRapidjson(value, blocks);
    if (getLoopMode() == Mode::Other) {
        // A value that names no mode would compile to nothing: the loop opens as a new
        // loop block is made.
        if (const ParamRow* param = paramRow("looptype")) {
            setValue("looptype", param->defaultValue);
        }
        engine::log("LoopElement: a loop without a mode opens as a new loop");
        ok = false;
    }
    if (!value.IsObject()) return ok;
    const bool centre = readCenterLinks(value, blocks);
    return ok && centre;
}

unsigned char* LoopElement::emit(ElementBase& block, ProgrammingStatement& out) {
    auto& loop = static_cast<LoopElement&>(block);
    const ElementData* data = loop.parameterData("looptype");
    const LoopValue v = data ? splitLoopValue(data->value) : LoopValue{};
    const int next = loop.getNextIndex();
    const int pro = loop.getProIndex();
    switch (modeOf(v.mode)) {
        case Mode::Infinite:
            return out.loop_forever_begin(loop.m_loopIndex, next, pro);
        case Mode::Count:
            // The number ends the value: it is read in place, up to the value's end.
            return out.loop_for_limited_begin(std::atoi(v.number.data()), 0, loop.m_loopIndex, next, pro);
        case Mode::Time: {
            // Tenths of a second, truncated toward zero.
            const int tenths = static_cast<int>(fixedtext::parse(std::string(v.number)) * 10.0);
            return out.loop_for_time_begin(tenths, 0, loop.m_loopIndex, 1, next, pro);
        }
        case Mode::Other:
            break;
    }
    return nullptr;
}

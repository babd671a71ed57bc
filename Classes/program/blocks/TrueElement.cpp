/*
 * Keeps a condition as the text "0" or "1", flips it on a finished tap and redraws it through
 * freshShow. After a new layout it notifies the enclosing condition holder, if there is one.
 */
#include "program/blocks/TrueElement.h"

#include "app/base/CultrureService.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

void TrueElement::onParameterTouched(engine::Node* button, int eventType) { onTouchCon(button, eventType); }

void TrueElement::onTouchCon(engine::Ref*, int eventType) {
    if (eventType != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    if (m_curState != eElementStateProgram) return;
    ElementData* data = parameterData("con");
    if (!data) return;
    // A value other than "0", even an empty one, becomes "0", so such a block first turns False
    // and needs a second tap for True.
    data->value = data->value == "0" ? "1" : "0";
    freshShow("con");
}

void TrueElement::refreshCon() {
    if (const ParamRow* param = paramRow("con")) refreshParameter(*param);
}

void TrueElement::refreshImgFrameSize() {
    ElementBase::refreshImgFrameSize();
    if (m_proConditionElement) m_proConditionElement->changedData();
}

std::string TrueElement::showCon(ElementBase& block, ElementData& data) {
    if (data.value == "1") return CultrureService::getInstance()->getString("True");
    if (data.value == "0") return CultrureService::getInstance()->getString("False");
    // Any other text leaves the label as it is.
    const auto* label = dynamic_cast<const engine::ui::Text*>(labelOf(block.parameterNode(data.key)));
    return label ? label->getString() : std::string();
}

#include "program/blocks/VarSelfAssignmentElement.h"

#include "engine/ui/Widget.h"

void VarSelfAssignmentElement::onParameterTouched(engine::Node* button, int eventType) {
    ElementData* data = elementDataOf(button);
    if (!data || data->key != "VarSelfAssValue") {
        ElementBase::onParameterTouched(button, eventType);
        return;
    }
    if (eventType != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    if (m_curState != eElementStateProgram) return;
    data->value = data->value == "++" ? "--" : "++";
    freshShow(data->key);
}

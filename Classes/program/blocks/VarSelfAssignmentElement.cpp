/*
 * Handles taps on the sign itself, toggling the stored text and redrawing it, and passes the
 * touches of all other parameters on to the base class.
 */
#include "program/blocks/VarSelfAssignmentElement.h"

#include "engine/ui/Widget.h"

void VarSelfAssignmentElement::onParameterTouched(engine::Node* button, int eventType) {
    ElementData* data = elementDataOf(button);
    if (!data || data->key != "VarSelfAssValue") {
        ElementBase::onParameterTouched(button, eventType);
        return;
    }
    onTouchValue(button, eventType);
}

void VarSelfAssignmentElement::onTouchValue(engine::Ref*, int eventType) {
    if (eventType != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    // Blocks in another state, outside a program, ignore the tap.
    if (m_curState != eElementStateProgram) return;
    ElementData* data = parameterData("VarSelfAssValue");
    if (!data) return;
    data->value = data->value == "++" ? "--" : "++";
    freshShow("VarSelfAssValue");
}

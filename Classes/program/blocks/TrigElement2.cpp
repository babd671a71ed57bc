/*
 * Keeps the atan2 block's function button disabled and faint by applying the same lock again after
 * each base class step that sets up or lays out the row.
 */
#include "program/blocks/TrigElement2.h"

#include "engine/ui/Widget.h"

void TrigElement2::resetDefaultData() {
    ElementBase::resetDefaultData();
    disableFunction();
}

void TrigElement2::refreshImgFrameSize() {
    ElementBase::refreshImgFrameSize();
    disableFunction();
}

void TrigElement2::disableFunction() {
    auto* button = dynamic_cast<engine::ui::Widget*>(parameterNode("Trig2Trig2"));
    if (!button) return;
    button->setEnabled(false);
    button->setCascadeOpacityEnabled(false);
    button->setOpacity(kFixedOpacity);
}

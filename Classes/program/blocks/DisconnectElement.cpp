/*
 * Shows a switch whose picture follows its "isDelayed" value and which takes no touches. The base
 * must create the record and its listener before resetDefaultData strips them.
 */
#include "program/blocks/DisconnectElement.h"

#include "engine/ui/Button.h"

void DisconnectElement::resetDefaultData() {
    ElementBase::resetDefaultData();
    engine::Node* node = parameterNode("isDelayed");
    // The switch only shows its value: its record carries nothing else.
    if (ElementData* data = elementDataOf(node)) {
        // Without its key the record is no longer matched by parameterData's search of the block's
        // records; the node map still leads to it.
        data->key.clear();
        data->owner = nullptr;
        data->dataType.clear();
        data->acceptTypes = nullptr;
    }
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        widget->addTouchEventListener(nullptr);
        widget->setTouchEnabled(false);
    }
}

void DisconnectElement::refreshDelayed() {
    auto* button = dynamic_cast<engine::ui::Button*>(parameterNode("isDelayed"));
    const ElementData* data = elementDataOf(button);
    if (!button || !data) return;
    // The pictures are fixed at load; the normal one takes the chosen state's.
    if (m_normalPicture.empty()) {
        // Kept from the first redraw, before the normal picture is replaced; a filled
        // m_normalPicture stops another read.
        m_pressedPicture = button->getPressedFile();
        m_disabledPicture = button->getDisabledFile();
        m_normalPicture = button->getNormalFile();
    }
    button->loadTextureNormal(data->value == "0" ? m_disabledPicture : m_pressedPicture);
}

void DisconnectElement::refreshData() {
    refreshDelayed();
    changedData();
}

void DisconnectElement::freshShow(const std::string&) {
    refreshDelayed();
    changedData();
}

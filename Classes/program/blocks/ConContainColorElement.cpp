/*
 * Shows a colour condition whose value is kept as the text of a colour number and displayed as a
 * localised name. The number is looked up in the colour map of ProgrammingData, and the text shown
 * comes from the entry's key name.
 */
#include "program/blocks/ConContainColorElement.h"

#include <cstdio>
#include <cstdlib>

#include "app/base/CultrureService.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"

bool ConContainColorElement::initUI() {
    if (!ElementBase::initUI()) return false;
    engine::Node* button = getLayoutRoot()->findChildByName("btn_equal");
    engine::Node* label = labelOf(button);
    if (!button || !label) return false;
    // The operator label leaves its button and stands in the row by itself.
    label->retain();
    // Leaving the button drops the button's reference; the retain above keeps the label alive
    // until addChild takes a new one.
    label->removeFromParentAndCleanup(false);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(button->getPosition());
    button->getParent()->addChild(label);
    label->release();
    setLabelText(label, "==");
    button->setVisible(false);
    return true;
}

void ConContainColorElement::changedData() {
    ElementBase::changedData();
    if (m_proConditionElement) m_proConditionElement->changedData();
}

std::string ConContainColorElement::defaultColor() {
    const auto& colors = ProgrammingData::getInstance()->getMapConColorData();
    char text[16];
    std::snprintf(text, sizeof text, "%d", colors.empty() ? 0 : colors.begin()->first);
    return text;
}

std::string ConContainColorElement::showColor(ElementBase&, ElementData& data) {
    const auto& colors = ProgrammingData::getInstance()->getMapConColorData();
    // Text that is no number reads as 0. With an empty colour list the value becomes "0" and the
    // shown name is empty.
    auto found = colors.find(std::atoi(data.value.c_str()));
    if (found == colors.end()) {
        data.value = defaultColor();
        found = colors.begin();
    }
    return found == colors.end() ? std::string()
                                 : CultrureService::getInstance()->getString(found->second->getKeyName());
}

/*
 * Looks up the stored key code among the known keys and fits the caption it finds to the button.
 */
#include "program/blocks/VarKeyValueElement.h"

#include <cstdlib>

#include "engine/ui/Text.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"

std::string VarKeyValueElement::showKeyValue(ElementBase& block, ElementData& data) {
    engine::Node* button = block.parameterNode(data.key);
    auto* label = dynamic_cast<engine::ui::Text*>(labelOf(button));
    const auto& keys = ProgrammingData::getInstance()->getMapKeyValueData();
    // Text that does not start with a number is looked up as code 0.
    const auto found = keys.find(std::atoi(data.value.c_str()));
    const std::string caption =
        found != keys.end() ? found->second->getShowName() : (label ? label->getString() : std::string());
    fitCaption(button, caption);
    return caption;
}

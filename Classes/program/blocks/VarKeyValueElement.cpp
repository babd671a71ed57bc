#include "program/blocks/VarKeyValueElement.h"

#include <cstdlib>

#include "engine/ui/Text.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"

std::string VarKeyValueElement::showKeyValue(ElementBase& block, ElementData& data) {
    auto* label = dynamic_cast<engine::ui::Text*>(labelOf(block.parameterNode(data.key)));
    if (label) label->setFontSize(kKeyFontSize);
    const auto& keys = ProgrammingData::getInstance()->getMapKeyValueData();
    const auto found = keys.find(std::atoi(data.value.c_str()));
    if (found != keys.end()) return found->second->getShowName();
    return label ? label->getString() : std::string();
}

#include "program/blocks/DeltaTimeElement.h"

#include <cmath>

#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"

bool DeltaTimeElement::initUI() {
    if (!ElementBase::initUI()) return false;
    localiseFace();
    return true;
}

void DeltaTimeElement::refreshTime() {
    if (const ParamRow* param = paramRow("time")) refreshParameter(*param);
}

void DeltaTimeElement::refreshData() {
    refreshTime();
    if (m_isShow) changedData();
}

void DeltaTimeElement::freshShow(const std::string& key) {
    if (key == "time") refreshTime();
    if (m_isShow) changedData();
}

void DeltaTimeElement::setTargets(ElementBase* successor) {
    m_proIndex = m_curIndex;
    if (successor) m_nextIndex = successor->getCurIndex();
}

std::string DeltaTimeElement::showTime(ElementBase&, ElementData& data) {
    data.value = GlobalFunction::getMaxIntAndOneFloatToTime(static_cast<float>(fixedtext::parse(data.value)));
    return data.value + "s";
}

unsigned char* DeltaTimeElement::emit(ElementBase& block, ProgrammingStatement& out) {
    int t = 0;
    int flag = 0;
    if (ElementBase* variable = block.pluggedBlock("time")) {
        const ElementData* data = elementDataOf(variable);
        t = ProgrammingData::getInstance()->getVarValue(data ? data->value : std::string());
        flag = 1;
    } else {
        // Tenths of a second, halves away from zero.
        t = static_cast<int>(std::lround(fixedtext::parse(block.value("time")) * 10.0));
    }
    return out.delay_100ms(t, flag, block.getNextIndex(), block.getProIndex());
}

#include "program/blocks/DeltaTimeElement.h"

#include <cfenv>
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

namespace {

// True for a time already written as the face writes it: whole seconds below
// 6553 without leading zeros, a point and one tenth. Read through a float and
// rounded to tenths it comes back as the same text, so it is shown as it is.
bool writtenAsShown(const std::string& text) {
    const std::size_t dot = text.size() - 2;
    if (text.size() < 3 || text.size() > 6 || text[dot] != '.') return false;
    if (text[0] == '0' && dot > 1) return false;
    int whole = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        whole = whole * 10 + (text[i] - '0');
    }
    const char tenth = text[dot + 1];
    // Rounding other than to nearest may move a tenth read through a float.
    return tenth >= '0' && tenth <= '9' && whole < 6553 && std::fegetround() == FE_TONEAREST;
}

}  // namespace

std::string DeltaTimeElement::showTime(ElementBase&, ElementData& data) {
    if (!writtenAsShown(data.value))
        data.value =
            GlobalFunction::getMaxIntAndOneFloatToTime(static_cast<float>(fixedtext::parse(data.value)));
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

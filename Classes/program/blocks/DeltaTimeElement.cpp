#include "program/blocks/DeltaTimeElement.h"

#include <cfenv>
#include <cmath>
#include <string>
#include <string_view>

#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"

bool DeltaTimeElement::initUI() {
    if (!ElementBase::initUI()) return false;
    localiseFace();
    return true;
}

namespace {

// Measured once: every wait shown names its parameter. Nothing to destroy at exit,
// where blocks may outlive the statics.
constexpr std::string_view kTimeKey = "time";

}  // namespace

void DeltaTimeElement::refreshTime() {
    if (const ParamRow* param = paramRow(kTimeKey)) refreshParameter(*param);
}

void DeltaTimeElement::refreshData() {
    refreshTime();
    if (m_isShow) changedData();
}

void DeltaTimeElement::freshShow(const std::string& key) {
    if (key == kTimeKey) refreshTime();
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

// Tenths in a time written as whole seconds, or seconds and one tenth ("12",
// "12.5"): the digits give them exactly, as reading the number and rounding
// its tenfold does. False for any other text.
bool wholeTenths(const std::string& text, int& tenths) {
    // At most six whole digits, a point and a tenth: read in one pass.
    if (text.empty() || text.size() > 8) return false;
    std::size_t dot = std::string::npos;
    int value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && dot == std::string::npos) {
            dot = i;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else {
            return false;
        }
    }
    if (dot == std::string::npos) {
        if (text.size() > 6) return false;
        tenths = value * 10;
        return true;
    }
    if (dot == 0 || dot > 6 || text.size() != dot + 2) return false;
    tenths = value;
    return true;
}

}  // namespace

std::string DeltaTimeElement::showTime(ElementBase&, ElementData& data) {
    if (!writtenAsShown(data.value))
        data.value =
            GlobalFunction::getMaxIntAndOneFloatToTime(static_cast<float>(fixedtext::parse(data.value)));
    return data.value + "s";
}

unsigned char* DeltaTimeElement::emit(ElementBase& block, ProgrammingStatement& out) {
    static const std::string kTime(kTimeKey);
    int t = 0;
    int flag = 0;
    if (ElementBase* variable = block.pluggedBlock(kTime)) {
        const ElementData* data = elementDataOf(variable);
        t = ProgrammingData::getInstance()->getVarValue(data ? data->value : std::string());
        flag = 1;
    } else {
        // Tenths of a second, halves away from zero; read where the value is kept,
        // as every run of a program reads every wait.
        if (const ElementData* data = block.parameterData(kTime)) {
            if (!wholeTenths(data->value, t))
                t = static_cast<int>(std::lround(fixedtext::parse(data->value) * 10.0));
        }
    }
    return out.delay_100ms(t, flag, block.getNextIndex(), block.getProIndex());
}

/*
 * Keeps the start block's mode as text in the "mode" parameter. A finished tap flips it and
 * refreshes the display; showMode turns it into a label and tells the editor's handler, and emit
 * writes it into the begin instruction.
 */
#include "program/blocks/BeginElement.h"

#include <cstdlib>

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/Widget.h"
#include "program/ProgrammingStatement.h"

namespace {

// A function-local static is built on first use, so a handler can be set at any point of start-up.
std::function<void(int)>& modelHandler() {
    static std::function<void(int)> handler;
    return handler;
}

}  // namespace

void BeginElement::setProgramModelHandler(std::function<void(int)> handler) {
    modelHandler() = std::move(handler);
}

void BeginElement::initDerived() {
    // The start block is always part of the program.
    m_curState = eElementStateProgram;
    if (!initUI()) return;
    if (engine::Node* title = getLayoutRoot()->findChildByName("txt_begin")) {
        setLabelText(title, CultrureService::getInstance()->getString("On start"));
    }
    resetDefaultData();
}

void BeginElement::onParameterTouched(engine::Node* button, int eventType) { onTouchMode(button, eventType); }

void BeginElement::onTouchMode(engine::Ref*, int eventType) {
    if (eventType != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    ElementData* data = parameterData("mode");
    if (!data) return;
    // Any value other than "0" flips to "0", so a stored "5" needs two taps to reach "1".
    data->value = data->value == "0" ? "1" : "0";
    freshMode();
}

void BeginElement::freshMode() { freshShow("mode"); }

int BeginElement::getModeIndex() const { return std::atoi(value("mode").c_str()); }

// Writes as well as reads: a stored "7" reaches the handler as 7, then becomes "1" in the block's
// data.
std::string BeginElement::showMode(ElementBase&, ElementData& data) {
    // The palette follows the value as it stands, before it is normalised.
    if (modelHandler()) modelHandler()(std::atoi(data.value.c_str()));
    if (data.value == "0") return CultrureService::getInstance()->getString("balance engine");
    data.value = "1";
    return CultrureService::getInstance()->getString("free algorithm");
}

std::string BeginElement::defaultMode() {
    return std::to_string(ConfigDataManager::getInstance()->getModeType());
}

unsigned char* BeginElement::emit(ElementBase& block, ProgrammingStatement& out) {
    int model = std::atoi(block.value("mode").c_str());
    // Values above 1 are cut to 1, so "3" emits 1; text without a leading number gives 0.
    if (model >= 1) model = 1;
    return out.begin(static_cast<char>(model), block.getNextIndex(), block.getProIndex());
}

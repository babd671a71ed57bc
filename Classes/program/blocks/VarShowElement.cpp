/*
 * Draws the screen parameter of the block and, while doing so, brings a stored number that is not
 * in ProgrammingData's screen list back to a listed one.
 */
#include "program/blocks/VarShowElement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/base/CultrureService.h"
#include "engine/Log.h"
#include "program/ProgrammingData.h"

VarShowElement::~VarShowElement() { engine::log("VarShowElement::~VarShowElement"); }

bool VarShowElement::initUI() {
    if (!ElementBase::initUI()) return false;
    m_txtInstruction = getLayoutRoot()->findChildByName("txt_instruction");
    localiseFace();
    return true;
}

std::string VarShowElement::defaultScreen() {
    const std::vector<int>& screens = ProgrammingData::getInstance()->getVecScreen();
    char text[16];
    std::snprintf(text, sizeof text, "%d", screens.empty() ? 1 : screens.front());
    return text;
}

std::string VarShowElement::showScreen(ElementBase&, ElementData& data) {
    const std::vector<int>& screens = ProgrammingData::getInstance()->getVecScreen();
    const int screen = std::atoi(data.value.c_str());
    // Reading the text can change the data: with screens 1 and 2, a stored "5" is overwritten with
    // "1". Text without a leading number counts as 0 and is kept.
    if (std::find(screens.begin(), screens.end(), screen) == screens.end() && screen != 0) {
        data.value = defaultScreen();
    }
    return CultrureService::getInstance()->getString("Screen") + data.value;
}

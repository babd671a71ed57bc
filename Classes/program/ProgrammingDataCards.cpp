// What the first-generation card editor reads from the programming data
// store: its choice texts and the start card's program model; and the
// one-time tips shown after a download.
#include "program/ProgrammingData.h"

#include "app/base/CultrureService.h"
#include "app/base/GlobalConstants.h"
#include "app/PopMenu.h"
#include "cards/ElementOperation.h"
#include "cards/ElementUnit.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"

#include <utility>

namespace {

// Set once the card texts have been built on this installation.
const char kSettingIsInitExample[] = "isInitExample";

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

void appendNumbered(std::vector<std::string>& list, const char* prefix, int first, int last) {
    for (int number = first; number <= last; ++number) {
        list.push_back(text(prefix + std::to_string(number)));
    }
}

const char* tipKey(ProgrammingShowType kind) {
    switch (kind) {
        case IOSLightShow:
            return "IOSLightShow";
        case NoRecordShow:
            return "NoRecordShow";
        default:
            return nullptr;
    }
}

}  // namespace

// ---- Choice texts ----

void ProgrammingData::refreshTextData() {
    for (std::vector<std::string>* list :
         {&m_cardTexts.varNames, &m_cardTexts.musicNames, &m_cardTexts.musicTypeNames,
          &m_cardTexts.motorNames, &m_cardTexts.motorTypeNames, &m_cardTexts.modelNames,
          &m_cardTexts.timerNames, &m_cardTexts.colorSensorTypeNames, &m_cardTexts.colorNames}) {
        list->clear();
    }

    const std::string variable = text("variable");
    for (const std::string& name : kVariableNames) {
        m_cardTexts.varNames.push_back(variable + " " + name);
    }
    appendNumbered(m_cardTexts.musicNames, "valueMusic", 1, 21);
    appendNumbered(m_cardTexts.musicTypeNames, "valueMusicType", 1, 4);
    appendNumbered(m_cardTexts.motorTypeNames, "valueMotorType", 1, 3);
    appendNumbered(m_cardTexts.colorNames, "valueColorSensor", 0, 12);
    const std::string motor = text("The motor");
    m_cardTexts.motorNames = {motor + "A", motor + "B"};
    const std::string timer = text("getitimer");
    m_cardTexts.timerNames = {timer + "1", timer + "2"};
    appendNumbered(m_cardTexts.colorSensorTypeNames, "ColorSensorType", 1, 3);
    m_cardTexts.modelNames = {text("balance engine"), text("free algorithm")};

    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->getBoolForKey(kSettingIsInitExample, false)) {
        settings->setBoolForKey(kSettingIsInitExample, true);
    }
}

std::vector<std::string>& ProgrammingData::getVecVariableText() { return m_cardTexts.varNames; }
std::vector<std::string>& ProgrammingData::getVecMusicText() { return m_cardTexts.musicNames; }
std::vector<std::string>& ProgrammingData::getVecMusicTypeText() { return m_cardTexts.musicTypeNames; }
std::vector<std::string>& ProgrammingData::getVecMotorText() { return m_cardTexts.motorNames; }
std::vector<std::string>& ProgrammingData::getVecMotorTypeText() { return m_cardTexts.motorTypeNames; }
std::vector<std::string>& ProgrammingData::getVecModelText() { return m_cardTexts.modelNames; }
std::vector<std::string>& ProgrammingData::getVecTimerText() { return m_cardTexts.timerNames; }
std::vector<std::string>& ProgrammingData::getVecColorSensorTypeText() {
    return m_cardTexts.colorSensorTypeNames;
}
std::vector<std::string>& ProgrammingData::getVecColorText() { return m_cardTexts.colorNames; }

// ---- Program model of the card program ----

bool ProgrammingData::getCruModel() {
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    if (start == nullptr || m_cardTexts.modelNames.size() < 2) {
        return false;
    }
    // The chooser lies in the card's layout, the button in the chooser's.
    engine::Node* chooser = start->findChildByName("FileNode_1");
    if (chooser == nullptr) {
        return false;
    }
    auto* button = chooser->findChildByName<engine::ui::Button*>("Button_1");
    return button != nullptr && button->getTitleText() == m_cardTexts.modelNames[1];
}

// ---- One-time tips ----

void ProgrammingData::insertProShowType(ProgrammingShowType kind) { m_mapProShowType.emplace(kind, 1); }

void ProgrammingData::swapMapProShowType() { m_mapProShowType.clear(); }

void ProgrammingData::showProNote(engine::Node* node, std::function<void()> callback) {
    if (m_mapProShowType.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    if (node == nullptr) {
        node = engine::Director::getInstance()->getRunningScene();
    }
    if (node == nullptr) {
        // Nowhere to show the tips: they are dropped, and what waits for them goes on.
        m_mapProShowType.clear();
        if (callback) callback();
        return;
    }
    const ProgrammingShowType kind = m_mapProShowType.begin()->first;
    m_mapProShowType.erase(m_mapProShowType.begin());
    const char* key = tipKey(kind);

    // Confirming shows the next tip, or runs the callback after the last. The
    // dialog is the node's child, so the node outlives the action.
    engine::CallFunc* next = engine::CallFunc::create(
        [node, callback] { ProgrammingData::getInstance()->showProNote(node, callback); });
    PopMenu* dialog = PopMenu::create(text("prompt"), key != nullptr ? text(key) : std::string(), text("OK"),
                                      "", 1, next, nullptr);
    if (dialog == nullptr) {
        // The dialog gave the action back; a tip that cannot be shown is passed over.
        showProNote(node, callback);
        return;
    }
    node->addChild(dialog, 100);
}

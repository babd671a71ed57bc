// The card programs as the programming data store offers them: compiling the card tree
// of the card editor's start card, and writing and reading its documents.
#include "program/ProgrammingData.h"

#include "cards/CardArchives.h"
#include "cards/CardDocument.h"
#include "cards/CardFamilyRow.h"
#include "cards/CardProgramCompiler.h"
#include "cards/CardVariables.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace {

// Card factory handed to the document loader. As a plain function it has no store to work on, so
// it goes through the singleton; it passes on the null of a card that could not be created.
ElementUnit* newPlacedCard() { return ProgrammingData::getInstance()->createElement(); }

}  // namespace

std::string ProgrammingData::logicReturn() {
    // The compiler is made on first use and then kept, since handleElement goes on with the text
    // of the last compilation.
    if (!m_cardCompiler) m_cardCompiler = std::make_unique<CardProgramCompiler>();
    std::string text = m_cardCompiler->compile(ElementOperation::getInstance()->getStartElement(), false);
    // Replaces the whole sensor list, including registers noted by VecSensorPushBackOld. It has to
    // follow compile, which determines the sensors used.
    m_vecSensor = m_cardCompiler->usedSensors();
    return text;
}

// Differs from logicReturn only in the mode flag. Both use the same compiler and sensor list, so
// whichever ran last decides what handleElement and getVecSensor work with.
std::string ProgrammingData::logicReturnTeaching() {
    if (!m_cardCompiler) m_cardCompiler = std::make_unique<CardProgramCompiler>();
    std::string text = m_cardCompiler->compile(ElementOperation::getInstance()->getStartElement(), true);
    m_vecSensor = m_cardCompiler->usedSensors();
    return text;
}

// The extended text stays in the compiler: nothing is returned, and m_vecSensor is not refreshed
// for sensors this card may add.
void ProgrammingData::handleElement(ElementUnit* card) {
    if (!m_cardCompiler) m_cardCompiler = std::make_unique<CardProgramCompiler>();
    m_cardCompiler->handleElement(card);
}

void ProgrammingData::recursiveSave(ElementUnit* card, rapidjson::Value& array, Allocator& allocator) {
    carddocument::recursiveSave(card, array, allocator);
}

void ProgrammingData::saveElement(ElementUnit* card, rapidjson::Value& object, Allocator& allocator) {
    carddocument::saveElement(card, object, allocator);
}

// The card is dereferenced here, so it must not be null; the same holds for loadingSwitchState.
void ProgrammingData::switchStateSave(ElementUnit* card, rapidjson::Value& object, Allocator& allocator) {
    cardmembers::switchStateSave(*card, object, allocator);
}

int ProgrammingData::getVariableIndex(engine::Node* picker) {
    auto* button = picker != nullptr ? picker->getChildByName<engine::ui::Button*>("Button_1") : nullptr;
    if (button == nullptr) {
        return 0;
    }
    // Matches the shown title against the translated variable texts, so the result depends on
    // refreshTextData having filled them. If entries 2 and 5 both equal the title, the result is
    // 5.
    const int position = cardtext::lastIndex(m_cardTexts.varNames, button->getTitleText());
    // No match becomes 0, which is also the position of the first variable; a caller cannot tell
    // the two apart.
    return position >= 0 ? position : 0;
}

// Builds the cards of the array through newPlacedCard, so they join the canvas and the card editor
// as they are made. What the loader leaves out is only logged; the caller is not told.
void ProgrammingData::recursiveLoading(const rapidjson::Value& array, ElementUnit* card) {
    carddocument::LoadReport report;
    carddocument::recursiveLoading(array, card, newPlacedCard, &report);
    for (const std::string& line : report.dropped) {
        engine::log("card program: left out %s", line.c_str());
    }
}

void ProgrammingData::loadingElement(ElementUnit* card, const rapidjson::Value& object) {
    carddocument::loadingElement(card, object);
}

void ProgrammingData::loadingSwitchState(ElementUnit* card, const rapidjson::Value& object) {
    cardmembers::loadingSwitchState(*card, object);
}

ElementNormal* ProgrammingData::createElement() {
    ElementNormal* card = ElementNormal::create();
    if (card == nullptr) {
        return nullptr;
    }
    // Without a canvas the card is still registered with the card editor, but has no parent node
    // until someone adds it to one.
    ElementOperation* operation = ElementOperation::getInstance();
    if (engine::Node* canvas = operation->getCardCanvas()) {
        canvas->addChild(card);
    }
    operation->addElementUnit(card);
    return card;
}

void ProgrammingData::logicSave() {
    // The text goes through "%s" because a percent sign in a document would otherwise be read as a
    // format. The temporary string lives until the log call returns.
    engine::log("%s", carddocument::write(ElementOperation::getInstance()->getStartElement()).c_str());
}

bool ProgrammingData::logicLoading() {
    rapidjson::Document document;
    return carddocument::read(document, std::string());
}

// ---- Custom variables ----

bool ProgrammingData::saveCusVariData(std::string value, std::string name) {
    return cardvariables::saveCusVariData(value, name);
}
// The value comes before the name, as in saveCusVariData. Both are strings, so the compiler does
// not notice swapped arguments.
void ProgrammingData::addCusVariData(std::string value, std::string name) {
    cardvariables::addCusVariData(value, name);
}
void ProgrammingData::deleteVarByName(std::string name) { cardvariables::deleteVarByName(name); }
void ProgrammingData::updateVarAfterDel(std::string name) { cardvariables::updateVarAfterDel(name); }
void ProgrammingData::recursiveUpdateVar(ElementUnit* card, std::string name) {
    cardvariables::recursiveUpdateVar(card, name);
}
void ProgrammingData::updateElementVar(ElementUnit* card, std::string name) {
    cardvariables::updateElementVar(card, name);
}
void ProgrammingData::deleteVarJsonFile() { cardvariables::deleteVarJsonFile(); }
void ProgrammingData::updateVarJsonByID(int archiveId) { cardvariables::updateVarJsonByID(archiveId); }

// ---- Saved card programs ----

bool ProgrammingData::archiveSave(std::string name) { return cardarchives::archiveSave(name); }
void ProgrammingData::newArchiveSave(std::string name, std::string json) {
    cardarchives::newArchiveSave(name, json);
}
bool ProgrammingData::archiveUpdate(int archiveId) { return cardarchives::archiveUpdate(archiveId); }
void ProgrammingData::newArchiveUpdate(int archiveId, std::string json) {
    cardarchives::newArchiveUpdate(archiveId, json);
}
void ProgrammingData::archiveLoading(int archiveId) { cardarchives::archiveLoading(archiveId); }
// The argument type picks the overload: archiveLoading(12) looks up by archive id, while
// archiveLoading("12") takes the text as a unique id.
void ProgrammingData::archiveLoading(std::string uniqueId) { cardarchives::archiveLoading(uniqueId); }
void ProgrammingData::jsonLoading(std::string fileName) { cardarchives::jsonLoading(fileName); }
void ProgrammingData::exampleAdd() { cardarchives::exampleAdd(); }

#pragma once
// Shared set-up of the card-program tests: a fresh engine, a small text table in which
// every choice list has its full length, and helpers that build card trees as the card
// editor links them.
#include "../program/RegistryTestKit.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/CardProgramCompiler.h"
#include "cards/ElementImage.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "link/BlueService.h"
#include "program/ProgramParser.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace cardtest {

class CardTest : public registrytest::RegistryTest {
public:
    void var(ElementUnit* c, const char* picker, int position) {
        c->setPickerTitle(picker, ProgrammingData::getInstance()->getCardTexts().varNames.at(position));
    }

protected:
    void SetUp() override {
        RegistryTest::SetUp();
        engine::UserDefault::destroyInstance();
        texts_ = {
            {"variable", "Var"},           {"The motor", "Motor "},       {"getitimer", "Timer"},
            {"balance engine", "Balance"}, {"free algorithm", "Free"},    {"sensorless", "None"},
            {"main engine", "Main"},       {"SensorColorName", "Colour"}, {"ColorSensorRange", "（0~128）"},
        };
        for (int i = 1; i <= 21; ++i)
            texts_.push_back({"valueMusic" + std::to_string(i), "Song" + std::to_string(i)});
        for (int i = 1; i <= 4; ++i)
            texts_.push_back({"valueMusicType" + std::to_string(i), "Cat" + std::to_string(i)});
        for (int i = 1; i <= 3; ++i) {
            texts_.push_back({"valueMotorType" + std::to_string(i), "Unit" + std::to_string(i)});
            texts_.push_back({"ColorSensorType" + std::to_string(i), "Mode" + std::to_string(i)});
        }
        for (int i = 0; i <= 12; ++i)
            texts_.push_back({"valueColorSensor" + std::to_string(i), "Colour" + std::to_string(i)});
        for (auto& extra : moreTexts()) texts_.push_back(extra);
        loadTexts(texts_);
        ProgrammingData::getInstance()->refreshTextData();
    }
    // A new run within the case: every singleton ends, and the text table is loaded again as a
    // launch loads it.
    void newRun() {
        testsupport::resetAppSingletons();
        loadTexts(texts_);
        ProgrammingData::getInstance()->refreshTextData();
    }
    // Texts a test adds to the table.
    virtual std::vector<std::pair<std::string, std::string>> moreTexts() const { return {}; }
    void TearDown() override {
        testsupport::resetAppSingletons();
        engine::UserDefault::destroyInstance();
        RegistryTest::TearDown();
    }

    ProgrammingData* pd() { return ProgrammingData::getInstance(); }

    // A placed card of an index, built as the card editor builds it.
    ElementNormal* card(int index) {
        ElementNormal* made = pd()->createElement();
        made->initElementByIndex(index);
        return made;
    }
    // The start card of the card editor, first model.
    ElementNormal* start() {
        ElementNormal* begin = card(1);
        ElementOperation::getInstance()->setStartElement(begin);
        return begin;
    }
    // Links a chain: each card below the one before; answers the first.
    ElementUnit* chain(std::vector<ElementUnit*> cards) {
        for (std::size_t i = 0; i + 1 < cards.size(); ++i) cards[i]->addChildrenElement(cards[i + 1]);
        return cards.front();
    }
    // Puts a chain into mouth `image` of a bracket card.
    void slot(ElementUnit* owner, std::size_t image, ElementUnit* first) {
        ElementImage* mouth = owner->getElementImages().at(image);
        mouth->setChildrenElement(first);
        first->setAnnexImage(mouth);
        first->setElementParent(owner);
    }
    // The statement text of the card editor's start card.
    std::string compile() { return pd()->logicReturn(); }
    // A card alone below the start card: its statements between "begin" and "end()".
    std::string alone(ElementUnit* c, bool teaching = false) {
        chain({start(), c});
        const std::string text = teaching ? pd()->logicReturnTeaching() : pd()->logicReturn();
        const std::string head = "begin(0)|0|1;";
        const std::string::size_type tail = text.rfind("end()");
        if (text.compare(0, head.size(), head) != 0 || tail == std::string::npos) return "<" + text + ">";
        return text.substr(head.size(), tail - head.size());
    }
    // Registers a sensor with the app and a register card (id, kind) with the link.
    void registerSensor(unsigned char id, unsigned char kind) {
        std::vector<unsigned char> record(20, 0);
        record[4] = id;
        record[5] = kind;
        std::vector<BlueService::ByteArray> cards = BlueService::getInstance()->getRegisterCard();
        cards.push_back(record);
        BlueService::getInstance()->setRegisterCard(cards);
        Sensor sensor = ConfigDataManager::getInstance()->registerSensorName(record.data());
        sensor.kind = "00";  // wired, working
        sensor.workStates = "00";
        ConfigDataManager::getInstance()->getSensorVector().push_back(sensor);
        SensorTool::getInstance()->getSensorList().push_back(sensor);
    }
    // The instructions of a statement text, as hex text of 14 bytes each.
    static std::vector<std::string> instructions(const std::string& text) {
        std::ostringstream echo;
        ProgramParser parser(&echo);
        std::vector<std::string> out;
        for (unsigned char* bytes : parser.parseResults(text)) {
            out.push_back(testhex::text(bytes, 14));
            delete[] bytes;
        }
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> texts_;
};

}  // namespace cardtest

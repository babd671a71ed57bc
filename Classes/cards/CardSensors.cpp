#include "cards/CardSensors.h"

#include "app/base/CultrureService.h"
#include "cards/BaseProgrammingActor.h"
#include "cards/ElementUnit.h"
#include "config/ConfigDataManager.h"
#include "link/BlueService.h"
#include "link/records/Sensor.h"

#include <algorithm>
#include <map>

namespace cardsensors {

namespace {

// A register card must reach its kind byte.
constexpr std::size_t kRecordBytesRead = 6;

bool accepts(int index, const std::string& kind) {
    const std::vector<std::string>& kinds = kindsOf(index);
    return kinds.empty() || std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

const std::vector<std::string>& kindsOf(int index) {
    static const std::map<int, std::vector<std::string>> kinds = {
        {37, {"0x52"}},
        {52, {"0x52"}},
        {40, {"0x33", "0x34", "0x35"}},
        {41, {"0x36", "0x37", "0x38"}},
        {42, {"0x39"}},
        {43, {"0x92"}},
        {44, {"0x93"}},
        {45, {"0x8c", "0x8d"}},
        {46, {"0x8e"}},
        {48, {"0x72"}},
        {49, {"0x72"}},
        {53, {"0x8a"}},
        {54, {"0x8a"}},
        {55, {"0x8a"}},
    };
    static const std::vector<std::string> any;
    const auto found = kinds.find(index);
    return found != kinds.end() ? found->second : any;
}

const char* pickerOf(int index) {
    switch (index) {
        case 16:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 48:
        case 49:
            return "FileNodeSensor";
        case 37:
        case 52:
        case 53:
        case 54:
        case 55:
            return "FileNode_1";
        default:
            return "";
    }
}

bool gateOpen() { return !ConfigDataManager::getInstance()->getSensorVector().empty(); }

void chooseFirst(ElementUnit* card) {
    const std::string picker = pickerOf(card->getIndex());
    if (card->getIndex() == 48 || card->getIndex() == 49) {
        card->setPickerTitle(picker, CultrureService::getInstance()->getString("main engine"));
        card->setPickerTag(picker, MAIN_ENGINE_TAG);
        return;
    }
    card->setPickerTitle(picker, CultrureService::getInstance()->getString("sensorless"));
    card->setPickerTag(picker, -1);
    for (const BlueService::ByteArray& record : BlueService::getInstance()->getRegisterCard()) {
        if (record.size() < kRecordBytesRead) {
            continue;
        }
        const Sensor sensor = ConfigDataManager::getInstance()->registerSensorName(record.data());
        if (accepts(card->getIndex(), sensor.typeText)) {
            card->setPickerTitle(picker, sensor.name);
            card->setPickerTag(picker, BaseProgrammingActor::StrToNum16(sensor.registerId.c_str()));
            return;
        }
    }
}

void restore(ElementUnit* card, long registerId) {
    const std::string picker = pickerOf(card->getIndex());
    for (const BlueService::ByteArray& record : BlueService::getInstance()->getRegisterCard()) {
        if (record.size() < kRecordBytesRead) {
            continue;
        }
        const Sensor sensor = ConfigDataManager::getInstance()->registerSensorName(record.data());
        if (BaseProgrammingActor::StrToNum16(sensor.registerId.c_str()) == registerId &&
            accepts(card->getIndex(), sensor.typeText)) {
            card->setPickerTitle(picker, sensor.name);
            card->setPickerTag(picker, static_cast<int>(registerId));
            return;
        }
    }
}

}  // namespace cardsensors

// The vocabulary tables of the programming data store: sounds and drums, the
// small choice tables, the keyboard keys and the sensor readings.
#include "program/ProgrammingData.h"

#include "program/DataKeyName.h"
#include "program/MusicTypeType.h"
#include "program/PercussionType.h"
#include "program/SensorChildData.h"

#include <string>
#include <vector>

namespace {

struct Choice {
    int key;
    int index;
    const char* keyName;
    const char* showName;
};

void fill(std::map<int, DataKeyName*>& table, std::initializer_list<Choice> choices) {
    if (!table.empty()) {
        return;
    }
    for (const Choice& choice : choices) {
        if (table.find(choice.key) == table.end()) {
            table.emplace(choice.key, new DataKeyName(choice.index, choice.keyName, choice.showName));
        }
    }
}

// ---- Keyboard: USB HID usage ids (Keyboard/Keypad page) and captions ----
// Two-line captions hold one line feed: the shifted character (or keypad
// digit) over the plain one.
struct Key {
    int id;
    const char* caption;
};

const Key kNamedKeys[] = {
    {0, "null"},
    {30, "!\n1"},
    {31, "@\n2"},
    {32, "#\n3"},
    {33, "$\n4"},
    {34, "%\n5"},
    {35, "^\n6"},
    {36, "&\n7"},
    {37, "*\n8"},
    {38, "(\n9"},
    {39, ")\n0"},
    {40, "Enter"},
    {41, "Esc"},
    {42, "Backspace"},
    {43, "Tab"},
    {44, "Spacebar"},
    {45, "_\n-"},
    {46, "+\n="},
    {47, "{\n["},
    {48, "}\n]"},
    {49, "|\n\\"},
    {51, ":\n;"},
    {52, "\"\n'"},
    {53, "~\n`"},
    {54, "<\n,"},
    {55, ">\n."},
    {56, "?\n/"},
    {57, "Caps Lock"},
    {70, "PrintScreen"},
    {71, "Scroll Lock"},
    {72, "Pause"},
    {73, "Insert"},
    {74, "Home"},
    {75, "PageUp"},
    {76, "Delete Forward"},
    {77, "End"},
    {78, "PageDown"},
    {79, "\u2192"},
    {80, "\u2190"},
    {81, "\u2193"},
    {82, "\u2191"},
    {83, "Num Lock"},
    {84, "/"},
    {85, "*"},
    {86, "-"},
    {87, "+"},
    {88, "NEnter"},
    {89, "N1\nEnd"},
    {90, "N2\n\u2193"},
    {91, "N3\nPgDn"},
    {92, "N4\n\u2190"},
    {93, "N5"},
    {94, "N6\n\u2192"},
    {95, "N7\nHome"},
    {96, "N8\n\u2191"},
    {97, "N9\nPgUp"},
    {98, "N0\nIns"},
    {99, ".\nDel"},
    {224, "LeftControl"},
    {225, "LeftShift"},
    {226, "LeftAlt"},
    {227, "Left GUI"},
    {228, "RightControl"},
    {229, "RightShift"},
    {230, "RightAlt"},
    {231, "Right GUI"},
};

constexpr int kFirstLetterKey = 4;     // a .. z are 4 .. 29
constexpr int kFirstFunctionKey = 58;  // F1 .. F12 are 58 .. 69

// ---- Sensor readings ----
struct Reading {
    int choice;
    int reading;
    const char* keyName;
    const char* suffix;
    const char* range;
    char type;  // 1: an action, not a reading
};

struct ReadingsTable {
    int sensorType;
    const char* iconPath;
    std::vector<Reading> readings;
};

const ReadingsTable kReadingsTables[] = {
    {87,
     "Texture/sensorScene/select_tuoluoyi.png",
     {
         {0, 0, "DicePoints", "", "1~6", 0},
         {1, 1, "KeyState", "", "0~1", 0},
         {2, 2, "Acceleration", "X", "-2000.00cm/s*s~2000.00cm/s*s", 0},
         {3, 3, "Acceleration", "Y", "-2000.00cm/s*s~2000.00cm/s*s", 0},
         {4, 4, "Acceleration", "Z", "-2000.00cm/s*s~2000.00cm/s*s", 0},
         {5, 5, "Gyroscope", "X", "-500.00dps~500.00dps", 0},
         {6, 6, "Gyroscope", "Y", "-500.00dps~500.00dps", 0},
         {7, 7, "Gyroscope", "Z", "-500.00dps~500.00dps", 0},
         {8, 8, "SignalStrength", "", "-128dB~127dB", 0},
         {9, 9, "StepNumber", "", "0~32768", 0},
         {10, 10, "DipAngleX", "", "-180.00\u00b0~180.00\u00b0", 0},
         {11, 11, "DipAngleY", "", "-180.00\u00b0~180.00\u00b0", 0},
         {12, 12, "DipAngleZ", "", "-180.00\u00b0~180.00\u00b0", 0},
         {13, -1, "ResetSteps", "", "", 1},
     }},
    {81,
     "Texture/sensorScene/select_speed.png",
     {
         {0, 0, "Ranging", "(mm)", "0~1000", 0},
         {1, 1, "Ranging", "(cm)", "0~100", 0},
         {2, 2, "KeyState", "", "0~1", 0},
         {3, 3, "SignalStrength", "", "-128dB~127dB", 0},
     }},
    // Choices 2 and 3 ask for readings 3 and 4; there are no choices 4 and 5.
    {82,
     "Texture/sensorScene/select_color.png",
     {
         {0, 0, "SensorColor", "", "0~12", 0},
         {1, 1, "GrayLeve", "", "0~100", 0},
         {2, 3, "AmbientLight", "", "0~1000", 0},
         {3, 4, "KeyState", "", "0\uff5e1", 0},
         {6, 6, "SignalStrength", "", "-128dB~127dB", 0},
     }},
};

}  // namespace

// ---- Sounds and drums ----

std::vector<MusicTypeType*>& ProgrammingData::getVecMusicTypeType() {
    if (m_vecMusicTypeType.empty()) {
        for (int kind = MusicTypeType1; kind <= MusicTypeType4; ++kind) {
            m_vecMusicTypeType.push_back(MusicTypeType::createWithIndex(static_cast<eMusicTypeType>(kind)));
        }
    }
    return m_vecMusicTypeType;
}

std::vector<PercussionType*>& ProgrammingData::getVecPercussionType() {
    if (m_vecPercussionType.empty()) {
        // The General MIDI percussion notes.
        for (int note = 35; note <= 81; ++note) {
            m_vecPercussionType.push_back(PercussionType::createWithIndexAndName(note));
        }
    }
    return m_vecPercussionType;
}

void ProgrammingData::swapVecMusicTypeType() {
    for (MusicTypeType* category : m_vecMusicTypeType) {
        delete category;
    }
    std::vector<MusicTypeType*>().swap(m_vecMusicTypeType);
}

void ProgrammingData::swapVecPercussionType() {
    for (PercussionType* drum : m_vecPercussionType) {
        delete drum;
    }
    std::vector<PercussionType*>().swap(m_vecPercussionType);
}

// ---- Choice tables ----

std::map<int, DataKeyName*>& ProgrammingData::getGeneralFunDataMap() {
    // The Index is the sub-operation of the one-operand function instruction.
    fill(m_mapGeneralFunData, {{0, 16, "", "abs"}, {1, 17, "", "sqrt"}, {2, 18, "", "random"}});
    return m_mapGeneralFunData;
}

std::map<int, DataKeyName*>& ProgrammingData::getMapTimerData() {
    // Both timers show the timer sensor's name.
    fill(m_mapTimerData, {{0, 0, "VS0x32", ""}, {1, 1, "VS0x32", ""}});
    return m_mapTimerData;
}

std::map<int, DataKeyName*>& ProgrammingData::getMapTimerTypeData() {
    fill(m_mapTimerTypeData, {{0, 0, "GetValue", ""}, {1, 1, "Reset", ""}});
    return m_mapTimerTypeData;
}

std::map<int, DataKeyName*>& ProgrammingData::getMapTimerUnitData() {
    fill(m_mapTimerUnitData, {{0, 0, "", "us"}, {1, 1, "", "ms"}, {2, 2, "", "s"}});
    return m_mapTimerUnitData;
}

std::map<int, DataKeyName*>& ProgrammingData::getMapSlaveTypeData() {
    fill(m_mapSlaveTypeData, {{0, 0, "Sends Slave", ""}, {1, 1, "Obtain Slave", ""}});
    return m_mapSlaveTypeData;
}

std::map<int, DataKeyName*>& ProgrammingData::getMapConColorData() {
    if (m_mapConColorData.empty()) {
        for (int colour = 0; colour <= 12; ++colour) {
            m_mapConColorData.emplace(
                colour, new DataKeyName(colour, "valueColorSensor" + std::to_string(colour), ""));
        }
    }
    return m_mapConColorData;
}

void ProgrammingData::swapMapGeneralFunData() { swapMapDatakeyName(m_mapGeneralFunData); }
void ProgrammingData::swapMapTimerData() { swapMapDatakeyName(m_mapTimerData); }
void ProgrammingData::swapMapTimerTypeData() { swapMapDatakeyName(m_mapTimerTypeData); }
void ProgrammingData::swapMapTimerUnitData() { swapMapDatakeyName(m_mapTimerUnitData); }
void ProgrammingData::swapMapSlaveTypeData() { swapMapDatakeyName(m_mapSlaveTypeData); }
void ProgrammingData::swapMapConColorData() { swapMapDatakeyName(m_mapConColorData); }

// ---- Keyboard keys ----

std::map<int, DataKeyName*>& ProgrammingData::getMapKeyValueData() {
    if (!m_mapKeyValueData.empty()) {
        return m_mapKeyValueData;
    }
    auto add = [this](int id, const std::string& caption) {
        if (m_mapKeyValueData.find(id) == m_mapKeyValueData.end()) {
            m_mapKeyValueData.emplace(id, new DataKeyName(id, "", caption, ""));
        }
    };
    for (const Key& key : kNamedKeys) {
        add(key.id, key.caption);
    }
    for (int letter = 0; letter < 26; ++letter) {
        add(kFirstLetterKey + letter,
            std::string{static_cast<char>('A' + letter), '\n', static_cast<char>('a' + letter)});
    }
    for (int number = 1; number <= 12; ++number) {
        add(kFirstFunctionKey + number - 1, "F" + std::to_string(number));
    }
    return m_mapKeyValueData;
}

void ProgrammingData::swapMapKeyValueData() { swapMapDatakeyName(m_mapKeyValueData); }

// ---- Sensor readings ----

std::map<int, SensorChildData*>& ProgrammingData::getMapSensorType() {
    if (!m_mapSensorType.empty()) {
        return m_mapSensorType;
    }
    for (const ReadingsTable& table : kReadingsTables) {
        auto* readings = new SensorChildData(table.iconPath);
        for (const Reading& row : table.readings) {
            readings->m_mapChildData.emplace(
                row.choice, new DataKeyName(row.reading, row.keyName, row.suffix, row.range, row.type));
        }
        if (!m_mapSensorType.emplace(table.sensorType, readings).second) {
            delete readings;
        }
    }
    return m_mapSensorType;
}

SensorChildData* ProgrammingData::getChildDataByType(int type) {
    const auto& tables = getMapSensorType();
    const auto found = tables.find(type);
    return found == tables.end() ? nullptr : found->second;
}

void ProgrammingData::swapMapSensorType() {
    for (auto& entry : m_mapSensorType) {
        delete entry.second;
    }
    m_mapSensorType.clear();
}

/*
 * Serves one shared instance with lookup tables and small registries. The board names, board
 * readings and choice lists are built by their getters when found empty, so emptying one makes a
 * later getter call build it again. Reading rows are heap objects owned by their table, and the
 * swap functions delete them. The sensor, contained-screen and virtual-button registries are
 * filled through the insert calls and emptied by the clear calls. Container getters return
 * references to the live members, so a change made by the caller stays.
 */
#include "program/ProgrammingData.h"

#include "app/base/SingletonRegistry.h"
#include "cards/CardProgramCompiler.h"

#include "config/ConfigDataManager.h"
#include "program/DataKeyName.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Board block type names and their codes, in the order they are entered.
struct BoardName {
    const char* name;
    int code;
};

// Codes 96, 120, 122 and 123 own a readings table but have no name here, so a name lookup does not
// lead to them.
const BoardName kBoardNames[] = {
    {"HumitureSE", 89},     {"HallSE", 90},          {"PhotosensitiveSE", 91}, {"KeySE", 92},
    {"TiltSwitchSE", 93},   {"VibrationSE", 94},     {"NaturalGasSE", 95},     {"TouchSE", 97},
    {"BuzzerSE", 115},      {"LEDSE", 116},          {"RGBSE", 117},           {"NixieTubeSE", 118},
    {"WifiSE", 119},        {"AdapterPlateSE", 138}, {"InfraredPSE", 98},      {"SmokeSE", 99},
    {"DryReedPipeSE", 100}, {"LaserETSE", 124},      {"LaserRTSE", 101},       {"AtmosphericPSE", 102},
};

// Board codes that own a readings table; the position is the table's slot.
const int kBoardCodes[ProgrammingData::kBoardTableCount] = {
    89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100,
    101, 102, 115, 116, 117, 118, 119, 120, 138, 122, 123, 124,
};

constexpr int kDefaultBoardCode = 89;

// Readings beyond the two common rows; Index equals the key.
struct BoardReading {
    int code;
    int key;
    const char* keyName;
    const char* otherData;
    char type;  // 0 delivered by the board, 1 set by a block
};

// Keys start at 2 because insertDataControl takes 0 and 1. Codes 119, 122, 123 and 138 have no
// rows here, so their tables hold just those two.
const BoardReading kBoardReadings[] = {
    {89, 2, "Temperature", "0°~50°", 0},
    {89, 3, "Humidity", "10%RH~90%RH", 0},
    {90, 2, "HallSwitchState", "0~1", 0},
    {91, 2, "AmbientLightIntensity", "0~1000", 0},
    {92, 2, "KeyState", "0~1", 0},
    {93, 2, "TiltSwitchState", "0~1", 0},
    {94, 2, "VibrationIntensity", "0~3", 0},
    {95, 2, "GasConcentration", "300ppm~10000ppm", 0},
    {96, 2, "PhotocouplerSState", "0~1", 0},
    {97, 2, "TouchSStatus", "0~1", 0},
    {98, 2, "Somatosensation", "0~1", 0},
    {99, 2, "SmokeDensity", "0~10000ppm", 0},
    {100, 2, "GateMagneticState", "0~1", 0},
    {101, 2, "LaserState", "0~1", 0},
    {102, 2, "AtmosphericP", "0.00~120.00Kpa", 0},
    {102, 3, "Altitude", "0~12000M", 0},
    {115, 2, "VoiceVolume", "0~100", 1},
    {115, 3, "MusicBoard", "0~100", 1},
    {116, 2, "BrightSwitch", "0~1", 1},
    {117, 2, "RGBControl", "", 1},
    {118, 2, "DisplayControl", "0~999", 1},
    {120, 2, "SwitchControl", "0~1", 1},
    {124, 2, "LaserControl", "0~1", 1},
};

// Turns a board code into its position in m_mapBoardData, 115 giving slot 14, or -1 for a code
// without a table.
int boardSlot(int code) {
    for (int i = 0; i < ProgrammingData::kBoardTableCount; ++i) {
        if (kBoardCodes[i] == code) {
            return i;
        }
    }
    return -1;
}

// Takes ownership of the row: it either stays in the table until swapMapDatakeyName or is deleted
// here, so the caller must not use the pointer afterwards.
void insertRow(std::map<int, DataKeyName*>& table, int key, DataKeyName* row) {
    // emplace keeps a present key; the spare row must not leak.
    if (!table.emplace(key, row).second) {
        delete row;
    }
}

// Both ends are included, 1 and 3 giving 1, 2, 3. A list that already holds something is left as
// it is, so repeated getter calls add no duplicates.
void fillChoiceList(std::vector<int>& list, int first, int last) {
    if (list.empty()) {
        for (int value = first; value <= last; ++value) {
            list.push_back(value);
        }
    }
}

}  // namespace

ProgrammingData* ProgrammingData::m_instance = nullptr;

ProgrammingData* ProgrammingData::getInstance() {
    if (m_instance == nullptr) {
        // deleteProgrammingData is handed over along with the new object as the function that
        // destroys it.
        m_instance = SingletonRegistry::joined(new ProgrammingData(), &deleteProgrammingData);
    }
    return m_instance;
}

void ProgrammingData::deleteProgrammingData() {
    if (m_instance != nullptr) {
        delete m_instance;
        // Without the reset, getInstance would return the deleted object instead of making a new
        // one.
        m_instance = nullptr;
    }
}

ProgrammingData::ProgrammingData() {
    // No table is built here: each getter builds its own on first use.
    loadShaders();
    // Publishes the address of a member, so it must be withdrawn before this object dies; the
    // destructor does that.
    CardTexts::setCurrent(&m_cardTexts);
}

ProgrammingData::~ProgrammingData() {
    // Withdrawn first, so that m_cardTexts is no longer published while the rest is taken apart.
    CardTexts::setCurrent(nullptr);
    swapVecMusicTypeType();
    swapVecPercussionType();
    swapMapGeneralFunData();
    swapMapTimerData();
    swapMapTimerTypeData();
    swapMapTimerUnitData();
    swapMapSlaveTypeData();
    swapMapConColorData();
    swapMapProShowType();
    // The maps hold bare pointers, and destroying a map would not delete its rows; the same goes
    // for the board tables in the next call.
    swapMapSensorData();
    swapMapBoardData();
    swapMapKeyValueData();
    m_vecSensor.clear();
    m_vecScreen.clear();
    m_mapContainScreen.clear();
    m_mapBoardS.clear();
    setColorNormal(nullptr);
    setColorAvgBlackWhite(nullptr);
    setColorContrary(nullptr);
    swapMapSensorType();
}

// ---- Card editor values ----

int ProgrammingData::getCurMusicTypeTypeIndex() const { return m_curMusicTypeTypeIndex; }
void ProgrammingData::setCurMusicTypeTypeIndex(int index) { m_curMusicTypeTypeIndex = index; }
bool ProgrammingData::getIsMove() const { return m_isMove; }
void ProgrammingData::setIsMove(bool isMove) { m_isMove = isMove; }
int ProgrammingData::getMusicToolIndex() const { return m_musicToolIndex; }
void ProgrammingData::setMusicToolIndex(int index) { m_musicToolIndex = index; }

// ---- Variable letters ----

std::string ProgrammingData::getVarNameByIndex(std::string text) {
    // Read like atoi, but without its overflow; the code keeps its low 8 bits.
    const long number = std::strtol(text.c_str(), nullptr, 10);
    // 65 is 'A', so "0" gives "A" and "25" gives "Z"; text without a number reads as 0 and also
    // gives "A". Unsigned addition wraps where a signed one could overflow.
    const unsigned long code = 65UL + static_cast<unsigned long>(number);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code & 0xFFUL)));
}

// ---- Emptying tables ----

void ProgrammingData::swapMapDatakeyName(std::map<int, DataKeyName*>& map) {
    for (auto& entry : map) {
        delete entry.second;
    }
    // Must follow the deletes: it removes the dangling pointers, and an empty table is what tells
    // a getter to build it again.
    map.clear();
}

void ProgrammingData::swapMapSensorData() { swapMapDatakeyName(m_mapSensorData); }

void ProgrammingData::swapMapBoardData() {
    for (auto& table : m_mapBoardData) {
        swapMapDatakeyName(table);
    }
}

// ---- Expansion boards ----

std::map<std::string, int>& ProgrammingData::getMapBoardS() {
    if (m_mapBoardS.empty()) {
        for (const BoardName& board : kBoardNames) {
            m_mapBoardS.emplace(board.name, board.code);
        }
    }
    return m_mapBoardS;
}

// The match is exact, so "WifiSE" gives 119. An unknown name gives 89, the same as "HumitureSE",
// and the caller cannot tell the two apart.
int ProgrammingData::getBoardTypeByName(const std::string& name) {
    const auto& boards = getMapBoardS();
    const auto found = boards.find(name);
    return found == boards.end() ? kDefaultBoardCode : found->second;
}

std::map<int, DataKeyName*>& ProgrammingData::getMapBoardDataByType(int code) {
    const int slot = boardSlot(code);
    if (slot < 0) {
        return m_mapBoardData[boardSlot(kDefaultBoardCode)];
    }
    std::map<int, DataKeyName*>& table = m_mapBoardData[slot];
    // Empty means not built yet. For code 102 the table gets keys 0 and 1 from insertDataControl
    // and then 2 and 3 from kBoardReadings.
    if (table.empty()) {
        insertDataControl(table);
        // The rows are listed in key order per code.
        for (const BoardReading& row : kBoardReadings) {
            if (row.code == code) {
                insertRow(table, row.key, new DataKeyName(row.key, row.keyName, "", row.otherData, row.type));
            }
        }
    }
    return table;
}

// Adds the two rows that board tables have in common; a table that already has key 0 or 1 keeps
// its own row.
void ProgrammingData::insertDataControl(std::map<int, DataKeyName*>& table) {
    insertRow(table, 0, new DataKeyName(0, "GetData", ""));
    insertRow(table, 1, new DataKeyName(1, "SetData", ""));
}

// ---- Compile registries ----

void ProgrammingData::VecSensorPushBackOld(int id) {
    // Ids are recorded only while the configured type is 0; with another type the call leaves the
    // list unchanged.
    if (ConfigDataManager::getInstance()->getTavoType() != 0) {
        return;
    }
    // Keeps each id once, in the order of first arrival: 5, 3, 5 leaves 5, 3.
    if (std::find(m_vecSensor.begin(), m_vecSensor.end(), id) == m_vecSensor.end()) {
        m_vecSensor.push_back(id);
    }
}

std::vector<int>& ProgrammingData::getVecSensor() { return m_vecSensor; }

// Swapping with a temporary also gives the memory back, which clear() need not do. Iterators and
// element references taken earlier are invalid afterwards.
void ProgrammingData::clearVecSensor() { std::vector<int>().swap(m_vecSensor); }

std::vector<int>& ProgrammingData::getVecScreen() {
    fillChoiceList(m_vecScreen, 1, 3);
    return m_vecScreen;
}

// The map serves as a set: the value is 1 for each screen inserted here, and inserting a screen
// again changes nothing.
void ProgrammingData::MapContainScreenInsert(int screen) { m_mapContainScreen.emplace(screen, 1); }

std::map<int, int>& ProgrammingData::getMapContainScreen() { return m_mapContainScreen; }

void ProgrammingData::clearMapContainScreen() { m_mapContainScreen.clear(); }

// Choices here count from 0, giving 0, 1, 2, whereas the screens start at 1.
std::vector<int>& ProgrammingData::getVVirBtn() {
    fillChoiceList(m_vVirBtn, 0, 2);
    return m_vVirBtn;
}

std::vector<int>& ProgrammingData::getVSliderBtn() {
    fillChoiceList(m_vSliderBtn, 0, 1);
    return m_vSliderBtn;
}

std::vector<int>& ProgrammingData::getVRockerBtn() {
    fillChoiceList(m_vRockerBtn, 0, 1);
    return m_vRockerBtn;
}

// The first state of an id wins: 4 with state 1 and then 4 with state 0 leaves 1. A new state
// takes effect only after the entry is removed, as clearMapContainVirBtn does for all ids.
void ProgrammingData::MapContainVirBtnInsert(int id, char state) { m_mapContainVirBtn.emplace(id, state); }

std::map<int, char>& ProgrammingData::getMapContainVirBtn() { return m_mapContainVirBtn; }

void ProgrammingData::clearMapContainVirBtn() { m_mapContainVirBtn.clear(); }

#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "cards/CardTexts.h"
#include "program/ProgrammingShowType.h"

class DataKeyName;
class MusicTypeType;
class PercussionType;
class SensorChildData;

class CardProgramCompiler;
class ElementBase;
class ElementNormal;
class ElementUnit;

namespace engine {
class GLProgram;
class Node;
}  // namespace engine

// The store the programming screens share: vocabulary tables, the registries a
// compilation fills, and small card-editor values. It is created on first use
// and destroyed with the block-editor screen; pointers into it are valid only
// until then. Engine thread only.
class ProgrammingData final {
public:
    static ProgrammingData* getInstance();
    static void deleteProgrammingData();

    // ---- Card editor values ----
    virtual int getCurMusicTypeTypeIndex() const;
    virtual void setCurMusicTypeTypeIndex(int index);

    // ---- Shader programs blocks are drawn with: plain, grey, inverted ----
    // Loaded from the skin's "Shader/" files when the store is made; null when
    // a program could not be built. A setter takes a reference on the new
    // program and drops the one on the old; null is accepted.
    virtual engine::GLProgram* getColorNormal() const;
    virtual void setColorNormal(engine::GLProgram* program);
    virtual engine::GLProgram* getColorAvgBlackWhite() const;
    virtual void setColorAvgBlackWhite(engine::GLProgram* program);
    virtual engine::GLProgram* getColorContrary() const;
    virtual void setColorContrary(engine::GLProgram* program);

    virtual bool getIsMove() const;
    virtual void setIsMove(bool isMove);
    virtual int getMusicToolIndex() const;
    virtual void setMusicToolIndex(int index);

    // ---- Variable letters ----
    // "A" plus the number at the start of text ("2" -> "C"; no digits -> "A").
    std::string getVarNameByIndex(std::string text);

    // ==== Vocabulary tables (ProgrammingDataTables.cpp) ====
    // Each getter builds its table on first use and then returns it unchanged;
    // entries belong to the store. Tables hold text keys, translated when drawn.

    // The four sound categories, in category order.
    std::vector<MusicTypeType*>& getVecMusicTypeType();
    // The 47 drums; position p holds note 35 + p.
    std::vector<PercussionType*>& getVecPercussionType();
    // Choice number -> entry whose Index is the code sent. General functions:
    // 0 abs (16), 1 sqrt (17), 2 random (18).
    std::map<int, DataKeyName*>& getGeneralFunDataMap();
    // Timers 0 and 1.
    std::map<int, DataKeyName*>& getMapTimerData();
    // 0 read, 1 reset.
    std::map<int, DataKeyName*>& getMapTimerTypeData();
    // 0 us, 1 ms, 2 s.
    std::map<int, DataKeyName*>& getMapTimerUnitData();
    // 0 send to the slave, 1 obtain from it.
    std::map<int, DataKeyName*>& getMapSlaveTypeData();
    // Colours 0-12.
    std::map<int, DataKeyName*>& getMapConColorData();
    // USB keyboard usage id -> entry whose shown name is the key's caption (104 keys).
    std::map<int, DataKeyName*>& getMapKeyValueData();
    // Sensor type -> readings table, for the types 81, 82 and 87.
    std::map<int, SensorChildData*>& getMapSensorType();
    // The readings table of a sensor type, or null.
    SensorChildData* getChildDataByType(int type);

    // ==== Card editor (ProgrammingDataCards.cpp) ====
    // Rebuilds the nine choice-text lists from the text table of the current
    // language, then sets the setting "isInitExample".
    void refreshTextData();
    // Entry i is the text of choice i; empty until refreshTextData runs.
    std::vector<std::string>& getVecVariableText();
    std::vector<std::string>& getVecMusicText();
    std::vector<std::string>& getVecMusicTypeText();
    std::vector<std::string>& getVecMotorText();
    std::vector<std::string>& getVecMotorTypeText();
    std::vector<std::string>& getVecModelText();
    std::vector<std::string>& getVecTimerText();
    std::vector<std::string>& getVecColorSensorTypeText();
    std::vector<std::string>& getVecColorText();
    // True when the card program's start card shows the second model ("free
    // algorithm"); false also without a start card, its chooser or the texts.
    bool getCruModel();

    // ==== Card programs (ProgrammingDataCardPrograms.cpp) ====
    using Allocator = rapidjson::Document::AllocatorType;
    CardTexts& getCardTexts() { return m_cardTexts; }
    // The statement text of the card tree of the card editor's start card, in run mode
    // and in lesson mode; the used sensors are left in getVecCardSensor().
    std::string logicReturn();
    std::string logicReturnTeaching();
    // Appends one card's own statements to the text of the last compilation.
    void handleElement(ElementUnit* card);
    void recursiveSave(ElementUnit* card, rapidjson::Value& array, Allocator& allocator);
    void saveElement(ElementUnit* card, rapidjson::Value& object, Allocator& allocator);
    void switchStateSave(ElementUnit* card, rapidjson::Value& object, Allocator& allocator);
    // The variable position of a picker's "Button_1" title: its last equal entry, 0 for none.
    int getVariableIndex(engine::Node* picker);
    void recursiveLoading(const rapidjson::Value& array, ElementUnit* card);
    void loadingElement(ElementUnit* card, const rapidjson::Value& object);
    void loadingSwitchState(ElementUnit* card, const rapidjson::Value& object);
    // A new empty placed card, on the current card screen's canvas and registered with
    // the card editor.
    ElementNormal* createElement();
    // Writes the document of the current card tree into the debug log.
    void logicSave();
    // Parses a card-program document from an empty text: always false, builds nothing.
    bool logicLoading();

    // ---- Custom variables of card programs ("customVaribale.json") ----
    bool saveCusVariData(std::string value, std::string name);
    void addCusVariData(std::string value, std::string name);
    void deleteVarByName(std::string name);
    void updateVarAfterDel(std::string name);
    void recursiveUpdateVar(ElementUnit* card, std::string name);
    void updateElementVar(ElementUnit* card, std::string name);
    void deleteVarJsonFile();
    void updateVarJsonByID(int archiveId);

    // ---- Card programs in the saved-program table ----
    bool archiveSave(std::string name);
    void newArchiveSave(std::string name, std::string json);
    bool archiveUpdate(int archiveId);
    void newArchiveUpdate(int archiveId, std::string json);
    void archiveLoading(int archiveId);
    void archiveLoading(std::string uniqueId);
    void jsonLoading(std::string fileName);
    void exampleAdd();

    // ==== Saved programs (ProgrammingDataArchives.cpp) ====
    // Whether a saved program in memory came from the server with that id.
    bool isDownloadByServiceID(int id) const;

    // ==== One-time program tips (ProgrammingDataCards.cpp) ====
    void insertProShowType(ProgrammingShowType kind);
    // Shows the pending tips one dialog at a time in ascending kind (on node,
    // or the running scene when null) and runs callback after the last is
    // confirmed; with none pending it runs callback at once.
    void showProNote(engine::Node* node, std::function<void()> callback);

    // ---- Emptying tables (each getter builds its table again on demand) ----
    void swapVecMusicTypeType();
    void swapVecPercussionType();
    void swapMapGeneralFunData();
    void swapMapTimerData();
    void swapMapTimerTypeData();
    void swapMapTimerUnitData();
    void swapMapSlaveTypeData();
    void swapMapConColorData();
    void swapMapProShowType();
    void swapMapSensorType();
    void swapMapSensorData();
    void swapMapBoardData();
    void swapMapDatakeyName(std::map<int, DataKeyName*>& map);

    // ---- Expansion boards ----
    // Board block type name -> board code (20 boards).
    std::map<std::string, int>& getMapBoardS();
    // Code of a board block type name; 89 for an unknown name.
    int getBoardTypeByName(const std::string& name);
    // Readings table of a board code; an unknown code gets the table of 89 as
    // it currently is, without building it.
    std::map<int, DataKeyName*>& getMapBoardDataByType(int code);
    // Enters 0 "GetData" and 1 "SetData", keeping keys already present.
    void insertDataControl(std::map<int, DataKeyName*>& table);

    // ---- Compile registries ----
    // Notes a sensor register the program reads: once, in order of first use,
    // and only while the controller's product type is 0.
    void VecSensorPushBackOld(int id);
    std::vector<int>& getVecSensor();
    void clearVecSensor();

    std::vector<int>& getVecScreen();
    void MapContainScreenInsert(int screen);
    std::map<int, int>& getMapContainScreen();
    void clearMapContainScreen();

    std::vector<int>& getVVirBtn();
    std::vector<int>& getVSliderBtn();
    std::vector<int>& getVRockerBtn();
    // Control ids: buttons 0-2, rocker 0 -> 10/11, rocker 1 -> 12/13, sliders
    // 14/15. A present id keeps its state.
    void MapContainVirBtnInsert(int id, char state);
    std::map<int, char>& getMapContainVirBtn();
    void clearMapContainVirBtn();

    static constexpr int kBoardTableCount = 24;

    // ---- Blocks (ProgrammingDataBlocks.cpp) ----
    // Plugs the data block `child` into the socket `socket` of `parent` under
    // `key`: recorded unless the key already holds a block, moved beside the
    // socket (z-order 10), given the key, the holder and its state; the holder
    // re-lays-out its row and the socket is hidden.
    void addChangeElement(ElementBase* parent, engine::Node* socket, ElementBase* child, std::string key);

    // ==== Program variables and the phone's answers to a running program ====
    // (ProgrammingDataVariables.cpp, ProgrammingDataAnswers.cpp)

    // Registers the controller offers a program: 0-127. The blocks widen a
    // register as a signed byte, so a higher one would reach the controller
    // as a negative operand.
    static constexpr int kRegisterCount = 128;
    // What a name gets when no register is left; never a usable register.
    static constexpr unsigned char kNoRegister = 0xFF;

    // Register of a variable name: "A"-"N" are 0-13, the names of
    // "programmingVar/Variable.json" follow in file order, any other name gets
    // the next free number for this compilation. When none is left the name
    // gets kNoRegister and getVarRegistersExhausted() turns true.
    unsigned char getVarValue(std::string name);
    // True when a name of the current compilation got no register; such a
    // program must not be sent. Cleared with the temporaries.
    bool getVarRegistersExhausted() const;
    std::map<std::string, unsigned char>& getMapLocalVar();
    // "A"-"N" and every name of the file in file order, duplicates included;
    // read again on every call.
    std::vector<std::string>& getVecLocalVar();
    void initLocalVar();
    // Appends to the list; the caller empties it first.
    void initLocalVarVec();
    // Empties the temporaries; the editor calls it before every compilation.
    void clearMapTemVar();
    // False when the name is in the list as last loaded, when the file cannot
    // be read as a variable list (it is left as it is), when no register is
    // left, or when nothing could be written.
    bool addVariable(std::string name);
    // Why a name was not added.
    enum class VariableRefusal { None, Duplicate, NoRegisterLeft, NotSaved };
    // The same, telling why when it refuses (`why` may be null).
    bool addVariable(std::string name, VariableRefusal* why);
    // True when the file held the name and the file without it was written.
    // A file that cannot be parsed is left as it is.
    bool removeVariable(std::string name);

    // A phone-value request (55 01 08 00) of the running program: answered at
    // once with one reply frame written outside the link's queues, or not at
    // all when the register is not a phone sensor's.
    void RequestVirtualSensorCommand(unsigned char* frame);
    // A variable report (55 03 04 01) of kind 2 raises "CallbackScreenVarValue"
    // with a CallbackVarValue valid during the dispatch.
    void CallbackValue(unsigned char* frame);

private:
    ProgrammingData();
    ~ProgrammingData();
    ProgrammingData(const ProgrammingData&) = delete;
    ProgrammingData& operator=(const ProgrammingData&) = delete;

    static ProgrammingData* m_instance;

    void loadShaders();
    void swapMapKeyValueData();

    int m_curMusicTypeTypeIndex = 0;
    std::vector<int> m_vecSensor;
    engine::GLProgram* m_colorNormal = nullptr;  // each holds a reference
    engine::GLProgram* m_colorAvgBlackWhite = nullptr;
    engine::GLProgram* m_colorContrary = nullptr;
    std::vector<int> m_vecScreen;
    std::map<int, int> m_mapContainScreen;
    std::vector<int> m_vVirBtn;
    std::vector<int> m_vRockerBtn;
    std::vector<int> m_vSliderBtn;
    std::map<int, char> m_mapContainVirBtn;
    std::vector<MusicTypeType*> m_vecMusicTypeType;
    std::vector<PercussionType*> m_vecPercussionType;
    std::map<int, DataKeyName*> m_mapGeneralFunData;
    std::map<int, DataKeyName*> m_mapTimerData;
    std::map<int, DataKeyName*> m_mapTimerTypeData;
    std::map<int, DataKeyName*> m_mapTimerUnitData;
    std::map<int, DataKeyName*> m_mapSlaveTypeData;
    std::map<int, DataKeyName*> m_mapConColorData;
    std::map<ProgrammingShowType, int> m_mapProShowType;
    std::map<int, DataKeyName*> m_mapKeyValueData;
    // Always empty: nothing fills it, the destructor and swapMapSensorData empty it.
    std::map<int, DataKeyName*> m_mapSensorData;
    // One readings table per board code, in the order of the board code list.
    std::array<std::map<int, DataKeyName*>, kBoardTableCount> m_mapBoardData;
    std::map<std::string, int> m_mapBoardS;
    std::map<int, SensorChildData*> m_mapSensorType;
    // The card editor's choice texts; the card programs read them while this store lives.
    CardTexts m_cardTexts;
    std::unique_ptr<CardProgramCompiler> m_cardCompiler;
    bool m_isMove = false;
    int m_musicToolIndex = 0;

    // ==== Program variables ====
    std::map<std::string, unsigned char> m_mapLocalVar;
    std::vector<std::string> m_vecLocalVar;
    std::map<std::string, unsigned char> m_mapTemVar;
    bool m_varRegistersExhausted = false;
};

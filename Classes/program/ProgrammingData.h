#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

class DataKeyName;
class ElementBase;
namespace engine {
class Node;
}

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
    virtual bool getIsMove() const;
    virtual void setIsMove(bool isMove);
    virtual int getMusicToolIndex() const;
    virtual void setMusicToolIndex(int index);

    // ---- Variable letters ----
    // "A" plus the number at the start of text ("2" -> "C"; no digits -> "A").
    std::string getVarNameByIndex(std::string text);

    // ---- Emptying tables (each getter builds its table again on demand) ----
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

    int m_curMusicTypeTypeIndex = 0;
    std::vector<int> m_vecSensor;
    std::vector<int> m_vecScreen;
    std::map<int, int> m_mapContainScreen;
    std::vector<int> m_vVirBtn;
    std::vector<int> m_vRockerBtn;
    std::vector<int> m_vSliderBtn;
    std::map<int, char> m_mapContainVirBtn;
    // Always empty: nothing fills it, the destructor and swapMapSensorData empty it.
    std::map<int, DataKeyName*> m_mapSensorData;
    // One readings table per board code, in the order of the board code list.
    std::array<std::map<int, DataKeyName*>, kBoardTableCount> m_mapBoardData;
    std::map<std::string, int> m_mapBoardS;
    bool m_isMove = false;
    int m_musicToolIndex = 0;

    // ==== Program variables ====
    std::map<std::string, unsigned char> m_mapLocalVar;
    std::vector<std::string> m_vecLocalVar;
    std::map<std::string, unsigned char> m_mapTemVar;
    bool m_varRegistersExhausted = false;
};

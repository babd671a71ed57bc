#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class DataKeyName;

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
    // Where the connected controller's product type comes from (the
    // configuration model's getTavoType); without a source the type counts as
    // unknown (-1).
    static void setProductTypeQuery(std::function<int()> query);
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

private:
    ProgrammingData();
    ~ProgrammingData();
    ProgrammingData(const ProgrammingData&) = delete;
    ProgrammingData& operator=(const ProgrammingData&) = delete;

    static ProgrammingData* m_instance;
    static std::function<int()>& productTypeQuery();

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
};

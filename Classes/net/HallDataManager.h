#pragma once
// The program hall's data: the categories, the programs of the page on show and the
// program total of the current category, with the hall screens that show them. One
// instance for the run; engine thread only.
#include <string>
#include <vector>

// One hall category; a plain value.
struct pallList {
    std::string type_id;
    std::string type_enName;
    std::string type_name;
};

// One program of a hall page; a plain value.
struct pallDetail {
    std::string service_id;
    std::string type_id;
    std::string program_id;
    std::string name;
    std::string thumbnail_address;
};

class ArchiveDataBase;

// What the hall's replies tell the hall screen; the screen implements it and registers
// itself with HallDataManager::setProgramHallLayer while it shows.
class ProgramHallScene {
public:
    virtual ~ProgramHallScene() = default;
    virtual void loadListOfHall(int count) = 0;
    virtual void loadDetailOfHall(int total) = 0;
};

// The program page screen: stores a downloaded program unless one with its server id is
// saved, and tells the user.
class ProgramDownloadScene {
public:
    virtual ~ProgramDownloadScene() = default;
    virtual void insertDatabase(ArchiveDataBase record) = 0;
};

class HallDataManager {
public:
    static HallDataManager* getInstance();
    static void destroyInstance();

    void removeAllListElements() { m_list.clear(); }
    void pushListElement(pallList& element) { m_list.push_back(element); }
    std::size_t getListOfHallSize() const { return m_list.size(); }
    const std::vector<pallList>& getListOfHall() const { return m_list; }

    void removeAllDetailElements() { m_details.clear(); }
    void pushDetailElement(pallDetail& element) { m_details.push_back(element); }
    std::size_t getDetailHallSize() const { return m_details.size(); }
    const std::vector<pallDetail>& getDetailHall() const { return m_details; }

    int getProgramTotalOfId() const { return m_programTotal; }
    void setProgramTotalOfId(int total) { m_programTotal = total; }

    ProgramHallScene* getProgramHallLayer() const { return m_hallLayer; }
    void setProgramHallLayer(ProgramHallScene* layer) { m_hallLayer = layer; }
    ProgramDownloadScene* getProgramloadLayer() const { return m_loadLayer; }
    void setProgramloadLayer(ProgramDownloadScene* layer) { m_loadLayer = layer; }

private:
    HallDataManager() = default;

    std::vector<pallList> m_list;
    std::vector<pallDetail> m_details;
    int m_programTotal = 0;
    ProgramHallScene* m_hallLayer = nullptr;
    ProgramDownloadScene* m_loadLayer = nullptr;
};

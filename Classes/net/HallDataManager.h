#pragma once
// The program hall's data: the categories, the programs of the page on show and the
// program total of the current category, with the hall screens that show them, so the
// server client's reply handlers can store a reply and call the screen that waits for it.
// It also owns the writable folder "proghall/" where the hall's pictures are cached.
// One instance for the run; engine thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/ArchiveDataBase.h"
#include "engine/Ref.h"

class CultrureItem;
class HttpWrapper;

// One hall category; a plain value.
struct pallList {
    std::string typeID;  // "type_id", sent back in page requests
    std::string enName;  // "type_enName"
    std::string chName;  // "type_name"
};

// One program of a hall page; a plain value.
struct pallDetail {
    std::string serviceID;      // "service_id", decimal
    std::string typeID;         // "type_id"
    std::string programID;      // "program_id"
    std::string programName;    // "name"
    std::string thumbailImage;  // "thumbnail_address"
};

// One element record of the hall's wider model.
struct hallData {
    std::string thumbailImage;
    std::string originalImage;
    std::string programDescrip;
    ArchiveDataBase archive;
    std::string programType;
    std::string sourceStatement;
};

// Per-category totals of the hall's wider model.
struct hallVector {
    unsigned long proKindTotal = 0;
    std::vector<std::string> proEnName;
    std::vector<std::string> proChName;
    std::vector<unsigned long> proBlockNum;
    std::vector<std::vector<hallData>> proElements;
};

// What the hall's replies tell the hall screen; the screen implements it and registers
// itself with HallDataManager::setProgramHallLayer while it shows.
class HallListView {
public:
    virtual ~HallListView() = default;
    virtual void loadListOfHall(int count) = 0;
    virtual void loadDetailOfHall(int total) = 0;
};

// The program page screen: stores a downloaded program unless one with its server id is
// saved, and tells the user.
class HallProgramView {
public:
    virtual ~HallProgramView() = default;
    virtual void insertDatabase(ArchiveDataBase record) = 0;
};

class HallDataManager : public engine::Ref {
public:
    static constexpr const char* kHallFolder = "proghall/";

    static HallDataManager* getInstance();
    // Ends the store (a new run, in tests); the next getInstance makes a fresh one.
    static void destroyInstance();
    ~HallDataManager() override;

    virtual HallListView* getProgramHallLayer() const { return m_ProgramHallLayer; }
    virtual void setProgramHallLayer(HallListView* layer) { m_ProgramHallLayer = layer; }
    virtual HallProgramView* getProgramloadLayer() const { return m_ProgramloadLayer; }
    virtual void setProgramloadLayer(HallProgramView* layer) { m_ProgramloadLayer = layer; }
    virtual std::vector<hallData> getElementDataVector() const { return m_ElementDataVector; }
    virtual void setElementDataVector(std::vector<hallData> list) { m_ElementDataVector = std::move(list); }
    virtual std::uint64_t getleftElementNum() const { return m_leftElementNum; }
    virtual void setleftElementNum(std::uint64_t count) { m_leftElementNum = count; }
    virtual hallVector* getproHallAlldatas() const { return m_proHallAlldatas; }
    virtual void setproHallAlldatas(hallVector* totals);
    virtual std::vector<pallList> getListOfHall() const { return m_ListOfHall; }
    virtual void setListOfHall(std::vector<pallList> list) { m_ListOfHall = std::move(list); }
    virtual std::vector<pallDetail> getDetailOfHall() const { return m_DetailOfHall; }
    virtual void setDetailOfHall(std::vector<pallDetail> list) { m_DetailOfHall = std::move(list); }
    virtual int getProgramTotalOfId() const { return m_ProgramTotalOfId; }
    virtual void setProgramTotalOfId(int total) { m_ProgramTotalOfId = total; }
    virtual std::string getPallWebToken() const { return m_PallWebToken; }
    virtual void setPallWebToken(std::string token) { m_PallWebToken = std::move(token); }
    virtual ArchiveDataBase getLocalArchiveData() const { return m_LocalArchiveData; }
    virtual void setLocalArchiveData(ArchiveDataBase record) { m_LocalArchiveData = std::move(record); }

    // ---- The categories and the page on show ----
    void removeAllListElements() { m_ListOfHall.clear(); }
    void pushListElement(pallList& element) { m_ListOfHall.push_back(element); }
    int getListOfHallSize() const { return static_cast<int>(m_ListOfHall.size()); }
    // The index must be below the count.
    pallList getListOfHallIndex(int index) const { return m_ListOfHall.at(static_cast<std::size_t>(index)); }
    void removeAllDetailElements() { m_DetailOfHall.clear(); }
    void pushDetailElement(pallDetail& element) { m_DetailOfHall.push_back(element); }
    int getDetailHallSize() const { return static_cast<int>(m_DetailOfHall.size()); }
    pallDetail getDetailOfHallIndex(int index) const {
        return m_DetailOfHall.at(static_cast<std::size_t>(index));
    }
    void printListOfHall() const;
    void printDetailOfHall() const;

    // ---- The wider model ----
    static void initElement(hallData& element);
    void addElement(hallData element) { m_ElementDataVector.push_back(std::move(element)); }
    void clearElement() { m_ElementDataVector.clear(); }
    std::vector<hallData> getElementVector() const { return m_ElementDataVector; }
    std::size_t getElementVectorSize() const { return m_ElementDataVector.size(); }
    void printElementData(hallData element) const;
    void setProgramTotal(unsigned long total) { m_proHallAlldatas->proKindTotal = total; }
    void addProgramEnName(std::string name) { m_proHallAlldatas->proEnName.push_back(std::move(name)); }
    void addProgramChName(std::string name) { m_proHallAlldatas->proChName.push_back(std::move(name)); }
    void addProgramNumber(unsigned long count) { m_proHallAlldatas->proBlockNum.push_back(count); }
    void addProgramElement(std::vector<hallData> elements) {
        m_proHallAlldatas->proElements.push_back(std::move(elements));
    }
    unsigned long getProKingTotal() const { return m_proHallAlldatas->proKindTotal; }
    std::vector<std::string> getProEnName() const { return m_proHallAlldatas->proEnName; }
    std::vector<std::string> getProChName() const { return m_proHallAlldatas->proChName; }
    std::vector<unsigned long> getProBlockNum() const { return m_proHallAlldatas->proBlockNum; }
    std::vector<std::vector<hallData>> getProElements() const { return m_proHallAlldatas->proElements; }
    std::vector<hallData> getProElementIndex(unsigned int index) const {
        return m_proHallAlldatas->proElements.at(index);
    }
    // proBlockNum is left as it is.
    void clearHallAllData();
    bool isSecurityRange() const;
    bool isSecurityRange(int kind, int element) const;
    void printAllData() const;
    void addLoadingtime() { ++m_loadCount; }
    void subLoadingtime() { --m_loadCount; }
    bool isCompleted() const { return m_loadCount == 0; }

    void initArchiveData();
    void setArchiveID(int id) { m_LocalArchiveData.ArchiveID = id; }
    void setServiceArchiveID(int id) { m_LocalArchiveData.ServiceArchiveID = id; }
    void setArchiveName(std::string name) { m_LocalArchiveData.ArchiveName = std::move(name); }
    void setArchiveJSON(std::string json) { m_LocalArchiveData.ArchiveJSON = std::move(json); }
    void setSourceMent(std::string statement) { m_LocalArchiveData.sourceStatement = std::move(statement); }
    static void printArchiveData(const ArchiveDataBase& record);

    void setUserData(const std::string& key, const std::string& value);
    std::string getUserData(const std::string& key) const;
    void removeListenerforKey(const std::string& key);

    void downloadImage(const char* address, HttpWrapper* wrapper);

    // ---- The picture folder ----
    static std::string hallDirectory();
    // Creates the folder when missing; whether it exists afterwards.
    static bool createHallDirector();
    static void removeHallDirector();
    static void removeHallPathAllFile();

private:
    HallDataManager();

    static HallDataManager* s_hallDataManager;

    HallListView* m_ProgramHallLayer = nullptr;
    HallProgramView* m_ProgramloadLayer = nullptr;
    std::vector<hallData> m_ElementDataVector;
    std::uint64_t m_leftElementNum = 0;
    hallVector* m_proHallAlldatas = nullptr;
    int m_loadCount = 0;
    std::vector<pallList> m_ListOfHall;
    std::vector<pallDetail> m_DetailOfHall;
    int m_ProgramTotalOfId = 0;
    std::string m_PallWebToken;
    ArchiveDataBase m_LocalArchiveData;
    std::map<std::string, CultrureItem*> m_texts;
};

#include "net/HallDataManager.h"

#include "app/base/CultrureItem.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "net/HttpWrapper.h"

HallDataManager* HallDataManager::s_hallDataManager = nullptr;

HallDataManager* HallDataManager::getInstance() {
    if (!s_hallDataManager) s_hallDataManager = new HallDataManager();
    return s_hallDataManager;
}

void HallDataManager::destroyInstance() {
    if (s_hallDataManager) s_hallDataManager->release();
    s_hallDataManager = nullptr;
}

HallDataManager::HallDataManager() : m_proHallAlldatas(new hallVector()) {
    if (!createHallDirector()) engine::log("HallDataManager: cannot create %s", hallDirectory().c_str());
    clearHallAllData();
}

HallDataManager::~HallDataManager() {
    for (auto& entry : m_texts) entry.second->release();
    delete m_proHallAlldatas;
}

void HallDataManager::setproHallAlldatas(hallVector* totals) {
    if (!totals || totals == m_proHallAlldatas) return;
    delete m_proHallAlldatas;
    m_proHallAlldatas = totals;
}

void HallDataManager::printListOfHall() const {
    for (const pallList& c : m_ListOfHall) {
        engine::log("{\n\ttypeID = %s,\n\tchName = %s,\n\tenName = %s,\n},", c.typeID.c_str(),
                    c.chName.c_str(), c.enName.c_str());
    }
}

void HallDataManager::printDetailOfHall() const {
    for (const pallDetail& p : m_DetailOfHall) {
        engine::log(
            "{\n\tserviceID = %s,\n\ttypeID = %s,\n\tprogramID = %s,\n\tprogramName = %s,\n\tthumbailImage = "
            "%s,\n},",
            p.serviceID.c_str(), p.typeID.c_str(), p.programID.c_str(), p.programName.c_str(),
            p.thumbailImage.c_str());
    }
}

void HallDataManager::initElement(hallData& element) {
    element.thumbailImage = "0";
    element.originalImage = "0";
    element.programDescrip = "0";
    element.sourceStatement = "0";
    element.archive.ArchiveName.clear();
    element.archive.ArchiveJSON.clear();
    element.archive.ArchiveID = 0;
    element.archive.ServiceArchiveID = 0;
}

void HallDataManager::printElementData(hallData element) const {
    engine::log(
        "thumbailImage = %s, originalImage = %s, programDescrip = %s, programType = %s, sourceStatement = %s",
        element.thumbailImage.c_str(), element.originalImage.c_str(), element.programDescrip.c_str(),
        element.programType.c_str(), element.sourceStatement.c_str());
    printArchiveData(element.archive);
    engine::log("elements = %zu", m_ElementDataVector.size());
}

void HallDataManager::clearHallAllData() {
    m_proHallAlldatas->proKindTotal = 0;
    m_proHallAlldatas->proEnName.clear();
    m_proHallAlldatas->proChName.clear();
    m_proHallAlldatas->proElements.clear();
}

bool HallDataManager::isSecurityRange() const {
    return m_proHallAlldatas->proKindTotal == m_proHallAlldatas->proChName.size();
}

bool HallDataManager::isSecurityRange(int kind, int element) const {
    const hallVector& t = *m_proHallAlldatas;
    if (kind < 0 || element < 0) return false;
    const auto k = static_cast<std::size_t>(kind);
    return k < t.proElements.size() && k < t.proBlockNum.size() && k < t.proChName.size() &&
           static_cast<std::size_t>(element) < t.proElements[k].size();
}

void HallDataManager::printAllData() const {
    const hallVector& t = *m_proHallAlldatas;
    engine::log("proKindTotal = %lu", t.proKindTotal);
    for (const std::string& name : t.proEnName) engine::log("proEnName = %s", name.c_str());
    for (const std::string& name : t.proChName) engine::log("proChName = %s", name.c_str());
    for (unsigned long count : t.proBlockNum) engine::log("proBlockNum = %lu", count);
    for (const auto& elements : t.proElements)
        for (const hallData& element : elements) printElementData(element);
}

void HallDataManager::initArchiveData() {
    m_LocalArchiveData.ArchiveName.clear();
    m_LocalArchiveData.ArchiveJSON.clear();
    m_LocalArchiveData.sourceStatement.clear();
    m_LocalArchiveData.ArchiveID = 0;
    m_LocalArchiveData.ServiceArchiveID = 0;
}

void HallDataManager::printArchiveData(const ArchiveDataBase& record) {
    engine::log(
        "ArchiveID = %d, ServiceArchiveID = %d, ArchiveName = %s, ArchiveJSON = %s, sourceStatement = %s",
        record.ArchiveID, record.ServiceArchiveID, record.ArchiveName.c_str(), record.ArchiveJSON.c_str(),
        record.sourceStatement.c_str());
}

void HallDataManager::setUserData(const std::string& key, const std::string& value) {
    CultrureItem* item = CultrureItem::create();
    if (!item) return;
    item->setKey(key);
    item->setValue(value);
    item->retain();
    auto found = m_texts.find(key);
    if (found != m_texts.end()) {
        found->second->release();
        found->second = item;
    } else {
        m_texts.emplace(key, item);
    }
}

std::string HallDataManager::getUserData(const std::string& key) const {
    const auto found = m_texts.find(key);
    return found == m_texts.end() ? std::string() : found->second->getValue();
}

void HallDataManager::removeListenerforKey(const std::string& key) {
    const auto found = m_texts.find(key);
    if (found != m_texts.end()) {
        found->second->release();
        m_texts.erase(found);
    }
    engine::log("test: %zd", static_cast<std::ptrdiff_t>(m_texts.size()));
}

void HallDataManager::downloadImage(const char* address, HttpWrapper* wrapper) {
    if (wrapper && address) wrapper->downloadImage(address);
}

std::string HallDataManager::hallDirectory() {
    return engine::FileUtils::getInstance()->getWritablePath() + kHallFolder;
}

bool HallDataManager::createHallDirector() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = hallDirectory();
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    return files->isDirectoryExist(folder);
}

void HallDataManager::removeHallDirector() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = hallDirectory();
    if (files->isDirectoryExist(folder)) files->removeDirectory(folder);
}

void HallDataManager::removeHallPathAllFile() {
    removeHallDirector();
    createHallDirector();
}

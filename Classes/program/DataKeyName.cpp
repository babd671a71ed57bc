#include "program/DataKeyName.h"

#include <utility>

DataKeyName::DataKeyName(int index, std::string keyName, std::string showName)
    : DataKeyName(index, std::move(keyName), std::move(showName), std::string(), 0) {}

DataKeyName::DataKeyName(int index, std::string keyName, std::string showName, std::string otherData)
    : DataKeyName(index, std::move(keyName), std::move(showName), std::move(otherData), 0) {}

DataKeyName::DataKeyName(int index, std::string keyName, std::string showName, std::string otherData,
                         char type)
    : m_index(index),
      m_keyName(std::move(keyName)),
      m_showName(std::move(showName)),
      m_otherData(std::move(otherData)),
      m_type(type) {}

DataKeyName::~DataKeyName() = default;

int DataKeyName::getIndex() const { return m_index; }
void DataKeyName::setIndex(int index) { m_index = index; }
std::string DataKeyName::getKeyName() const { return m_keyName; }
void DataKeyName::setKeyName(std::string keyName) { m_keyName = std::move(keyName); }
std::string DataKeyName::getShowName() const { return m_showName; }
void DataKeyName::setShowName(std::string showName) { m_showName = std::move(showName); }
std::string DataKeyName::getOtherData() const { return m_otherData; }
void DataKeyName::setOtherData(std::string otherData) { m_otherData = std::move(otherData); }
char DataKeyName::getType() const { return m_type; }
void DataKeyName::setType(char type) { m_type = type; }

#pragma once

#include <string>

// One entry of a vocabulary table: the code a block sends for a choice, the
// text key shown for it (translated when drawn) and optional fixed texts.
class DataKeyName {
public:
    DataKeyName(int index, std::string keyName, std::string showName);
    DataKeyName(int index, std::string keyName, std::string showName, std::string otherData);
    DataKeyName(int index, std::string keyName, std::string showName, std::string otherData, char type);
    virtual ~DataKeyName();

    virtual int getIndex() const;
    virtual void setIndex(int index);
    virtual std::string getKeyName() const;
    virtual void setKeyName(std::string keyName);
    virtual std::string getShowName() const;
    virtual void setShowName(std::string showName);
    virtual std::string getOtherData() const;
    virtual void setOtherData(std::string otherData);
    // 0 for a value that is read, 1 for a value a block writes.
    virtual char getType() const;
    virtual void setType(char type);

private:
    int m_index;
    std::string m_keyName;
    std::string m_showName;
    std::string m_otherData;
    char m_type;
};

#pragma once

#include <string>

// One drum of the percussion block: its note number (35-81) and the text key
// of its name.
class PercussionType {
public:
    // Key "PercussionName%d" of the note.
    static PercussionType* createWithIndexAndName(int index);

    PercussionType(int index, const std::string& keyName);
    virtual ~PercussionType();

    virtual int getIndex() const;
    virtual void setIndex(int index);
    virtual std::string getKeyName() const;
    virtual void setKeyName(std::string keyName);

private:
    int m_index;
    std::string m_keyName;
};

#pragma once

#include <string>

// One stored sound of the voice module: its number (18-40), the text key of
// its name and its length in seconds. Made on request; the caller deletes it.
class MusicType {
public:
    // Any other number keeps that Index with an empty key and Time 0.
    static MusicType* createWithIndex(int index);

    MusicType() = default;
    virtual ~MusicType();

    virtual int getIndex() const;
    virtual void setIndex(int index);
    virtual std::string getKeyName() const;
    virtual void setKeyName(std::string keyName);
    virtual float getTime() const;
    virtual void setTime(float time);

    // Sets all three fields from the sound table; always true.
    bool initWithIndex(int index);

private:
    int m_index = 0;
    std::string m_keyName;
    float m_time = 0.0f;
};

#pragma once

#include <string>
#include <vector>

// The sound categories of the music block.
enum eMusicTypeType : int {
    MusicTypeType1 = 0,
    MusicTypeType2 = 1,
    MusicTypeType3 = 2,
    MusicTypeType4 = 3,
};

// One sound category: the text key of its name and its sound numbers in order.
class MusicTypeType {
public:
    // A number outside 0-3 leaves the key and the sounds empty.
    static MusicTypeType* createWithIndex(eMusicTypeType kind);

    MusicTypeType() = default;
    virtual ~MusicTypeType();

    virtual std::string getKeyName() const;
    virtual void setKeyName(std::string keyName);

    // Sets the key and appends the category's sounds; always true.
    bool initWithIndex(eMusicTypeType kind);
    std::vector<int>& getVecMusicType();

private:
    std::string m_keyName;
    std::vector<int> m_vecMusicType;
};

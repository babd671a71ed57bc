/*
 * Builds sound categories from a fixed table. The enum value is the position in kCategories, so
 * the order of its rows must follow the enum. createWithIndex hands the new object to the caller,
 * who deletes it.
 */
#include "program/MusicTypeType.h"

#include <utility>

namespace {

struct Category {
    const char* keyName;
    std::vector<int> sounds;
};

// Every sound 18-40 belongs to exactly one category.
const Category kCategories[] = {
    {"valueMusicType1", {29, 30}},
    {"valueMusicType2", {18, 19, 20, 21, 22, 23, 24, 39, 40}},
    {"valueMusicType3", {25, 26, 27, 28}},
    {"valueMusicType4", {31, 32, 33, 34, 35, 36, 37, 38}},
};

}  // namespace

MusicTypeType* MusicTypeType::createWithIndex(eMusicTypeType kind) {
    auto* category = new MusicTypeType();
    category->initWithIndex(kind);
    return category;
}

MusicTypeType::~MusicTypeType() = default;

// A second call on the same object replaces the key but adds to the sounds: kind 0 twice leaves
// 29, 30, 29, 30.
bool MusicTypeType::initWithIndex(eMusicTypeType kind) {
    const int at = static_cast<int>(kind);
    if (at >= 0 && at < static_cast<int>(sizeof kCategories / sizeof kCategories[0])) {
        m_keyName = kCategories[at].keyName;
        m_vecMusicType.insert(m_vecMusicType.end(), kCategories[at].sounds.begin(),
                              kCategories[at].sounds.end());
    }
    return true;
}

std::string MusicTypeType::getKeyName() const { return m_keyName; }
void MusicTypeType::setKeyName(std::string keyName) { m_keyName = std::move(keyName); }
std::vector<int>& MusicTypeType::getVecMusicType() { return m_vecMusicType; }

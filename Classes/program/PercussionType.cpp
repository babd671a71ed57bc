/*
 * Builds drum entries whose text key is derived from the note number, 35 giving
 * "PercussionName35"; the caller deletes the object.
 */
#include "program/PercussionType.h"

#include <utility>

PercussionType* PercussionType::createWithIndexAndName(int index) {
    return new PercussionType(index, "PercussionName" + std::to_string(index));
}

PercussionType::PercussionType(int index, const std::string& keyName) : m_index(index), m_keyName(keyName) {}

PercussionType::~PercussionType() = default;

int PercussionType::getIndex() const { return m_index; }
// The key is not derived again, so it still names the old note.
void PercussionType::setIndex(int index) { m_index = index; }
std::string PercussionType::getKeyName() const { return m_keyName; }
void PercussionType::setKeyName(std::string keyName) { m_keyName = std::move(keyName); }

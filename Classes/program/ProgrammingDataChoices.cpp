// Fixed choice tables of the logic blocks: general functions, colours and
// keyboard keys. Each is built on first request and lives with the store.
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"

#include <cstdio>
#include <string>

namespace {

struct KeyCaption {
    int id;
    const char* caption;
};

// USB HID keyboard page usage ids; a line feed splits a two-line caption.
const KeyCaption kKeyCaptions[] = {
    {0, "null"},
    {30, "!\n1"}, {31, "@\n2"}, {32, "#\n3"}, {33, "$\n4"}, {34, "%\n5"},
    {35, "^\n6"}, {36, "&\n7"}, {37, "*\n8"}, {38, "(\n9"}, {39, ")\n0"},
    {40, "Enter"}, {41, "Esc"}, {42, "Backspace"}, {43, "Tab"}, {44, "Spacebar"},
    {45, "_\n-"}, {46, "+\n="}, {47, "{\n["}, {48, "}\n]"}, {49, "|\n\\"},
    {51, ":\n;"}, {52, "\"\n'"}, {53, "~\n`"}, {54, "<\n,"}, {55, ">\n."}, {56, "?\n/"},
    {57, "Caps Lock"},
    {58, "F1"}, {59, "F2"}, {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"},
    {64, "F7"}, {65, "F8"}, {66, "F9"}, {67, "F10"}, {68, "F11"}, {69, "F12"},
    {70, "PrintScreen"}, {71, "Scroll Lock"}, {72, "Pause"}, {73, "Insert"}, {74, "Home"},
    {75, "PageUp"}, {76, "Delete Forward"}, {77, "End"}, {78, "PageDown"},
    {79, "\u2192"}, {80, "\u2190"}, {81, "\u2193"}, {82, "\u2191"},
    {83, "Num Lock"}, {84, "/"}, {85, "*"}, {86, "-"}, {87, "+"}, {88, "NEnter"},
    {89, "N1\nEnd"}, {90, "N2\n\u2193"}, {91, "N3\nPgDn"}, {92, "N4\n\u2190"}, {93, "N5"},
    {94, "N6\n\u2192"}, {95, "N7\nHome"}, {96, "N8\n\u2191"}, {97, "N9\nPgUp"}, {98, "N0\nIns"},
    {99, ".\nDel"},
    {224, "LeftControl"}, {225, "LeftShift"}, {226, "LeftAlt"}, {227, "Left GUI"},
    {228, "RightControl"}, {229, "RightShift"}, {230, "RightAlt"}, {231, "Right GUI"},
};

constexpr int kFirstLetterId = 4;
constexpr int kColorCount = 13;

void insertKeepingPresent(std::map<int, DataKeyName*>& table, int key, DataKeyName* entry)
{
    if (!table.emplace(key, entry).second) {
        delete entry;
    }
}

} // namespace

std::map<int, DataKeyName*>& ProgrammingData::getGeneralFunDataMap()
{
    if (m_mapGeneralFunData.empty()) {
        insertKeepingPresent(m_mapGeneralFunData, 0, new DataKeyName(16, "", "abs"));
        insertKeepingPresent(m_mapGeneralFunData, 1, new DataKeyName(17, "", "sqrt"));
        insertKeepingPresent(m_mapGeneralFunData, 2, new DataKeyName(18, "", "random"));
    }
    return m_mapGeneralFunData;
}

void ProgrammingData::swapMapGeneralFunData()
{
    swapMapDatakeyName(m_mapGeneralFunData);
}

std::map<int, DataKeyName*>& ProgrammingData::getMapConColorData()
{
    if (m_mapConColorData.empty()) {
        for (int i = 0; i < kColorCount; ++i) {
            char keyName[32];
            std::snprintf(keyName, sizeof keyName, "valueColorSensor%d", i);
            insertKeepingPresent(m_mapConColorData, i, new DataKeyName(i, keyName, ""));
        }
    }
    return m_mapConColorData;
}

void ProgrammingData::swapMapConColorData()
{
    swapMapDatakeyName(m_mapConColorData);
}

std::map<int, DataKeyName*>& ProgrammingData::getMapKeyValueData()
{
    if (m_mapKeyValueData.empty()) {
        for (const KeyCaption& key : kKeyCaptions) {
            insertKeepingPresent(m_mapKeyValueData, key.id, new DataKeyName(key.id, "", key.caption, ""));
        }
        // Letter keys: the capital over the small letter.
        for (int i = 0; i < 26; ++i) {
            const std::string caption{static_cast<char>('A' + i), '\n', static_cast<char>('a' + i)};
            insertKeepingPresent(m_mapKeyValueData, kFirstLetterId + i,
                                 new DataKeyName(kFirstLetterId + i, "", caption, ""));
        }
    }
    return m_mapKeyValueData;
}

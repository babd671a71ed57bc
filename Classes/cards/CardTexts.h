#pragma once

#include <string>
#include <vector>

// The choice texts of the card editor in the current language, kept by the programming
// data store and rebuilt whenever it refreshes them. Statements and documents name a
// choice by its position in these lists.
struct CardTexts {
    // 14 built-in variables, then the custom variables in the order they were added.
    std::vector<std::string> varNames;
    std::vector<std::string> modelNames;            // 2
    std::vector<std::string> colorNames;            // 13
    std::vector<std::string> motorNames;            // 2 ports
    std::vector<std::string> motorTypeNames;        // 3 units: degrees, turns, seconds
    std::vector<std::string> timerNames;            // 2
    std::vector<std::string> colorSensorTypeNames;  // 3
    std::vector<std::string> musicNames;            // 21, position i is stored sound i + 18
    std::vector<std::string> musicTypeNames;        // 4

    // The texts of the store that is alive, or an empty set while there is none.
    static CardTexts& current();
    // The store registers its texts while it lives; null unregisters them.
    static void setCurrent(CardTexts* texts);
};

namespace cardtext {

// Position of the first entry equal to `text`, -1 when none is.
int firstIndex(const std::vector<std::string>& list, const std::string& text);
// Position of the last entry equal to `text`, -1 when none is.
int lastIndex(const std::vector<std::string>& list, const std::string& text);
// The entry at `position`, or "" outside the list.
std::string at(const std::vector<std::string>& list, long position);
// The controller's stored sound of position `position` in the 21-sound list of card 21:
// sounds 18-38 in order; a position outside the list falls back to the first, 18.
int storedSound(long position);
// Leading decimal integer (blanks, a sign, digits), 0 without digits; saturates.
long leadingInt(const std::string& text);
// Leading decimal number as the standard text-to-double conversion reads it, 0 without.
double leadingNumber(const std::string& text);

// The light card's modes. Programs store and compare a mode by its title, the same in
// every language, so a program saved in one language loads and runs the same in the
// other; the card shows the text of the mode's key.
struct LightMode {
    const char* title;
    const char* key;
};
inline constexpr LightMode kLightOn{"点亮", "LightModeOn"};
inline constexpr LightMode kLightBlink{"闪烁", "LightModeBlink"};
inline constexpr LightMode kLightFade{"过渡", "LightModeFade"};
inline constexpr LightMode kLightOff{"关闭", "LightModeOff"};
// The mode title a shown text stands for (a title, or a mode's text in the current
// language); any other text as it stands.
std::string lightModeTitle(const std::string& shown);
// The text the card shows for a mode title; any other title (or a mode the text table
// lacks) as it stands.
std::string lightModeText(const std::string& title);

}  // namespace cardtext

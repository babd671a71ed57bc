/*
 * Parses a servo's register text digit by digit, giving up with 0 at the first bad character.
 */
#include "control/RudderData.h"

#include <cctype>

RudderData::RudderData() { init(); }

int RudderData::getIntRegisterNum() const {
    int value = 0;
    for (char c : rudder_registeNum) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + digit;
        // Testing per digit keeps long text from overflowing: FFFF passes, 10000 gives 0.
        if (value > 0xFFFF) return 0;
    }
    return value;
}

#include "cards/BaseProgrammingActor.h"

int BaseProgrammingActor::StrToNum16(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        int digit;
        if (*c >= '0' && *c <= '9') {
            digit = *c - '0';
        } else if (*c >= 'a' && *c <= 'f') {
            digit = *c - 'a' + 10;
        } else {
            return -1;
        }
        value = value * 16 + digit;
        if (value > 0x7FFFFFFF) {
            return -1;
        }
    }
    return static_cast<int>(value);
}

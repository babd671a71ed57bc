/*
 * Turns the integer colour kinds into shader program names that match the enumerators' own
 * spelling.
 */
#include "app/MyGLProgram.h"

std::string MyGLProgram::programName(int kind) {
    switch (kind) {
        case ColorNormal:
            return "ColorNormal";
        case ColorAvgBlackWhite:
            return "ColorAvgBlackWhite";
        case ColorContrary:
            return "ColorContrary";
        default:
            return std::string();
    }
}

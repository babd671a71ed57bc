#pragma once

#include <string>

// The colour shaders blocks and panels are drawn with. The engine keeps a node's shader as
// a program name; the empty name is no program.
class MyGLProgram {
public:
    enum ColorType : int {
        ColorNormal = 0,
        ColorAvgBlackWhite = 1,  // grey: the average of the colour channels
        ColorContrary = 2,       // inverted colours
    };

    MyGLProgram() = delete;

    // The program name of a kind; empty for any other value.
    static std::string programName(int kind);
};

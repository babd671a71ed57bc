#pragma once

#include <string>

// One move of a cube solution: the face letter and the turn suffix (empty for a plain turn).
struct cubestr {
    std::string face;
    std::string turn;

    cubestr() = default;
    cubestr(std::string faceText, std::string turnText);
    // From a move text such as "R" or "U2": the first character and the second one.
    static cubestr fromMove(const std::string& move);
};

/*
 * Splits a cube move text into face and turn: "U2" gives "U" and "2".
 */
#include "link/cubestr.h"

#include <utility>

cubestr::cubestr(std::string faceText, std::string turnText)
    : face(std::move(faceText)), turn(std::move(turnText)) {}

cubestr cubestr::fromMove(const std::string& move) {
    return cubestr(move.substr(0, 1), move.size() > 1 ? move.substr(1, 1) : std::string());
}

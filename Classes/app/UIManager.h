#pragma once

#include <string>

#include "engine/Geometry.h"

// Per wireless-module group (1 to 6): its colour, its button picture and the text key of
// its colour name. Other ids give opaque black, an empty picture and an empty key.
class UIManager {
public:
    UIManager() = delete;

    static engine::Color4B getGroupColorById(int groupId);
    static std::string getGroupImageById(int groupId);
    // A text-table key; callers look it up.
    static const char* getColorName(int groupId);
};

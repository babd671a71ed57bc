/*
 * Answers three look-ups about a group from one table of colour, picture and text key. Each getter
 * goes through lookOf, which turns the 1-based id into a row or falls back to one shared neutral
 * row, so the getters need no range check of their own.
 */
#include "app/UIManager.h"

#include <cstddef>

namespace {

struct GroupLook {
    engine::Color4B color;
    const char* picture;
    const char* colorNameKey;
};

// The position in this table is the id minus 1, so reordering rows gives existing groups another
// look.
const GroupLook kGroups[] = {
    {engine::Color4B(255, 8, 8, 255), "Texture/WirelessCar/new_ui/set_red_click.png", "valueColorSensor2"},
    {engine::Color4B(255, 124, 45, 255), "Texture/WirelessCar/new_ui/set_orange_click.png",
     "valueColorSensor7"},
    {engine::Color4B(254, 175, 10, 255), "Texture/WirelessCar/new_ui/set_yellow_click.png",
     "valueColorSensor3"},
    {engine::Color4B(47, 204, 121, 255), "Texture/WirelessCar/new_ui/set_green_click.png",
     "valueColorSensor5"},
    {engine::Color4B(35, 144, 255, 255), "Texture/WirelessCar/new_ui/set_blue_click.png",
     "valueColorSensor1"},
    {engine::Color4B(181, 100, 239, 255), "Texture/WirelessCar/new_ui/set_purple_click.png",
     "valueColorSensor12"},
};

const GroupLook kUnknownGroup = {engine::Color4B(0, 0, 0, 255), "", ""};

const GroupLook& lookOf(int groupId) {
    const std::size_t count = sizeof(kGroups) / sizeof(kGroups[0]);
    // Testing for ids below 1 first keeps a negative number out of the unsigned cast. With six
    // rows, id 6 reads index 5 and id 7 gets the fallback.
    if (groupId < 1 || static_cast<std::size_t>(groupId) > count) return kUnknownGroup;
    return kGroups[groupId - 1];
}

}  // namespace

engine::Color4B UIManager::getGroupColorById(int groupId) { return lookOf(groupId).color; }

std::string UIManager::getGroupImageById(int groupId) { return lookOf(groupId).picture; }

const char* UIManager::getColorName(int groupId) { return lookOf(groupId).colorNameKey; }

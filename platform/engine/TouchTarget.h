#pragma once
// Where a finger would press a node: for drivers that stand in for a person
// (test support, the desktop script, the screen audit). A finger lands
// somewhere on what it sees, rarely at the exact centre; a node it cannot
// see or that has no size cannot be pressed at all.
#include <string>

#include "engine/Geometry.h"

namespace engine {

class Node;

class TouchTarget {
public:
    // The node's content rectangle in world coordinates (the box around its
    // four transformed corners).
    static Rect worldRect(const Node* node);
    // The part of the screen a finger can reach on the node: its world
    // rectangle cut to the visible screen and to every clipping panel or
    // scroll view above it. Empty when nothing of it shows.
    static Rect reachableRect(const Node* node);
    // A point inside the reachable rectangle, away from its centre. False,
    // with the reason in `why`, for a null node, one with no size, one that
    // is hidden (itself or a parent) or one that lies off the screen.
    static bool fingerPoint(const Node* node, Vec2* point, std::string* why);
};

}  // namespace engine

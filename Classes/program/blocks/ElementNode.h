#pragma once
// One node of a block's row, left to right, for the width layout.
#include <string>
#include <string_view>

#include "engine/Node.h"

class ElementNode : public engine::Ref {
public:
    // The name is made in place: every row slot of every block built gets a record.
    ElementNode(std::string_view name, engine::Node* node, float leftMargin, float rightMargin)
        : name(name), node(node), leftMargin(leftMargin), rightMargin(rightMargin) {}

    // The parameter key, or empty for labels and icons.
    std::string name;
    engine::Node* node;
    float leftMargin;
    float rightMargin;
    // Whether node is a button described as one (-1: not asked yet).
    signed char plainButton = -1;
};

#pragma once
// One node of a block's row, left to right, for the width layout.
#include <string>

#include "engine/Node.h"

class ElementNode : public engine::Ref {
public:
    ElementNode(std::string name, engine::Node* node, float leftMargin, float rightMargin)
        : name(std::move(name)), node(node), leftMargin(leftMargin), rightMargin(rightMargin) {}

    // The parameter key, or empty for labels and icons.
    std::string name;
    engine::Node* node;
    float leftMargin;
    float rightMargin;
    // Whether node is a button described as one (-1: not asked yet).
    signed char plainButton = -1;
};

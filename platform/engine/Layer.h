#pragma once
// A full-window container node.
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();

    Layer();
    bool init() override;

    std::string getDescription() const override;
};

}  // namespace engine

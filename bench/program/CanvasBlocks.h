#pragma once
// What the block editor shows, counted for the benchmarks that open programs: a reader that
// dropped blocks would otherwise be timed as a fast one.
#include <cstddef>
#include <vector>

#include "engine/Node.h"
#include "program/blocks/ElementBase.h"

namespace benchprograms {

// The blocks on the canvas, every group walked through its links.
inline std::size_t blocksOn(engine::Node* canvas) {
    std::size_t count = 0;
    std::vector<ElementBase*> pending;
    for (engine::Node* top : canvas->getChildren()) {
        if (auto* b = dynamic_cast<ElementBase*>(top)) pending.push_back(b);
    }
    while (!pending.empty()) {
        ElementBase* block = pending.back();
        pending.pop_back();
        if (!block) continue;
        ++count;
        for (ElementBase* below :
             {block->getNextElement(), block->getCenterElement1(), block->getCenterElement2()})
            pending.push_back(below);
    }
    return count;
}

}  // namespace benchprograms

// The block families the factory knows: one line per family.
#include "program/blocks/BlockRow.h"

const BlockRows& flowBlockRows();

const std::vector<const BlockRows*>& blockFamilies() {
    static const std::vector<const BlockRows*> families = {
        &flowBlockRows(),
    };
    return families;
}

#include "cards/ElementOperation.h"

ElementOperation* ElementOperation::getInstance() {
    static ElementOperation* instance = new ElementOperation();
    return instance;
}

void ElementOperation::resetItemToggle() {
    // The play toggle and the download overlay are members of the card editor and
    // lesson scenes, which attach themselves here when they are built. No such scene
    // exists in this build, so there is never a toggle to unlock yet.
}

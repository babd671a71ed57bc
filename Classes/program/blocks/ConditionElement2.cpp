#include "program/blocks/ConditionElement2.h"

bool ConditionElement2::initUI() {
    if (!ConditionElementBase::initUI()) return false;
    // The face's own text keys, after "If".
    localiseFace();
    return true;
}

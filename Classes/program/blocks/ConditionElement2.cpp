#include "program/blocks/ConditionElement2.h"

#include "app/GlobalFunction.h"

bool ConditionElement2::initUI() {
    if (!ConditionElementBase::initUI()) return false;
    // The face's own text keys, after "If".
    GlobalFunction::StudioChangeLanguage(getLayoutRoot());
    return true;
}

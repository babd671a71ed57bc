#include "cards/ElementUnit.h"

bool ElementUnit::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    return true;
}

#include "cards/ElementOperation.h"

ElementOperation* ElementOperation::getInstance() {
    static ElementOperation* instance = new ElementOperation();
    return instance;
}

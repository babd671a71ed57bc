#include "net/HallDataManager.h"

namespace {

HallDataManager* s_hall = nullptr;

}  // namespace

HallDataManager* HallDataManager::getInstance() {
    if (!s_hall) s_hall = new HallDataManager();
    return s_hall;
}

void HallDataManager::destroyInstance() {
    delete s_hall;
    s_hall = nullptr;
}

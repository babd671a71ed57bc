#include "app/StatisDataManager.h"

namespace {

StatisDataManager* s_statisDataManager = nullptr;

}  // namespace

StatisDataManager* StatisDataManager::getInstance() {
    if (!s_statisDataManager) s_statisDataManager = new StatisDataManager();
    return s_statisDataManager;
}

StatisDataManager::~StatisDataManager() = default;

void StatisDataManager::update(float) {}

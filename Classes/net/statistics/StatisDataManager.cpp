#include "net/statistics/StatisDataManager.h"

#include "net/NetRequest.h"

namespace {

StatisDataManager* s_statisDataManager = nullptr;

}  // namespace

StatisDataManager* StatisDataManager::getInstance() {
    if (!s_statisDataManager) s_statisDataManager = new StatisDataManager();
    return s_statisDataManager;
}

StatisDataManager::~StatisDataManager() = default;

void StatisDataManager::statisUserPlayTime(int pattern) {
    NetRequest::getInstance()->statisticUserPlayTime(pattern);
}

void StatisDataManager::update(float) {}

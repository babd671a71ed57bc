#include "net/statistics/StatisDataManager.h"

#include "app/base/SingletonRegistry.h"
#include "net/NetRequest.h"

namespace {

StatisDataManager* s_statisDataManager = nullptr;

}  // namespace

StatisDataManager* StatisDataManager::getInstance() {
    if (!s_statisDataManager)
        s_statisDataManager = SingletonRegistry::joined(new StatisDataManager(), &destroyInstance);
    return s_statisDataManager;
}

void StatisDataManager::destroyInstance() {
    StatisDataManager* holder = s_statisDataManager;
    s_statisDataManager = nullptr;
    if (holder) holder->release();
}

StatisDataManager::~StatisDataManager() = default;

void StatisDataManager::statisUserPlayTime(int pattern) {
    NetRequest::getInstance()->statisticUserPlayTime(pattern);
}

void StatisDataManager::update(float) {}

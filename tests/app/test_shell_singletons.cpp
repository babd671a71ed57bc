// The singletons' registry: every singleton of the library joins it when it is made, and the
// tests' reset ends them all, the last made first, so each case starts as a new run does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/CubeCrossPlatform.h"
#include "app/GameSceneManager.h"
#include "app/base/CultrureService.h"
#include "app/base/SingletonRegistry.h"
#include "net/statistics/StatisDataManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "cards/ElementDropListReader.h"
#include "cards/ElementOperation.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "link/BlueAliasManager.h"
#include "link/BlueNameData.h"
#include "link/BlueService.h"
#include "link/QVDataModelService.h"
#include "mesh/WirelessBlueService.h"
#include "net/HallDataManager.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "net/UploadData.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "link/sensors/SensorTool.h"
#include "ShellTestKit.h"

namespace {

using shelltest::ShellTest;

// ---- The registry's order, with singletons of its own ----

std::vector<std::string>& ended() {
    // Built on the first call and shared by the cases of the program, so SetUp has to empty it
    // before a case counts on its contents.
    static std::vector<std::string> names;
    return names;
}

// The registry knows an entry by the address of its end function. Each of these is therefore a
// function of its own that leaves its own name.
void endFirst() { ended().push_back("first"); }
void endThird() { ended().push_back("third"); }
// Ending the second makes the third, as a destructor reaching another singleton would.
void endSecond() {
    // The name goes in before the join, while resetAll() is still running. A reset that walked a
    // copy of its entries taken at the start would leave the third one behind.
    ended().push_back("second");
    SingletonRegistry::join(&endThird);
}

// The cases work on the program's one registry, not on a copy. End functions left in it would run
// during the next reset of some other test, so it is emptied both before and after each case.
class SingletonRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the clear: an end function still joined writes its name into the
        // list while it runs, and that name must not reach the case.
        SingletonRegistry::resetAll();
        ended().clear();
    }
    void TearDown() override { SingletonRegistry::resetAll(); }
};

// Joined are first and second. The reset takes second, which joins third; third is now the last
// made and goes next, and first ends the list.
TEST_F(SingletonRegistryTest, EndsTheLastMadeFirstAndWhatIsMadeWhileEnding) {
    SingletonRegistry::join(&endFirst);
    SingletonRegistry::join(&endSecond);
    SingletonRegistry::resetAll();
    EXPECT_EQ(ended(), (std::vector<std::string>{"second", "third", "first"}));
    // The third is asked for too, although it joined halfway through the reset: it must leave the
    // registry like the others.
    for (SingletonRegistry::End end : {&endFirst, &endSecond, &endThird}) {
        EXPECT_FALSE(SingletonRegistry::isJoined(end));
    }
    // Nothing is left to end.
    SingletonRegistry::resetAll();
    EXPECT_EQ(ended().size(), 3u);
}

// First, third, then first again leaves the order third, first, and ending from the back gives
// first, third. Keeping both entries would end first twice; ignoring the second join would give
// third, first.
TEST_F(SingletonRegistryTest, OneMadeAgainTakesItsNewPlaceAndEndsOnce) {
    SingletonRegistry::join(&endFirst);
    SingletonRegistry::join(&endThird);
    // Ended by hand and made again: now the last made.
    SingletonRegistry::join(&endFirst);
    SingletonRegistry::resetAll();
    EXPECT_EQ(ended(), (std::vector<std::string>{"first", "third"}));
}

// ---- Every singleton of the app ----

struct Singleton {
    // Used for the trace alone, so that a failure in the loop says which row it came from.
    const char* name;
    // Calls getInstance() and drops the pointer: what counts is the join that making the instance
    // brings about.
    std::function<void()> make;
    // Both what the reset runs and the key isJoined() looks for, so it must be the very function
    // the class joins with.
    SingletonRegistry::End end;
};

// The list is kept by hand: a singleton without a row is not checked below. The classes name their
// end functions differently (destroyInstance, purge, finalize and others), so each row gives its
// own.
const std::vector<Singleton>& appSingletons() {
    static const std::vector<Singleton> table = {
        {"AdaptUIManager", [] { AdaptUIManager::getInstance(); }, &AdaptUIManager::deleteAdaptUIManager},
        {"AudioCache", [] { AudioCache::getInstance(); }, &AudioCache::destroyInstance},
        {"BlueAliasManager", [] { BlueAliasManager::getInstance(); }, &BlueAliasManager::destroyInstance},
        {"BlueNameData", [] { BlueNameData::getInstance(); }, &BlueNameData::destroyInstance},
        {"BlueService", [] { BlueService::getInstance(); }, &BlueService::destroyInstance},
        {"ConfigDataManager", [] { ConfigDataManager::getInstance(); }, &ConfigDataManager::destroyInstance},
        {"CubeCrossPlatform", [] { CubeCrossPlatform::getInstance(); }, &CubeCrossPlatform::destroyInstance},
        {"CultrureService", [] { CultrureService::getInstance(); }, &CultrureService::destroyInstance},
        {"DataBaseManage", [] { DataBaseManage::getInstance(); }, &DataBaseManage::destroyInstance},
        {"ElementDropListReader", [] { ElementDropListReader::getInstance(); },
         &ElementDropListReader::purge},
        {"ElementOperation", [] { ElementOperation::getInstance(); }, &ElementOperation::destroyInstance},
        {"GameSceneManager", [] { GameSceneManager::getInstance(); }, &GameSceneManager::destroyInstance},
        {"HallDataManager", [] { HallDataManager::getInstance(); }, &HallDataManager::destroyInstance},
        {"LoginService", [] { LoginService::getInstance(); }, &LoginService::destroyInstance},
        {"NetRequest", [] { NetRequest::getInstance(); }, &NetRequest::destroyInstance},
        {"ProgrammingData", [] { ProgrammingData::getInstance(); }, &ProgrammingData::deleteProgrammingData},
        {"ProgrammingStatement", [] { ProgrammingStatement::getInstance(); },
         &ProgrammingStatement::deleteProgrammingStatement},
        {"QVBaseLayer", [] { QVBaseLayer::getInstance(); }, &QVBaseLayer::destroyInstance},
        {"QVDataModelService", [] { QVDataModelService::getInstance(); },
         &QVDataModelService::destroyInstance},
        {"SensorTool", [] { SensorTool::getInstance(); }, &SensorTool::destroyInstance},
        {"StatisDataManager", [] { StatisDataManager::getInstance(); }, &StatisDataManager::destroyInstance},
        {"UploadData", [] { UploadData::getInstance(); }, &UploadData::destroyInstance},
        {"WirelessBlueService", [] { WirelessBlueService::getInstance(); }, &WirelessBlueService::finalize},
    };
    return table;
}

using SingletonsTest = ShellTest;

// Every row starts with a reset, because the fixture or the singletons of earlier rows may have
// made this one already, and the first check would then fail.
TEST_F(SingletonsTest, EachJoinsWhenMadeAndTheResetMakesItAfresh) {
    for (const Singleton& singleton : appSingletons()) {
        SCOPED_TRACE(singleton.name);
        testsupport::resetAppSingletons();
        EXPECT_FALSE(SingletonRegistry::isJoined(singleton.end));
        singleton.make();
        EXPECT_TRUE(SingletonRegistry::isJoined(singleton.end));
        // The reset has to drop the entry as well as end the instance; an entry left behind would
        // run the end function again at the next reset.
        testsupport::resetAppSingletons();
        EXPECT_FALSE(SingletonRegistry::isJoined(singleton.end));
        // Made again, it joins again: a new instance, not the one the reset ended.
        singleton.make();
        // A getInstance() that still held the ended instance would make nothing and so not join,
        // and this check would catch it.
        EXPECT_TRUE(SingletonRegistry::isJoined(singleton.end));
    }
}

TEST_F(SingletonsTest, WhatATestLeftInTheNavigatorAndTheTextTableIsGoneAfterTheReset) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    manager->registerScreen(StateConfigScene, shelltest::screen("ConfigScene"));
    // The change must succeed, or the checks after the reset would pass on a navigator that had
    // never been used.
    ASSERT_TRUE(manager->changeCurScene(StateConfigScene, GameSceneManager::kTransitionNone));
    manager->setCurChildModeName("sensorGuide");
    // The same guard for the text table: without it the last check would also pass on a table that
    // was never filled.
    ASSERT_TRUE(CultrureService::getInstance()->hasText("Network connection failed"));

    testsupport::resetAppSingletons();

    // The old pointer belongs to an instance the reset has ended, so the manager is fetched again
    // before it is asked anything.
    manager = GameSceneManager::getInstance();
    EXPECT_EQ(manager->getGameState(), StateNone);
    EXPECT_EQ(manager->getPreScene(), StateNone);
    EXPECT_EQ(manager->getCurChildModeName(), "");
    EXPECT_EQ(manager->curScene, nullptr);
    EXPECT_FALSE(manager->hasScreen(StateConfigScene));
    // Asking for the service makes a new one with an empty table; the texts come back with the
    // next init().
    EXPECT_FALSE(CultrureService::getInstance()->hasText("Network connection failed"));
}

}  // namespace

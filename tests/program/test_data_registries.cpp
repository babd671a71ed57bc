/*
 * Checks the lists in which the store notes what a program uses: sensors, screens and virtual
 * controls. Noting something twice has no further effect, and a compilation begins by clearing all
 * three so that nothing of the previous one remains. The fixed choice lists for screens, buttons,
 * sliders and rockers are checked beside them and must not change. Sensors are noted only while
 * ConfigDataManager reports product type 0, which the fixture therefore sets before each test.
 */
#include "config/ConfigDataManager.h"
#include "program/ProgrammingData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The product type lives in a shared instance outside the store, so TearDown destroys that as
// well; a type set by one test would otherwise reach the next.
class RegistriesTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::getInstance()->setTavoType(0);
    }
    void TearDown() override {
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::destroyInstance();
    }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }

    // Empties the registries as the editor does before every compilation.
    void startCompilation() {
        pd()->clearVecSensor();
        pd()->clearMapContainScreen();
        pd()->clearMapContainVirBtn();
    }
};

TEST_F(RegistriesTest, SensorReadByThreeBlocksIsNotedOnce) {
    pd()->VecSensorPushBackOld(5);
    pd()->VecSensorPushBackOld(5);
    pd()->VecSensorPushBackOld(5);
    EXPECT_EQ(pd()->getVecSensor(), (std::vector<int>{5}));
}

TEST_F(RegistriesTest, SensorsKeepTheOrderOfFirstUse) {
    pd()->VecSensorPushBackOld(5);
    pd()->VecSensorPushBackOld(3);
    // The repeated 5 neither adds an entry nor moves the first one, so the list stays 5, 3 before
    // 0x8C is appended.
    pd()->VecSensorPushBackOld(5);
    pd()->VecSensorPushBackOld(0x8C);
    EXPECT_EQ(pd()->getVecSensor(), (std::vector<int>{5, 3, 0x8C}));
}

TEST_F(RegistriesTest, SensorsAreNotedOnlyForProductTypeZero) {
    for (int type : {1, -1, 2}) {
        // The same call with type 0 would note the sensor, so the empty list is due to the product
        // type alone.
        ConfigDataManager::getInstance()->setTavoType(type);
        pd()->VecSensorPushBackOld(5);
        EXPECT_TRUE(pd()->getVecSensor().empty()) << "product type " << type;
    }
    ConfigDataManager::destroyInstance();  // a fresh model knows no product type yet
    pd()->VecSensorPushBackOld(5);
    EXPECT_TRUE(pd()->getVecSensor().empty());
}

TEST_F(RegistriesTest, CardGeneratorMayAppendDirectlyAndClearEmptiesTheList) {
    // getVecSensor() returns the list itself, and a direct push_back passes by the check for
    // duplicates: two 7s stay two entries.
    pd()->getVecSensor().push_back(7);
    pd()->getVecSensor().push_back(7);
    EXPECT_EQ(pd()->getVecSensor().size(), 2u);
    pd()->clearVecSensor();
    EXPECT_TRUE(pd()->getVecSensor().empty());
}

TEST_F(RegistriesTest, ChoiceListsAreFixedHoweverOftenAskedFor) {
    // Asking several times shows that the lists are not extended on each request; clearing the
    // registries does not touch them either.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(pd()->getVecScreen(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(pd()->getVVirBtn(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(pd()->getVSliderBtn(), (std::vector<int>{0, 1}));
        EXPECT_EQ(pd()->getVRockerBtn(), (std::vector<int>{0, 1}));
    }
    startCompilation();
    EXPECT_EQ(pd()->getVecScreen(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RegistriesTest, ShowBlockOnScreenTwoNotesOnlyThatScreen) {
    pd()->MapContainScreenInsert(2);
    pd()->MapContainScreenInsert(2);
    // The value 1 only marks the screen as used. It is not a counter, so a second insert leaves it
    // at 1.
    EXPECT_EQ(pd()->getMapContainScreen(), (std::map<int, int>{{2, 1}}));
    EXPECT_TRUE(pd()->getMapContainVirBtn().empty());
}

TEST_F(RegistriesTest, ControlsAreNotedWithTheirIdsAndKeepTheFirstState) {
    pd()->MapContainVirBtnInsert(1, 0);       // button 1
    // Sliders share one map with buttons and rockers, and their ids start at 14: slider 0 is noted
    // as 0 + 14 = 14.
    pd()->MapContainVirBtnInsert(0 + 14, 0);  // slider 0
    EXPECT_EQ(pd()->getMapContainVirBtn(), (std::map<int, char>{{1, 0}, {14, 0}}));

    // Inserting an id that is already present keeps the old state, so the 1 given here is dropped
    // and 0 stays.
    pd()->MapContainVirBtnInsert(1, 1);
    EXPECT_EQ(pd()->getMapContainVirBtn().at(1), 0);

    // The run-time panel writes states in place.
    pd()->getMapContainVirBtn()[14] = static_cast<char>(-100);
    // Assigning through the returned reference replaces the state, unlike an insert, which would
    // have left the 0.
    EXPECT_EQ(pd()->getMapContainVirBtn().at(14), -100);
}

TEST_F(RegistriesTest, RockerOneUsesIdsTwelveAndThirteen) {
    // One rocker takes two ids. The caller works them out, and the store notes them as given.
    pd()->MapContainVirBtnInsert(12, 0);
    pd()->MapContainVirBtnInsert(13, 0);
    EXPECT_EQ(pd()->getMapContainVirBtn(), (std::map<int, char>{{12, 0}, {13, 0}}));
}

TEST_F(RegistriesTest, SecondCompilationKeepsNothingOfTheFirst) {
    pd()->VecSensorPushBackOld(5);
    pd()->MapContainScreenInsert(1);
    pd()->MapContainVirBtnInsert(2, 1);

    // Each registry holds something before this call, so any entry that survived would show in the
    // comparisons below, including the controls, which the second round does not use.
    startCompilation();
    pd()->VecSensorPushBackOld(3);
    pd()->MapContainScreenInsert(3);

    EXPECT_EQ(pd()->getVecSensor(), (std::vector<int>{3}));
    EXPECT_EQ(pd()->getMapContainScreen(), (std::map<int, int>{{3, 1}}));
    EXPECT_TRUE(pd()->getMapContainVirBtn().empty());
}

}  // namespace

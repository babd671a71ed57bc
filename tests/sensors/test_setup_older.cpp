// The first-generation sensor screen (state 14): rows, locks, deletes and the save in two
// steps, read from the link's result flags.
#include "SensorScreensTestKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "sensors/SensorConfigScene.h"

namespace {

using namespace sensortest;

Sensor listed(const std::string& id, const std::string& states = "", const std::string& work = "00") {
    Sensor sensor;
    sensor.registerId = id;
    sensor.typeText = "0x50";
    sensor.nameNum = "0x50" + id;
    sensor.kind = "00";
    sensor.states = states;
    sensor.uiWorkStates = work;
    return sensor;
}

class OlderScreen : public SensorScreenTest {
protected:
    SensorConfigScene* openWith(std::vector<Sensor> sensors) {
        BlueService::getInstance()->setIsShakeHands(true);
        for (Sensor& sensor : sensors) SensorTool::getInstance()->addNewSensor(sensor);
        BlueService::getInstance()->setSwitchNum(1);
        SensorConfigScene* screen = layerOf<SensorConfigScene>(open(StateSensorConfigScene));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    engine::ui::Widget* row(SensorConfigScene* screen, std::size_t i) {
        engine::ui::Widget* item = screen->getListView()->getItem(i);
        EXPECT_NE(item, nullptr) << "row " << i;
        return item;
    }
    static engine::ui::Widget* part(engine::ui::Widget* row, const char* name) {
        if (!row) return nullptr;
        return dynamic_cast<engine::ui::Widget*>(row->getChildByName(name));
    }
};

TEST_F(OlderScreen, RowsStartLockedAndTheLockOpensThem) {
    BlueService::getInstance()->setIsShakeHands(true);
    SensorConfigScene* screen = openWith({listed("1"), listed("2", "unlock"), listed("3", "unlock", "0x03")});
    ASSERT_EQ(screen->getListView()->getItems().size(), 3u);
    EXPECT_FALSE(part(row(screen, 0), "delete")->isTouchEnabled());
    EXPECT_TRUE(part(row(screen, 1), "delete")->isTouchEnabled());
    // A faulty sensor cannot be unlocked.
    EXPECT_FALSE(part(row(screen, 2), "lock")->isTouchEnabled());
    EXPECT_FALSE(part(row(screen, 2), "delete")->isTouchEnabled());

    ASSERT_TRUE(tap(part(row(screen, 0), "lock")));
    step(1);
    EXPECT_TRUE(part(row(screen, 0), "delete")->isTouchEnabled());
    EXPECT_EQ(part(row(screen, 0), "lock")->getTag(), SensorConfigScene::kUnlockedTag);
}

TEST_F(OlderScreen, EnteringInModeOneShowsNoFailureEvenWithoutAConfirmation) {
    SensorConfigScene* screen = openWith({listed("1")});
    advance(2.0f);
    EXPECT_TRUE(dialogs(director()->getRunningScene()).empty());
    (void)screen;
}

TEST_F(OlderScreen, DeletingTwoAndSavingSendsTheRemainingThenTheRemoved) {
    BlueService* link = BlueService::getInstance();
    link->setIsShakeHands(true);
    SensorConfigScene* screen =
        openWith({listed("1", "unlock"), listed("2", "unlock"), listed("3", "unlock")});
    // The delete button of the first row, pressed twice.
    screen->deleteClick(part(row(screen, 0), "delete"), SensorConfigScene::TouchType::ENDED);
    screen->deleteClick(part(row(screen, 0), "delete"), SensorConfigScene::TouchType::ENDED);
    step(1);
    EXPECT_TRUE(screen->getDeletionsPending());
    ASSERT_EQ(screen->getRemovalList().size(), 2u);
    ASSERT_EQ(screen->getWorkingList().size(), 1u);
    EXPECT_EQ(screen->getWorkingList()[0].registerId, "3");

    screen->saveBtn(nullptr, SensorConfigScene::TouchType::ENDED);
    EXPECT_EQ(link->getSensorAddNum(), 3);
    link->setRemainIntSaveSecusss(1);
    step(2);
    EXPECT_EQ(link->getSensorAddNum(), 4);
    EXPECT_EQ(link->getRemainIntSaveSecusss(), -1);
    link->setRemoveIntSaveSecusss(1);
    step(2);
    EXPECT_FALSE(screen->getDeletionsPending());
    EXPECT_TRUE(screen->getRemovalList().empty());
}

TEST_F(OlderScreen, SavingWithNothingDeletedSendsNothing) {
    BlueService* link = BlueService::getInstance();
    link->setIsShakeHands(true);
    SensorConfigScene* screen = openWith({listed("1")});
    link->setSensorAddNum(-1);
    screen->saveBtn(nullptr, SensorConfigScene::TouchType::ENDED);
    EXPECT_EQ(link->getSensorAddNum(), -1);
}

TEST_F(OlderScreen, AFailedRegistrationSaysSo) {
    BlueService* link = BlueService::getInstance();
    link->setIsShakeHands(true);
    SensorConfigScene* screen = openWith({listed("1")});
    screen->registerBtn(nullptr, SensorConfigScene::TouchType::ENDED);
    step(1);
    link->setRegisterSecuss(false);
    step(2);
    EXPECT_TRUE(showsDialog(director()->getRunningScene(), "unable to register,re-try"));
    EXPECT_TRUE(link->getRegisterSecuss());
}

TEST_F(OlderScreen, TheFirstRowCannotMoveUpNorTheLastDown) {
    SensorConfigScene* screen = openWith({listed("1", "unlock"), listed("2", "unlock")});
    screen->up(part(row(screen, 0), "up"), SensorConfigScene::TouchType::ENDED);
    screen->down(part(row(screen, 1), "down"), SensorConfigScene::TouchType::ENDED);
    advance(0.3f);
    const std::vector<Sensor>& registry = ConfigDataManager::getInstance()->getSensorVector();
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry[0].registerId, "1");
}

}  // namespace

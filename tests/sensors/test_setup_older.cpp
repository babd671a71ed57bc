// The first-generation sensor screen (state 14): rows, locks, deletes and the save in two
// steps, read from the link's result flags.
#include "SensorScreensTestKit.h"

#include <algorithm>

#include "engine/TouchTarget.h"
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
    // The configuration's stored sensors, as register/type.
    static std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const Sensor& sensor : ConfigDataManager::getInstance()->getConfigSensors())
            out.push_back(sensor.registerId + "/" + sensor.typeText);
        return out;
    }
    static engine::ui::Widget* part(engine::ui::Widget* row, const char* name) {
        if (!row) return nullptr;
        return dynamic_cast<engine::ui::Widget*>(row->getChildByName(name));
    }
    // On the simulated controller with these sensors: the screen opened and Register pressed.
    SensorConfigScene* openRegistered(const std::vector<sim::SensorReport>& sensors) {
        connect(sensors);
        BlueService::getInstance()->setSwitchNum(1);
        auto* screen = layerOf<SensorConfigScene>(open(StateSensorConfigScene));
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        run(0.5);
        EXPECT_TRUE(tap(screen->getActionButton(1)));
        run(2.0);
        closeDialogs(director()->getRunningScene());
        return screen;
    }
    // The names the rows show, top to bottom.
    std::vector<std::string> shown(SensorConfigScene* screen) {
        std::vector<std::string> out;
        for (engine::ui::Widget* item : screen->getListView()->getItems())
            if (auto* box = dynamic_cast<engine::ui::EditBox*>(part(item, "editBox")))
                out.push_back(box->getText());
        return out;
    }
    // The user's finger: the row unlocked, its name field emptied and typed anew.
    void rename(engine::ui::Widget* item, const std::string& typed) {
        ASSERT_TRUE(tap(part(item, "lock")));
        step(1);
        auto* box = dynamic_cast<engine::ui::EditBox*>(part(item, "editBox"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(tap(box));
        step(1);
        while (!box->getText().empty()) box->deleteBackward();
        box->typeText(typed);
        box->pressReturn();
        step(1);
    }
    std::vector<int> onController() {
        return sim_->controller([](sim::SimulatedController& c) {
            std::vector<int> regs;
            for (const sim::SensorReport& s : c.sensors()) regs.push_back(s.reg);
            return regs;
        });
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

// Each control of a row shows whole inside the list, where a finger reaches all of it, and
// none lies over another.
TEST_F(OlderScreen, ARowsControlsLieWholeInsideTheListAndApart) {
    SensorConfigScene* screen = openWith({listed("1", "unlock"), listed("2", "unlock")});
    for (std::size_t i = 0; i < 2; ++i) {
        const char* names[] = {"editBox", "up", "down", "delete", "lock"};
        std::vector<engine::Rect> boxes;
        for (const char* name : names) {
            engine::ui::Widget* control = part(row(screen, i), name);
            ASSERT_NE(control, nullptr) << name;
            const engine::Rect drawn = engine::TouchTarget::worldRect(control);
            const engine::Rect reached = engine::TouchTarget::reachableRect(control);
            EXPECT_GT(drawn.size.width, 0.0f) << name;
            EXPECT_NEAR(reached.size.width, drawn.size.width, 0.5f) << "row " << i << " " << name;
            EXPECT_NEAR(reached.size.height, drawn.size.height, 0.5f) << "row " << i << " " << name;
            boxes.push_back(drawn);
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                const float w = std::min(boxes[a].getMaxX(), boxes[b].getMaxX()) -
                                std::max(boxes[a].getMinX(), boxes[b].getMinX());
                const float h = std::min(boxes[a].getMaxY(), boxes[b].getMaxY()) -
                                std::max(boxes[a].getMinY(), boxes[b].getMinY());
                EXPECT_FALSE(w > 0.0f && h > 0.0f)
                    << "row " << i << ": " << names[a] << " lies over " << names[b];
            }
        }
    }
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
    // The delete button of the first row, pressed twice by a finger.
    ASSERT_TRUE(tap(part(row(screen, 0), "delete")));
    step(1);
    ASSERT_TRUE(tap(part(row(screen, 0), "delete")));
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

// On the simulated controller, by the screen's buttons: two rows removed, the sensors
// registered again (so the working list holds both once more), then Save. The list the
// controller is told to keep holds neither, and afterwards it has neither; the stored list
// keeps the third.
TEST_F(OlderScreen, TwoRemovedAndSavedBothStayOut) {
    connect({wired(1, 0x50), wired(2, 0x50), wired(3, 0x50)});
    BlueService::getInstance()->virtualSensorRegister("register");
    run(1.0);
    auto* screen = layerOf<SensorConfigScene>(open(StateSensorConfigScene));
    ASSERT_NE(screen, nullptr);
    run(0.5);
    ASSERT_GE(screen->getWorkingList().size(), 3u);
    ASSERT_EQ(screen->getWorkingList()[0].registerId, "1");
    ASSERT_EQ(screen->getWorkingList()[1].registerId, "2");
    for (const char* id : {"1", "2"}) {
        // The first row each time: unlocked by its lock, then removed.
        ASSERT_TRUE(tap(part(row(screen, 0), "lock"))) << id;
        step(1);
        ASSERT_TRUE(tap(part(row(screen, 0), "delete"))) << id;
        step(1);
        ASSERT_EQ(screen->getRemovalList().back().registerId, id);
    }
    ASSERT_TRUE(tap(screen->getActionButton(1)));  // Register
    run(2.0);
    int again = 0;
    for (const Sensor& sensor : screen->getWorkingList())
        again += sensor.registerId == "1" || sensor.registerId == "2";
    ASSERT_EQ(again, 2);
    closeDialogs(director()->getRunningScene());

    const std::vector<std::string> storedBefore = stored();
    const std::size_t before =
        sim_->controller([](sim::SimulatedController& c) { return c.received().size(); });
    ASSERT_TRUE(tap(screen->getActionButton(2)));  // save
    run(3.0);
    EXPECT_FALSE(screen->getDeletionsPending());
    // The keep table's entries are the sensors' own reports (05 00 00), the removal's 05 03 00.
    const auto tables = sim_->controller([before](sim::SimulatedController& c) {
        std::pair<std::vector<int>, std::vector<int>> regs;
        for (std::size_t i = before; i < c.received().size(); ++i) {
            const auto& f = c.received()[i].frame;
            if (f[1] != 0x05 || f[3] != 0x00) continue;
            if (f[2] == 0x00) regs.first.push_back(f[4]);
            if (f[2] == 0x03) regs.second.push_back(f[4]);
        }
        return regs;
    });
    const std::vector<int>& keep = tables.first;
    EXPECT_EQ(std::count(keep.begin(), keep.end(), 1), 0);
    EXPECT_EQ(std::count(keep.begin(), keep.end(), 2), 0);
    EXPECT_EQ(std::count(keep.begin(), keep.end(), 3), 1);
    EXPECT_EQ(tables.second, (std::vector<int>{1, 2}));
    const auto left = sim_->controller([](sim::SimulatedController& c) {
        std::vector<int> regs;
        for (const sim::SensorReport& s : c.sensors()) regs.push_back(s.reg);
        return regs;
    });
    EXPECT_EQ(left, std::vector<int>{3});
    // Stored: what the registration stored, less the two removed.
    std::vector<std::string> kept = storedBefore;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const std::string& s) { return s == "1/0x50" || s == "2/0x50"; }),
               kept.end());
    ASSERT_EQ(kept.size() + 2, storedBefore.size());
    EXPECT_EQ(stored(), kept);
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

// A move changes the places of the two sensors the rows show, and the rows stay theirs: the
// next screen shows the new order, and the row then deleted is the sensor the controller loses.
TEST_F(OlderScreen, AMovedRowStaysItsSensorsForDeleteAndSaveAndTheOrderIsKept) {
    SensorConfigScene* screen = openRegistered({wired(1, 0x50), wired(2, 0x50), wired(3, 0x50)});
    ASSERT_NE(screen, nullptr);
    for (std::size_t i : {0u, 1u}) {
        ASSERT_TRUE(tap(part(row(screen, i), "lock")));
        step(1);
    }
    ASSERT_TRUE(tap(part(row(screen, 0), "down")));
    run(0.5);
    std::vector<std::string> names = shown(screen);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Infrared sensor 2");
    EXPECT_EQ(names[1], "Infrared sensor 1");

    // The order is kept: the screen opened again shows it.
    screen = layerOf<SensorConfigScene>(open(StateSensorConfigScene));
    ASSERT_NE(screen, nullptr);
    run(0.5);
    names = shown(screen);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Infrared sensor 2", "Infrared sensor 1", "Infrared sensor 3"}));
    EXPECT_EQ(stored().front(), "2/0x50");

    // The first row, now sensor 2's, deleted; a move after it brings nothing deleted back.
    ASSERT_TRUE(tap(part(row(screen, 0), "lock")));
    step(1);
    ASSERT_TRUE(tap(part(row(screen, 0), "delete")));
    step(1);
    ASSERT_EQ(screen->getRemovalList().size(), 1u);
    EXPECT_EQ(screen->getRemovalList()[0].registerId, "2");
    ASSERT_TRUE(tap(part(row(screen, 0), "lock")));
    step(1);
    ASSERT_TRUE(tap(part(row(screen, 0), "down")));
    run(0.5);
    for (const Sensor& sensor : screen->getWorkingList()) EXPECT_NE(sensor.registerId, "2");
    ASSERT_TRUE(tap(screen->getActionButton(2)));  // save
    run(3.0);
    const std::vector<int> left = onController();
    EXPECT_EQ(std::count(left.begin(), left.end(), 2), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), 1), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), 3), 1);
}

// A name typed into a row goes to that row's sensor, whatever lies before it in the lists,
// shows on the screen opened again and, kept in config.json, after the controller's sensors
// are reported anew on another connection.
TEST_F(OlderScreen, ARenameNamesTheRowsSensorAndIsShownAgain) {
    struct Case {
        const char* what;
        std::vector<sim::SensorReport> sensors;
        bool deleteFirstRow;
        const char* renamedId;  // the sensor on the first row when it is renamed
        bool stored;            // a kind the stored list keeps
    };
    const Case cases[] = {
        {"after a delete", {wired(1, 0x50), wired(2, 0x50), wired(3, 0x50)}, true, "2", true},
        {"a kind not stored first", {wired(1, 0x55), wired(2, 0x50)}, false, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SensorConfigScene* screen = openRegistered(c.sensors);
        ASSERT_NE(screen, nullptr);
        if (c.deleteFirstRow) {
            ASSERT_TRUE(tap(part(row(screen, 0), "lock")));
            step(1);
            ASSERT_TRUE(tap(part(row(screen, 0), "delete")));
            step(1);
        }
        rename(row(screen, 0), "FRONT");
        for (const Sensor& sensor : ConfigDataManager::getInstance()->getConfigSensors())
            EXPECT_EQ(sensor.name1, sensor.registerId == c.renamedId ? "FRONT" : "")
                << "stored " << sensor.registerId;

        screen = layerOf<SensorConfigScene>(open(StateSensorConfigScene));
        ASSERT_NE(screen, nullptr);
        run(0.5);
        const std::vector<std::string> names = shown(screen);
        const std::vector<Sensor>& registry = ConfigDataManager::getInstance()->getSensorVector();
        ASSERT_EQ(names.size(), registry.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i] == "FRONT", registry[i].registerId == c.renamedId)
                << "row " << i << " " << names[i];

        if (c.stored) {
            // Another connection: the registry starts over and is filled by a mount.
            BlueService::getInstance()->disconnect();
            run(0.5);
            ASSERT_TRUE(sim_->connect());
            BlueService::getInstance()->setSwitchNum(1);
            screen = layerOf<SensorConfigScene>(open(StateSensorConfigScene));
            ASSERT_NE(screen, nullptr);
            run(0.5);
            ASSERT_TRUE(tap(screen->getActionButton(0)));  // Mount
            run(2.0);
            closeDialogs(director()->getRunningScene());
            const std::vector<std::string> again = shown(screen);
            EXPECT_EQ(std::count(again.begin(), again.end(), "FRONT"), 1);
        }
        sim_.reset();
        SensorTool::destroyInstance();
    }
}

}  // namespace

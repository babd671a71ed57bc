// The automatic configuration of a new car against simulated modules: the search, the found
// panels, each module's configuration and saving, and the hand-over to the control screen.
#include <gtest/gtest.h>

#include "SetupTestKit.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"
#include "app/GameSceneManager.h"
#include "engine/Scene.h"
#include "rapidjson/document.h"
#include "engine/ui/ImageView.h"
#include "mesh/WirelessBlueService.h"

namespace {

using setuptest::SetupTest;
using Config = NewWirelessCarAutoConfig;

// Fixture for a car with nothing saved. The modules are simulated and time passes only as a test
// runs frames, so time limits can be checked from both sides, a moment before and a moment after.
class AutoConfig : public SetupTest {
protected:
    // A new car: one motor and one servo module that come as nodes of a mesh that is not this
    // phone's, at unicast 1 and 2.
    void freshCar() {
        // The simulated net owns the modules; the fixture keeps pointers into it, so that a test
        // can change a module's version, faults or address after adding it.
        motor_ = &net().addModule(meshtest::motor(2, true, 1));
        servo_ = &net().addModule(meshtest::servo(2, true, 2));
    }
    // Opens the screen; with nothing saved it opens the configuration, which starts searching.
    Config* open() {
        openCar();
        // This has to be EXPECT: an ASSERT returns without a value, which a method returning a
        // pointer can't do. Callers therefore check the result themselves.
        EXPECT_NE(config(), nullptr);
        return config();
    }
    // Runs until both modules are found and presses OK on the found panel.
    void confirmFound() {
        // A failed ASSERT here leaves only this helper, not the test that called it, so a missing
        // panel shows up there again as later failures.
        ASSERT_TRUE(
            runUntil([this]() { return config()->getChildByName(Config::kFoundPanelName) != nullptr; }, 6));
        confirm(dynamic_cast<PopMenu*>(config()->getChildByName(Config::kFoundPanelName)));
    }
    // Both stay null until freshCar runs. Tests that loop over cases on one screen use a null
    // motor_ to tell the first round, so the modules are added once.
    sim::SimulatedModule* motor_ = nullptr;
    sim::SimulatedModule* servo_ = nullptr;
};

// Follows the whole path on one screen: search, found panel, motor, servo, closing, driving. The
// modules are configured in turn, so the saved list grows from 1 to 2 and the motor is entry 0.
TEST_F(AutoConfig, AFreshCarIsConfiguredGroupedAndHandedToTheControlScreen) {
    freshCar();
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isScheduled(Config::kSearchKey));
    EXPECT_TRUE(net().scanning());

    confirmFound();
    EXPECT_TRUE(screen->getMotorImage()->isVisible());
    EXPECT_TRUE(screen->getSteerImage()->isVisible());
    EXPECT_TRUE(screen->getTipLayer()->isVisible());
    EXPECT_EQ(screen->getTipLayer()->getTipText()->getString(), t("auto_config_tip_1"));

    // The motor: connected, version, mesh information, key, car group, saved.
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 1; }, 20));
    // Read only after the motor is saved. The servo has to join this same group, or one lever
    // message could not be addressed to both modules.
    const int group = service()->getMotorGroupAddress();
    EXPECT_TRUE(motor_->subscribed(group));
    EXPECT_EQ(service()->getInMeshDeviceVec()[0]->deviceBDAddr, motor_->config().address);
    // With one of two modules done, the bar may not have passed the motor's share.
    EXPECT_LE(screen->getTipLayer()->getPercentage(), Config::kMotorCeiling);

    // The servo 6 s later, then the screen closes 3 s after saving it.
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 2; }, 30));
    EXPECT_TRUE(servo_->subscribed(group));
    EXPECT_EQ(service()->getInMeshDeviceVec()[1]->deviceBDAddr, servo_->config().address);
    // The modules came with different addresses, 1 and 2, so neither had to be moved; a servo that
    // shares the motor's address takes a longer path, tested further down.
    EXPECT_NE(servo_->config().unicast, motor_->config().unicast);
    // The limit of 4 s leaves one second over the 3 s the screen waits before it closes.
    ASSERT_TRUE(runUntil([this]() { return config() == nullptr; }, 4));
    EXPECT_FALSE(layer_->getCoverOverlay()->isVisible());
    // The servo stays linked: the car drives at once.
    ASSERT_NE(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(service()->getCurConnectDevice()->deviceBDAddr, servo_->config().address);

    // Both modules obey the car's group: the speed lever drives the motor, the steering
    // lever turns the servo.
    motor_->clearActions();
    servo_->clearActions();
    press(true, 1.0f);
    press(false, 1.0f, 1);
    run(0.5);
    // Counts the actions with this opcode that were sent to the group rather than to the module's
    // own address. The mask keeps the low 16 bits, so a group held as a negative int still
    // matches: -16384 becomes 49152.
    auto carried = [group](const sim::SimulatedModule* module, std::uint8_t opcode) {
        int n = 0;
        for (const sim::ModuleAction& a : module->actions())
            n += a.opcode == opcode && a.destination == (group & 0xFFFF) ? 1 : 0;
        return n;
    };
    EXPECT_GT(carried(motor_, 0x01), 0);
    EXPECT_GT(carried(servo_, 0x3D), 0);
    release(true, 1.0f);
    release(false, 1.0f, 1);
}

// Both rounds use one screen. Round one finds nothing; its confirm restarts the search, and round
// two adds a motor to that running search, so the panel's title changes while its message stays
// the same.
TEST_F(AutoConfig, ASearchThatTimesOutTellsWhatWasFoundAndSearchesAgain) {
    struct Case {
        bool motor;
        const char* title;
    };
    const Case cases[] = {{false, "auto_config_notfindDevice_title"},
                          {true, "auto_config_onlyfindone_title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.motor) net().addModule(meshtest::motor(2, true, 1));
        Config* screen = config() ? config() : open();
        ASSERT_NE(screen, nullptr);
        // The limit is 15 s: nothing may show at 14.9 s, and exactly one panel must be there at
        // 15.1 s.
        run(14.9);
        EXPECT_TRUE(prompts(screen).empty());
        run(0.2);
        ASSERT_EQ(prompts(screen).size(), 1u);
        PopMenu* panel = prompts(screen)[0];
        EXPECT_EQ(panel->m_titleText->getString(), t(c.title));
        EXPECT_EQ(messageOf(panel), t("new_auto_config_notfindDevice_content"));
        EXPECT_EQ(screen->getMotorImage()->isVisible(), c.motor);
        EXPECT_FALSE(net().scanning());
        confirm(panel);
        EXPECT_TRUE(screen->isScheduled(Config::kSearchKey));
        EXPECT_TRUE(net().scanning());
        // A new search forgets the earlier result, so the motor's picture is hidden until it is
        // found again.
        EXPECT_FALSE(screen->getMotorImage()->isVisible());
    }
}

// The back key on a result panel does what its only button does: "search again" searches
// again, "OK" on the modules found starts the configuration. The screen is not left.
TEST_F(AutoConfig, TheBackKeyOnAResultPanelIsItsOnlyButton) {
    eGameState leftTo = StateNone;
    // Stands in for the mode selection screen and notes that it was asked for. leftTo still being
    // StateNone at the end proves that no back key left the configuration.
    GameSceneManager::getInstance()->registerScreen(StateSelectModeScene, [&leftTo]() {
        leftTo = StateSelectModeScene;
        return engine::Scene::create();
    });
    struct Case {
        const char* title;
        bool addMotor;
        bool addServo;
    };
    // Modules add up over the rounds: none, then the motor, then the servo beside the motor
    // already there. The third round thus has both, although its row adds only the servo.
    const Case cases[] = {
        {"No module found", false, false}, {"Module missing", true, false}, {"Modules found", false, true}};
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.addMotor) net().addModule(meshtest::motor(2, true, 1));
        if (c.addServo) net().addModule(meshtest::servo(2, true, 2));
        // 16 s covers a full search of 15 s, which the first two rounds need; with both modules
        // present the panel comes sooner.
        ASSERT_TRUE(runUntil([&] { return prompts(screen).size() == 1; }, 16));
        PopMenu* panel = prompts(screen)[0];
        EXPECT_EQ(panel->m_titleText->getString(), c.title);
        // Counted before the key is sent, so the check below sees exactly one new scan and not
        // those of earlier rounds.
        const std::size_t scans = callsStarting("startScan").size();
        testsupport::sendBackKey();
        frame();
        EXPECT_TRUE(prompts(screen).empty());
        if (std::string(c.title) == "Modules found") {
            EXPECT_TRUE(screen->getTipLayer()->isVisible());
            EXPECT_EQ(screen->getTipLayer()->getTipText()->getString(),
                      "Getting ready to configure the car...");
        } else {
            EXPECT_TRUE(screen->isScheduled(Config::kSearchKey));
            EXPECT_EQ(callsStarting("startScan").size(), scans + 1);
        }
        EXPECT_EQ(config(), screen);
        EXPECT_TRUE(prompts(layer_).empty());  // nor did the key reach the screen's back button
    }
    // The tip alone would not prove that the work began; a saved motor does.
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 1; }, 20));
    EXPECT_EQ(leftTo, StateNone);
    // Leaving by the back button calls meshDestroy, so a count of zero is a second sign that the
    // screen stayed.
    EXPECT_EQ(callCount("meshDestroy"), 0);
}

TEST_F(AutoConfig, AModuleFoundAfterTheSearchTimedOutPopsButBringsNoFoundPanel) {
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    run(15.1);
    ASSERT_EQ(prompts(screen).size(), 1u);  // nothing found
    freshCar();
    // The time-out stopped the scan, so the test starts one itself to let the late modules be
    // heard. The result panel is still open, which is why a found panel must not come on top of
    // it.
    service()->startScan("", false);
    run(2.0);
    EXPECT_TRUE(screen->getMotorImage()->isVisible());
    EXPECT_TRUE(screen->getSteerImage()->isVisible());
    EXPECT_EQ(screen->getChildByName(Config::kFoundPanelName), nullptr);
}

TEST_F(AutoConfig, BackLeavesOnlyWhileSearchingWithNothingOpen) {
    eGameState leftTo = StateNone;
    GameSceneManager::getInstance()->registerScreen(StateSelectModeScene, [&leftTo]() {
        leftTo = StateSelectModeScene;
        return engine::Scene::create();
    });
    freshCar();
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    ASSERT_TRUE(screen->getTipLayer()->isVisible());
    // The visible tip marks the configuration as running, and leaving then would cut a module off
    // halfway.
    testsupport::sendBackKey();  // configuring: the phone's back key is ignored too
    run(0.5);
    EXPECT_EQ(leftTo, StateNone);
    EXPECT_EQ(callCount("meshDestroy"), 0);

    screen->removeTipLayer();  // searching again, tip hidden
    // The same way out as before, now by the button on the screen: with the tip gone and no panel
    // open, it leaves and takes the mesh down.
    ASSERT_TRUE(tap(screen->getRootNode()->getChildByName("Button_back")));
    run(0.5);
    EXPECT_EQ(leftTo, StateSelectModeScene);
    EXPECT_GE(callCount("meshDestroy"), 1);
}

TEST_F(AutoConfig, AMotorThatVanishesBeforeItsConnectionGetsTheConnectPromptAndReconnects) {
    freshCar();
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    // Vanishes after OK but before the connection is tried, so the module counts as found and only
    // the connecting can fail.
    net().setVanished(motor_->config().address, true);
    // The prompt is due about 12 s after OK, 2 s before connecting and 10 s of trying: none at
    // 11.9 s, one at 12.2 s.
    run(2.0 + 9.9);
    EXPECT_TRUE(prompts(screen).empty());
    run(0.3);
    PopMenu* prompt = promptSaying(screen, "tip_connect_fail");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->m_titleText->getString(), t("auto_config_onlyfindone_title"));
    EXPECT_EQ(prompt->getKind(), 2);
    // Taken before the confirm, so that one press can be shown to make one attempt, and to the
    // motor's address again rather than to the servo's.
    const std::size_t connects = callsStarting("connect ").size();
    net().setVanished(motor_->config().address, false);
    confirm(prompt);  // "Re-connect": the same module again
    run(0.5);
    EXPECT_EQ(callsStarting("connect ").size(), connects + 1);
    EXPECT_EQ(callsStarting("connect ").back(), "connect " + motor_->config().address);
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 1; }, 10));
}

// The tip shown when a module never gives its version, in each language.
struct TipText {
    const char* table;
    const char* shown;
};
const TipText kVersionTimeoutTips[] = {{"skin001/en/data.xml", "Version query timed out"},
                                       {"skin001/ch/data.xml", "获取版本号超时"}};

// Runs the fixture once for each language, with a new screen and new modules each time.
class SilentModule : public AutoConfig, public ::testing::WithParamInterface<TipText> {};

TEST_P(SilentModule, IsAskedThreeTimesThenPrompted) {
    // Loaded before the screen opens, so that the texts it asks for come from this language's
    // table.
    CultrureService::getInstance()->init(GetParam().table);
    freshCar();
    // A silent module still connects but doesn't answer, so the flow gets as far as the version
    // query and stops there.
    motor_->faults().silent = true;
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    ASSERT_TRUE(runUntil([screen]() { return screen->isScheduled(Config::kVersionKey); }, 3));
    // Timed from the start of the query: no prompt at 14.8 s, one by 15.1 s. The test measures the
    // whole wait, not the single requests.
    run(14.8);
    EXPECT_TRUE(prompts(screen).empty());
    run(0.3);
    PopMenu* prompt = promptSaying(screen, "get_version_fail");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(screen->getTipLayer()->getTipText()->getString(), GetParam().shown);
    // A version that arrives now is ignored: its step is over.
    int late = 1002;
    // 1002 is above 299, so it would not be turned down for being old. If the mesh-state step
    // stays unscheduled, it is because the prompt ended the version step.
    raise(meshevent::kGetDeviceVersion, &late);
    EXPECT_FALSE(screen->isScheduled(Config::kMeshStateKey));
    // "re_get" asks again; "tip_re_config" would start over.
    motor_->faults().silent = false;
    confirm(prompt);
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 1; }, 10));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SilentModule, ::testing::ValuesIn(kVersionTimeoutTips));

// The same old motor meets two catalogues. With an entry for type 1 only, the screen says that
// update data is missing; with entries for types 1 and 2 it offers the update.
TEST_F(AutoConfig, OldFirmwareLeadsToTheUpdateListOrToTheCatalogueRequest) {
    struct Case {
        const char* catalogue;
        const char* content;
    };
    const Case cases[] = {
        {R"([{"type":"1","sensorVersion":"1.0.0.5","updataContent":"m"}])", "tip_not_find_update_data"},
        {R"([{"type":"1","sensorVersion":"1.0.0.5","updataContent":"m"},)"
         R"({"type":"2","sensorVersion":"1.0.0.5","updataContent":"s"}])",
         "ner_car_tip_need_update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        rapidjson::Document document;
        document.Parse(c.catalogue);
        service()->updateFirmwareMap(document);
        if (!motor_) {
            freshCar();
            // The parts are read as decimal digits: 0, 2, 9, 9 gives 299.
            motor_->config().version = {0, 2, 9, 9};  // 299: always old
        }
        Config* screen = config() ? config() : open();
        ASSERT_NE(screen, nullptr);
        // Hides the tip and puts the screen back to searching. The second round needs this, as
        // confirmFound waits for a new found panel.
        screen->removeTipLayer();
        confirmFound();
        ASSERT_TRUE(runUntil([&]() { return promptSaying(screen, c.content) != nullptr; }, 10));
        EXPECT_FALSE(screen->isScheduled(Config::kProgressKey));  // every timer was cancelled
        confirm(promptSaying(screen, c.content));
    }
    // The update list is open over the screen; closing it starts the search again.
    auto* list =
        dynamic_cast<NewWirelessCarDeviceUpdateLayer*>(config()->getChildByName(Config::kUpdateListName));
    ASSERT_NE(list, nullptr);
    run(0.5);
    // The search rests while the list covers the screen, so no found panel can open beneath it.
    EXPECT_FALSE(config()->isScheduled(Config::kSearchKey));
    ASSERT_TRUE(tap(list->getRootNode()->getChildByName("Button_back")));
    frame();
    EXPECT_EQ(config()->getChildByName(Config::kUpdateListName), nullptr);
    EXPECT_TRUE(config()->isScheduled(Config::kSearchKey));
}

// Two modules on one address could not be told apart, so the servo has to move. The test follows
// the order: motor saved, address change, new search for the servo, servo saved.
TEST_F(AutoConfig, AServoOnTheMotorsAddressIsMovedReFoundAndConfiguredThere) {
    freshCar();
    // The servo came with the motor's unicast 1.
    servo_->config().unicast = 1;
    // The restart cuts the link, so the servo has to be found and connected again before its
    // configuration can go on.
    servo_->config().restartAfterAddressChange = true;
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 1; }, 20));
    ASSERT_EQ(motor_->config().unicast, 1);
    ASSERT_TRUE(runUntil([screen]() { return screen->getIsModifyAddress(); }, 20));
    // The flag holds only until the servo is being looked for again; it must be down by then, with
    // the module already on address 2.
    ASSERT_TRUE(runUntil([screen]() { return screen->isScheduled(Config::kScanServoKey); }, 5));
    EXPECT_FALSE(screen->getIsModifyAddress());
    EXPECT_EQ(servo_->config().unicast, 2);
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 2; }, 30));
    // The saved record has to carry the new address; with the old 1, messages for the servo would
    // go to the motor's address.
    EXPECT_EQ(service()->getInMeshDeviceVec()[1]->dstAddr, 2);
    EXPECT_TRUE(servo_->subscribed(service()->getMotorGroupAddress()));
}

TEST_F(AutoConfig, AModuleLostHalfwayGivesTheDropPromptAndStartsOver) {
    freshCar();
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 1; }, 20));
    // The servo drops while it is configured.
    ASSERT_TRUE(runUntil(
        [this]() {
            ConnectDeviceInfo* current = service()->getCurConnectDevice();
            return current && current->deviceBDAddr == servo_->config().address;
        },
        20));
    net().setVanished(servo_->config().address, true);
    ASSERT_TRUE(runUntil([screen]() { return promptSaying(screen, "tip_device_disconnect") != nullptr; }, 2));
    // Brought back before the confirm, so the new search can hear the servo.
    net().setVanished(servo_->config().address, false);
    confirm(promptSaying(screen, "tip_device_disconnect"));
    EXPECT_TRUE(screen->isScheduled(Config::kSearchKey));
    EXPECT_FALSE(screen->getTipLayer()->isVisible());
    EXPECT_EQ(screen->getTipLayer()->getPercentage(), 0.0f);
    // The motor saved before stays saved.
    EXPECT_EQ(service()->getInMeshDeviceVec().size(), 1u);
}

TEST_F(AutoConfig, TheProgressClimbsToItsCeilingAndNoFurther) {
    freshCar();
    motor_->faults().silent = true;  // the version query waits 15 s: time for the bar to climb
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    // Just past the 2 s between OK and the first connection, when the bar has begun to move.
    run(2.1);
    EXPECT_TRUE(screen->isScheduled(Config::kProgressKey));
    EXPECT_EQ(screen->getProgressCeiling(), Config::kMotorCeiling);
    float last = screen->getTipLayer()->getPercentage();
    // These 12 s end 14.1 s after OK, before the 15 s version query can time out, so no prompt
    // stops the bar during the loop.
    for (int second = 0; second < 12; ++second) {
        run(1.0);
        const float now = screen->getTipLayer()->getPercentage();
        EXPECT_GE(now, last);
        EXPECT_LE(now, Config::kMotorCeiling);
        last = now;
    }
    // Exact equality is meant: the bar has to stop on the ceiling itself, not near it.
    EXPECT_EQ(last, Config::kMotorCeiling);  // 5 to 10 a second reaches 45 within 9 s
}

TEST_F(AutoConfig, AModuleOutOfThisMeshIsPromptedAndStartsOver) {
    freshCar();
    motor_->config().meshState = 0;
    Config* screen = open();
    ASSERT_NE(screen, nullptr);
    confirmFound();
    // The value counts only while this step is waiting, so the event must not be raised earlier.
    ASSERT_TRUE(runUntil([screen]() { return screen->isScheduled(Config::kMeshStateKey); }, 4));
    // The link raises only 1; any other value is the mesh-state error.
    int other = 0;
    raise(meshevent::kSendMeshState, &other);
    PopMenu* prompt = promptSaying(screen, "tip_device_meshstate_error");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getKind(), 1);
    confirm(prompt);
    EXPECT_TRUE(screen->isScheduled(Config::kSearchKey));
    EXPECT_FALSE(screen->isScheduled(Config::kProgressKey));
    // Starting over also gives up the link, so the next round connects afresh.
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
}

TEST_F(AutoConfig, AVersionOf299OrLessAlwaysTakesTheUpdateOffer) {
    struct Case {
        std::uint8_t b, c, d;
        bool offered;
    };
    // The two sides of the limit: 2, 9, 9 reads as 299 and is offered the update, 3, 0, 0 reads as
    // 300 and is not. The old version goes first because its prompt leaves the motor unsaved for
    // the second round.
    const Case cases[] = {{2, 9, 9, true}, {3, 0, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offered);
        if (!motor_) freshCar();
        motor_->config().version = {0, k.b, k.c, k.d};
        Config* screen = config() ? config() : open();
        ASSERT_NE(screen, nullptr);
        screen->removeTipLayer();
        confirmFound();
        // No catalogue: an old module gets the catalogue prompt; a current one goes on.
        const bool prompted =
            runUntil([screen]() { return promptSaying(screen, "tip_not_find_update_data") != nullptr; }, 6);
        EXPECT_EQ(prompted, k.offered);
        if (prompted) confirm(promptSaying(screen, "tip_not_find_update_data"));
    }
    // At least one, not exactly one, since the 6 s wait above has already carried the
    // configuration forward.
    EXPECT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() >= 1; }, 10));
}

}  // namespace

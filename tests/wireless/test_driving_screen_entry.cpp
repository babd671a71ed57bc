// The control screen's entry, buttons, back key, link-loss handling and update offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "DrivingTestKit.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "rapidjson/document.h"

namespace {

using drivingtest::DrivingTest;

// Fixture for the control screen's entry and exit. A test links a car first if it wants one, then
// calls open(), which builds the screen, installs the pop-up hook and repeats the entry check.
// After that the test drives the screen by levers, taps, the back key or raised events, and reads
// the outcome from three places: PopMenu children of the layer, the requests noted in popups_, and
// the actions the simulated modules recorded.
class CarScreen : public DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        // The flag is static and outlives the screen. The saved-modules test leaves it true, so it
        // is cleared on both sides of a test.
        WirelessCarControlLayer::s_AutoConnectBtnIn = false;
        addCar();
    }
    void TearDown() override {
        WirelessCarControlLayer::s_AutoConnectBtnIn = false;
        DrivingTest::TearDown();
    }
    // Opens the screen and notes every pop-up it asks for.
    void open() {
        openScreen();
        // The hook only records the tag and the flag; it builds no pop-up itself, so tests compare
        // requests and not nodes.
        layer_->openPopup = [this](WirelessCarControlLayer*, int tag, bool flag) {
            popups_.push_back({tag, flag});
        };
        // The pop-up request of the entry ran before the hook was set: run the entry's check again.
        layer_->showAutoConfigLayer(false);
        frame();
    }
    // Looks at direct children of the layer only, in child order. A PopMenu nested inside another
    // pop-up is not counted, and back() is the last one among the children.
    std::vector<PopMenu*> dialogs() const {
        std::vector<PopMenu*> out;
        for (engine::Node* child : layer_->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) out.push_back(dialog);
        return out;
    }
    // The first node of the tree under `node` with the tag that is a T.
    template <typename T>
    static T* find(engine::Node* node, int tag) {
        // Depth first: a child is tested before its own subtree, and that subtree before the next
        // sibling. The starting node itself is never tested, and it must not be null.
        for (engine::Node* child : node->getChildren()) {
            // Both type and tag must match. A node with the right tag but another type is passed
            // over, and the search goes on below it.
            if (auto* hit = dynamic_cast<T*>(child); hit && child->getTag() == tag) return hit;
            if (T* deeper = find<T>(child, tag)) return deeper;
        }
        return nullptr;
    }
    std::string messageOf(PopMenu* dialog) const {
        // A dialog without a message node gives an empty string, so a comparison with the expected
        // message fails instead of dereferencing null.
        auto* text = find<engine::ui::Text>(dialog, PopMenu::kMessageTag);
        return text ? text->getString() : std::string();
    }
    engine::Node* dialogButton(PopMenu* dialog, int tag) const {
        return find<engine::ui::Button>(dialog, tag);
    }
    // Feeds the firmware catalogue from JSON text. A parse error ends only this helper, because
    // ASSERT returns from the function it stands in; the test is marked failed but runs on.
    void catalogue(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError());
        service()->updateFirmwareMap(document);
    }
    // Tests check the effects of some events straight after this call with no frame between, such
    // as the removed update offer, so those listeners must act during the dispatch.
    void raise(const char* name, int* value = nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, value);
    }
    // Requests in the order they were made. Tests that open the screen several times empty it by
    // hand between rounds.
    std::vector<std::pair<int, bool>> popups_;
};

TEST_F(CarScreen, EnteringWithAModuleLinkedShowsTheControlsAtOnce) {
    // Linking must come before open(): the entry check then finds a linked module, hides both
    // overlays and asks for no pop-up.
    linkCar();
    open();
    EXPECT_FALSE(layer_->getCoverOverlay()->isVisible());
    EXPECT_FALSE(layer_->getStartOverlay()->isVisible());
    EXPECT_TRUE(popups_.empty());
    // The index used for the lookup must equal the node's own tag, for every value from 0 to
    // kButtonCount - 1.
    for (int tag = 0; tag < WirelessCarControlLayer::kButtonCount; ++tag) {
        ASSERT_NE(layer_->getButton(tag), nullptr) << tag;
        EXPECT_EQ(layer_->getButton(tag)->getTag(), tag);
    }
    // A full lever, 1.0, must reach the motor as speed 200 within half a second.
    press(true, 1.0f);
    run(0.5);
    EXPECT_EQ(speedActions().back(), 200);
}

TEST_F(CarScreen, WithBluetoothOffTheDialogStaysUntilBluetoothComesOn) {
    net().setBluetoothOn(false);
    open();
    EXPECT_TRUE(layer_->getCoverOverlay()->isVisible());
    ASSERT_NE(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName), nullptr);
    run(0.5);
    EXPECT_EQ(dialogs().size(), 1u);  // not stacked by the poll
    EXPECT_TRUE(popups_.empty());
    net().setBluetoothOn(true);
    // A tenth of a second is enough for the poll to notice Bluetooth, take its dialog away and
    // make the pop-up request it held back: the count goes from 0 to 1 here and stays at 1
    // afterwards.
    run(0.1);
    EXPECT_EQ(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName), nullptr);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].first, WirelessCarControlLayer::kAutoConfigTag);  // nothing saved yet
    run(0.5);
    EXPECT_EQ(popups_.size(), 1u);  // the poll has stopped
}

TEST_F(CarScreen, TheBluetoothButtonWithSavedModulesOpensTheAutomaticConnection) {
    // The saved record must exist before open(). It turns the entry's request from automatic
    // configuration into automatic connection, although no module is linked.
    service()->addNewInMeshDevice(recordOf(meshtest::motor(1, true, 5), 2));
    open();
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].first, WirelessCarControlLayer::kAutoConnectTag);
    EXPECT_FALSE(WirelessCarControlLayer::s_AutoConnectBtnIn);
    ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kBlueTooth)));
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_EQ(popups_[1].first, WirelessCarControlLayer::kAutoConnectTag);
    // Entry and button ask for the same pop-up; the static flag is what tells them apart, since
    // only the button's request sets it.
    EXPECT_TRUE(WirelessCarControlLayer::s_AutoConnectBtnIn);
}

TEST_F(CarScreen, BackAsksBeforeLeavingALinkedCarAndTheBackKeyWaitsForDialogs) {
    linkCar();
    open();
    // Changes only when the scene manager really builds the mode selection scene, so it proves the
    // change of scene and not just the closing of the dialog.
    eGameState leftTo = StateNone;
    GameSceneManager::getInstance()->registerScreen(StateSelectModeScene, [&leftTo]() {
        leftTo = StateSelectModeScene;
        return engine::Scene::create();
    });
    testsupport::sendBackKey();
    frame();
    ASSERT_EQ(dialogs().size(), 1u);
    testsupport::sendBackKey();  // a dialog is open: the screen leaves the key alone
    frame();
    ASSERT_EQ(dialogs().size(), 1u);
    engine::Node* ok = dialogButton(dialogs()[0], PopMenu::kConfirmButtonTag);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(tap(ok));
    run(0.5);
    EXPECT_EQ(leftTo, StateSelectModeScene);
    // Confirming must tear down both the mesh and the link. The counts are lower bounds, so
    // repeated calls are allowed.
    EXPECT_GE(callCount("meshDestroy"), 1);
    EXPECT_GE(callCount("disconnect"), 1);
}

TEST_F(CarScreen, ButtonsWaitWhileALeverIsHeldButTheHornDoesNot) {
    linkCar();
    open();
    press(true, 0.5f);
    // The handlers are called directly while the lever is held at half. Back and OtherApp would
    // each open a dialog with the lever at rest, so an empty dialog list shows that they were held
    // off.
    layer_->btnCallback(layer_->getButton(WirelessCarControlLayer::kBack));
    layer_->btnCallback(layer_->getButton(WirelessCarControlLayer::kOtherApp));
    layer_->btnCallback(layer_->getButton(WirelessCarControlLayer::kHorn));
    EXPECT_TRUE(dialogs().empty());
    release(true, 0.5f);
    ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kOtherApp)));
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(CarScreen, TheUpdateOfferFollowsTheVersionRules) {
    catalogue(R"([{"type":"1","sensorVersion":"1.0.0.3","updataContent":"faster start"}])");
    struct Case {
        int version;
        bool offerAtOnce;
        bool serialCheck;
    };
    // Columns: version on the module, offer shown during the call, something sent to the module
    // afterwards. Version 150 gets the offer directly; 250 gets none at first but causes a
    // message; 0, 1003 and 1500 cause neither.
    const Case cases[] = {{0, false, false},
                          {1003, false, false},
                          {1500, false, false},
                          {150, true, false},
                          {250, false, true}};
    for (const Case& c : cases) {
        linkCar();
        open();
        // The version is written onto the linked device itself, so each row needs its own link
        // before this line and drops it at the end.
        service()->getCurConnectDevice()->version = c.version;
        const int serialBefore = static_cast<int>(sent().size());
        layer_->checkIsShowUpdateLayer();
        // The offer carries the same node name as the Bluetooth-off dialog. The message comparison
        // below is what identifies it as the offer.
        engine::Node* offer = layer_->getChildByName(WirelessCarControlLayer::kBlueOffName);
        // No frame has run since the check, so an immediate offer must be created inside
        // checkIsShowUpdateLayer.
        EXPECT_EQ(offer != nullptr, c.offerAtOnce) << c.version;
        if (offer) {
            EXPECT_EQ(messageOf(static_cast<PopMenu*>(offer)), "faster start");
        }
        run(0.5);
        // Any growth of the sent list within the half second counts as the question. For version
        // 250 the list must grow; for the other four it must not.
        const bool asked = static_cast<int>(sent().size()) > serialBefore;
        EXPECT_EQ(asked, c.serialCheck) << c.version;
        service()->disconnect(true);
        run(0.5);
    }
}

TEST_F(CarScreen, ThePassedSerialCheckBringsTheOffer) {
    catalogue(R"([{"type":"1","sensorVersion":"1.0.0.3","updataContent":"faster start"}])");
    linkCar();
    open();
    service()->getCurConnectDevice()->version = 250;
    // Stands for the module's answer to the check. The offer must appear between 0.4 and 0.6
    // seconds later, which the two runs below bracket.
    raise("CUSTOM_EVENT_CHECK_SN_RESULT");
    run(0.4);
    EXPECT_EQ(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName), nullptr);
    run(0.2);
    ASSERT_NE(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName), nullptr);
    // A loss removes the offer too.
    raise("device_disconnect");
    EXPECT_EQ(layer_->getChildByName(WirelessCarControlLayer::kBlueOffName), nullptr);
}

TEST_F(CarScreen, ALostModuleIsReportedHalfASecondLater) {
    linkCar();
    open();
    // The checks at 0.4 and 0.6 seconds bracket the delay, so moving it outside that window fails
    // on one side or the other.
    raise("device_disconnect");
    run(0.4);
    EXPECT_TRUE(dialogs().empty());
    run(0.2);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(messageOf(dialogs()[0]), CultrureService::getInstance()->getString("tip_device_disconnect"));
}

TEST_F(CarScreen, AfterAnUpdateTheRestartShowsTheResult) {
    linkCar();
    open();
    // Marks the next loss as the expected restart. The tip then disappears during the event, and
    // the delayed dialog reports success instead of a lost connection.
    layer_->updateDeviceSuccess();
    EXPECT_TRUE(layer_->getTipLayer()->isVisible());
    raise("device_disconnect");
    EXPECT_FALSE(layer_->getTipLayer()->isVisible());
    run(0.6);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(messageOf(dialogs()[0]), CultrureService::getInstance()->getString("tip_update_success"));
    ASSERT_TRUE(tap(dialogButton(dialogs()[0], PopMenu::kFirstButtonTag)));
    run(0.2);
    EXPECT_FALSE(layer_->getTipLayer()->isVisible());
    // Still waiting for the restarted module: the next loss starts an automatic connection.
    raise("device_disconnect");
    run(0.6);
    EXPECT_TRUE(dialogs().empty());
    // The second loss produces a pop-up request in place of a dialog, so closing the result dialog
    // must not end the waiting state.
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0], std::make_pair(WirelessCarControlLayer::kAutoConnectTag,
                                         false));  // connects through autoCOnnect
}

}  // namespace

// However the screen is left, the motor carries out a stop after the last speed of a cruise:
// before the link is dropped on the roads that drop it.
TEST_F(CarScreen, LeavingACruisingCarStopsItsMotorEveryWay) {
    enum class Way { BackKey, BackButton, BluetoothButton, SceneReplaced };
    const std::pair<Way, const char*> ways[] = {{Way::BackKey, "back key"},
                                                {Way::BackButton, "back button"},
                                                {Way::BluetoothButton, "Bluetooth button"},
                                                {Way::SceneReplaced, "scene replaced"}};
    GameSceneManager::getInstance()->registerScreen(StateSelectModeScene,
                                                    []() { return engine::Scene::create(); });
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        // Some ways drop the link and others may keep it, so a new link is made only when none is
        // left.
        if (!service()->getCurConnectDevice()) linkCar();
        open();
        // Cruise is ticked before the lever moves. Full lever and release then leave the motor at
        // 200 a second later, which gives each way a running motor to stop.
        ASSERT_TRUE(tap(layer_->getCruiseBox()));
        press(true, 1.0f);
        release(true, 1.0f);
        run(1.0);
        ASSERT_FALSE(speedActions().empty());
        ASSERT_EQ(speedActions().back(), 200);
        switch (way) {
            case Way::BackKey:
                testsupport::sendBackKey();
                break;
            case Way::BackButton:
                ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kBack)));
                break;
            case Way::BluetoothButton:
                ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kBlueTooth)));
                break;
            case Way::SceneReplaced:
                ASSERT_TRUE(GameSceneManager::getInstance()->changeCurScene(
                    StateSelectModeScene, GameSceneManager::kTransitionNone));
                break;
        }
        frame();
        // Replacing the scene asks nothing. The other three ways show one dialog first, and the
        // stop is expected only after it is confirmed.
        if (way != Way::SceneReplaced) {
            ASSERT_EQ(dialogs().size(), 1u);
            ASSERT_TRUE(tap(dialogButton(dialogs()[0], PopMenu::kConfirmButtonTag)));
        }
        run(1.0);
        EXPECT_EQ(speedActions().back(), 0);
        // The second look, a second later, catches a cruise speed that is still sent after the
        // stop.
        run(1.0);
        EXPECT_EQ(speedActions().back(), 0);
        // The screen of this round is finished with; the next open() sets the pointer to a new
        // one.
        layer_ = nullptr;
        popups_.clear();
    }
}

// However the link to a cruising car drops (the user's own disconnect through the Bluetooth
// button, the module going out of range, Bluetooth switched off), the car linked again is sent
// nothing that waited before the drop, and moves only when a control asks: steering then turns
// its wheels and leaves its motor at rest.
TEST_F(CarScreen, ACarLinkedAgainMovesOnlyWhenAControlAsks) {
    enum class Drop { BluetoothButton, OutOfRange, BluetoothOff };
    const std::pair<Drop, const char*> drops[] = {{Drop::BluetoothButton, "Bluetooth button"},
                                                  {Drop::OutOfRange, "out of range"},
                                                  {Drop::BluetoothOff, "Bluetooth off"}};
    // The user answers every dialog the screen shows with its only (or its Cancel) button.
    auto closeDialogs = [this]() {
        // The limit of five rounds keeps a dialog that keeps coming back from hanging the test;
        // the check after the loop reports it instead.
        for (int i = 0; i < 5 && !dialogs().empty(); ++i) {
            engine::Node* button = dialogButton(dialogs().back(), PopMenu::kFirstButtonTag);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(tap(button));
            run(0.3);
        }
        EXPECT_TRUE(dialogs().empty());
    };
    for (const auto& [drop, name] : drops) {
        SCOPED_TRACE(name);
        if (!service()->getCurConnectDevice()) linkCar();
        open();
        ASSERT_TRUE(tap(layer_->getCruiseBox()));
        press(true, 1.0f);
        release(true, 1.0f);
        run(1.0);
        ASSERT_FALSE(speedActions().empty());
        ASSERT_EQ(speedActions().back(), 200);
        switch (drop) {
            case Drop::BluetoothButton:
                ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kBlueTooth)));
                frame();
                ASSERT_EQ(dialogs().size(), 1u);
                ASSERT_TRUE(tap(dialogButton(dialogs()[0], PopMenu::kConfirmButtonTag)));
                break;
            case Drop::OutOfRange:
                net().setVanished(motorAddress_, true);
                break;
            case Drop::BluetoothOff:
                net().setBluetoothOn(false);
                break;
        }
        run(1.0);
        ASSERT_EQ(service()->getCurConnectDevice(), nullptr);
        closeDialogs();
        // Both causes are undone whichever drop was used, so the same steps serve all three and
        // the modules can be linked again.
        net().setVanished(motorAddress_, false);
        net().setBluetoothOn(true);
        run(0.5);
        closeDialogs();
        // Emptying both records while nothing is linked means that whatever they hold later
        // arrived over the new link.
        for (const std::string& address : {motorAddress_, servoAddress_})
            net().withModule(address, [](sim::SimulatedModule& m) { m.clearActions(); });

        linkCar();
        run(2.0);
        // Two seconds with no control touched must leave both records empty; a cruise speed left
        // waiting from before the drop would show up here.
        EXPECT_EQ(speedActions(), std::vector<int>{});
        EXPECT_EQ(servoActions(), std::vector<int>{});
        closeDialogs();

        // Steering only: half deflection must end at 143 on the servo.
        press(false, 0.5f);
        run(0.5);
        ASSERT_FALSE(servoActions().empty());
        EXPECT_EQ(servoActions().back(), 143);
        const std::vector<int> speeds = speedActions();
        ASSERT_FALSE(speeds.empty());
        // Steering also sends to the motor, so its record is not empty, but every entry must be 0:
        // the count of zeros has to equal the size of the list.
        EXPECT_EQ(std::count(speeds.begin(), speeds.end(), 0), static_cast<long>(speeds.size()));
        release(false, 0.0f);
        run(0.5);
        layer_ = nullptr;
        popups_.clear();
    }
}

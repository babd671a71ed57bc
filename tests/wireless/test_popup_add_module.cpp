// Adding a module to the car through its pop-up, by touches, against simulated modules: the
// scan countdown and list, connecting, the version decision, the mesh data and the address
// check, the group step and saving, the query time-outs and leaving.
#include <gtest/gtest.h>

#include "PopupTestKit.h"
#include "engine/UserDefault.h"
#include "engine/ui/ListView.h"
#include "mesh/AddSubState.h"
#include "wireless/NewWirelessCarAddNewDevice.h"
#include "wireless/WirelessDeviceUpdateLayer.h"

namespace {

using popuptest::PopupTest;

class AddModule : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        saved_ = meshtest::motor(1, true, 5);
        net().addModule(saved_).subscribe(service()->getMotorGroupAddress());
        engine::RefPtr<ConnectDeviceInfo> record = recordOf(saved_, 2);
        record->dstAddr = 5;
        service()->addNewInMeshDevice(record);
    }
    // A servo module of another car, configured elsewhere, at the unicast address.
    sim::SimulatedModule& newServo(int unicast, std::array<std::uint8_t, 4> version = {1, 0, 0, 2}) {
        sim::ModuleConfig c = meshtest::servo(2, true, unicast);
        c.version = version;
        return net().addModule(c);
    }
    NewWirelessCarAddNewDevice* openAdd() {
        open();
        NewWirelessCarAddNewDevice* add = NewWirelessCarAddNewDevice::create();
        EXPECT_NE(add, nullptr);
        if (!add) return nullptr;
        add->setTag(WirelessCarControlLayer::kAddDeviceTag);
        layer_->addChild(add, WirelessCarControlLayer::kPopupZ);
        frame();
        return add;
    }
    // An old servo (1.0.0.5 on the server for it, 150 on the module) picked in the pop-up by
    // finger, and the update it is offered at once accepted.
    void acceptServoUpdate(popuptest::FirmwareServer& fw, const std::string& image,
                           NewWirelessCarAddNewDevice*& add, sim::SimulatedModule*& servo) {
        const std::string motorEntry = fw.entry(1, "1.0.0.3", "", "m");
        const std::string servoEntry = fw.entry(2, "1.0.0.5", image, "servo notes");
        fw.publish({motorEntry, servoEntry});
        catalogue("[" + motorEntry + "," + servoEntry + "]");
        servo = &newServo(7, {0, 1, 5, 0});
        add = openAdd();
        ASSERT_NE(add, nullptr);
        pick(add, servo->config().address);
        ASSERT_TRUE(runUntil(
            [&] { return add->getChildByName(NewWirelessCarAddNewDevice::kUpdateOfferName) != nullptr; }));
        ASSERT_TRUE(confirm(
            dynamic_cast<PopMenu*>(add->getChildByName(NewWirelessCarAddNewDevice::kUpdateOfferName))));
    }
    engine::ui::Widget* rowOf(NewWirelessCarAddNewDevice* add, const std::string& address) {
        for (engine::ui::Widget* row : add->getDeviceList()->getItems()) {
            auto* module = dynamic_cast<ConnectDeviceInfo*>(row->getUserObject());
            if (module && module->deviceBDAddr == address) return row;
        }
        return nullptr;
    }
    bool isSaved(const std::string& address) {
        for (ConnectDeviceInfo* m : service()->getInMeshDeviceVec())
            if (m->deviceBDAddr == address) return true;
        return false;
    }
    ConnectDeviceInfo* savedRecord(const std::string& address) {
        for (ConnectDeviceInfo* m : service()->getInMeshDeviceVec())
            if (m->deviceBDAddr == address) return m;
        return nullptr;
    }
    // A finger picks the module's row once it is listed.
    void pick(NewWirelessCarAddNewDevice* add, const std::string& address) {
        ASSERT_TRUE(runUntil([&] { return rowOf(add, address) != nullptr; }));
        ASSERT_TRUE(tap(rowOf(add, address)));
    }
    int requestsOf(const std::string& address, std::uint8_t opcode) {
        int n = 0;
        net().withModule(address, [&](sim::SimulatedModule& m) {
            for (const auto& r : m.requests()) n += r.size() >= 2 && r[1] == opcode;
        });
        return n;
    }
    std::string tipText(NewWirelessCarAddNewDevice* add) {
        return add->getTipLayer()->getTipText()->getString();
    }

    sim::ModuleConfig saved_;
};

TEST_F(AddModule, TheScanCountsDownAndListsOnlyModulesNotSaved) {
    sim::SimulatedModule& servo = newServo(7);
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->getRefreshButton()->getTitleText(), "10S");
    EXPECT_FALSE(add->getRefreshButton()->isEnabled());
    std::vector<std::string> titles;
    for (int i = 0; i < 10; ++i) {
        run(1.0);
        titles.push_back(add->getRefreshButton()->getTitleText());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"9S", "8S", "7S", "6S", "5S", "4S", "3S", "2S", "1S",
                                                text("refresh")}));
    EXPECT_TRUE(add->getRefreshButton()->isEnabled());
    ASSERT_NE(rowOf(add, servo.config().address), nullptr);
    EXPECT_EQ(rowOf(add, saved_.address), nullptr);
    EXPECT_EQ(add->getDeviceList()->getItems().size(), 1u);
    // A new scan lists it again, now with the number the link gave it.
    ASSERT_TRUE(tap(add->getRefreshButton()));
    run(1.0);
    ASSERT_NE(rowOf(add, servo.config().address), nullptr);
    const int number =
        engine::UserDefault::getInstance()->getIntegerForKey(servo.config().address.c_str(), 0);
    EXPECT_GT(number, 0);
    auto* name =
        dynamic_cast<engine::ui::Text*>(rowOf(add, servo.config().address)->getChildByName("Text_name"));
    EXPECT_EQ(name->getString(), text("test_rudder_small") + std::to_string(number));
    // Nothing is current yet: no row is marked.
    EXPECT_FALSE(rowOf(add, servo.config().address)->getChildByName("Button_sure")->isVisible());
}

TEST_F(AddModule, APickedModuleIsConnectedGroupedAndSaved) {
    sim::SimulatedModule& servo = newServo(7);
    const std::string address = servo.config().address;
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    pick(add, address);
    EXPECT_TRUE(add->getTipLayer()->isVisible());
    EXPECT_EQ(tipText(add), text("Connecting device"));
    ASSERT_TRUE(runUntil([&] { return isSaved(address); }));
    EXPECT_EQ(tipText(add), text("tip_add_new_add_success"));
    ConnectDeviceInfo* record = savedRecord(address);
    EXPECT_EQ(record->dstAddr, 7);  // its own address was free
    EXPECT_EQ(record->version, 1002);
    EXPECT_EQ(servo.ownGroup(), service()->getMotorGroupAddress());
    EXPECT_EQ(requestsOf(address, 0x54), 1);  // version
    EXPECT_EQ(requestsOf(address, 0x61), 1);  // mesh data
    EXPECT_EQ(requestsOf(address, 0x56), 0);  // no serial check for a current firmware
    EXPECT_EQ(callCount("deleteAllSubscription 7 7"), 1);
    EXPECT_EQ(net().deviceKeys().count(7), 1u);
    // The module stays current and marked; the tip goes after 2 s.
    EXPECT_EQ(service()->getCurConnectDevice()->deviceBDAddr, address);
    run(2.1);
    EXPECT_FALSE(add->getTipLayer()->isVisible());
    ASSERT_NE(rowOf(add, address), nullptr);
    EXPECT_TRUE(rowOf(add, address)->getChildByName("Image_icon_select")->isVisible());
    EXPECT_TRUE(rowOf(add, address)->getChildByName("Button_sure")->isVisible());
    // Its test button swings the servo at its own address.
    servo.clearActions();
    ASSERT_TRUE(press(rowOf(add, address), "Button_sure"));
    run(1.5);
    EXPECT_FALSE(servo.actions().empty());
    for (const sim::ModuleAction& a : servo.actions()) EXPECT_EQ(a.destination, 7);

    // Leaving with a current module shows the control screen's start overlay.
    ASSERT_TRUE(press(add->getRoot(), "Button_back"));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), nullptr);
    EXPECT_TRUE(layer_->getStartOverlay()->isVisible());
}

// While a picked module is worked on, its shade lies over the list and the refresh button:
// another row or the refresh tapped under it changes nothing, and the module is saved.
TEST_F(AddModule, TheShadeOfAStepTakesTheTouchesMeantForTheScreenBelow) {
    const std::string a = newServo(7).config().address;
    sim::ModuleConfig other = meshtest::servo(4, true, 9);
    other.version = {1, 0, 0, 2};
    const std::string b = net().addModule(other).config().address;
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(runUntil(
        [&] { return add->getRefreshButton()->isEnabled() && rowOf(add, a) && rowOf(add, b); }, 3000));
    pick(add, a);
    ASSERT_TRUE(runUntil([&] { return tipText(add) == text("tip_check_version"); }));
    const std::size_t rows = add->getDeviceList()->getItems().size();
    const int scans = callCount("startScan");

    ASSERT_TRUE(tap(rowOf(add, b)));
    frame();
    ASSERT_TRUE(tap(add->getRefreshButton()));
    frame();
    EXPECT_TRUE(add->getTipLayer()->isVisible());
    EXPECT_EQ(add->getDeviceList()->getItems().size(), rows);
    EXPECT_EQ(add->getRefreshButton()->getTitleText(), text("refresh"));
    EXPECT_EQ(callCount("startScan"), scans);
    ASSERT_NE(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(service()->getCurConnectDevice()->deviceBDAddr, a);

    ASSERT_TRUE(runUntil([&] { return isSaved(a); }));
    EXPECT_FALSE(isSaved(b));
    EXPECT_EQ(service()->getCurConnectDevice()->deviceBDAddr, a);
    // Once the shade has gone, the list takes touches again.
    ASSERT_TRUE(runUntil([&] { return !add->getTipLayer()->isVisible(); }));
    ASSERT_TRUE(tap(add->getRefreshButton()));
    frame();
    EXPECT_EQ(callCount("startScan"), scans + 1);
}

TEST_F(AddModule, AnAddressThatClashesIsMovedAndTheModulePickedAgainPassesTheCheck) {
    sim::SimulatedModule& servo = newServo(5);  // the saved motor's address
    const std::string address = servo.config().address;
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    pick(add, address);
    ASSERT_TRUE(runUntil([&] { return dialogSaying(add, "tip_modify_address_success") != nullptr; }));
    EXPECT_EQ(servo.config().unicast, 6);  // the first address above that no saved module uses
    EXPECT_FALSE(add->getIsModifyPending());
    EXPECT_FALSE(isSaved(address));
    ASSERT_TRUE(confirm(dialogSaying(add, "tip_modify_address_success")));
    pick(add, address);
    ASSERT_TRUE(runUntil([&] { return isSaved(address); }));
    EXPECT_EQ(savedRecord(address)->dstAddr, 6);
    EXPECT_EQ(requestsOf(address, 0x40), 1);
}

// The tip shown when a moved address is never confirmed, in each language.
const std::pair<const char*, const char*> kModifyTimeoutTips[] = {
    {"skin001/en/data.xml", "Address change timed out"}, {"skin001/ch/data.xml", "修改地址超时"}};

class AddressNeverConfirmed : public AddModule,
                              public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(AddressNeverConfirmed, ShowsTheTimeOutTipAndOffersARetry) {
    CultrureService::getInstance()->init(GetParam().first);
    sim::SimulatedModule& servo = newServo(5);  // the saved motor's address
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    pick(add, servo.config().address);
    ASSERT_TRUE(runUntil([&] { return add->getIsModifyPending(); }));
    servo.faults().silent = true;  // the address request goes unanswered
    run(NewWirelessCarAddNewDevice::kModifySeconds + 0.2);
    EXPECT_FALSE(add->getIsModifyPending());
    EXPECT_EQ(add->getTipLayer()->getTipText()->getString(), GetParam().second);
    EXPECT_NE(dialogSaying(add, "tip_add_new_modify_address_fail"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AddressNeverConfirmed, ::testing::ValuesIn(kModifyTimeoutTips));

TEST_F(AddModule, TheVersionDecidesBetweenOfferSerialCheckAndMeshData) {
    // Catalogue entries of both kinds at 300 or more make an offer possible.
    catalogue(R"([{"type":"1","sensorVersion":"1.0.0.3","updataContent":"m"},)"
              R"({"type":"2","sensorVersion":"1.0.0.5","updataContent":"servo notes"}])");
    struct Case {
        const char* name;
        std::array<std::uint8_t, 4> version;
        int serialChecks;
        bool offered;
    };
    const Case cases[] = {
        {"200 is offered at once", {0, 2, 0, 0}, 0, true},
        {"250 checks its serial first", {0, 2, 5, 0}, 1, true},
        {"below the catalogue checks its serial first", {1, 0, 0, 2}, 1, true},
        {"current goes on to its mesh data", {1, 0, 0, 5}, 0, false},
    };
    sim::SimulatedModule& servo = newServo(7);
    const std::string address = servo.config().address;
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servo.config().version = c.version;
        const int before = requestsOf(address, 0x56);
        service()->disconnect(true);
        run(0.2);
        pick(add, address);
        ASSERT_TRUE(runUntil([&] {
            return add->getChildByName(NewWirelessCarAddNewDevice::kUpdateOfferName) != nullptr ||
                   isSaved(address);
        }));
        EXPECT_EQ(requestsOf(address, 0x56) - before, c.serialChecks);
        auto* offer =
            dynamic_cast<PopMenu*>(add->getChildByName(NewWirelessCarAddNewDevice::kUpdateOfferName));
        EXPECT_EQ(offer != nullptr, c.offered);
        if (offer) {
            EXPECT_EQ(messageOf(offer), "servo notes");
            offer->removeFromParent();
            add->getTipLayer()->setVisible(false);
        }
    }
}

// The update pop-up opened inside this pop-up takes the back key as its back button: it goes,
// and the pop-up and the screen under it stay.
TEST_F(AddModule, TheBackKeyClosesTheUpdatePopupOpenedInsideIt) {
    popuptest::FirmwareServer fw;
    const std::string image("\x01\x00\x00\x05\x42\x42", 6);
    NewWirelessCarAddNewDevice* add = nullptr;
    sim::SimulatedModule* picked = nullptr;
    ASSERT_NO_FATAL_FAILURE(acceptServoUpdate(fw, image, add, picked));
    sim::SimulatedModule& servo = *picked;
    ASSERT_NE(add->getChildByName(WirelessDeviceUpdateLayer::kSmallName), nullptr);
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(add->getChildByName(WirelessDeviceUpdateLayer::kSmallName), nullptr);
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), add);
    EXPECT_TRUE(dialogsOf(layer_).empty()) << "the screen's leave question opened";
}

TEST_F(AddModule, AnOldModuleIsUpdatedFromThePopupAndItsRestartReported) {
    popuptest::FirmwareServer fw;
    const std::string image("\x01\x00\x00\x05\x42\x42", 6);
    NewWirelessCarAddNewDevice* add = nullptr;
    sim::SimulatedModule* picked = nullptr;
    ASSERT_NO_FATAL_FAILURE(acceptServoUpdate(fw, image, add, picked));
    sim::SimulatedModule& servo = *picked;
    auto* update =
        dynamic_cast<WirelessDeviceUpdateLayer*>(add->getChildByName(WirelessDeviceUpdateLayer::kSmallName));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->getInterfaceUpDateDevice(), add);
    ASSERT_TRUE(press(update->getRoot(), "Button_update"));
    ASSERT_TRUE(confirm(dialogSaying(update, "tip_update_content")));
    ASSERT_TRUE(runUntil([&] { return dialogSaying(update, "update_success") != nullptr; }));
    ASSERT_TRUE(confirm(dialogSaying(update, "update_success")));
    EXPECT_EQ(add->getChildByName(WirelessDeviceUpdateLayer::kSmallName), nullptr);
    EXPECT_EQ(tipText(add), text("tip_update_success_1"));
    // The module restarts on the new image; the control screen hands the loss to the pop-up.
    ASSERT_TRUE(runUntil([&] { return dialogSaying(add, "tip_update_success") != nullptr; }));
    EXPECT_EQ(servo.config().version[3], 5);
    EXPECT_TRUE(dialogsOf(layer_).empty());
    EXPECT_FALSE(isSaved(servo.config().address));  // picked again, it goes on from its new version
    ASSERT_TRUE(confirm(dialogSaying(add, "tip_update_success")));
    pick(add, servo.config().address);
    ASSERT_TRUE(runUntil([&] { return isSaved(servo.config().address); }));
    EXPECT_EQ(savedRecord(servo.config().address)->version, 1005);
}

TEST_F(AddModule, AnOfferNeedsCatalogueEntriesOfBothKinds) {
    catalogue(R"([{"type":"2","sensorVersion":"1.0.0.5","updataContent":"servo notes"}])");
    sim::SimulatedModule& servo = newServo(7, {0, 1, 5, 0});
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    pick(add, servo.config().address);
    ASSERT_TRUE(runUntil([&] { return dialogSaying(add, "tip_not_find_update_data2") != nullptr; }));
    EXPECT_EQ(add->getChildByName(NewWirelessCarAddNewDevice::kUpdateOfferName), nullptr);
    ASSERT_TRUE(confirm(dialogSaying(add, "tip_not_find_update_data2")));
    // The catalogue is asked for again, the module dropped and forgotten, the scan started anew.
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(add->getRefreshButton()->getTitleText(), "10S");
}

TEST_F(AddModule, AnUnansweredQueryIsSentThreeTimesThenOffersARetry) {
    sim::SimulatedModule& servo = newServo(7);
    const std::string address = servo.config().address;
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    pick(add, address);
    ASSERT_TRUE(runUntil([&] { return service()->getCurConnectDevice() != nullptr; }));
    servo.faults().silent = true;
    ASSERT_TRUE(runUntil([&] { return requestsOf(address, 0x54) == 1; }));
    run(10.2);
    EXPECT_EQ(requestsOf(address, 0x54), 3);
    EXPECT_EQ(dialogSaying(add, "tip_add_new_checkVersonFail"), nullptr);
    run(5.0);
    PopMenu* retry = dialogSaying(add, "tip_add_new_checkVersonFail");
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(add->getTipLayer()->isVisible());
    // Leaving is refused while the dialog is open.
    ASSERT_TRUE(press(add->getRoot(), "Button_back"));
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), add);
    servo.faults().silent = false;
    ASSERT_TRUE(confirm(retry));
    ASSERT_TRUE(runUntil([&] { return isSaved(address); }));
    EXPECT_EQ(requestsOf(address, 0x54), 4);
}

TEST_F(AddModule, TheFourthGroupFailureInThePopupsLifeSavesAnyway) {
    sim::SimulatedModule& servo = newServo(7);
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    linkTo(servo.config());
    servo.faults().silent = true;  // only the test answers the group step
    const int group = service()->getMotorGroupAddress();
    int fail = 0;
    add->scheduleAddSubAddress();
    // Reports for another module or another group change nothing.
    AddSubState other{0, 99, group};
    raise(meshevent::kAddSubState, &other);
    AddSubState elsewhere{1, 7, group + 1};
    raise(meshevent::kAddSubState, &elsewhere);
    EXPECT_EQ(add->getSetGroupFailures(), 0);
    for (int i = 0; i < 3; ++i) {
        raise(meshevent::kAddSubStateSelf, &fail);
        EXPECT_EQ(add->getSetGroupFailures(), i + 1);
        EXPECT_FALSE(isSaved(servo.config().address));
    }
    // The fourth failure, a time-out this time, saves the module all the same.
    run(4.1);
    EXPECT_TRUE(isSaved(servo.config().address));
    EXPECT_EQ(add->getSetGroupFailures(), 4);
    run(2.1);
    EXPECT_FALSE(add->getTipLayer()->isVisible());
    // A late success answer finds no pending step: nothing is saved again.
    int ok = 1;
    raise(meshevent::kAddSubStateSelf, &ok);
    EXPECT_FALSE(add->getTipLayer()->isVisible());
}

TEST_F(AddModule, LeavingWithoutAModuleOpensTheAutomaticConnection) {
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    popups_.clear();
    ASSERT_TRUE(press(add->getRoot(), "Button_back"));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), nullptr);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0], std::make_pair(WirelessCarControlLayer::kAutoConnectTag, false));
}

TEST_F(AddModule, WithBluetoothOffOneDialogWaitsAndTheScanStartsWhenItComesOn) {
    net().setBluetoothOn(false);
    NewWirelessCarAddNewDevice* add = openAdd();
    ASSERT_NE(add, nullptr);
    run(3.0);
    int offDialogs = 0;
    for (PopMenu* d : dialogsOf(add)) offDialogs += d->getName() == NewWirelessCarAddNewDevice::kBlueOffName;
    EXPECT_EQ(offDialogs, 1);
    net().setBluetoothOn(true);
    run(1.1);
    EXPECT_EQ(add->getChildByName(NewWirelessCarAddNewDevice::kBlueOffName), nullptr);
    EXPECT_FALSE(add->getRefreshButton()->isEnabled());  // counting down
}

}  // namespace

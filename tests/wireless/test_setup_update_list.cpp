// The module firmware update list over simulated modules: its rows, the refresh countdown, the
// connection, the version and serial decisions, and what the loss of the link reports.
#include <gtest/gtest.h>

#include <string>

#include "SetupTestKit.h"
#include "engine/UserDefault.h"
#include "engine/ui/ListView.h"
#include "mesh/WirelessBlueService.h"
#include "rapidjson/document.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"

namespace {

using setuptest::SetupTest;
using List = NewWirelessCarDeviceUpdateLayer;

class UpdateList : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        List::hooks() = {};
    }
    void TearDown() override {
        List::hooks() = {};
        SetupTest::TearDown();
    }
    // Two modules of no saved car on the air; the catalogue lists motor firmware 1.0.0.5.
    void modules(int motorVersion = 2) {
        sim::ModuleConfig m = meshtest::motor(2, true, 9);
        m.version = {1, 0, 0, static_cast<std::uint8_t>(motorVersion)};
        motor_ = &net().addModule(m);
        servo_ = &net().addModule(meshtest::servo(2, true, 10));
        rapidjson::Document document;
        document.Parse(R"([{"type":"1","sensorVersion":"1.0.0.5","updataContent":"faster start"},)"
                       R"({"type":"2","sensorVersion":"1.0.0.2","updataContent":"steady"}])");
        service()->updateFirmwareMap(document);
    }
    // The list as the app opens it: the automatic configuration of the car's screen offers the
    // update and its OK opens the list over the configuration.
    List* open() {
        if (!config()) openCar();
        NewWirelessCarAutoConfig* setup = config();
        EXPECT_NE(setup, nullptr);
        if (!setup) return nullptr;
        setup->showUpdateLayer();
        PopMenu* offer = promptSaying(setup, "ner_car_tip_need_update");
        EXPECT_NE(offer, nullptr);
        if (!offer) return nullptr;
        confirm(offer);
        auto* list = dynamic_cast<List*>(setup->getChildByName(NewWirelessCarAutoConfig::kUpdateListName));
        EXPECT_NE(list, nullptr);
        return list;
    }
    static std::string nameOf(engine::Node* item) {
        auto* text = dynamic_cast<engine::ui::Text*>(item->getChildByName("Text_name"));
        return text ? text->getString() : std::string();
    }
    // Taps the row of the module with the address.
    void tapRow(List* list, const std::string& address) {
        for (engine::ui::Widget* item : list->getDeviceListView()->getItems()) {
            auto* module = dynamic_cast<ConnectDeviceInfo*>(item->getUserObject());
            if (module && module->deviceBDAddr == address) {
                ASSERT_TRUE(tap(item->getChildByName("Text_name")));
                frame();
                return;
            }
        }
        FAIL() << "no row for " << address;
    }
    sim::SimulatedModule* motor_ = nullptr;
    sim::SimulatedModule* servo_ = nullptr;
};

TEST_F(UpdateList, TheRefreshButtonCountsTheScanDownAndTheRowsTellEachModulesState) {
    modules();
    List* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRefreshButton()->getTitleText(), "10S");
    EXPECT_FALSE(list->getRefreshButton()->isEnabled());
    run(1.05);
    EXPECT_EQ(list->getRefreshButton()->getTitleText(), "9S");
    ASSERT_EQ(list->getDeviceListView()->getItems().size(), 2u);
    // No version read yet; the number the link gave each module when it first saw it.
    const int motorNumber =
        engine::UserDefault::getInstance()->getIntegerForKey(motor_->config().address.c_str(), 0);
    EXPECT_EQ(nameOf(list->getDeviceListView()->getItem(0)),
              t("test_motor") + std::to_string(motorNumber) + "-" + t("title_update_null"));
    run(9.0);
    EXPECT_EQ(list->getRefreshButton()->getTitleText(), t("refresh"));
    EXPECT_TRUE(list->getRefreshButton()->isEnabled());
    EXPECT_FALSE(list->isScheduled(List::kScanKey));
}

TEST_F(UpdateList, AnOldModuleIsOfferedTheUpdateAndTheLayerHooksAreUsed) {
    struct Case {
        int version;  // the module's last version byte: 1.0.0.x
        const char* dialog;
    };
    // 1002 > 200: the serial check first, then the offer. 1005: up to date.
    const Case cases[] = {{2, "faster start"}, {5, "ner_car_tip_not_need_update"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        if (!motor_) modules();
        motor_->config().version = {1, 0, 0, static_cast<std::uint8_t>(c.version)};
        List* list = open();
        ASSERT_NE(list, nullptr);
        run(1.5);
        tapRow(list, motor_->config().address);
        EXPECT_TRUE(list->getTipLayer()->isVisible());
        EXPECT_EQ(list->getTipLayer()->getTipText()->getString(), t("Connecting device"));
        ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 2));
        EXPECT_TRUE(list->isScheduled(List::kShowKey));  // a second before the version query
        const std::string expected = c.version == 5 ? t(c.dialog) : std::string(c.dialog);
        ASSERT_TRUE(runUntil(
            [&]() {
                for (PopMenu* d : prompts(list))
                    if (messageOf(d) == expected) return true;
                return false;
            },
            3))
            << expected;
        // The linked module is the first row, drawn selected, with its update button.
        engine::Node* first = list->getDeviceListView()->getItem(0);
        EXPECT_EQ(dynamic_cast<ConnectDeviceInfo*>(first->getUserObject()), service()->getCurConnectDevice());
        EXPECT_TRUE(first->getChildByName("Image_icon_select")->isVisible());
        EXPECT_TRUE(first->getChildByName("Button_sure")->isVisible());
        EXPECT_FALSE(first->getChildByName("Button_sure_0")->isVisible());
        if (c.version == 2) {
            EXPECT_EQ(nameOf(first).substr(nameOf(first).find('-') + 1), t("title_need_update"));
            int made = 0;
            List::hooks().create = [&made](List*, WirelessCarFirmwareData* entry) -> engine::Node* {
                ++made;
                EXPECT_NE(entry, nullptr);
                return engine::Node::create();
            };
            PopMenu* offer = nullptr;
            for (PopMenu* d : prompts(list))
                if (messageOf(d) == expected) offer = d;
            EXPECT_EQ(offer->getName(), List::kPromptName);
            confirm(offer);
            EXPECT_EQ(made, 1);
            EXPECT_NE(list->getChildByName(List::kUpdateLayerName), nullptr);
            // The update layer reports success; the module restarts and drops its link.
            list->updateDeviceSuccess();
            EXPECT_EQ(list->getTipLayer()->getTipText()->getString(), t("tip_update_success_1"));
            run(5.1);
            EXPECT_FALSE(list->getTipLayer()->isVisible());
            list->deviceDisConnect();
            EXPECT_NE(promptSaying(list, "tip_update_success"), nullptr);
            EXPECT_FALSE(list->getIsUpdateFinished());
            list->deviceDisConnect();  // a second loss is a plain one
            EXPECT_NE(promptSaying(list, "tip_device_disconnect"), nullptr);
        }
        list->removeFromParent();
        frame();
    }
}

// A catalogue that loses the module's entry during the serial check: the offer's notes say
// so, in each language.
const std::pair<const char*, const char*> kNoEntryNotes[] = {{"skin001/en/data.xml", "Update test"},
                                                             {"skin001/ch/data.xml", "更新测试"}};

class EntryGoneDuringTheCheck : public UpdateList,
                                public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(EntryGoneDuringTheCheck, TheOfferSaysItHasNoNotes) {
    CultrureService::getInstance()->init(GetParam().first);
    modules();
    List* list = open();
    ASSERT_NE(list, nullptr);
    run(1.5);
    tapRow(list, motor_->config().address);
    ASSERT_TRUE(runUntil([list]() { return list->isScheduled(List::kSerialKey); }, 5));
    rapidjson::Document servoOnly;
    servoOnly.Parse(R"([{"type":"2","sensorVersion":"1.0.0.2","updataContent":"steady"}])");
    service()->updateFirmwareMap(servoOnly);
    ASSERT_TRUE(runUntil(
        [&]() {
            for (PopMenu* d : prompts(list))
                if (messageOf(d) == GetParam().second) return true;
            return false;
        },
        6));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EntryGoneDuringTheCheck, ::testing::ValuesIn(kNoEntryNotes));

TEST_F(UpdateList, ASilentModuleIsAskedThreeTimesThenPrompted) {
    modules();
    motor_->faults().silent = true;
    List* list = open();
    ASSERT_NE(list, nullptr);
    run(1.5);
    tapRow(list, motor_->config().address);
    ASSERT_TRUE(runUntil([list]() { return list->isScheduled(List::kVersionKey); }, 3));
    run(14.8);
    EXPECT_TRUE(prompts(list).empty());
    run(0.3);
    PopMenu* prompt = promptSaying(list, "get_version_fail");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(list->getTipLayer()->isVisible());
    // The phone's back key first closes the dialog as its Cancel, then closes the list, and
    // the configuration under it searches again.
    engine::RefPtr<List> keep(list);
    NewWirelessCarAutoConfig* setup = config();
    int closed = 0;
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        List::kClosedEvent, [&closed](engine::EventCustom*) { ++closed; });
    ASSERT_EQ(prompt->getKind(), 2);
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(list->getParent(), setup);
    EXPECT_TRUE(prompts(list).empty());
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_EQ(config(), setup);  // the car's screen and its configuration stay
    EXPECT_TRUE(setup->isScheduled(NewWirelessCarAutoConfig::kSearchKey));
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// The tip shown when a module never connects, in each language.
const std::pair<const char*, const char*> kConnectFailedTips[] = {
    {"skin001/en/data.xml", "Could not connect the module"}, {"skin001/ch/data.xml", "连接设备失败"}};

class NeverConnecting : public UpdateList,
                        public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NeverConnecting, OffersReconnectingTheSameModule) {
    CultrureService::getInstance()->init(GetParam().first);
    modules();
    List* list = open();
    ASSERT_NE(list, nullptr);
    run(1.5);
    net().setVanished(motor_->config().address, true);
    tapRow(list, motor_->config().address);
    const std::size_t connects = callsStarting("connect ").size();
    tapRow(list, motor_->config().address);  // an attempt is pending: no second one
    EXPECT_EQ(callsStarting("connect ").size(), connects);
    run(10.1);
    EXPECT_EQ(list->getTipLayer()->getTipText()->getString(), GetParam().second);
    PopMenu* prompt = promptSaying(list, "tip_connect_fail");
    ASSERT_NE(prompt, nullptr);
    net().setVanished(motor_->config().address, false);
    confirm(prompt);
    run(0.2);
    EXPECT_EQ(callsStarting("connect ").size(), connects + 1);
    EXPECT_EQ(callsStarting("connect ").back(), "connect " + motor_->config().address);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, NeverConnecting, ::testing::ValuesIn(kConnectFailedTips));

}  // namespace

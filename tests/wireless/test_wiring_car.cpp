// The car's screens wired together as the app wires them, driven by touches over simulated
// modules: the settings hub and its panels, the group help, the one-time control guide, the
// add-module pop-up from the automatic connection, the clearing pop-up with what leaving it
// reopens, and the module update list with its update layer.
#include <gtest/gtest.h>

#include <string>

#include "SetupTestKit.h"
#include "app/root/WirelessCarWiring.h"
#include "control/AllInstructionScene.h"
#include "engine/UserDefault.h"
#include "engine/ui/ListView.h"
#include "mesh/WirelessBlueService.h"
#include "engine/TouchTarget.h"
#include "engine/ui/ListView.h"
#include "rapidjson/document.h"
#include "support/ScreenAudit.h"
#include "wireless/NewWirelessCarAddNewDevice.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"
#include "wireless/WirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarClearConfigHelpLayer.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarSetLayer.h"
#include "wireless/WirelessConfigMortorLayer.h"
#include "wireless/WirelessConfigSteerLayer.h"
#include "wireless/WirelessDeviceGroup.h"
#include "wireless/WirelessDevicePriority.h"
#include "wireless/WirelessDeviceUpdateLayer.h"
#include "wireless/WirelessGroupHelpLayer.h"
#include "wireless/WirelessMusicConfigLayer.h"
#include "wireless/WirelessPerfenceSetLayer.h"

namespace {

using Control = WirelessCarControlLayer;

// Fixture for the car's screen as a whole. The order matters: `savedCar()` puts the stored car and
// its modules in place first, then `openWired()` builds the screen and sets `layer_`, and the
// other helpers read `layer_`, so they need an opened screen.
class CarWiring : public setuptest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // 1 leaves the control guide still to be shown; showing it stores 2. Setting it here keeps
        // a 2 stored by an earlier test from hiding the guide.
        engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 1);
    }
    void TearDown() override { SetupTest::TearDown(); }
    // The control screen as the screen table makes it.
    Control* openWired() {
        // `createScene()` returns the scene, not the control layer inside it, so the layer is
        // taken from the static pointer.
        engine::Scene* scene = Control::createScene();
        layer_ = Control::s_pWirelessCarControlLayer;
        EXPECT_NE(layer_, nullptr);
        if (!layer_) return nullptr;
        // The wiring goes on before the scene starts running, so that whatever the screen opens on
        // entering already finds its handlers. The frames after `replaceScene` let the switch take
        // effect before a test touches anything.
        WirelessCarWiring::attach(layer_);
        director()->replaceScene(scene);
        frame();
        frame();
        return layer_;
    }
    // A car saved earlier, on the air: motor unicast 5, servo unicast 6.
    // `silent` modules answer nothing, so that the events a test raises are the only reports.
    void savedCar(bool silent = false) {
        // The stored entries and the modules on the air come from the same `meshtest` calls with
        // the same arguments, so the saved car and the simulated one match.
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(1, true, 5), 2) +
                        "," + meshtest::storedJson(meshtest::servo(1, true, 6), 3) + "]}");
        const int group = service()->getMotorGroupAddress();
        // The loop works through pointers to the modules the simulated net holds. Changing copies
        // would leave the modules on the air unsubscribed and answering.
        for (sim::SimulatedModule* module :
             {&net().addModule(meshtest::motor(1, true, 5)), &net().addModule(meshtest::servo(1, true, 6))}) {
            module->subscribe(group);
            module->faults().silent = silent;
        }
    }
    template <typename T>
    static T* childOf(engine::Node* parent) {
        // Looks at direct children, not deeper, and returns the first one of type T or derived
        // from it, else null. The parent must not be null.
        for (engine::Node* child : parent->getChildren())
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        return nullptr;
    }
    bool press(engine::Node* parent, const char* name) {
        // A null parent counts as a missing node: the failure is recorded with the node's name and
        // false comes back, so the caller's ASSERT_TRUE stops there instead of crashing.
        engine::Node* node = parent ? testsupport::findNode(parent, name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node && tap(node);
    }
    // The clearing pop-up's own help closes; then the back key leaves it.
    void leaveClear(WirelessCarClearConfigLayer* clear) {
        // The pop-up's help needs a moment to appear over it. A failed ASSERT in here ends this
        // helper, not the calling test, whose own check that the pop-up is gone still runs.
        run(0.2);
        auto* help = childOf<WirelessCarClearConfigHelpLayer>(clear);
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(press(help->getRoot(), "Button_exit"));
        frame();
        testsupport::sendBackKey();
        frame();
    }
    WirelessCarClearConfigLayer* clearLayer() const {
        // Null means either that nothing carries the tag or that the node carrying it is of
        // another type. The tests use it both ways, to see the pop-up open and to see it closed.
        return dynamic_cast<WirelessCarClearConfigLayer*>(layer_->getChildByTag(Control::kClearConfigTag));
    }
    // A saved car connected and started by finger (its guide seen before), then the settings
    // hub opened by its button.
    void openSettingsHub(WirelessCarSetLayer*& hub) {
        savedCar();
        // Overrides the 1 from `SetUp()`. With 1 the start button would bring up the guide, which
        // would lie over the settings button tapped below.
        engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 2);
        ASSERT_NE(openWired(), nullptr);
        ASSERT_NE(connect(), nullptr);
        run(1.0);
        ASSERT_TRUE(press(connect()->getRootNode(), "Button_connect"));
        // The overlay appears once the connection is through, which takes simulated seconds; 12 is
        // the limit, not a fixed wait.
        ASSERT_TRUE(runUntil([this]() { return layer_->getStartOverlay()->isVisible(); }, 12));
        ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
        frame();
        ASSERT_TRUE(tap(layer_->getButton(Control::kSettings)));
        run(1.0);
        // The hub goes back through the reference parameter because ASSERT macros need a function
        // returning void. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on
        // with a null hub.
        hub = dynamic_cast<WirelessCarSetLayer*>(layer_->getChildByTag(Control::kSettingsTag));
        ASSERT_NE(hub, nullptr);
    }
    // A row of the hub's list is touched on its name.
    static engine::Node* rowText(WirelessCarSetLayer* hub, int row) {
        // The row number serves twice: as the item's index in the list and as the tag of the name
        // text inside that item.
        engine::Node* item = hub->getListView()->getItem(row);
        return item ? item->getChildByTag(row) : nullptr;
    }
    // The control guide and the group help are children of the running scene, not of the control
    // layer, so tests search for them from here.
    engine::Node* scene() const { return director()->getRunningScene(); }
};

TEST_F(CarWiring, TheStartButtonShowsTheControlGuideOnceAndTheHubOpensEachCarPanel) {
    savedCar();
    ASSERT_NE(openWired(), nullptr);
    ASSERT_NE(connect(), nullptr);
    run(1.0);
    ASSERT_TRUE(press(connect()->getRootNode(), "Button_connect"));
    ASSERT_TRUE(runUntil([this]() { return layer_->getStartOverlay()->isVisible(); }, 12));
    // Checked before the press, so that the guide found afterwards is known to come from the start
    // button and not from the connection.
    EXPECT_EQ(childOf<AllInstructionScene>(scene()), nullptr);
    ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
    frame();
    auto* guide = childOf<AllInstructionScene>(scene());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), 600);
    // The fallback is 1, so a missing key fails the check as surely as an unchanged one.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("CONTROL_KEY_GUIDE", 1), 2);
    // The guide's seven steps are touched away.
    engine::Vec2 middle;
    // The lever merely supplies a point on the screen. It is worked out once, before the loop, and
    // each touch there lands on the guide lying above.
    ASSERT_TRUE(testsupport::fingerPointOf(layer_->getSpeedLever(), &middle));
    // Twelve is a bound above the seven steps. The loop ends as soon as the guide is gone, and a
    // guide that never closes fails the check below instead of hanging the test.
    for (int i = 0; i < 12 && childOf<AllInstructionScene>(scene()); ++i) {
        testsupport::touchBegan(middle);
        testsupport::touchEnded(middle);
        frame();
    }
    EXPECT_EQ(childOf<AllInstructionScene>(scene()), nullptr);
    layer_->checkCreateGuide();  // ready to drive again: no second guide
    frame();
    EXPECT_EQ(childOf<AllInstructionScene>(scene()), nullptr);

    ASSERT_TRUE(tap(layer_->getButton(Control::kSettings)));
    run(1.0);
    auto* hub = dynamic_cast<WirelessCarSetLayer*>(layer_->getChildByTag(Control::kSettingsTag));
    ASSERT_NE(hub, nullptr);
    struct Row {
        int row;
        bool (*is)(engine::Node*);
    };
    // Each row carries its own type test, as the panels are told apart by class alone. The sound
    // row stands last, so the other rows are tapped before the list has been scrolled.
    const Row rows[] = {
        {WirelessCarSetLayer::kPreference,
         [](engine::Node* n) { return dynamic_cast<WirelessPerfenceSetLayer*>(n) != nullptr; }},
        {WirelessCarSetLayer::kPriority,
         [](engine::Node* n) { return dynamic_cast<WirelessDevicePriority*>(n) != nullptr; }},
        {WirelessCarSetLayer::kGroup,
         [](engine::Node* n) { return dynamic_cast<WirelessDeviceGroup*>(n) != nullptr; }},
        {WirelessCarSetLayer::kSound,
         [](engine::Node* n) { return dynamic_cast<WirelessMusicConfigLayer*>(n) != nullptr; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        if (r.row >= WirelessCarSetLayer::kSound) {
            // Below the four rows in sight: a finger pushes the list up first.
            engine::Node* list = hub->getListView();
            // The drag starts low in the list and climbs in steps of 25: +25, +50, up to +150,
            // where the finger is also lifted. The moves make it a scroll rather than a tap on a
            // row, and the half second after it lets the list come to rest before the next tap.
            const engine::Vec2 from = list->convertToWorldSpace(engine::Vec2(150.0f, 30.0f));
            testsupport::touchBegan(from);
            for (int step = 1; step <= 6; ++step)
                testsupport::touchMoved(from + engine::Vec2(0.0f, 25.0f * step));
            testsupport::touchEnded(from + engine::Vec2(0.0f, 150.0f));
            run(0.5);
        }
        ASSERT_TRUE(tap(rowText(hub, r.row)));
        frame();
        ASSERT_NE(hub->getShownPanel(), nullptr);
        EXPECT_TRUE(r.is(hub->getShownPanel()));
    }

    // The group panel's help button opens the group help over everything.
    ASSERT_TRUE(tap(rowText(hub, WirelessCarSetLayer::kGroup)));
    frame();
    auto* group = dynamic_cast<WirelessDeviceGroup*>(hub->getShownPanel());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(press(group, "Button_help"));
    frame();
    auto* help = childOf<WirelessGroupHelpLayer>(scene());
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(press(help->getRoot(), "Button_exit"));
    frame();
    EXPECT_EQ(childOf<WirelessGroupHelpLayer>(scene()), nullptr);
}

// The group panel, opened from the hub's row with the car linked, shows its servo and motor
// rows whole inside the hub's box, each clear of the others.
TEST_F(CarWiring, TheHubsGroupPanelShowsItsRowsWhole) {
    WirelessCarSetLayer* hub = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSettingsHub(hub));
    ASSERT_TRUE(tap(rowText(hub, WirelessCarSetLayer::kGroup)));
    // The rows depend on what the linked car reports, hence the longer wait. The check for motors
    // below keeps the loops from passing on empty lists.
    run(3.0);
    auto* group = dynamic_cast<WirelessDeviceGroup*>(hub->getShownPanel());
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->getMotors().empty());
    engine::Node* box = testsupport::findNode(hub, "panelBox");
    ASSERT_NE(box, nullptr);
    // Box and rows have different parents, so they are compared as world rectangles.
    const engine::Rect inside = engine::TouchTarget::worldRect(box);
    // Findings are gathered in one string and checked once at the end, so a single run names every
    // misplaced row instead of stopping at the first.
    std::string all;
    for (engine::ui::ListView* list : {group->getServoList(), group->getMotorList()}) {
        for (engine::ui::Widget* row : list->getItems()) {
            const engine::Rect r = engine::TouchTarget::worldRect(row);
            // The comparisons are strict, so a row may touch the box's edge. In a box from 100 to
            // 500, a row from 100 to 500 passes and one reaching 501 is reported.
            if (r.getMinX() < inside.getMinX() || r.getMaxX() > inside.getMaxX() ||
                r.getMinY() < inside.getMinY() || r.getMaxY() > inside.getMaxY())
                all += screenaudit::pathOf(row) + ": reaches past the box, " + std::to_string(r.getMinX()) +
                       ".." + std::to_string(r.getMaxX()) + " in " + std::to_string(inside.getMinX()) + ".." +
                       std::to_string(inside.getMaxX()) + "\n";
        }
    }
    // The audits start at the hub, not at the panel, so the hub's own rows are examined together
    // with what the panel draws.
    for (const std::string& line : screenaudit::auditTouchables(hub)) all += line + "\n";
    for (const std::string& line : screenaudit::auditTexts(hub)) all += line + "\n";
    for (const std::string& line : screenaudit::auditCoveredTexts(hub)) all += line + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

// The back key closes the group help as its exit button does; the hub under it stays open
// for the next back key.
TEST_F(CarWiring, TheBackKeyClosesTheGroupHelpAndLeavesTheHubOpen) {
    WirelessCarSetLayer* hub = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSettingsHub(hub));
    ASSERT_TRUE(tap(rowText(hub, WirelessCarSetLayer::kGroup)));
    frame();
    auto* group = dynamic_cast<WirelessDeviceGroup*>(hub->getShownPanel());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(press(group, "Button_help"));
    frame();
    ASSERT_NE(childOf<WirelessGroupHelpLayer>(scene()), nullptr);

    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(childOf<WirelessGroupHelpLayer>(scene()), nullptr);
    // Compares with the pointer taken earlier: it must be the same hub still open, not one closed
    // and opened again.
    EXPECT_EQ(layer_->getChildByTag(Control::kSettingsTag), hub);
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(Control::kSettingsTag), nullptr);
    // The second back key must stop at the hub; the car's screen itself stays.
    EXPECT_EQ(Control::s_pWirelessCarControlLayer, layer_);
}

// The preference panel, opened from the hub's row, lies wholly inside the hub's box: its
// picture, title, switch and hint.
TEST_F(CarWiring, TheHubsPreferencePanelStaysInsideTheBox) {
    WirelessCarSetLayer* hub = nullptr;
    ASSERT_NO_FATAL_FAILURE(openSettingsHub(hub));
    ASSERT_TRUE(tap(rowText(hub, WirelessCarSetLayer::kPreference)));
    run(0.5);
    auto* preference = dynamic_cast<WirelessPerfenceSetLayer*>(hub->getShownPanel());
    ASSERT_NE(preference, nullptr);
    engine::Node* box = testsupport::findNode(hub, "panelBox");
    ASSERT_NE(box, nullptr);
    const engine::Rect inside = engine::TouchTarget::worldRect(box);
    std::string all;
    for (engine::Node* part : preference->getChildren()) {
        // Hidden parts and parts without an area draw nothing that could stick out, so they are
        // passed over. Direct children are measured, not what lies inside them.
        if (!part->isVisible()) continue;
        const engine::Rect r = engine::TouchTarget::worldRect(part);
        if (r.size.width <= 0.0f || r.size.height <= 0.0f) continue;
        if (r.getMinX() < inside.getMinX() || r.getMaxX() > inside.getMaxX() ||
            r.getMinY() < inside.getMinY() || r.getMaxY() > inside.getMaxY())
            all += screenaudit::pathOf(part) + " (" + part->getDescription() +
                   "): " + std::to_string(r.getMinY()) + ".." + std::to_string(r.getMaxY()) +
                   " past the box's " + std::to_string(inside.getMinY()) + ".." +
                   std::to_string(inside.getMaxY()) + "\n";
    }
    EXPECT_TRUE(all.empty()) << all;
}

TEST_F(CarWiring, TheAutomaticConnectionsAddButtonOpensTheAddModulePopup) {
    savedCar();
    ASSERT_NE(openWired(), nullptr);
    ASSERT_NE(connect(), nullptr);
    ASSERT_TRUE(press(connect()->getRootNode(), "Button_add_new"));
    frame();
    EXPECT_EQ(connect(), nullptr);
    // The tag alone would not prove this: the first-generation motor list is also placed under
    // `kAddDeviceTag` in a later test. The cast tells the two apart.
    auto* add = dynamic_cast<NewWirelessCarAddNewDevice*>(layer_->getChildByTag(Control::kAddDeviceTag));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->getLocalZOrder(), Control::kPopupZ);
}

TEST_F(CarWiring, AModuleWithoutMeshDataSendsTheConnectionToTheClearingPopupAndLeavingComesBack) {
    savedCar(true);
    ASSERT_NE(openWired(), nullptr);
    NewWirelessCarAutoConnectLayer* panel = connect();
    ASSERT_NE(panel, nullptr);
    panel->autoCOnnect();
    // The reports raised below concern the linked module, so the link has to stand first.
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 6));
    frame();
    // The module holds a mesh but gives none of its data: the pop-up offers to clear it.
    int answered = NewWirelessCarAutoConnectLayer::kMeshStateAnswer;
    // With the modules silent, these two raised reports are what the panel decides on: first
    // `kMeshStateAnswer`, then a mesh state of 0. The 0.3 seconds after them give the prompt time
    // to appear.
    raise(meshevent::kSendIsMesh, &answered);
    int other = 0;
    raise(meshevent::kSendMeshState, &other);
    run(0.3);
    confirm(promptSaying(panel, "tip_need_jiebang_2"));
    // Confirming removes the connection panel, so `panel` must not be used from here on.
    EXPECT_EQ(connect(), nullptr);
    WirelessCarClearConfigLayer* clear = clearLayer();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->getLocalZOrder(), Control::kPopupZ);
    // A car is saved and the connection asked: the first-generation connection is what
    // leaving reopens.
    EXPECT_EQ(clear->leavingTag(), Control::kAutoConnectTag);
    leaveClear(clear);
    EXPECT_EQ(clearLayer(), nullptr);
    EXPECT_NE(dynamic_cast<WirelessCarAutoConnectLayer*>(layer_->getChildByTag(Control::kAutoConnectTag)),
              nullptr);
}

TEST_F(CarWiring, AFirstGenerationListsRepairButtonClearsAndLeavingReopensThatList) {
    struct Case {
        int tag;
        engine::Node* (*make)();
        bool (*is)(engine::Node*);
    };
    // Each case pairs a tag with the list that stands under it, and leaving the clearing pop-up
    // must bring back that same type under that same tag.
    const Case cases[] = {
        {Control::kAddDeviceTag, []() -> engine::Node* { return WirelessConfigMortorLayer::create(); },
         [](engine::Node* n) { return dynamic_cast<WirelessConfigMortorLayer*>(n) != nullptr; }},
        {Control::kServoListTag, []() -> engine::Node* { return WirelessConfigSteerLayer::create(); },
         [](engine::Node* n) { return dynamic_cast<WirelessConfigSteerLayer*>(n) != nullptr; }},
    };
    savedCar();
    ASSERT_NE(openWired(), nullptr);
    // The saved car's connection pop-up is put aside: the list stands where it would.
    if (connect()) connect()->removeFromParent();
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::Node* list = c.make();
        ASSERT_NE(list, nullptr);
        // The list is added by hand with the pop-up order and its own tag, because the tag is what
        // the clearing pop-up remembers as the place to return to.
        layer_->addChild(list, Control::kPopupZ, c.tag);
        run(0.2);
        ASSERT_TRUE(press(list, "Text_fix"));
        frame();
        EXPECT_EQ(layer_->getChildByTag(c.tag), nullptr);
        WirelessCarClearConfigLayer* clear = clearLayer();
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->leavingTag(), c.tag);
        leaveClear(clear);
        EXPECT_EQ(clearLayer(), nullptr);
        // Looked up afresh: `list` points to the one removed by the repair button, while this one
        // was made on leaving.
        engine::Node* back = layer_->getChildByTag(c.tag);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(c.is(back));
        // Cleared away so that the next case starts without a list already on the screen.
        back->removeFromParent();
        frame();
    }
}

TEST_F(CarWiring, TheUpdateListsOfferOpensTheUpdateLayerReportingToTheList) {
    sim::ModuleConfig m = meshtest::motor(2, true, 9);
    m.version = {1, 0, 0, 2};
    sim::SimulatedModule& motor = net().addModule(m);
    rapidjson::Document document;
    document.Parse(R"([{"type":"1","sensorVersion":"1.0.0.5","updataContent":"faster start"}])");
    service()->updateFirmwareMap(document);
    auto* list = NewWirelessCarDeviceUpdateLayer::create();
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    frame();
    run(1.5);
    engine::ui::Widget* row = nullptr;
    for (engine::ui::Widget* item : list->getDeviceListView()->getItems()) {
        // Rows carry their module as user object, so the row is found by the module's address and
        // not by its position, which can change.
        auto* module = dynamic_cast<ConnectDeviceInfo*>(item->getUserObject());
        if (module && module->deviceBDAddr == motor.config().address) row = item;
    }
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tap(row->getChildByName("Text_name")));
    frame();
    PopMenu* offer = nullptr;
    // Polled because the offer comes after the link, a one-second pause, the version query and the
    // serial check. `offer` is set anew on each poll and is valid once the wait succeeds.
    ASSERT_TRUE(runUntil(
        [&]() {
            offer =
                dynamic_cast<PopMenu*>(list->getChildByName(NewWirelessCarDeviceUpdateLayer::kPromptName));
            return offer != nullptr;
        },
        4));
    confirm(offer);
    auto* update = dynamic_cast<WirelessDeviceUpdateLayer*>(
        list->getChildByName(NewWirelessCarDeviceUpdateLayer::kUpdateLayerName));
    ASSERT_NE(update, nullptr);
    // The cast gives the list's address as the reporting interface, the form in which the update
    // layer holds it.
    EXPECT_EQ(update->getInterfaceUpDateDevice(), static_cast<InterfaceUpDateDevice*>(list));
    ASSERT_NE(update->getFirmwareData(), nullptr);
    EXPECT_EQ(update->getFirmwareData()->getUpdateContent(), "faster start");
    EXPECT_EQ(update->getLocalZOrder(), NewWirelessCarDeviceUpdateLayer::kUpdateLayerZ);
    // The update layer is a child of the list, so removing the list takes both off the scene.
    list->removeFromParent();
    frame();
}

}  // namespace

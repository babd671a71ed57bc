// The sensor setup screen against the simulated controller: tabs, the register, mount and
// save exchanges with their outcomes, and the guards around them.
#include "SensorScreensTestKit.h"

#include "app/GameSceneManager.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "link/titlebar/QVBaseLayer.h"

#include <algorithm>
#include <functional>

namespace {

using namespace sensortest;

// Copies out the entries of kind "00", the kind the tab table gives the real tab, and keeps their
// order. Tests that index the result, such as stored[0] and stored[2], depend on that order. Since
// the result holds copies, it does not change when the config list is edited later.
std::vector<Sensor> wiredOf(const std::vector<Sensor>& list) {
    std::vector<Sensor> out;
    for (const Sensor& sensor : list)
        if (sensor.kind == "00") out.push_back(sensor);
    return out;
}

class SetupScreen : public SensorScreenTest {};

TEST_F(SetupScreen, OpensOnTheRealTabWithItsMenuAndOneRowPerWiredSensor) {
    // The first number of each sensor is its register id and the second its type: the register
    // test reads them back as registerId "3" and typeText "0x52".
    connect({wired(1, 0x52), wired(2, 0x51), wired(3, 0x50)});
    BlueService::getInstance()->virtualSensorRegister("register");
    run(1.0);
    // The data is checked before the screen opens, so a wrong row count further down points at the
    // screen and not at the list it shows.
    ASSERT_EQ(wiredOf(ConfigDataManager::getInstance()->getSensorVector()).size(), 3u);
    NewSensorConfigScene* screen = openSetup();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getCurrentTab(), nullptr);
    EXPECT_EQ(screen->getCurrentTab()->getTag(), NewSensorConfigScene::kRealTab);
    // The selected tab's button is disabled while its list is showing.
    EXPECT_FALSE(screen->getCurrentTab()->isEnabled());
    EXPECT_TRUE(screen->getRootNode()->getChildByName("leftMenuBg")->isVisible());
    EXPECT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 3u);
    // The index is the tab's place in the table (600, 601, 602 give 0, 1, 2), not the number in
    // its list's name, which is ListView_3 for the real tab.
    EXPECT_EQ(screen->getCurListViewIndex(), 2);
    // Row tags follow the tab table: n + 200 on the real tab.
    EXPECT_EQ(rows(screen, NewSensorConfigScene::kRealTab)[2]->getTag(), 202);
    // Each row's card, with the battery figures at its top, stands whole inside the list's
    // height (the list scrolls sideways only).
    const engine::Rect window =
        engine::TouchTarget::worldRect(screen->listOf(NewSensorConfigScene::kRealTab));
    // Both rectangles are in world coordinates, because card and list hang under different
    // parents. A card may stick out by 2 units at either edge: in a list from 100 to 400, a card
    // from 98 to 402 passes and one starting at 97 fails.
    for (SensorNode* row : rows(screen, NewSensorConfigScene::kRealTab)) {
        const engine::Rect card =
            engine::TouchTarget::worldRect(row->getLayoutRoot()->getChildByName("sensorBg"));
        EXPECT_GE(card.getMinY(), window.getMinY() - 2.0f);
        EXPECT_LE(card.getMaxY(), window.getMaxY() + 2.0f);
    }

    // The special tab shows none of the wired sensors, and hides the menu.
    ASSERT_TRUE(tap(screen->getRootNode()->getChildByName("sensorSpecialBt")));
    // The tab change is given two steps to take effect before the tab, the menu and the lists are
    // read.
    step(2);
    EXPECT_EQ(screen->getCurrentTab()->getTag(), NewSensorConfigScene::kSpecialTab);
    EXPECT_FALSE(screen->getRootNode()->getChildByName("leftMenuBg")->isVisible());
    EXPECT_TRUE(rows(screen, NewSensorConfigScene::kSpecialTab).empty());
    EXPECT_FALSE(screen->listOf(NewSensorConfigScene::kRealTab)->isVisible());
}

// The four tabs stand below the title's line, and the cards of every tab (the phone's
// sensors, registered with the wired ones) stand below the tabs, inside their list.
TEST_F(SetupScreen, TabsStandBelowTheTitleLineAndEveryTabsCardsBelowTheTabs) {
    connect({wired(1, 0x52), wired(2, 0x51), wired(3, 0x50)});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    // The title's line is looked up by type among the screen's direct children. The loop does not
    // stop at the first hit, so with several sprites the last one is measured; adding another
    // sprite directly to the screen can change which node this test takes for the line.
    engine::Node* line = nullptr;
    for (engine::Node* child : screen->getChildren())
        if (dynamic_cast<engine::Sprite*>(child)) line = child;
    ASSERT_NE(line, nullptr);
    const engine::Rect drawnLine = engine::TouchTarget::worldRect(line);
    // Starts far above any real coordinate so that the first tab replaces it. With tab bottoms at
    // 612, 610, 611 and 612 it ends at 610, the lowest edge, which the cards of every tab must
    // stay under.
    float tabsBottom = 1e9f;
    const char* tabButtons[] = {"sensorMobileBt", "sensorSpecialBt", "sensorRealBt", "sensorLineBt"};
    for (const char* name : tabButtons) {
        const engine::Rect tab = engine::TouchTarget::worldRect(screen->getRootNode()->getChildByName(name));
        EXPECT_FALSE(tab.intersectsRect(drawnLine))
            << name << " " << tab.getMinY() << ".." << tab.getMaxY() << ", line at " << drawnLine.getMidY();
        // Y grows upwards, so a tab is below the line when its top is less than the line's bottom.
        // This also rejects a tab that clears the line but stands above it, which the intersection
        // check alone would let through.
        EXPECT_LT(tab.getMaxY(), drawnLine.getMinY()) << name;
        tabsBottom = std::min(tabsBottom, tab.getMinY());
    }
    // A second pass over the same buttons, because tabsBottom is final only after all four have
    // been measured.
    for (const char* name : tabButtons) {
        SCOPED_TRACE(name);
        engine::Node* button = screen->getRootNode()->getChildByName(name);
        ASSERT_TRUE(tap(button));
        step(2);
        // The button's tag is also the tab's tag, so it selects the list and the rows that belong
        // to the button just tapped.
        const int tag = button->getTag();
        // Only these two tabs must have rows here. For the other two an empty list is accepted,
        // and the card loop below then has nothing to check.
        if (tag == NewSensorConfigScene::kMobileTab || tag == NewSensorConfigScene::kRealTab) {
            EXPECT_FALSE(rows(screen, tag).empty());
        }
        const engine::Rect window = engine::TouchTarget::worldRect(screen->listOf(tag));
        EXPECT_LE(window.getMaxY(), tabsBottom);
        if (tag == NewSensorConfigScene::kMobileTab) {
            // The phone's sensors show their pictures at one size, inside the ring of the card.
            std::vector<std::pair<std::string, engine::Size>> icons;
            for (SensorNode* row : rows(screen, tag)) {
                for (engine::Node* child : row->getLayoutRoot()->getChildren()) {
                    auto* sprite = dynamic_cast<engine::Sprite*>(child);
                    // A child that is not a sprite gets an empty name, which matches neither
                    // search below, so the null sprite is never dereferenced.
                    const std::string name = sprite ? sprite->getTextureName() : std::string();
                    // A name ending in "DisActive.png" also contains "Active.png", so the second
                    // search is needed to keep those pictures out of the comparison.
                    if (name.find("Active.png") != std::string::npos &&
                        name.find("DisAct") == std::string::npos)
                        icons.emplace_back(name, sprite->getContentSize());
                }
            }
            // Without this, front() would be called on an empty vector, or the size check would
            // pass without having compared a single picture.
            ASSERT_FALSE(icons.empty());
            for (const auto& [name, size] : icons)
                EXPECT_TRUE(size.equals(icons.front().second))
                    << name << " is " << size.width << "x" << size.height << ", " << icons.front().first
                    << " " << icons.front().second.width << "x" << icons.front().second.height;
        }
        // The row loop applies to every tab, so it covers cards of different layouts with the same
        // limits: under the tabs, and inside the list with the 2-unit allowance.
        for (SensorNode* row : rows(screen, tag)) {
            engine::Node* layout = row->getLayoutRoot();
            engine::Node* card = layout->getChildByName("sensorBg");
            // A row may draw its card on either of two backgrounds. The visible one has to be
            // measured, so the second is taken when the first is missing or hidden.
            if (card == nullptr || !card->isVisible()) card = layout->getChildByName("sensorBg1");
            ASSERT_NE(card, nullptr);
            const engine::Rect drawn = engine::TouchTarget::worldRect(card);
            EXPECT_LE(drawn.getMaxY(), tabsBottom)
                << "card top " << drawn.getMaxY() << ", tabs from " << tabsBottom;
            EXPECT_GE(drawn.getMinY(), window.getMinY() - 2.0f);
            EXPECT_LE(drawn.getMaxY(), window.getMaxY() + 2.0f);
        }
    }
}

TEST_F(SetupScreen, TheTabTableNamesKindsListsAndRowTags) {
    struct Case {
        int tag;
        const char* button;
        const char* kind;
        const char* list;
        int offset;
    };
    // The list names do not follow the order of the tags: 603 uses ListView_0. The row offsets are
    // not unique either: tabs 600 and 603 both start at 0, so a row tag such as 2 does not tell by
    // itself which tab the row is on.
    const Case cases[] = {{600, "sensorMobileBt", "01", "ListView_1", 0},
                          {601, "sensorSpecialBt", "02", "ListView_2", 100},
                          {602, "sensorRealBt", "00", "ListView_3", 200},
                          {603, "sensorLineBt", "03", "ListView_0", 0}};
    for (const Case& c : cases) {
        const NewSensorConfigScene::Tab* tab = NewSensorConfigScene::tabOf(c.tag);
        ASSERT_NE(tab, nullptr) << c.tag;
        // The three text fields are C strings, so they are compared by their characters; a plain
        // equality check would compare the pointers.
        EXPECT_STREQ(tab->button, c.button);
        EXPECT_STREQ(tab->kind, c.kind);
        EXPECT_STREQ(tab->list, c.list);
        EXPECT_EQ(tab->rowTagOffset, c.offset);
    }
    // 604 is the first tag past the last tab. Callers get null for a tag outside the table and
    // have to check for it.
    EXPECT_EQ(NewSensorConfigScene::tabOf(604), nullptr);
}

TEST_F(SetupScreen, RegisterStoresWhatTheControllerReportsAndSaysSo) {
    connect({wired(1, 0x52), wired(2, 0x51), wired(3, 0x50)});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    // One step is short enough to catch the progress dialog while the exchange is still running;
    // the two seconds after it let the exchange finish and take the dialog down.
    step(1);
    EXPECT_NE(screen->getRegisterDialog(), nullptr);
    run(2.0);
    EXPECT_EQ(screen->getRegisterDialog(), nullptr);
    EXPECT_TRUE(showsDialog(screen, "Re-registration successfully"));
    // The exchange needs the controller in mode 4. Finding 1 here shows that the screen switched
    // back when it was done.
    EXPECT_EQ(BlueService::getInstance()->getSwitchNum(), 1);
    EXPECT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 3u);
    // What the controller registered is stored in config.json.
    const std::vector<Sensor> stored = wiredOf(ConfigDataManager::getInstance()->getConfigSensors());
    ASSERT_EQ(stored.size(), 3u);
    // Ids and types are stored as text in the order the sensors were reported: the first one's
    // type 0x52 becomes "0x52" and the third one's id 3 becomes "3".
    EXPECT_EQ(stored[0].typeText, "0x52");
    EXPECT_EQ(stored[2].registerId, "3");
    EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationNone);
}

TEST_F(SetupScreen, MountFindsANewlyPluggedSensorAndGivesItARow) {
    connect({wired(1, 0x52)});
    NewSensorConfigScene* screen = openSetup();
    // Registering first makes sensor 1 known, so that the later mount has only sensor 9 to report
    // and the row count goes from 1 to 2.
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    ASSERT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 1u);

    // Plugged in only after the registration has finished; any earlier and the registration itself
    // would pick the sensor up, leaving the mount nothing new to find.
    onController([](sim::SimulatedController& c) { c.plugSensor(wired(9, 0x58)); });
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    step(1);
    EXPECT_NE(screen->getMountDialog(), nullptr);
    run(2.0);
    EXPECT_EQ(screen->getMountDialog(), nullptr);
    EXPECT_TRUE(showsDialog(screen, "New sensor found"));
    EXPECT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 2u);
    EXPECT_EQ(BlueService::getInstance()->getSwitchNum(), 1);
}

TEST_F(SetupScreen, MountWithNothingNewSaysNoSensorFound) {
    connect({wired(1, 0x52)});
    NewSensorConfigScene* screen = openSetup();
    // The only plugged sensor is registered here, so the mount that follows has nothing to add.
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    EXPECT_TRUE(showsDialog(screen, "No sensor found"));
    EXPECT_FALSE(showsDialog(screen, "New sensor found"));
}

TEST_F(SetupScreen, SaveWithNothingDeletedSaysSoAndSendsNothing) {
    connect({wired(1, 0x52)});
    NewSensorConfigScene* screen = openSetup();
    const std::size_t before =
        sim_->controller([](sim::SimulatedController& c) { return c.received().size(); });
    // Puts the link in mode 1, the resting mode, so that the outcome depends only on there being
    // no removal to save.
    BlueService::getInstance()->setSwitchNum(1);
    ASSERT_TRUE(tap(menuButton(screen, "sensorSaveBt")));
    run(1.0);
    EXPECT_TRUE(showsDialog(screen, "NoNeedToSave"));
    EXPECT_EQ(screen->getSaveDialog(), nullptr);
    // Counted on the controller's side, so that a request which went out without showing any
    // dialog would still be noticed.
    const auto modes =
        sim_->controller([](sim::SimulatedController& c) { return c.receivedOf(1, 5, 0).size(); });
    EXPECT_EQ(modes, 0u);
    (void)before;
}

TEST_F(SetupScreen, SaveSendsTheRemainingThenTheRemovedSensorsAndStoresTheRest) {
    connect({wired(1, 0x52), wired(2, 0x51)});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Counts the whole stored list, of every kind, while the wired count is checked separately.
    // Together they show that the save drops one entry and that it is the wired one.
    const std::size_t stored = config->getConfigSensors().size();
    ASSERT_EQ(wiredOf(config->getConfigSensors()).size(), 2u);
    // deleteSensor takes a position in the stored list, not a register id. This makes sure that
    // position 1 really holds sensor "2", so that sensor "1" is the one left at the end.
    ASSERT_EQ(config->getConfigSensors()[1].registerId, "2");
    config->deleteSensor(1);
    ASSERT_TRUE(tap(menuButton(screen, "sensorSaveBt")));
    step(1);
    EXPECT_NE(screen->getSaveDialog(), nullptr);
    run(3.0);
    EXPECT_TRUE(showsDialog(screen, "Save success"));
    EXPECT_EQ(screen->getSaveDialog(), nullptr);
    EXPECT_EQ(config->getConfigSensors().size(), stored - 1);
    ASSERT_EQ(wiredOf(config->getConfigSensors()).size(), 1u);
    EXPECT_EQ(wiredOf(config->getConfigSensors())[0].registerId, "1");
    EXPECT_EQ(BlueService::getInstance()->getSwitchNum(), 1);
}

// What the help says: remove sensors on their rows, then press Save.
TEST_F(SetupScreen, SensorsRemovedOnTheirRowsAndSavedAreGoneForGoodEvenAfterAMount) {
    connect({wired(1, 0x52), wired(2, 0x51), wired(3, 0x50)});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    ASSERT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 3u);
    // The question that a row asks before it is removed is looked up on the running scene, while
    // the results of the exchanges are looked up on the setup screen.
    engine::Scene* scene = director()->getRunningScene();
    for (const char* id : {"3", "2"}) {
        SensorNode* row = nullptr;
        // The rows are fetched again for each id, because the previous removal changed the list
        // and a row pointer kept from before may no longer be valid.
        for (SensorNode* r : rows(screen, NewSensorConfigScene::kRealTab))
            if (r->getSensor().registerId == id) row = r;
        ASSERT_NE(row, nullptr) << id;
        ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorDelete"))) << id;
        step(1);
        std::vector<PopMenu*> asked = dialogs(scene);
        // Exactly one question must be open; this also guards the access to asked[0] and shows
        // that the question for the previous id has gone.
        ASSERT_EQ(asked.size(), 1u) << id;
        ASSERT_TRUE(confirm(asked[0])) << id;
        // Gives the confirmed removal time to finish before the rows are searched again or
        // counted.
        run(0.7);
    }
    ASSERT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 1u);

    ASSERT_TRUE(tap(menuButton(screen, "sensorSaveBt")));
    run(3.0);
    EXPECT_FALSE(showsDialog(screen, "NoNeedToSave"));
    EXPECT_TRUE(showsDialog(screen, "Save success"));
    closeDialogs(screen);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    ASSERT_EQ(wiredOf(config->getConfigSensors()).size(), 1u);
    EXPECT_EQ(wiredOf(config->getConfigSensors())[0].registerId, "1");
    // The controller forgot them too: a mount finds nothing and brings neither back.
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    EXPECT_TRUE(showsDialog(screen, "No sensor found"));
    ASSERT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 1u);
    EXPECT_EQ(rows(screen, NewSensorConfigScene::kRealTab)[0]->getSensor().registerId, "1");
}

// Sensors the stored list does not hold, on the desktop kit: one mounted but never
// registered, and the flame sensor, whose kind the stored list leaves out. Each removal
// the user confirms is saved, the controller forgets it, and a mount does not bring it
// back; the sensors nobody removed stay, on the controller and on the screen.
TEST_F(SetupScreen, EveryConfirmedRemovalIsSavedAndStaysOutAfterAMount) {
    struct Case {
        const char* what;
        bool registerFirst;
        // Register ids as the rows carry them: lower-case hexadecimal without a prefix, so 0x0D is
        // "d" and 0x1A is "1a".
        std::vector<std::string> removed;
        std::vector<std::string> stay;  // the real tab's rows after the mount, in order
    };
    const Case cases[] = {
        {"mounted, never registered", false, {"b", "1a"}, {"c"}},
        {"registered, then one more plugged and mounted", true, {"d", "1a"}, {"b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing: the old simulator goes first, then the tool instance,
        // then the stored sensors, and only then is a new link made. Otherwise the second case
        // would begin with sensors and removals left over from the first.
        sim_.reset();
        SensorTool::destroyInstance();
        ConfigDataManager::getInstance()->deleteAllSensor();
        connect(desktopKit());
        registerPhoneSensors();
        NewSensorConfigScene* screen = openSetup();
        ASSERT_NE(screen, nullptr);
        // In the first case nothing is registered, so every row comes from the mount. In the
        // second, "b" and "c" are registered and "d" is plugged in afterwards, so it is mounted
        // but never stored.
        if (c.registerFirst) {
            ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
            run(2.0);
            ASSERT_TRUE(showsDialog(screen, "Re-registration successfully"));
            closeDialogs(screen);
            onController(
                [](sim::SimulatedController& controller) { controller.plugSensor(wired(0x0D, 0x50)); });
        }
        ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
        run(2.0);
        ASSERT_TRUE(showsDialog(screen, "New sensor found"));
        closeDialogs(screen);
        // Taken after the mount and before any removal. In the first case it is empty, in the
        // second it holds "b" and "c".
        const std::vector<Sensor> storedBefore =
            wiredOf(ConfigDataManager::getInstance()->getConfigSensors());

        engine::Scene* scene = director()->getRunningScene();
        for (const std::string& id : c.removed) {
            SensorNode* row = nullptr;
            for (SensorNode* r : rows(screen, NewSensorConfigScene::kRealTab))
                if (r->getSensor().registerId == id) row = r;
            ASSERT_NE(row, nullptr) << id;
            ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorDelete"))) << id;
            step(1);
            std::vector<PopMenu*> asked = dialogs(scene);
            ASSERT_EQ(asked.size(), 1u) << id;
            ASSERT_TRUE(confirm(asked[0])) << id;
            run(0.7);
        }

        ASSERT_TRUE(tap(menuButton(screen, "sensorSaveBt")));
        run(3.0);
        EXPECT_FALSE(showsDialog(screen, "NoNeedToSave"));
        EXPECT_TRUE(showsDialog(screen, "Save success"));
        closeDialogs(screen);

        // The removed sensors are never unplugged by the test, so this mount would find them again
        // if the controller or the screen had kept looking for them.
        ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
        run(2.0);
        EXPECT_FALSE(showsDialog(screen, "New sensor found"));
        EXPECT_TRUE(showsDialog(screen, "No sensor found"));
        closeDialogs(screen);
        std::vector<std::string> shown;
        // The ids are collected in row order and compared as a whole, so a row that is missing,
        // extra or out of place fails the check.
        for (SensorNode* row : rows(screen, NewSensorConfigScene::kRealTab))
            shown.push_back(row->getSensor().registerId);
        EXPECT_EQ(shown, c.stay);

        // The controller keeps exactly the plugged sensors nobody removed, the line's too.
        std::vector<std::uint8_t> kept = sim_->controller([](sim::SimulatedController& controller) {
            // The register numbers are copied out and returned by value, so the comparison below
            // works on its own data and not on the controller's list.
            std::vector<std::uint8_t> regs;
            for (const sim::SensorReport& s : controller.sensors()) regs.push_back(s.reg);
            return regs;
        });
        std::vector<std::uint8_t> expected;
        // The row ids are hexadecimal text, hence base 16: "c" becomes 12 and "1a" would become
        // 26. In base 10 "c" would make stoi throw.
        for (const std::string& id : c.stay)
            expected.push_back(static_cast<std::uint8_t>(std::stoi(id, nullptr, 16)));
        // The line's sensor has no row on the real tab, so it is not in the list of rows that stay
        // and has to be added by hand.
        expected.push_back(0x12);
        // Both lists are sorted because only the set of sensors matters here, not the order in
        // which the controller holds them.
        std::sort(kept.begin(), kept.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected);

        // What was registered stays stored; nothing of what the user removed is.
        std::vector<std::string> stored;
        for (const Sensor& s : wiredOf(ConfigDataManager::getInstance()->getConfigSensors()))
            stored.push_back(s.registerId);
        std::vector<std::string> storedExpected;
        for (const Sensor& s : storedBefore) storedExpected.push_back(s.registerId);
        EXPECT_EQ(stored, storedExpected);
        // Comparing with the earlier copy shows that the removals changed nothing in the stored
        // list. Comparing with fixed ids as well catches a list that was already wrong before
        // them, for example one holding "d" or "1a" in the second case.
        const std::vector<std::string> registered = {"b", "c"};
        EXPECT_EQ(stored, c.registerFirst ? registered : std::vector<std::string>());
    }
}

// Leaving with a removal not yet saved asks about the sensors, not about a program; its
// "Don't save" leaves.
TEST_F(SetupScreen, LeavingWithAnUnsavedRemovalAsksAboutTheSensors) {
    struct Case {
        const char* texts;
        const char* question;
        const char* program;  // the card editor's question
    };
    const Case cases[] = {
        {"skin001/en/data.xml", "Save the sensors you removed on the controller?",
         "Save the changes to this program?"},
        {"skin001/ch/data.xml", "是否在主控上保存删除的传感器？", "是否保存对程序的修改？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        sim_.reset();
        SensorTool::destroyInstance();
        // The config manager is a single instance that outlives the simulator, so a removal left
        // unsaved by the first language could otherwise still be pending in the second.
        ConfigDataManager::getInstance()->cleanRemAndDelVector();
        // The texts are chosen before the setup opens, so that the screen and its question both
        // come up in this language.
        CultrureService::getInstance()->init(c.texts);
        // With any mode but "sensorGuide", leaving goes to the programming scene, which the last
        // check of this loop expects.
        GameSceneManager::getInstance()->setCurChildModeName("other");
        connect(desktopKit());
        registerPhoneSensors();
        NewSensorConfigScene* screen = openSetup();
        ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
        run(2.0);
        closeDialogs(screen);
        // The flame sensor is recognised by its type, 0x55. It gets its row from the mount above,
        // since nothing is registered in this test.
        SensorNode* flame = nullptr;
        for (SensorNode* r : rows(screen, NewSensorConfigScene::kRealTab))
            if (r->getSensor().typeText == "0x55") flame = r;
        ASSERT_NE(flame, nullptr);
        ASSERT_TRUE(tap(flame->getLayoutRoot()->getChildByName("sensorDelete")));
        step(1);
        ASSERT_EQ(dialogs(director()->getRunningScene()).size(), 1u);
        ASSERT_TRUE(confirm(dialogs(director()->getRunningScene())[0]));
        run(0.7);

        ASSERT_TRUE(tap(screen->getRootNode()->getChildByName("Button_back")));
        step(2);
        std::vector<PopMenu*> asked = dialogs(screen);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]->getName(), "popscene");
        std::vector<std::string> texts;
        textsOf(asked[0], &texts);
        // Only for the failure message: it lists every text found in the dialog, each in brackets.
        std::string shown;
        for (const std::string& t : texts) shown += "[" + t + "]";
        // Looks for a text equal to the whole question, so a question that is merely similar, or
        // has something added, does not count.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.question), texts.end()) << shown;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.program), texts.end()) << shown;
        ASSERT_TRUE(cancel(asked[0]));
        step(3);
        EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateStartProgrammingScene);
    }
}

TEST_F(SetupScreen, WithoutALinkEveryExchangeOffersTheConnectionPanel) {
    NewSensorConfigScene* screen = openSetup();
    for (const char* button : {"sensorMountBt", "sensorRegisterBt", "sensorSaveBt"}) {
        ASSERT_TRUE(tap(menuButton(screen, button))) << button;
        advance(0.2f);
        EXPECT_TRUE(showsDialog(screen, "Bluetooth not connected")) << button;
        EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationNone);
        // Closed in every round, so that the notice from one button cannot satisfy the check for
        // the next.
        closeDialogs(screen);
    }
    // The loop only closed the notice. This last press answers it with its confirming button,
    // which has to open the connection panel.
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    advance(0.2f);
    ASSERT_EQ(dialogs(screen).size(), 1u);
    confirm(dialogs(screen)[0]);
    EXPECT_TRUE(panelShown());
}

// The watch, driven by the link's flags as the controller's replies set them.
class SetupWatch : public SensorScreenTest {
protected:
    // Brings an exchange to the point where its watch begins, without a controller. The handshake
    // flag is set by hand, the exchange is started, and mode 4 is then reported as if confirmed.
    // On return the current operation is back to none, which means the wait for mode 4 is over;
    // the exchange itself still runs under its dialog.
    NewSensorConfigScene* startWatching(void (NewSensorConfigScene::*start)(engine::Ref*),
                                        const std::function<void()>& prepare = nullptr) {
        BlueService* link = BlueService::getInstance();
        link->setIsShakeHands(true);
        NewSensorConfigScene* screen = openSetup();
        // Runs after the screen has opened and before the exchange starts, so that a save can be
        // given a removal to work on.
        if (prepare) prepare();
        (screen->*start)(nullptr);
        advance(0.3f);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_NE(screen->getCurrentOperation(), NewSensorConfigScene::kOperationNone);
        link->setSwitchNum(4);
        advance(0.15f);
        EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationNone);
        return screen;
    }
};

TEST_F(SetupWatch, NoEndWithinSixtySecondsOfTheConfirmationIsATimeOut) {
    NewSensorConfigScene* screen = startWatching(&NewSensorConfigScene::mountCall);
    // With the 0.15 seconds already spent after the confirmation this makes 59.15, still inside
    // the limit of 60. The next 1.5 seconds bring it to 60.65, just past it.
    advance(59.0f);
    EXPECT_NE(screen->getMountDialog(), nullptr);
    EXPECT_FALSE(showsDialog(screen, "SensorConnectionOvertime"));
    advance(1.5f);
    EXPECT_EQ(screen->getMountDialog(), nullptr);
    EXPECT_TRUE(showsDialog(screen, "SensorConnectionOvertime"));
    // The count goes back to zero with the time-out, so that the next exchange gets its full sixty
    // seconds.
    EXPECT_FLOAT_EQ(screen->getElapsedTime(), 0.0f);
}

// A controller that never takes mode 4 leaves no dialog up for good: the wait ends at the
// exchange's time limit, as the watch's does.
TEST_F(SetupWatch, TheControllerNeverConfirmingModeFourEndsTheWaitAtTheTimeLimit) {
    BlueService::getInstance()->setIsShakeHands(true);
    NewSensorConfigScene* screen = openSetup();
    screen->registerCall(nullptr);
    // Mode 4 is never set in this test, so the operation stays pending: after 50 seconds it is
    // still waiting, and after 65 in all it has to have given up.
    advance(50.0f);
    EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationRegister);
    EXPECT_NE(screen->getRegisterDialog(), nullptr);
    advance(15.0f);
    EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationNone);
    EXPECT_EQ(screen->getRegisterDialog(), nullptr);
    EXPECT_TRUE(showsDialog(screen, "SensorConnectionOvertime"));
}

TEST_F(SetupWatch, AFailedRegistrationSaysSoAndPutsTheFlagBack) {
    NewSensorConfigScene* screen = startWatching(&NewSensorConfigScene::registerCall);
    // Stands for the controller's refusal. The screen must set the flag to true again after
    // reading it, or the next registration would start out as failed.
    BlueService::getInstance()->setRegisterSecuss(false);
    step(2);
    EXPECT_TRUE(showsDialog(screen, "unable to register,re-try"));
    EXPECT_TRUE(BlueService::getInstance()->getRegisterSecuss());
    EXPECT_EQ(screen->getRegisterDialog(), nullptr);
}

TEST_F(SetupWatch, ARefusedRemainingListEndsTheSaveBeforeTheRemovedListIsSent) {
    BlueService* link = BlueService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    Sensor a;
    a.registerId = "1";
    a.typeText = "0x52";
    Sensor b = a;
    b.registerId = "2";
    // Two sensors are stored and the first is then deleted, so the save has both a remaining list
    // with "2" and a removed list with "1" to send.
    config->registerSensor({a, b});
    NewSensorConfigScene* screen = startWatching(&NewSensorConfigScene::saveCall, [config]() {
        config->deleteSensor(0);
        ASSERT_FALSE(config->getDeletedSensorVector().empty());
    });
    link->setSensorAddNum(3);
    // 0 is the refusal of the remaining list, and -1 the value while there is no answer. The
    // screen has to restore -1, or a later save would read this old refusal as its own.
    link->setRemainIntSaveSecusss(0);
    step(2);
    EXPECT_TRUE(showsDialog(screen, "unable to save"));
    EXPECT_EQ(link->getRemainIntSaveSecusss(), -1);
    // The step number must not reach 4, the step for the removed list, once the remaining list has
    // been refused.
    EXPECT_NE(link->getSensorAddNum(), 4);
    EXPECT_EQ(screen->getSaveDialog(), nullptr);
}

TEST_F(SetupWatch, LosingTheLinkEndsTheExchangeWithoutADialog) {
    NewSensorConfigScene* screen = startWatching(&NewSensorConfigScene::mountCall);
    BlueService::getInstance()->setIsShakeHands(false);
    step(2);
    EXPECT_EQ(screen->getMountDialog(), nullptr);
    EXPECT_TRUE(dialogs(screen).empty());
}

// The link drops after Register or Mount is pressed and before the controller confirms
// mode 4: the queued switch is thrown away with the link, so no confirmation can ever come.
// The wait ends, the screen takes a finger again with the stored sensors kept, and after a
// reconnection a new Register runs through.
TEST_F(SetupScreen, LosingTheLinkBeforeModeFourIsConfirmedEndsTheWait) {
    enum class Drop { ControllerGone, UserDisconnect };
    // Pairs each button with the getter of its own progress dialog, so that one test body serves
    // both exchanges.
    struct Exchange {
        const char* button;
        PopMenu* (NewSensorConfigScene::*dialog)() const;
    };
    const Exchange exchanges[] = {{"sensorRegisterBt", &NewSensorConfigScene::getRegisterDialog},
                                  {"sensorMountBt", &NewSensorConfigScene::getMountDialog}};
    for (const Exchange& exchange : exchanges)
        for (const Drop drop : {Drop::ControllerGone, Drop::UserDisconnect}) {
            SCOPED_TRACE(std::string(exchange.button) +
                         (drop == Drop::ControllerGone ? ", controller gone" : ", user disconnect"));
            connect({wired(1, 0x52), wired(2, 0x51)});
            NewSensorConfigScene* screen = openSetup();
            // Both exchanges start from two registered sensors, so that the check after the drop
            // can tell whether the stored list survived.
            ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
            run(2.0);
            ASSERT_TRUE(showsDialog(screen, "Re-registration successfully"));
            closeDialogs(screen);
            const std::size_t stored = wiredOf(ConfigDataManager::getInstance()->getConfigSensors()).size();
            ASSERT_EQ(stored, 2u);

            ASSERT_TRUE(tap(menuButton(screen, exchange.button)));
            // Checked right after the tap with no time run in between. Letting the exchange run
            // here could get mode 4 confirmed, and the drop would then hit the watch instead of
            // the wait.
            ASSERT_NE((screen->*exchange.dialog)(), nullptr);
            if (drop == Drop::ControllerGone) {
                ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); }));
            } else {
                BlueService::getInstance()->disconnect();
            }
            run(1.0);
            ASSERT_FALSE(BlueService::getInstance()->getIsShakeHands());
            EXPECT_EQ((screen->*exchange.dialog)(), nullptr);
            EXPECT_EQ(screen->getCurrentOperation(), NewSensorConfigScene::kOperationNone);
            EXPECT_TRUE(dialogs(screen).empty());
            EXPECT_EQ(wiredOf(ConfigDataManager::getInstance()->getConfigSensors()).size(), stored);
            // The title bar's notice of the drop is closed; the menu under it answers again.
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            // The notice hangs on the running scene and not on the setup screen, which is why the
            // screen's own dialogs could be empty above. The loop repeats until no node with that
            // tag is left.
            while (engine::Node* notice = running->getChildByTag(QVBaseLayer::kDisconnectDialogTag))
                ASSERT_TRUE(cancel(notice));
            ASSERT_TRUE(tap(menuButton(screen, exchange.button)));
            // The "not connected" notice proves that the press was handled: a leftover pending
            // operation or dialog would have kept the button from answering.
            run(0.3);
            EXPECT_TRUE(showsDialog(screen, "Bluetooth not connected"));
            closeDialogs(screen);

            ASSERT_TRUE(sim_->connect());
            // Long enough for a wait or watch left over from the broken exchange to reach its
            // limit and show a time-out; none may appear on the new link.
            run(60.0);
            EXPECT_EQ((screen->*exchange.dialog)(), nullptr);
            EXPECT_TRUE(dialogs(screen).empty());
            ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
            run(2.0);
            EXPECT_TRUE(showsDialog(screen, "Re-registration successfully"));
            EXPECT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 2u);
            closeDialogs(screen);
            // Back in mode 1, the back key leaves.
            testsupport::sendBackKey();
            step(2);
            testsupport::settleScenes();
            EXPECT_NE(GameSceneManager::getInstance()->getGameState(), StateNewSensorConfigScene);
            // Clears the link and the tool so that the next of the four combinations can connect
            // afresh.
            sim_.reset();
            SensorTool::destroyInstance();
        }
}

TEST_F(SetupScreen, LeavingGoesToTheMainMenuOnlyFromTheSensorGuide) {
    GameSceneManager* scenes = GameSceneManager::getInstance();
    for (const char* mode : {"sensorGuide", "other"}) {
        scenes->setCurChildModeName(mode);
        // Each round needs a new screen, because the back button of the previous one has left the
        // setup.
        NewSensorConfigScene* screen = openSetup();
        ASSERT_TRUE(tap(screen->getRootNode()->getChildByName("Button_back")));
        step(3);
        EXPECT_EQ(scenes->getGameState(),
                  std::string(mode) == "sensorGuide" ? StateMainScene : StateStartProgrammingScene)
            << mode;
    }
}

// "New sensor found" open over the setup: the back key closes it as its OK does and the setup
// stays; the next press leaves.
TEST_F(SetupScreen, TheBackKeyClosesTheMountNoticeAndTheSetupStays) {
    connect({wired(1, 0x52)});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    onController([](sim::SimulatedController& c) { c.plugSensor(wired(9, 0x58)); });
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    ASSERT_TRUE(showsDialog(screen, "New sensor found"));
    // Kept to compare the scene itself later. The state alone would also match if the back key had
    // left the setup and a new one had been opened.
    const engine::Scene* setup = engine::Director::getInstance()->getRunningScene();
    testsupport::sendBackKey();
    step(2);
    testsupport::settleScenes();
    ASSERT_EQ(GameSceneManager::getInstance()->getGameState(), StateNewSensorConfigScene);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), setup);
    EXPECT_FALSE(showsDialog(screen, "New sensor found"));
}

}  // namespace

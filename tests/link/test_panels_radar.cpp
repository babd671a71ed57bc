// The radar search screen: what it draws and starts on entry, which found robots get an
// entry and under which name, where an entry lands, the tap that connects, the watchdog's
// retries with its failure dialog, the handshake that leads to the main menu, the back
// key and what stops when the screen goes; and the whole road on the simulated controller.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PanelTestKit.h"
#include "controller/SimulatedController.h"
#include "engine/EventCustom.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemFont.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/panels/BlueConnectScene.h"

namespace {

using namespace paneltest;

// The parts of one entry on the radar.
struct Entry {
    // The holder is what gets placed and scaled; the menu hangs on it, and the icon and label are
    // items of that menu. All are borrowed pointers, valid while the entry is on the radar.
    engine::Node* holder = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* icon = nullptr;
    engine::MenuItemFont* label = nullptr;
};

// The menu has to be looked up before the icon and label, because they are its children and not
// the holder's.
Entry entryOf(engine::Node* holder) {
    Entry e;
    e.holder = holder;
    e.menu = childOf<engine::Menu>(holder);
    e.icon = childOf<engine::MenuItemImage>(e.menu);
    e.label = childOf<engine::MenuItemFont>(e.menu);
    return e;
}

// Gives a snapshot in the order the robots were found, and an empty list when there is no radar or
// no entry node. Tapping removes entries, so a test has to take a new snapshot afterwards.
std::vector<Entry> entriesOf(const BlueConnectScene* radar) {
    std::vector<Entry> out;
    if (!radar || !radar->getEntries()) return out;
    for (engine::Node* holder : radar->getEntries()->getChildren()) out.push_back(entryOf(holder));
    return out;
}

// Ties the radar's state to its builder, so that changeCurScene can create the screen.
void registerRadar() {
    GameSceneManager::getInstance()->registerScreen(StateBlueConnectScene, &BlueConnectScene::createScene);
}

// Null when the running scene holds no radar, for example once the main menu has taken over; the
// simulated tests rely on this while they wait.
BlueConnectScene* runningRadar() {
    return childOf<BlueConnectScene>(engine::Director::getInstance()->getRunningScene());
}

class RadarTest : public PanelTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the registration goes into a prepared world.
        PanelTest::SetUp();
        registerRadar();
    }

    // The radar entered as the app enters it, its transition finished.
    BlueConnectScene* openRadar() {
        EXPECT_TRUE(manager()->changeCurScene(StateBlueConnectScene, GameSceneManager::kTransitionMoveIn));
        // The transition has to finish before the running scene is asked for its radar, or the
        // lookup could meet the transition instead.
        EXPECT_TRUE(testsupport::settleScenes());
        return runningRadar();
    }

    // Two robots on the radar, then a tap on the second; returns the tap's engine time.
    float twoFoundAndSecondTapped(BlueConnectScene* radar) {
        found("QVbot-1&AA:01&-40");
        found("QVbot-2&AA:02&-60");
        // Entries grow in for half a second, so 0.6 s brings both to full size before one is
        // tapped.
        advance(0.6f);
        const std::vector<Entry> entries = entriesOf(radar);
        EXPECT_EQ(entries.size(), 2u);
        clearBluetoothCalls();
        const float at = now();
        // A failed EXPECT does not stop the helper, so this guard keeps it from reading an entry
        // that is not there.
        if (entries.size() == 2) {
            EXPECT_TRUE(tap(entries[1].label));
        }
        return at;
    }

    static bool noFrames() { return BlueService::getInstance()->getCommandQueueFrames().empty(); }
};

TEST_F(RadarTest, EnteringDrawsTheRadarAndStartsTheSearch) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(manager()->getGameState(), StateBlueConnectScene);
    EXPECT_FALSE(bluetoothCalls("enableBluetooth").empty());
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    // The last scan call counts here: when the transition is over the search must still be on.
    EXPECT_TRUE(bluetoothCalls("scanLeDevice").back().on);

    const engine::Vec2 centre =
        director()->getVisibleOrigin() +
        engine::Vec2(director()->getVisibleSize().width / 2.0f, director()->getVisibleSize().height / 2.0f);
    ASSERT_NE(radar->getOuterRing(), nullptr);
    EXPECT_EQ(radar->getOuterRing()->getTextureName(), "skin001/ui_blueConnect_outloop.png");
    EXPECT_GT(radar->getOuterRing()->getContentSize().width, 0.0f);
    EXPECT_EQ(radar->getOuterRing()->getPosition(), centre);
    auto* inner = dynamic_cast<engine::Sprite*>(radar->getChildByName(BlueConnectScene::kInnerRingName));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getTextureName(), "skin001/ui_blueConnect_inloop.png");
    EXPECT_TRUE(inner->isVisible());

    // The sweep turns a quarter every 0.7 s about the middle of its lower edge.
    engine::Sprite* sweep = radar->getSweep();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getTextureName(), "skin001/ui_blueConnect_Sector.png");
    // With the anchor in the middle of its lower edge, and that point on the centre of the screen,
    // the sprite turns like the hand of a radar and not about its own middle.
    EXPECT_EQ(sweep->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(sweep->getPosition(), centre);
    const float before = sweep->getRotation();
    advance(0.7f);
    // Adding 360 before the remainder copes with an angle that wrapped. From 350 to 80 the
    // difference is -270, which becomes 90; from 10 to 100 it is 90, which becomes 450 and then 90
    // again.
    EXPECT_NEAR(std::fmod(sweep->getRotation() - before + 360.0f, 360.0f), 90.0f, 3.0f);

    engine::Label* title = childOf<engine::Label>(radar);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text("Bluetooth devices"));
    EXPECT_EQ(title->getLocalZOrder(), BlueConnectScene::kTitleZOrder);
    const engine::Vec2 topLeft(director()->getVisibleOrigin().x,
                               director()->getVisibleOrigin().y + director()->getVisibleSize().height);
    // Positions count from the visible top left corner with y pointing up, so -46 lies 46 points
    // below the upper edge.
    EXPECT_EQ(title->getPosition(), topLeft + engine::Vec2(480.0f, -46.0f));
    EXPECT_EQ(radar->getBackButton()->getPosition(), topLeft + engine::Vec2(55.0f, -55.0f));
    EXPECT_TRUE(entriesOf(radar).empty());
}

TEST_F(RadarTest, TheLinkRaisesEachFoundReportAtOnceWithItsText) {
    std::vector<std::string> heard;
    engine::EventListenerCustom* listener = director()->getEventDispatcher()->addCustomEventListener(
        "blueNameEvent", [&heard](engine::EventCustom* event) {
            // The event may carry no data, so a null pointer is turned into a visible mark instead
            // of being read as text.
            const char* text = static_cast<const char*>(event->getUserData());
            heard.push_back(text ? text : "(none)");
        });
    // Every report, a repeated address too; a text without an address is not one.
    for (const char* text : {"QVbot-1&AA:01&-40", "QVbot-1&AA:01&-55", "Other&AA:02&-40", "no separator"}) {
        found(text);
    }
    // The listener's lambda refers to the local vector, so it has to be removed before that vector
    // goes out of scope.
    director()->getEventDispatcher()->removeEventListener(listener);
    // The foreign name "Other" is passed on too: the link checks only that there is an address,
    // while choosing robots by name is left to the radar.
    EXPECT_EQ(heard, (std::vector<std::string>{"QVbot-1&AA:01&-40", "QVbot-1&AA:01&-55", "Other&AA:02&-40"}));
}

// A found-device text, and what the radar then lists (addresses in order).
struct FoundCase {
    const char* why;
    // The texts are reported in this order; the addresses and names below run in step, one pair
    // for each expected entry.
    std::vector<const char*> texts;
    std::vector<std::string> addresses;
    std::vector<std::string> names;
};

TEST_F(RadarTest, OnlyAcceptedRobotsWithANewAddressGetAnEntry) {
    const FoundCase cases[] = {
        {"one robot", {"QVbot-1&AA:01&-40"}, {"AA:01"}, {"QVbot-1"}},
        {"name and address are enough", {"QVbot-1&AA:01"}, {"AA:01"}, {"QVbot-1"}},
        {"the second accepted word, inside the name",
         {"My Di_Dazidor_O1D x&AA:05&-40"},
         {"AA:05"},
         {"My Di_Dazidor_O1D x"}},
        {"no address after the name", {"QVbot-1", ""}, {}, {}},
        {"a name holding no accepted word", {"Other&AA:02&-40", "qvbot&AA:03&-40"}, {}, {}},
        {"the same address twice keeps the first",
         {"QVbot-1&AA:01&-40", "QVbot-9&AA:01&-30"},
         {"AA:01"},
         {"QVbot-1"}},
        {"the same name at two addresses",
         {"QVbot&AA:01&-40", "QVbot&AA:02&-40"},
         {"AA:01", "AA:02"},
         {"QVbot", "QVbot"}},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case opens a fresh radar, so addresses found in one case cannot count as repeats in
        // the next.
        BlueConnectScene* radar = openRadar();
        ASSERT_NE(radar, nullptr);
        // No time is advanced before the checks: a report is handled inside the event, so the
        // lists and entries are complete when the loop ends.
        for (const char* text : c.texts) found(text);
        // The link raises the event with no text too; nothing happens.
        director()->getEventDispatcher()->dispatchCustomEvent("blueNameEvent", nullptr);
        EXPECT_EQ(radar->getAddresses(), c.addresses);
        // These are the advertised names. What an entry displays is looked up or picked
        // separately, so the two can differ.
        EXPECT_EQ(radar->getNames(), c.names);
        EXPECT_EQ(entriesOf(radar).size(), c.addresses.size());
        EXPECT_EQ(radar->getEntryCount(), static_cast<int>(c.addresses.size()));
        // Going home takes the radar off, so the next round enters a new one.
        manager()->home();
        ASSERT_TRUE(testsupport::settleScenes());
    }
}

TEST_F(RadarTest, AnEntryShowsTheSavedNameOrAtOnceSavesADefaultOne) {
    // Only AA:01 has a name in the store, so the two reports below take the two different paths.
    ASSERT_TRUE(names()->saveData("AA:01", "Rover"));
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    found("QVbot-1&AA:01&-40");
    found("QVbot-2&AA:02&-40");
    const std::vector<Entry> entries = entriesOf(radar);
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_NE(entries[0].label, nullptr);
    ASSERT_NE(entries[1].label, nullptr);
    EXPECT_EQ(entries[0].label->getString(), "Rover");
    const std::string picked = entries[1].label->getString();
    EXPECT_FALSE(picked.empty());
    EXPECT_NE(picked, "QVbot-2");
    // The default must be saved as soon as the entry appears, before any tap, so that the link
    // later keeps the same name the user saw.
    EXPECT_EQ(names()->readData("AA:02"), picked);
    // The label sits one icon height under the icon, in white.
    ASSERT_NE(entries[1].icon, nullptr);
    // Normal and pressed state share one picture, so a press does not swap the icon.
    for (engine::Node* image : {entries[1].icon->getNormalImage(), entries[1].icon->getSelectedImage()}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTextureName(), "skin001/ui_blueConnect_qv.png");
    }
    // The label is placed relative to the menu: an icon 80 points high puts it at y -80, on the
    // icon's own x.
    EXPECT_FLOAT_EQ(entries[1].label->getPositionY(), -entries[1].icon->getContentSize().height);
    EXPECT_FLOAT_EQ(entries[1].label->getPositionX(), entries[1].icon->getPositionX());
    EXPECT_EQ(entries[1].label->getColor(), engine::Color3B::WHITE);
}

// A robot with no saved name is given a pet name in the screen's language.
TEST_F(RadarTest, ADefaultNameIsInTheScreensLanguage) {
    // The test accepts any name of the set, because which of the eleven is picked is not fixed
    // here.
    const std::set<std::string> english = {"Beanie Bot", "Bubble Bot",   "Rice Bot",  "Happy Bot",
                                           "QQ Bot",     "Dumpling Bot", "Candy Bot", "Fluffy Bot",
                                           "Berry Bot",  "Plenty Bot",   "Lucky Bot"};
    const std::set<std::string> chinese = {"豆豆仔", "球球仔", "米米仔", "乐乐仔", "QQ仔",  "团团仔",
                                           "糖糖仔", "毛毛仔", "果果仔", "多多仔", "阿福仔"};
    const struct {
        const char* table;
        const std::set<std::string>* names;
        // The addresses differ on purpose. The first round saves an English name for AA:11, and
        // meeting that address again would show the saved name instead of picking a Chinese one.
        const char* address;
    } cases[] = {{"skin001/en/data.xml", &english, "AA:11"}, {"skin001/ch/data.xml", &chinese, "AA:12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The text table is loaded before the radar opens and finds its robot, since the default
        // name is picked at the moment of the report.
        CultrureService::getInstance()->init(c.table);
        BlueConnectScene* radar = openRadar();
        ASSERT_NE(radar, nullptr);
        found(std::string("QVbot-1&") + c.address + "&-40");
        const std::vector<Entry> entries = entriesOf(radar);
        ASSERT_EQ(entries.size(), 1u);
        ASSERT_NE(entries[0].label, nullptr);
        EXPECT_EQ(c.names->count(entries[0].label->getString()), 1u) << entries[0].label->getString();
        EXPECT_EQ(names()->readData(c.address), entries[0].label->getString());
        manager()->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
        testsupport::settleScenes();
    }
    // The service is shared by the whole process, so the English table is put back for the tests
    // that follow.
    CultrureService::getInstance()->init("skin001/en/data.xml");
}

TEST_F(RadarTest, EachEntryLiesARadianFurtherRoundWithinATenthToThreeTenthsOfTheRing) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    // Eight keeps the number to one digit, which the "AA:0" prefix needs, and carries the angles
    // past a full turn.
    constexpr int kCount = 8;
    for (int i = 1; i <= kCount; ++i)
        found("QVbot-" + std::to_string(i) + "&AA:0" + std::to_string(i) + "&-40");
    const std::vector<Entry> entries = entriesOf(radar);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kCount));
    const float width = radar->getOuterRing()->getContentSize().width;
    const engine::Vec2 ring = radar->getOuterRing()->getPosition();
    for (int k = 1; k <= kCount; ++k) {
        SCOPED_TRACE(k);
        // The offset is measured from the ring's centre, so length and angle can be checked apart
        // from where the ring stands on the screen.
        const engine::Vec2 offset = entries[k - 1].holder->getPosition() - ring;
        const float radius = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        // With a ring 400 points wide the radius starts at 40 and stays below 40 + 80 = 120. The
        // lower bound is floored because the distance is a whole number of points.
        EXPECT_GE(radius, std::floor(width * 0.1f) - 0.01f);
        EXPECT_LT(radius, width * 0.1f + width * 0.2f);
        EXPECT_NEAR(radius, std::round(radius), 0.01f) << "a whole number of points";
        // The angle is k + 0.1 plus r/100 (r from 0 to 99), so within [k + 0.1, k + 1.09].
        float angle = std::atan2(offset.y, offset.x);
        while (angle < static_cast<float>(k) + 0.1f - 1e-3f) angle += 2.0f * static_cast<float>(M_PI);
        // atan2 answers between -pi and pi, so the loop above adds full turns until the angle
        // reaches the start of this entry's range. For k = 5 an angle of 5.5 comes back as about
        // -0.78, and one turn brings it to 5.5 again, inside 5.1 to 6.09. The 0.001 allows for
        // float rounding.
        EXPECT_LE(angle, static_cast<float>(k) + 1.09f + 1e-3f);
        EXPECT_EQ(entries[k - 1].holder->getLocalZOrder(), BlueConnectScene::kEntryZOrder);
    }
    // They grow in from nothing in half a second.
    EXPECT_FLOAT_EQ(entries[0].holder->getScale(), 0.0f);
    // No engine time has passed since the reports, which is why the scale above is still 0; 0.55 s
    // goes just beyond the half second of growth.
    advance(0.55f);
    EXPECT_FLOAT_EQ(entries[0].holder->getScale(), 1.0f);
    EXPECT_EQ(radar->getSweep()->getBlendFunc(), (engine::BlendFunc{engine::blend::ONE, engine::blend::ONE}));
}

TEST_F(RadarTest, TappingTheSecondOfTwoConnectsToItMovesItToTheCentreAndDropsTheFirst) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    twoFoundAndSecondTapped(radar);

    const auto connects = bluetoothCalls("connect");
    // A single request for AA:02 shows that the tap is matched to its own entry and not to the
    // first one found.
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].address, "AA:02");
    EXPECT_EQ(link()->getReSaveID(), "AA:02");
    // The name the entry showed, saved for the robot when it was found.
    EXPECT_EQ(link()->getReSaveName(), names()->readData("AA:02"));
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    // The tap ends the search, so no further robots are looked for while one is being connected.
    EXPECT_FALSE(bluetoothCalls("scanLeDevice").back().on);
    EXPECT_TRUE(played("wirelwss_btn_click.wav"));

    // The entries are read again because the tap has removed the first one; the robot tapped is
    // now the one at index 0.
    std::vector<Entry> entries = entriesOf(radar);
    ASSERT_EQ(entries.size(), 1u);
    // The menu is disabled at once, before the move to the centre is over, which closes the gap in
    // which a second tap could start another connection.
    EXPECT_FALSE(entries[0].menu->isEnabled());
    advance(0.55f);
    const engine::Vec2 centre =
        director()->getVisibleOrigin() +
        engine::Vec2(director()->getVisibleSize().width / 2.0f, director()->getVisibleSize().height / 2.0f);
    EXPECT_NEAR(entries[0].holder->getPositionX(), centre.x, 0.01f);
    EXPECT_NEAR(entries[0].holder->getPositionY(), centre.y, 0.01f);
    // The radar gives way to the ripples.
    EXPECT_FALSE(radar->getSweep()->isVisible());
    // The sweep is stopped as well as hidden, so no turning goes on unseen.
    EXPECT_EQ(radar->getSweep()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(radar->getChildByName(BlueConnectScene::kInnerRingName)->isVisible());
    ASSERT_EQ(radar->getRipples().size(), 4u);
    for (engine::Sprite* ripple : radar->getRipples()) {
        EXPECT_EQ(ripple->getTextureName(), "skin001/ui_blueList_effect1.png");
        EXPECT_EQ(ripple->getParent(), radar);
    }
    EXPECT_TRUE(radar->isScheduled(BlueConnectScene::kWatchdogKey));

    // A second tap on the disabled entry starts nothing.
    ASSERT_TRUE(tap(entries[0].icon));
    // The count must still be one, the request made by the first tap.
    EXPECT_EQ(bluetoothCalls("connect").size(), 1u);
}

TEST_F(RadarTest, TheRipplesStartHalfASecondApartGrowAndFade) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    twoFoundAndSecondTapped(radar);
    const std::vector<engine::Sprite*> ripples = radar->getRipples();
    ASSERT_EQ(ripples.size(), 4u);
    for (engine::Sprite* ripple : ripples) {
        // Before any time has passed all four ripples are small and fully transparent, so none can
        // flash up before its turn.
        EXPECT_FLOAT_EQ(ripple->getScale(), 0.3f);
        EXPECT_EQ(ripple->getOpacity(), 0);
    }
    // At 0.25 s only the first ripple is under way; the second starts at 0.5 s and must still be
    // invisible.
    advance(0.25f);
    EXPECT_EQ(ripples[0]->getOpacity(), 255);
    EXPECT_GT(ripples[0]->getScale(), 0.3f);
    EXPECT_EQ(ripples[1]->getOpacity(), 0);
    advance(1.5f);  // 1.75 s: the first fades, the fourth has started
    EXPECT_LT(ripples[0]->getOpacity(), 255);
    // The starts lie at 0, 0.5, 1.0 and 1.5 s, so at 1.75 s the fourth has run for a quarter of a
    // second and is fully shown, as the first was at 0.25 s.
    EXPECT_EQ(ripples[3]->getOpacity(), 255);
    advance(0.3f);  // 2.05 s: the first is back to small and shown again
    // One round lasts two seconds: at 2.05 s the first ripple has begun again and has hardly grown
    // beyond its starting scale of 0.3.
    EXPECT_LT(ripples[0]->getScale(), 0.4f);
    EXPECT_EQ(ripples[0]->getOpacity(), 255);
}

TEST_F(RadarTest, WithoutAHandshakeItRetriesAtTenTwentyAndThirtySecondsThenClosesTheLinkWithTheDialog) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    const float tapped = twoFoundAndSecondTapped(radar);
    advance(30.1f);
    // At 30.1 s the last retry is just being made, so there must be neither a dialog nor a close
    // yet; both follow at 30.2 s.
    EXPECT_EQ(radar->getChildByTag(BlueConnectScene::kDialogTag), nullptr);
    EXPECT_TRUE(bluetoothCalls("close").empty());
    advance(0.2f);

    std::vector<float> offsets;
    for (const BluetoothCall& call : bluetoothCalls("connect")) {
        EXPECT_EQ(call.address, "AA:02");
        offsets.push_back(call.time - tapped);
    }
    // The tap asks once and each of the three rounds asks twice, a tenth of a second apart, which
    // makes seven requests.
    const std::vector<float> expected = {0.0f, 10.0f, 10.1f, 20.0f, 20.1f, 30.0f, 30.1f};
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(offsets[i], expected[i], 0.03f) << i;
    // The link never reported a connection here, so the retries have nothing to drop and ask
    // straight away.
    EXPECT_TRUE(bluetoothCalls("disconnect").empty());
    // The count stays at 3 while the dialog is open; reconnecting is what sets it back to zero.
    EXPECT_FLOAT_EQ(radar->getRetryCount(), 3.0f);

    const auto closes = bluetoothCalls("close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_NEAR(closes[0].time - tapped, 30.2f, 0.03f);
    EXPECT_FALSE(radar->isScheduled(BlueConnectScene::kWatchdogKey));
    auto* dialog = dynamic_cast<PopMenu*>(radar->getChildByTag(BlueConnectScene::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), BlueConnectScene::kDialogZOrder);
    EXPECT_EQ(dialog->getKind(), 2);
    EXPECT_EQ(dialogMessage(dialog), text("Faild"));
    EXPECT_TRUE(played("warn.wav"));
    EXPECT_EQ(radar->getRipples().size(), 4u);
    // The ripples keep moving behind the dialog, so the screen is not torn down while the user
    // decides.
    EXPECT_GT(radar->getRipples()[0]->getNumberOfRunningActions(), 0u);
    // Nothing more is asked while the dialog is open.
    advance(12.0f);
    // Twelve seconds are longer than a round, so a watchdog that had gone on would have added
    // requests.
    EXPECT_EQ(bluetoothCalls("connect").size(), expected.size());

    // "Cancel" goes to the main menu.
    ASSERT_TRUE(press(dialog, text("Cancel")));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "menu");
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
}

TEST_F(RadarTest, ReconnectClosesTheDialogAndAsksTheSameRobotAgainUnderAFreshWatchdog) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    twoFoundAndSecondTapped(radar);
    advance(30.5f);
    auto* dialog = dynamic_cast<PopMenu*>(radar->getChildByTag(BlueConnectScene::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    // Clearing here makes the first connect below the one caused by the button and not one left
    // from the earlier rounds.
    clearBluetoothCalls();
    const float pressed = now();
    ASSERT_TRUE(press(dialog, text("Re-connect")));
    EXPECT_EQ(radar->getChildByTag(BlueConnectScene::kDialogTag), nullptr);
    EXPECT_EQ(runningRadar(), radar);
    // The button asks for the robot by itself; the user does not have to tap the entry again.
    ASSERT_FALSE(bluetoothCalls("connect").empty());
    EXPECT_EQ(bluetoothCalls("connect")[0].address, "AA:02");
    EXPECT_TRUE(radar->isScheduled(BlueConnectScene::kWatchdogKey));
    EXPECT_FLOAT_EQ(radar->getRetryCount(), 0.0f);
    // The next retry follows ten seconds on.
    advance(pressed + 9.8f - now());
    EXPECT_EQ(bluetoothCalls("connect").size(), 1u);
    advance(0.3f);
    EXPECT_EQ(bluetoothCalls("connect").size(), 3u);
}

TEST_F(RadarTest, ARetryFirstDropsALinkThatClaimsToBeConnectedAtMostThreeTimes) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    const float tapped = twoFoundAndSecondTapped(radar);
    // Connected but silent: no handshake ever comes.
    link()->setIsConnected(true);
    advance(tapped + 10.7f - now());
    std::vector<float> disconnects;
    for (const BluetoothCall& call : bluetoothCalls("disconnect")) disconnects.push_back(call.time - tapped);
    // The retry asks at 10.0 s, then drops the link at 10.1, 10.2 and 10.3 s. After the third try
    // it stops waiting for the claim to go and asks again at 10.4 s, where a link that was not
    // connected would have been asked at 10.1 s.
    const std::vector<float> expected = {10.1f, 10.2f, 10.3f};
    ASSERT_EQ(disconnects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(disconnects[i], expected[i], 0.03f) << i;
    const auto connects = bluetoothCalls("connect");
    ASSERT_EQ(connects.size(), 3u);
    EXPECT_NEAR(connects[1].time - tapped, 10.0f, 0.03f);
    EXPECT_NEAR(connects[2].time - tapped, 10.4f, 0.03f);
    // The counter is back at zero and the check no longer scheduled, so the next round can start
    // over with its own three tries.
    EXPECT_EQ(radar->getDisconnectCount(), 0);
    EXPECT_FALSE(radar->isScheduled(BlueConnectScene::kStaleCheckKey));
}

TEST_F(RadarTest, TheHandshakeQueuesTheVirtualSensorsThenGoesToTheMainMenu) {
    // The second round shakes hands without any tap: the radar has to react to the handshake
    // itself, not to a connection it asked for.
    for (const bool tapFirst : {true, false}) {
        SCOPED_TRACE(tapFirst ? "after a tap" : "before any tap");
        BlueConnectScene* radar = openRadar();
        ASSERT_NE(radar, nullptr);
        if (tapFirst) {
            twoFoundAndSecondTapped(radar);
            advance(12.0f);  // past the first retry
        }
        // The first round has already built a menu, so the count is compared with its value at the
        // start of the round.
        const int menus = menusBuilt();
        shakeHands();
        advance(0.05f);
        // The frames are not queued inside the handshake event: at 0.05 s the queue is still
        // empty, and at 0.12 s all eight frames are in it.
        EXPECT_TRUE(noFrames());
        advance(0.07f);
        const auto frames = link()->getCommandQueueFrames();
        ASSERT_EQ(frames.size(), 8u);
        EXPECT_EQ(frames[0][11], 6);
        const unsigned char registers[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(frames[1 + i][5], registers[i]) << i;
        // The table is queued first and the screen changes after it: at 0.12 s the radar still
        // runs, and by 0.22 s one new menu has been built.
        EXPECT_EQ(menusBuilt(), menus);
        EXPECT_EQ(runningRadar(), radar);
        advance(0.1f);
        EXPECT_EQ(menusBuilt(), menus + 1);
        ASSERT_TRUE(testsupport::settleScenes());
        EXPECT_EQ(runningName(), "menu");
        EXPECT_EQ(manager()->getGameState(), StateMainScene);
        // The link outlives the screen, so its queue and flags are reset by hand. Left as they
        // are, the old frames would break the check for an empty queue in the second round.
        link()->clearCommandVector();
        link()->setIsConnected(false);
        link()->setIsShakeHands(false);
    }
}

TEST_F(RadarTest, TheBackKeyGoesToTheMainMenuFromTheFailureDialogAsCancelDoes) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    twoFoundAndSecondTapped(radar);
    advance(30.5f);
    ASSERT_NE(radar->getChildByTag(BlueConnectScene::kDialogTag), nullptr);
    // The open dialog has set this flag, so the checks below show that one key press both clears
    // it and leaves the radar.
    ASSERT_TRUE(ConfigDataManager::getInstance()->getIsCanelExit());
    clearBluetoothCalls();
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    EXPECT_TRUE(bluetoothCalls("connect").empty());
    EXPECT_EQ(runningName(), "menu");
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    EXPECT_EQ(menusBuilt(), 1);
}

TEST_F(RadarTest, TheBackButtonGoesToTheMainMenuWithItsSound) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    ASSERT_TRUE(tap(radar->getBackButton()));
    // The button plays its sound when tapped, before the change to the menu has settled.
    EXPECT_TRUE(played("backbtn.wav"));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "menu");
}

TEST_F(RadarTest, LeavingStopsTheSearchAndTheWatchdogAndHearsNothingMore) {
    BlueConnectScene* radar = openRadar();
    ASSERT_NE(radar, nullptr);
    // The extra reference keeps the radar alive after its scene is replaced, so that its state can
    // still be read below.
    engine::RefPtr<BlueConnectScene> keep(radar);
    twoFoundAndSecondTapped(radar);
    advance(1.0f);
    clearBluetoothCalls();
    manager()->home();
    ASSERT_TRUE(testsupport::settleScenes());
    ASSERT_EQ(runningName(), "menu");
    EXPECT_FALSE(radar->isRunning());
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    EXPECT_FALSE(bluetoothCalls("scanLeDevice").back().on);
    // The watchdog was started by the tap; still scheduled, it would go on asking for the robot
    // behind the main menu.
    EXPECT_FALSE(radar->isScheduled(BlueConnectScene::kWatchdogKey));
    EXPECT_EQ(radar->getNumberOfRunningActions(), 0u);

    found("QVbot-3&AA:03&-40");
    shakeHands();
    // Forty seconds outlast the whole run of retries and the close at 30.2 s, so any timer left
    // over would show in the recorded calls.
    advance(40.0f);
    // The third robot was reported after the radar had left, so only the two found before remain.
    EXPECT_EQ(radar->getAddresses().size(), 2u);
    EXPECT_TRUE(bluetoothCalls("connect").empty());
    EXPECT_TRUE(bluetoothCalls("close").empty());
    EXPECT_EQ(menusBuilt(), 1);
}

// The radar against the Java part's Bluetooth class and the simulated controller, time
// moved by hand on both sides.
class RadarOnTheSimulatedController : public PanelWorld {
protected:
    void SetUp() override {
        PanelWorld::SetUp();
        registerRadar();
        sim::TransportOptions options;
        // Without real time the controller moves only when runUntil ticks it, so the tests do not
        // depend on the speed of the machine.
        options.realTime = false;
        options.scanDelay = 0.05;
        options.scanRepeat = 0.0;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        standIns_ = &javapart::installStandIns(java);
        BlueService::getInstance();
    }
    void TearDown() override {
        javapart::uninstallStandIns();
        transport_.reset();
        PanelWorld::TearDown();
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        // Adding one half rounds to the nearest frame. If a frame lasts a sixtieth of a second,
        // 3.0 s gives 180 frames even when the division falls slightly short.
        const int frames = static_cast<int>(seconds / testsupport::kFrameTime + 0.5f);
        for (int i = 0; i < frames && !done(); ++i) {
            // The order within a frame matters: the controller moves first, the Java side then
            // works off what that caused, and the engine steps last, so it sees the results in the
            // same frame. If the Java side does not come to rest, the wait ends as failed.
            transport_->sim().tick(testsupport::kFrameTime);
            if (!standIns_->settle()) return false;
            step();
        }
        // The condition is asked once more after the last frame, so a result that arrives just
        // there still counts.
        return done();
    }

    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* standIns_ = nullptr;
};

TEST_F(RadarOnTheSimulatedController, TheFoundRobotIsTappedConnectedAndTheMainMenuFollows) {
    ASSERT_TRUE(manager()->changeCurScene(StateBlueConnectScene, GameSceneManager::kTransitionMoveIn));
    ASSERT_TRUE(
        runUntil([] { return runningRadar() != nullptr && !runningRadar()->getNames().empty(); }, 3.0f));
    BlueConnectScene* radar = runningRadar();
    // A default configuration gives the address to expect, since the transport was built from one
    // as well.
    const std::string address = sim::ControllerConfig{}.address;
    EXPECT_EQ(radar->getAddresses(), std::vector<std::string>{address});
    // A condition that is never true turns runUntil into a plain wait, so its result is ignored.
    runUntil([] { return false; }, 0.6f);  // the entry grows in
    const std::vector<Entry> entries = entriesOf(radar);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(tap(entries[0].icon));
    ASSERT_TRUE(runUntil([&] { return link()->getIsShakeHands(); }, 3.0f));
    EXPECT_EQ(link()->getReSaveID(), address);
    ASSERT_TRUE(runUntil([] { return runningName() == "menu"; }, 1.5f));
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    // The virtual sensors' table leaves for the controller.
    ASSERT_TRUE(runUntil([&] { return link()->getCommandQueueSize() == 0; }, 2.0f));
    bool tableSent = false;
    transport_->sim().withController([&](sim::SimulatedController& c) {
        for (const sim::ReceivedFrame& r : c.received()) {
            // 0x94 is the last of the six registers in the table, so a frame that carries it shows
            // that sending did not stop partway.
            if (r.frame.is(0x05, 0x00, 0x00) && r.frame[5] == 0x94) tableSent = true;
        }
    });
    EXPECT_TRUE(tableSent);
}

TEST_F(RadarOnTheSimulatedController, AfterTheFailureReconnectReachesARobotThatNowAnswers) {
    ASSERT_TRUE(manager()->changeCurScene(StateBlueConnectScene, GameSceneManager::kTransitionMoveIn));
    ASSERT_TRUE(
        runUntil([] { return runningRadar() != nullptr && !runningRadar()->getNames().empty(); }, 3.0f));
    BlueConnectScene* radar = runningRadar();
    runUntil([] { return false; }, 0.6f);  // the entry grows in
    // Connections are refused only after the robot has been found, because the tap needs an entry
    // to land on.
    transport_->sim().setAcceptConnections(false);
    const std::vector<Entry> entries = entriesOf(radar);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(tap(entries[0].label));
    // The dialog is due 30.2 s after the tap, so 31 s allows all the retries to fail and leaves a
    // small margin.
    ASSERT_TRUE(
        runUntil([&] { return radar->getChildByTag(BlueConnectScene::kDialogTag) != nullptr; }, 31.0f));
    EXPECT_FALSE(link()->getIsConnected());

    // The controller accepts connections again before the button is tapped, so the new request can
    // succeed on its first try.
    transport_->sim().setAcceptConnections(true);
    auto* dialog = dynamic_cast<PopMenu*>(radar->getChildByTag(BlueConnectScene::kDialogTag));
    engine::ui::Button* again = dialogButton(dialog, text("Re-connect"));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(tap(again));
    // Three seconds are far less than the ten before a retry, so reaching the menu here is the
    // work of the button's own request.
    ASSERT_TRUE(runUntil([] { return runningName() == "menu"; }, 3.0f));
    EXPECT_TRUE(link()->getIsShakeHands());
    EXPECT_EQ(link()->getReSaveID(), sim::ControllerConfig{}.address);
}

}  // namespace

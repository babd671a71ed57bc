// A row's firmware update: when it offers the button, the button's look, the checks before
// the query, the query and its reply, cancelling, the download into "sensor/" and the mode-2
// confirmation, against the simulated maker's server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SensorScreensTestKit.h"
#include "app/GameSceneManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"
#include "support/JavaRecorder.h"

namespace {

using namespace sensortest;

Sensor fireSensor(const std::string& version = "v1.2.3", const std::string& kind = "00") {
    Sensor sensor;
    sensor.registerId = "a";
    sensor.channelId = "03";
    sensor.typeText = "0x55";
    sensor.name = "Fire";
    sensor.kind = kind;
    sensor.workStates = "00";
    sensor.versionId = version;
    sensor.batteryText = "80.000000";
    sensor.stateText = "00";
    return sensor;
}

// The bytes the server hands out for fire_new.bin. The start event test writes the same bytes to
// disk itself, as it runs no download.
const std::string kFirmware = "FIRE-FIRMWARE-1.10.0";

// The mode request 55 01 05 00, the mode in byte 4.
QVFrame modeFrame(int mode) {
    // The braces zero the whole frame, so byte 3 and bytes 5 to 17 stay 0. modeFrame(2) is
    // therefore 55 01 05 00 02, zeros up to byte 17, the checksum in byte 18 and AA in byte 19.
    QVFrame frame{};
    frame[0] = 0x55;
    frame[1] = 0x01;
    frame[2] = 0x05;
    frame[4] = static_cast<unsigned char>(mode);
    frame[19] = 0xAA;
    // The checksum comes last because it is computed from the frame's data: setting the mode after
    // it would leave a stale value, and the comparison with a queued frame would fail.
    frame[18] = QVCommand::checksumOf(frame.data());
    return frame;
}

// Fixture for one row with a server offering version 1.10.0 and a link that looks ready. The state
// lives in singletons and a global flag rather than in the fixture, so whatever a test changes
// there has to be put back in TearDown.
class RowUpdate : public SensorScreenTest {
protected:
    void SetUp() override {
        SensorScreenTest::SetUp();
        // The server lists the type in decimal: "85" is the 0x55 of the sensor's type text, and
        // the query is expected to carry that decimal form too.
        server_.setSensorFirmware({{"85", "1.10.0", "fire_new.bin", "火焰", "Fire", "新", "New", kFirmware}});
        BlueService* link = BlueService::getInstance();
        // Both flags are needed for a press to get as far as the query. A connected link without
        // the handshake still ends in the "Bluetooth not connected" prompt.
        link->setIsConnected(true);
        link->setIsShakeHands(true);
    }
    void TearDown() override {
        // A force flag left on would offer the button for equal versions and turn the queried
        // version into 0.0.0 in the tests that follow.
        ConfigIsForceSensorUpdata = false;
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->getSensorUpdateMap().clear();
        config->getSensorCableUpdateMap().clear();
        config->getVIsUpdateSensorContinue().clear();
        config->getSensorUpdateData() = sensorUpdateStruct{};
        // The link holds a plain pointer to the row, so it is cleared before the base teardown and
        // cannot outlive the row it points to.
        BlueService::getInstance()->setCurUpdateSensorNode(nullptr);
        SensorScreenTest::TearDown();
    }
    // The row on a list of the running scene, its sensor in the registry.
    SensorNode* makeRow(const Sensor& sensor, const std::string& offered = "1.10.0") {
        // The offer is stored before the row is created, so that the row can find it when it
        // decides on its button. An empty string leaves the maps as the test filled them, for
        // cases that need no offer or one in the line sensors' map.
        if (!offered.empty()) ConfigDataManager::getInstance()->getSensorUpdateMap()["0x55"] = offered;
        // The registry gets its own copy of the sensor. A test can change that entry later without
        // touching what the row was created with, which is how a sensor stopping work is played.
        SensorTool::getInstance()->getSensorList().push_back(sensor);
        engine::Scene* scene = director()->getRunningScene();
        GameSceneManager::getInstance()->curScene = scene;
        auto* list = engine::ui::ListView::create();
        list->setTag(502);
        list->setContentSize(engine::Size(900.0f, 320.0f));
        list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
        list->setPosition(engine::Vec2(20.0f, 100.0f));
        scene->addChild(list);
        SensorNode* row = SensorNode::create(sensor, list, 0);
        EXPECT_NE(row, nullptr);
        row->setContentSize(engine::Size(180.0f, 260.0f));
        list->pushBackCustomItem(row);
        // One frame runs before the row is handed out, so tests measure and touch a row that has
        // already been through the scene's loop.
        step(1);
        return row;
    }
    engine::Scene* running() const { return director()->getRunningScene(); }
    // The dialog on the running scene showing the text of the key, if any.
    PopMenu* dialogWith(const char* key) const {
        // Callers pass a text key, not the words on screen. The key is turned into the shown text
        // first, and a dialog matches when one of its texts equals it exactly; the first match
        // wins.
        const std::string wanted = sensortest::text(key);
        for (PopMenu* dialog : dialogs(running())) {
            std::vector<std::string> texts;
            textsOf(dialog, &texts);
            for (const std::string& t : texts)
                if (t == wanted) return dialog;
        }
        return nullptr;
    }
    // A dialog with a confirm button yields that one; without it, the first button serves as OK.
    // On a dialog that has both, the first button is the cancel button, which is why cancelOf
    // looks for the same tag.
    engine::Node* okOf(PopMenu* dialog) const {
        engine::Node* ok = findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag);
        return ok ? ok : findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag);
    }
    engine::Node* cancelOf(PopMenu* dialog) const {
        return findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag);
    }
    // The button's checks act a moment after the touch, so the clock moves 0.15 seconds on before
    // the caller looks for a dialog. Tests that examine the state in between call tap directly.
    bool press(engine::Node* node) {
        const bool ok = tap(node);
        advance(0.15f);
        return ok;
    }
    static bool fileThere(const std::string& path) {
        return engine::FileUtils::getInstance()->isFileExist(
            engine::FileUtils::getInstance()->getWritablePath() + path);
    }
    // The path is relative to the writable folder, and the folder part up to the last slash is
    // created first: "sensor/cc.bin" needs "sensor" to exist. A failed assertion here leaves this
    // helper but not the calling test.
    static void writeFile(const std::string& path, const std::string& bytes) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string full = files->getWritablePath() + path;
        files->createDirectory(full.substr(0, full.rfind('/')));
        ASSERT_TRUE(files->writeStringToFile(bytes, full));
    }
    // The newest request stands at the back, so tests compare back() with the mode they expect to
    // have been asked for last.
    std::vector<QVFrame> queuedModes() const { return BlueService::getInstance()->getCommandQueueFrames(); }
};

// One row of the offer table: the sensor's version and kind, what each of the two maps lists, and
// whether the button must then exist.
struct OfferCase {
    const char* version;
    const char* kind;
    const char* sensorMap;  // the offer for 0x55 in the map of ordinary sensors ("" none)
    const char* lineMap;    // ... and in the map of line sensors
    bool forced;
    bool offered;
};

TEST_F(RowUpdate, TheButtonIsOfferedForANewerOrForcedVersionOfAListedType) {
    const OfferCase cases[] = {
        {"v1.2.3", "00", "1.10.0", "", false, true},    // parts compare as numbers
        {"v1.10.0", "00", "1.10.0", "", false, false},  // the same version
        {"v1.10.1", "00", "1.10.0", "", false, false},  // a newer one on the sensor
        {"v1.2.3", "00", "", "", false, false},         // the type is not listed
        {"v1.10.0", "00", "1.10.0", "", true, true},    // forced: listed is enough
        {"v1.2.3", "00", "", "", true, false},          // forced, not listed
        {"v1.2.3", "03", "1.10.0", "", false, false},   // a line sensor reads its own list
        {"v1.2.3", "03", "", "1.10.0", false, true},
        {"", "00", "1.10.0", "", false, false},  // no version, not forced
    };
    for (const OfferCase& c : cases) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        // Both maps are emptied in each round, otherwise the offer of an earlier case would still
        // be listed in a case that expects none.
        config->getSensorUpdateMap().clear();
        config->getSensorCableUpdateMap().clear();
        // An empty string in the table means no entry at all, not an entry with an empty version.
        // The forced but unlisted case depends on this difference.
        if (*c.sensorMap) config->getSensorUpdateMap()["0x55"] = c.sensorMap;
        if (*c.lineMap) config->getSensorCableUpdateMap()["0x55"] = c.lineMap;
        ConfigIsForceSensorUpdata = c.forced;
        SensorNode* row = makeRow(fireSensor(c.version, c.kind), "");
        // The first case tells number order from text order: 10 is greater than 2, so 1.10.0 is
        // newer than 1.2.3, although as text "1.10.0" sorts before "1.2.3".
        EXPECT_EQ(row->getUpdateButton() != nullptr, c.offered)
            << c.version << " " << c.kind << " " << c.forced;
        if (c.offered) {
            EXPECT_TRUE(row->getUpdateShown());
            EXPECT_EQ(row->getUpdateButton()->getParent(), row->getLayoutRoot());
            EXPECT_EQ(row->getUpdateButton()->getLocalZOrder(), SensorNode::kUpdateButtonZOrder);
        }
    }
}

// The badge's update mark and its words sit side by side inside it, neither on the other.
TEST_F(RowUpdate, TheBadgesMarkAndWordsDoNotOverlap) {
    SensorNode* row = makeRow(fireSensor());
    engine::ui::Button* badge = row->getUpdateButton();
    ASSERT_NE(badge, nullptr);
    // The child with tag 1 is the normal look and the one with tag 2 the pressed look; the words
    // are a separate label without a tag the test relies on.
    engine::Node* mark = badge->getChildByTag(1);
    engine::Label* words = nullptr;
    for (engine::Node* child : badge->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) words = label;
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), "Update");
    // Bounding boxes of children are in the badge's own coordinates, so the frame to compare with
    // starts at 0,0 and has the badge's content size, whatever the badge's scale or place on the
    // card.
    const engine::Rect inside(0.0f, 0.0f, badge->getContentSize().width, badge->getContentSize().height);
    EXPECT_FALSE(mark->getBoundingBox().intersectsRect(words->getBoundingBox()));
    EXPECT_TRUE(inside.containsPoint(mark->getBoundingBox().origin));
    EXPECT_GE(words->getBoundingBox().getMinX(), 0.0f);
    EXPECT_LE(words->getBoundingBox().getMaxX(), inside.getMaxX());
}

// The badge as drawn lies inside its card, clear of the card's texts and of its buttons,
// for a wired sensor with its battery figure, the colour sensor with its reading and a line
// sensor.
TEST_F(RowUpdate, TheBadgeLiesInsideItsCardClearOfItsTextsAndButtons) {
    struct Case {
        const char* type;
        const char* kind;
    };
    for (const Case& c : {Case{"0x55", "00"}, Case{"0x52", "00"}, Case{"0x55", "03"}}) {
        Sensor sensor = fireSensor("v1.2.3", c.kind);
        sensor.typeText = c.type;
        sensor.batteryText = "100";
        ConfigDataManager* config = ConfigDataManager::getInstance();
        (std::string(c.kind) == "03" ? config->getSensorCableUpdateMap()
                                     : config->getSensorUpdateMap())[c.type] = "1.10.0";
        // The empty offer keeps makeRow from listing 0x55 among the ordinary sensors; the entry
        // under this case's own type has just been written to the map its kind reads.
        SensorNode* row = makeRow(sensor, "");
        engine::ui::Button* badge = row->getUpdateButton();
        ASSERT_NE(badge, nullptr) << c.type << " " << c.kind;
        ASSERT_TRUE(badge->isVisible());
        engine::Node* root = row->getLayoutRoot();
        // World rectangles put the badge, the card and the card's children into one space, so they
        // can be compared although they have different parents and scales.
        const engine::Rect drawn = engine::TouchTarget::worldRect(badge);
        const engine::Rect card = engine::TouchTarget::worldRect(root->getChildByName("sensorBg"));
        EXPECT_GE(drawn.getMinX(), card.getMinX()) << c.type << " " << c.kind;
        EXPECT_LE(drawn.getMaxX(), card.getMaxX()) << c.type << " " << c.kind;
        EXPECT_GE(drawn.getMinY(), card.getMinY()) << c.type << " " << c.kind;
        EXPECT_LE(drawn.getMaxY(), card.getMaxY()) << c.type << " " << c.kind;
        for (engine::Node* child : root->getChildren()) {
            if (child == badge || !child->isVisible()) continue;
            auto* words = dynamic_cast<engine::ui::Text*>(child);
            // "sensorBt" is a button too, but it is the sensor's picture that fills part of the
            // card, so the badge may lie over it. Texts without words and hidden children are
            // passed over as well, since nothing of them can be covered.
            const bool button = dynamic_cast<engine::ui::Button*>(child) && child->getName() != "sensorBt";
            if (!(words && !words->getString().empty()) && !button) continue;
            EXPECT_FALSE(drawn.intersectsRect(engine::TouchTarget::worldRect(child)))
                << c.type << " " << c.kind << ": over " << child->getName();
        }
        // The words stay readable: drawn at 12 points or more.
        EXPECT_GE(badge->getScale() * 20.0f, 12.0f);
    }
}

TEST_F(RowUpdate, TheButtonFollowsTheWorkingLook) {
    Sensor sensor = fireSensor();
    sensor.workStates = "03";
    SensorNode* row = makeRow(sensor);
    // For a sensor that is not working the button object exists but has no parent. Having a button
    // and showing it are separate states, and the rest of the test moves between them.
    ASSERT_NE(row->getUpdateButton(), nullptr);
    EXPECT_FALSE(row->getUpdateShown());
    EXPECT_EQ(row->getUpdateButton()->getParent(), nullptr);
    row->showImageByIsActive(true);
    EXPECT_TRUE(row->getUpdateShown());
    row->showImageByIsActive(false);
    EXPECT_FALSE(row->getUpdateShown());
    EXPECT_NE(row->getUpdateButton(), nullptr);
    // Hiding keeps the button for the next time the row turns active, while this call gives it up:
    // turning the row active afterwards no longer brings it back.
    row->deleteUpdateBg();
    EXPECT_EQ(row->getUpdateButton(), nullptr);
    row->showImageByIsActive(true);
    EXPECT_FALSE(row->getUpdateShown());
}

TEST_F(RowUpdate, APressShowsThePressedLookAndATouchEndingOutsideStartsNothing) {
    SensorNode* row = makeRow(fireSensor());
    engine::ui::Button* button = row->getUpdateButton();
    ASSERT_NE(button, nullptr);
    engine::Vec2 at;
    // The touch is sent in its single phases because the pressed look can be checked only between
    // its beginning and its end.
    ASSERT_TRUE(testsupport::fingerPointOf(button, &at));
    testsupport::touchBegan(at);
    EXPECT_EQ(button->getChildByTag(1)->getOpacity(), 0);
    EXPECT_EQ(button->getChildByTag(2)->getOpacity(), 255);
    // The shift of 400 by 300 takes the finger well off the button before it lifts, so the touch
    // ends as an abandoned press and the normal look must return.
    testsupport::touchMoved(engine::Vec2(at.x + 400.0f, at.y + 300.0f));
    testsupport::touchEnded(engine::Vec2(at.x + 400.0f, at.y + 300.0f));
    EXPECT_EQ(button->getChildByTag(1)->getOpacity(), 255);
    EXPECT_EQ(button->getChildByTag(2)->getOpacity(), 0);
    // The wait is longer than the moment a press takes to act, so a check started by mistake would
    // have shown its dialog by now.
    advance(0.3f);
    EXPECT_TRUE(dialogs(running()).empty());
    EXPECT_TRUE(ConfigDataManager::getInstance()->getVIsUpdateSensorContinue().empty());
}

TEST_F(RowUpdate, ASensorThatStoppedWorkingOrAMissingLinkGetsItsPromptAfterAMoment) {
    SensorNode* row = makeRow(fireSensor());
    engine::ui::Button* button = row->getUpdateButton();
    // The sensor stops working after its row was built. The press has to consult the registry's
    // entry at that time, not what the row was created with.
    SensorTool::getInstance()->getSensorList().back().workStates = "03";
    ASSERT_TRUE(tap(button));
    // The button is disabled from the touch until the prompt appears, which keeps a second touch
    // from starting the checks twice.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(dialogs(running()).empty());
    advance(0.15f);
    EXPECT_TRUE(button->isEnabled());
    PopMenu* prompt = dialogWith("Sensor disconnected");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), SensorNode::kUpdatePromptZOrder);
    closeDialogs(running());

    // The row's own sensor is found wherever it stands in the registry.
    SensorTool::getInstance()->getSensorList().back().workStates = "00";
    // The link stays connected and loses just the handshake, which is enough to stop the press.
    BlueService::getInstance()->setIsShakeHands(false);
    ASSERT_TRUE(press(button));
    PopMenu* connect = dialogWith("Bluetooth not connected");
    ASSERT_NE(connect, nullptr);
    ASSERT_TRUE(press(okOf(connect)));
    EXPECT_TRUE(panelShown());
    // A query adds an entry to this list when it starts, so an empty list shows that neither press
    // got that far.
    EXPECT_TRUE(ConfigDataManager::getInstance()->getVIsUpdateSensorContinue().empty());
}

TEST_F(RowUpdate, NoNetworkIsSaidAndTheButtonStaysEnabled) {
    testsupport::JavaRecorder java;
    // The network type comes from the Java side; the answer -1 stands for no network.
    java.defineAnswer("UpdateHelper", "getNetWorkType", "()I", javapart::JavaValue(-1));
    SensorNode* row = makeRow(fireSensor());
    ASSERT_TRUE(tap(row->getUpdateButton()));
    // Unlike the prompts for a stopped sensor or a missing link, this refusal leaves the button
    // enabled straight after the touch.
    EXPECT_TRUE(row->getUpdateButton()->isEnabled());
    advance(0.15f);
    EXPECT_NE(dialogWith("check network states"), nullptr);
    EXPECT_TRUE(server_.requestsOf("Sensor", "check_update").empty());
}

TEST_F(RowUpdate, AGoodReplyDownloadsTheFileThenAsksForModeTwoAndConfirmation) {
    // A controller firmware file shares the folder; the last sensor file does not stay.
    writeFile("sensor/cc.bin", "CONTROLLER");
    writeFile("sensor/old_sensor.bin", "OLD");
    // The record names the last downloaded sensor file. The old file is found by that name, so
    // old_sensor.bin goes while cc.bin in the same folder remains.
    ConfigDataManager::getInstance()->getSensorUpdateData().fileName = "old_sensor.bin";
    SensorNode* row = makeRow(fireSensor());
    ASSERT_TRUE(press(row->getUpdateButton()));
    PopMenu* waiting = dialogWith("server updating");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getLocalZOrder(), SensorNode::kUpdateDialogZOrder);
    EXPECT_EQ(row->getUpdateDialog(), waiting);
    const auto asked = waitForRequests("Sensor", "check_update");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("type"), "85");
    // The leading "v" of the sensor's version is dropped for the query: "v1.2.3" is sent as
    // "1.2.3".
    EXPECT_EQ(asked[0].field("version"), "1.2.3");
    ASSERT_TRUE(waitFor([&] { return dialogWith("Update sensor") != nullptr; }));
    EXPECT_EQ(dialogWith("server updating"), nullptr);
    EXPECT_TRUE(fileThere("sensor/fire_new.bin"));
    EXPECT_TRUE(fileThere("sensor/cc.bin"));
    EXPECT_FALSE(fileThere("sensor/old_sensor.bin"));
    // The record mixes two sources: the register and channel come from the row's sensor, the
    // version and the name from the server's reply.
    const sensorUpdateStruct& record = ConfigDataManager::getInstance()->getSensorUpdateData();
    EXPECT_EQ(record.registerId, "a");
    EXPECT_EQ(record.cId, "03");
    EXPECT_EQ(record.sensorVersion, "1.10.0");
    EXPECT_EQ(record.typeEnName, "Fire");
    // Mode 2 is requested by the time the confirmation opens, before OK is pressed, so the
    // controller can switch while the user reads.
    EXPECT_EQ(queuedModes().back(), modeFrame(2));

    // OK before the controller confirmed mode 2: asked again, then a fresh confirmation.
    ASSERT_TRUE(press(okOf(dialogWith("Update sensor"))));
    PopMenu* again = dialogWith("continue switch download mode");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLocalZOrder(), SensorNode::kReaskZOrder);
    // The switch number is still 1, so OK must not hand the row to the link yet. It leads to the
    // second question, whose OK brings the confirmation back.
    EXPECT_EQ(BlueService::getInstance()->getSwitchNum(), 1);
    ASSERT_TRUE(press(okOf(again)));
    ASSERT_NE(dialogWith("Update sensor"), nullptr);

    // Confirmed: the link takes the row.
    BlueService::getInstance()->setSwitchNum(2);
    ASSERT_TRUE(press(okOf(dialogWith("Update sensor"))));
    EXPECT_EQ(BlueService::getInstance()->getCurUpdateSensorNode(), row);
    EXPECT_EQ(BlueService::getInstance()->getUpdateAllStateType(), UpdateStateSensorFirmware);
}

TEST_F(RowUpdate, CancellingTheConfirmationAsksForModeOne) {
    SensorNode* row = makeRow(fireSensor());
    ASSERT_TRUE(press(row->getUpdateButton()));
    ASSERT_TRUE(waitFor([&] { return dialogWith("Update sensor") != nullptr; }));
    ASSERT_TRUE(press(cancelOf(dialogWith("Update sensor"))));
    EXPECT_EQ(dialogWith("Update sensor"), nullptr);
    EXPECT_EQ(row->getUpdateDialog(), nullptr);
    // Mode 2 was already requested when the confirmation opened, so cancelling has to ask for mode
    // 1 to take that back.
    EXPECT_EQ(queuedModes().back(), modeFrame(1));
    EXPECT_EQ(BlueService::getInstance()->getCurUpdateSensorNode(), nullptr);
}

TEST_F(RowUpdate, ForcedQueriesAskForVersionZero) {
    ConfigIsForceSensorUpdata = true;
    // The sensor already has the offered version. Sending 0.0.0 instead of 1.10.0 makes the
    // server's version newer in any case.
    SensorNode* row = makeRow(fireSensor("v1.10.0"));
    ASSERT_TRUE(press(row->getUpdateButton()));
    const auto asked = waitForRequests("Sensor", "check_update");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("version"), "0.0.0");
}

TEST_F(RowUpdate, OnlyTheIntegerErrorOneStopsBeforeTheDownload) {
    // One reply of the server and whether it must end with the file on disk and the confirmation
    // open. The error "1" as a string counts as no error, while a file name leading out of the
    // folder is refused despite error 0.
    struct ReplyCase {
        const char* body;
        bool downloads;
    };
    const ReplyCase cases[] = {
        {"{\"error\":1}", false},
        {"not json", false},
        {"{\"error\":0,\"info\":{\"filename\":\"../escape.bin\",\"sensorVersion\":\"1.10.0\","
         "\"down_address\":\"./sensor/fire_new.bin\"}}",
         false},
        {"{\"error\":\"1\",\"info\":{\"filename\":\"fire_new.bin\",\"sensorVersion\":\"1.10.0\","
         "\"down_address\":\"./sensor/fire_new.bin\"}}",
         true},
        {"{\"error\":0,\"info\":{\"filename\":\"fire_new.bin\",\"sensorVersion\":\"1.10.0\","
         "\"down_address\":\"./sensor/fire_new.bin\"}}",
         true},
    };
    SensorNode* row = makeRow(fireSensor());
    // The count of requests grows over the whole test, so each round waits for one more than the
    // last; a fixed count would be met by an earlier round's request.
    std::size_t sent = 0;
    for (const ReplyCase& c : cases) {
        // The file of an earlier round would otherwise pass for a download of this one.
        engine::FileUtils::getInstance()->removeFile(engine::FileUtils::getInstance()->getWritablePath() +
                                                     "sensor/fire_new.bin");
        server_.answer("Sensor", "check_update", 200, c.body);
        ASSERT_TRUE(press(row->getUpdateButton()));
        waitForRequests("Sensor", "check_update", ++sent);
        // The waiting dialog closes after a refusal as well as after a download, so its end is the
        // point at which both outcomes can be checked.
        ASSERT_TRUE(waitFor([&] { return dialogWith("server updating") == nullptr; })) << c.body;
        EXPECT_EQ(dialogWith("Update sensor") != nullptr, c.downloads) << c.body;
        EXPECT_EQ(fileThere("sensor/fire_new.bin"), c.downloads) << c.body;
        // Joined to "sensor/", the name "../escape.bin" would land one level up, directly in the
        // writable folder, so that is where the test looks.
        EXPECT_FALSE(fileThere("escape.bin"));
        closeDialogs(running());
    }
}

TEST_F(RowUpdate, ACancelledQueryDoesNothingWhenItsReplyArrives) {
    SensorNode* row = makeRow(fireSensor());
    // The server keeps its reply back, so the cancel is certain to come before it.
    server_.hold();
    ASSERT_TRUE(press(row->getUpdateButton()));
    waitForRequests("Sensor", "check_update");
    ASSERT_TRUE(press(okOf(dialogWith("server updating"))));
    EXPECT_EQ(dialogWith("server updating"), nullptr);
    // Each query has its own entry here, and cancelling sets it to false. A late reply can thus be
    // told from one still wanted, even after a newer query has begun.
    EXPECT_EQ(ConfigDataManager::getInstance()->getVIsUpdateSensorContinue(), std::vector<bool>{false});
    server_.release();
    // The condition never holds, so each call waits out its time; together they give the released
    // reply the chance to arrive and be ignored.
    for (int i = 0; i < 50; ++i) waitFor([] { return false; }, 2);
    EXPECT_EQ(dialogWith("Update sensor"), nullptr);
    EXPECT_FALSE(fileThere("sensor/fire_new.bin"));

    // A later query of the same row is not disturbed.
    ASSERT_TRUE(press(row->getUpdateButton()));
    ASSERT_TRUE(waitFor([&] { return dialogWith("Update sensor") != nullptr; }));
    // The second query adds its own true entry and leaves the cancelled one at false.
    EXPECT_EQ(ConfigDataManager::getInstance()->getVIsUpdateSensorContinue(),
              (std::vector<bool>{false, true}));
}

TEST_F(RowUpdate, AFailedDownloadClosesTheDialogAndAsksForModeOne) {
    // The reply itself is valid, but the server has no file at that address, so the failure
    // happens in the download and not in reading the reply.
    server_.answer("Sensor", "check_update", 200,
                   "{\"error\":0,\"info\":{\"filename\":\"absent.bin\",\"sensorVersion\":\"1.10.0\","
                   "\"down_address\":\"./sensor/absent.bin\"}}");
    SensorNode* row = makeRow(fireSensor());
    ASSERT_TRUE(press(row->getUpdateButton()));
    waitForRequests("Sensor", "check_update");
    ASSERT_TRUE(waitFor([&] { return dialogWith("server updating") == nullptr; }));
    EXPECT_EQ(dialogWith("Update sensor"), nullptr);
    EXPECT_FALSE(fileThere("sensor/absent.bin"));
    ASSERT_FALSE(queuedModes().empty());
    EXPECT_EQ(queuedModes().back(), modeFrame(1));
}

TEST_F(RowUpdate, PhoneAndBuiltInSensorsOpenTheWaitingDialogButAskNothing) {
    for (const char* kind : {"01", "02"}) {
        SensorNode* row = makeRow(fireSensor("v1.2.3", kind));
        ASSERT_NE(row->getUpdateButton(), nullptr) << kind;
        // The button has to be on the card to be touched, so the row is put into its active look
        // first.
        row->showImageByIsActive(true);
        ASSERT_TRUE(press(row->getUpdateButton())) << kind;
        EXPECT_NE(dialogWith("server updating"), nullptr) << kind;
        closeDialogs(running());
    }
    // An absent request cannot be waited for, so some time passes before the count is checked; a
    // query sent late would show up by then.
    for (int i = 0; i < 20; ++i) waitFor([] { return false; }, 2);
    EXPECT_TRUE(server_.requestsOf("Sensor", "check_update").empty());
}

TEST_F(RowUpdate, TheStartEventHandsTheRowToTheLinkOnTheNextFrame) {
    // The record and the file on disk are set up as a finished download leaves them, with the
    // register "a" of the row made below.
    ConfigDataManager::getInstance()->getSensorUpdateData().fileName = "fire_new.bin";
    ConfigDataManager::getInstance()->getSensorUpdateData().registerId = "a";
    writeFile("sensor/fire_new.bin", kFirmware);
    SensorNode* row = makeRow(fireSensor());
    auto* dispatcher = director()->getEventDispatcher();
    int listeners = 0;
    // Two listeners for one event show that the handler removes them all: the first call must keep
    // the second listener from running, even within the same dispatch.
    for (int i = 0; i < 2; ++i)
        dispatcher->addCustomEventListener("startSensorUpdate",
                                           [row, &listeners](engine::EventCustom* event) {
                                               ++listeners;
                                               row->Application_StartSensorUpdateCallFunc(event);
                                           });
    dispatcher->dispatchCustomEvent("startSensorUpdate");
    // The handler does not hand over the row while the event is still being dispatched; the link
    // gets it in the frames stepped next.
    EXPECT_EQ(BlueService::getInstance()->getCurUpdateSensorNode(), nullptr);
    step(2);
    EXPECT_EQ(BlueService::getInstance()->getCurUpdateSensorNode(), row);
    EXPECT_EQ(BlueService::getInstance()->getUpdateAllStateType(), UpdateStateSensorFirmware);
    // Every listener of the event went with the first call.
    dispatcher->dispatchCustomEvent("startSensorUpdate");
    EXPECT_EQ(listeners, 1);
}

}  // namespace

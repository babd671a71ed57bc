// The model's sensor lists, names and pictures, the registry's live list and the sensor
// update items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ConfigTestKit.h"
#include "app/base/CultrureService.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"
#include "support/JavaRecorder.h"

namespace {

// Adds a small text table to the base fixture. Sensor names are built from it; without a text for
// its kind, a sensor's name would be the register id alone.
class SensorListTest : public configtest::ConfigTest {
protected:
    void SetUp() override {
        // The base set-up goes first, as the lines below already use its temporary folder.
        ConfigTest::SetUp();
        // Texts are keyed by "VS" and the type code. Types such as 0x3b and 0x99 have no entry,
        // and the tests rely on that.
        tempDir_.write("texts.xml",
                       "<root><item key=\"VS0x33\" value=\"Accelerometer\"/>"
                       "<item key=\"VS0x52\" value=\"Colour\"/><item key=\"VS0x50\" value=\"Infrared\"/>"
                       "<item key=\"UnableValue\" value=\"--\"/></root>");
        CultrureService::getInstance()->init(tempDir_.file("texts.xml"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // table that did not parse.
        ASSERT_TRUE(CultrureService::getInstance()->getLanguareParseResult());
    }

    // nameNum is the type plus the serial, or plus the register id when no serial is given, so
    // sensors differ by default. Passing the same serial twice makes one sensor seen under two
    // register ids: "0x33" with "0a0b0c0d0e" gives "0x330a0b0c0d0e".
    static Sensor sensor(const std::string& type, const std::string& reg, const std::string& serial = "") {
        Sensor s;
        s.typeText = type;
        s.registerId = reg;
        s.nameNum = type + (serial.empty() ? reg : serial);
        s.kind = "00";
        return s;
    }
    static std::vector<std::string> names(const std::vector<Sensor>& list) {
        std::vector<std::string> out;
        for (const Sensor& s : list) out.push_back(s.name);
        return out;
    }
    // The registry's own live list, by reference, so that tests can fill it directly. It is
    // separate from the list returned by the model's getConfigSensors().
    std::vector<Sensor>& registry() { return SensorTool::getInstance()->getSensorList(); }
};

// Codes are compared as text, not as numbers: "0X52" and "0x052" are refused although "0x52" is
// accepted. The codes are no closed range either, since 0x3b is in and 0x3c is out.
TEST_F(SensorListTest, OnlyTheRegisteredTypeCodesEnterTheList) {
    for (const char* code :
         {"0x50", "0x51", "0x52", "0x6e", "0x6f", "0x8b", "0x8c", "0x8d", "0x8e", "0x32", "0x33", "0x34",
          "0x35", "0x36", "0x37", "0x38", "0x39", "0x3a", "0x3b", "0x92", "0x93", "0x72", "0x8a"}) {
        EXPECT_TRUE(model()->isAddSensorVec(code)) << code;
    }
    for (const char* code : {"0x3c", "0x3d", "0x5", "0X52", "0x052", "", "0x99"}) {
        EXPECT_FALSE(model()->isAddSensorVec(code)) << code;
    }
}

TEST_F(SensorListTest, RegisterTableKeepsRegisteredTypesNamesThemAndSaves) {
    model()->CCResetSensor({sensor("0x33", "1"), sensor("0x99", "2"), sensor("0x52", "a")});
    EXPECT_EQ(names(model()->getConfigSensors()), (std::vector<std::string>{"Accelerometer 1", "Colour a"}));
    EXPECT_NE(stored().find("\"sensorNum\":2,"), std::string::npos) << stored();
    EXPECT_NE(stored().find("\"Name\":\"Colour a\""), std::string::npos);
    CultrureService::takeMissingTexts();  // the unknown type 0x99 has no name, on purpose
}

// The sensor returns under register id 4 instead of 1, with the same type and nameNum.
// resetSensorVector() recognises it, keeps both user names and takes the new register id.
// CCResetSensor() keeps neither: the name is computed again and name1 comes from the new entry,
// which has none.
TEST_F(SensorListTest, RegisterTableRecomputesNamesButAResetKeepsUserNames) {
    Sensor named = sensor("0x33", "1", "0a0b0c0d0e");
    named.name = "my arm";
    named.name1 = "left";
    model()->resetSensorVector({named});
    ASSERT_EQ(model()->getConfigSensors().size(), 1u);

    Sensor again = sensor("0x33", "4", "0a0b0c0d0e");
    model()->resetSensorVector({again, sensor("0x50", "5")});
    ASSERT_EQ(model()->getConfigSensors().size(), 2u);
    EXPECT_EQ(model()->getConfigSensors()[0].name, "my arm");
    EXPECT_EQ(model()->getConfigSensors()[0].name1, "left");
    EXPECT_EQ(model()->getConfigSensors()[0].registerId, "4");
    // resetSensorVector() changes only the list in memory. CCResetSensor() and registerSensor()
    // also write the document.
    EXPECT_FALSE(tempDir_.exists("config.json"));

    model()->CCResetSensor({again});
    EXPECT_EQ(model()->getConfigSensors()[0].name, "Accelerometer 4");
    EXPECT_EQ(model()->getConfigSensors()[0].name1, "");
}

TEST_F(SensorListTest, RegisterSensorNamesFiltersAndSaves) {
    // Unregistered types stand before and after the valid one, so dropping the first must not make
    // the filter skip or keep a neighbour.
    model()->registerSensor({sensor("0x99", "1"), sensor("0x50", "3"), sensor("0x77", "9")});
    EXPECT_EQ(names(model()->getConfigSensors()), std::vector<std::string>{"Infrared 3"});
    CultrureService::takeMissingTexts();  // the unknown types have no name, on purpose
    EXPECT_NE(stored().find("\"sensorNum\":1,"), std::string::npos);
}

TEST_F(SensorListTest, RemainingSensorsLeaveOutEveryDeletedName) {
    Sensor a = sensor("0x50", "1");
    a.name = "eye";
    Sensor b = sensor("0x50", "2");
    b.name = "eye";
    Sensor c = sensor("0x52", "3");
    c.name = "colour";
    model()->resetSensorVector({a, b, c});
    // Index 1 picks the second "eye", but deletion goes by name, so the first one with that name
    // counts as deleted too.
    model()->deleteSensor(1);
    EXPECT_EQ(model()->getDeletedSensorVector().size(), 2u);
    EXPECT_EQ(names(model()->getRemainSensorVector()), std::vector<std::string>{"colour"});

    // The list passed in is empty, yet the configured list shrinks to the remaining "colour" and
    // is saved.
    model()->deleteSensorByNum({});
    EXPECT_EQ(names(model()->getConfigSensors()), std::vector<std::string>{"colour"});
    EXPECT_NE(stored().find("\"sensorNum\":1,"), std::string::npos);

    // Once the deletion is forgotten, the remaining sensors are simply the configured ones.
    model()->cleanRemAndDelVector();
    EXPECT_TRUE(model()->getDeletedSensorVector().empty());
    EXPECT_EQ(model()->getRemainSensorVector().size(), 1u);
}

TEST_F(SensorListTest, ModifySwapAndDeleteAll) {
    model()->resetSensorVector({sensor("0x50", "1"), sensor("0x52", "2")});
    Sensor edit = sensor("0x33", "9");
    edit.name1 = "renamed";
    edit.workStates = "00";
    edit.name = "ignored";
    // Only some members are taken over: name1 and workStates change, while the register id and the
    // name stay as they were. The next call uses an index past the end and has no effect.
    model()->modifySensor(0, edit);
    model()->modifySensor(5, edit);
    const Sensor& first = model()->getConfigSensors()[0];
    EXPECT_EQ(first.name1, "renamed");
    EXPECT_EQ(first.workStates, "00");
    EXPECT_EQ(first.registerId, "1");
    EXPECT_EQ(first.name, "");

    model()->swapSensor(0, 1);
    EXPECT_EQ(model()->getConfigSensors()[0].registerId, "2");
    EXPECT_NE(stored().find("\"sensor0\":{\"ID\":\"2\""), std::string::npos);
    // With two entries, index 2 is one past the end, so nothing is swapped.
    model()->swapSensor(0, 2);
    EXPECT_EQ(model()->getConfigSensors()[0].registerId, "2");

    // The configured list does not grow from this call; it still has its two entries.
    model()->addSensor({sensor("0x50", "7")});
    EXPECT_EQ(model()->getConfigSensors().size(), 2u);
    model()->deleteAllSensor();
    EXPECT_TRUE(model()->getConfigSensors().empty());
}

TEST_F(SensorListTest, NamesComeFromTheTextTable) {
    // The kind's name and the register id, a blank between them.
    EXPECT_EQ(model()->getSensorNameByType("0x33", "7"), "Accelerometer 7");
    EXPECT_EQ(model()->getSensorNameByType("0x33", ""), "Accelerometer");
    EXPECT_EQ(model()->getSensorNameByType("0x3b", "7"), "7");  // no text: the register id alone

    // Byte 4 is the register id and byte 5 the type code. They come out as two-digit hex texts,
    // "1c" without a prefix and "0x52" with one. The bytes not listed are zero.
    unsigned char frame[20] = {0x55, 0x01, 0x03, 0x00, 0x1c, 0x52};
    const Sensor card = model()->registerSensorName(frame);
    EXPECT_EQ(card.registerId, "1c");
    EXPECT_EQ(card.typeText, "0x52");
    EXPECT_EQ(card.name, "Colour 1c");
    EXPECT_EQ(card.kind, "");
    // A null frame gives an empty sensor, so callers can tell it by the empty type.
    EXPECT_EQ(model()->registerSensorName(nullptr).typeText, "");
}

// The suffix goes between the picture's name and ".png". An unknown code, or a text that is no
// code at all, falls back to the colour sensor's picture.
TEST_F(SensorListTest, PictureNamesByTypeCode) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0x36", "helpInterface/sensorGyroscope_1.png"}, {"0x32", "helpInterface/sensorTimer_1.png"},
        {"0x34", "helpInterface/sensorAcc_1.png"},       {"0x3d", "helpInterface/sensorVoiceControl_1.png"},
        {"0x8e", "helpInterface/sensorTime_1.png"},      {"0x93", "helpInterface/sensorSound_1.png"},
        {"0x99", "helpInterface/sensorColor_1.png"},     {"zz", "helpInterface/sensorColor_1.png"}};
    for (const auto& c : cases) EXPECT_EQ(model()->getSenImageNameByType(c.first, "_1"), c.second) << c.first;
}

TEST_F(SensorListTest, SelectionPicturesByTypeCode) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0x51", "Texture/sensorScene/select_speed.png"},
        {"0x58", "Texture/sensorScene/select_color.png"},
        {"0x55", "Texture/sensorScene/select_fire.png"},
        {"0x56", "Texture/sensorScene/select_campass.png"},
        {"0x57", "Texture/sensorScene/select_tuoluoyi.png"},
        {"0x8b", "Texture/sensorScene/select_duoji.png"},
        {"0x33", "Texture/sensorScene/select_color.png"},
        {"bad", "Texture/sensorScene/select_color.png"}};
    for (const auto& c : cases) EXPECT_EQ(model()->getLineSenImageNameByType(c.first), c.second) << c.first;

    const auto& boards = SensorTool::getInstance()->getMapBoardType();
    ASSERT_FALSE(boards.empty());
    // The board code comes from the map itself, so the test needs no fixed number of its own.
    const int board = boards.begin()->first;
    char type[16];
    std::snprintf(type, sizeof type, "0x%02x", board);
    char expected[64];
    // The type text has at least two hex digits, but the file name uses plain %x: a board 5 would
    // be "0x05" as a type and sIcon_5.png as a picture.
    std::snprintf(expected, sizeof expected, "Texture/sensorScene/boardIcon/sIcon_%x.png", board);
    EXPECT_EQ(model()->getLineSenImageNameByType(type), expected);
}

TEST_F(SensorListTest, VersionUpdateOfTheLiveList) {
    registry().push_back(sensor("0x50", "1"));
    registry().push_back(sensor("0x52", "2"));
    engine::Log::clearRecent();
    // This form takes a position in the registry's list and puts a "v" in front of the version.
    model()->setSensorVectorVersion(1, "2.0.1");
    EXPECT_EQ(registry()[1].versionId, "v2.0.1");
    EXPECT_TRUE(engine::Log::recentContains("newVersion----->>>>2.0.1"));
    // Index 2 is past the end of two entries, so the call only logs that the sensor to update does
    // not exist.
    model()->setSensorVectorVersion(2, "3.0.0");
    EXPECT_TRUE(engine::Log::recentContains("更新的传感器不存在！"));

    model()->setSensorVectorVersion(sensor("0x50", "1"), "1.1.1");
    EXPECT_EQ(registry()[0].versionId, "v1.1.1");
    // This sensor has the type of the first entry and the register id of the second. Sharing the
    // register id is not enough, so the second entry keeps its version.
    model()->setSensorVectorVersion(sensor("0x50", "2"), "9.9.9");
    EXPECT_EQ(registry()[1].versionId, "v2.0.1");
}

// With both flags false, the reading goes to valueText. No case sets both.
struct ReadingCase {
    std::string type;
    std::string channel;
    bool raw;     // the three raw readings are copied
    bool second;  // the reading goes to valueText2
};

// Type and channel text together choose where a reading goes. For 0x52, channel 02 copies the
// three raw readings, 00 fills valueText2 and any other case here fills valueText; for 0x8a it is
// channel 01 that copies the raw ones. The state, battery and channel texts are copied in every
// case.
TEST_F(SensorListTest, LiveStatusUpdateCopiesTheReadingsByTypeAndMode) {
    const std::vector<ReadingCase> cases = {{"0x52", "02", true, false},  {"0x52", "01", false, false},
                                            {"0x52", "00", false, true},  {"0x8a", "01", true, false},
                                            {"0x8a", "02", false, false}, {"0x50", "02", false, false}};
    for (const auto& c : cases) {
        registry().clear();
        Sensor target = sensor(c.type, "3");
        // Old values that differ from the new ones show which members were left alone, not just
        // which were written.
        target.valueText = "old";
        target.valueText2 = "old2";
        target.value1Text = "r1";
        registry().push_back(target);
        Sensor source = sensor(c.type, "3");
        source.channelText = c.channel;
        source.valueText = "42";
        source.value1Text = "1";
        source.value2Text = "2";
        source.value3Text = "3";
        source.workStates = "01";
        source.uiWorkStates = "on";

        model()->resetSensorVoltageByIndex(0, 87.5f, "5", source);
        const Sensor& t = registry()[0];
        const std::string label = c.type + "/" + c.channel;
        // The battery is written with six decimals. 87.5 has an exact float value, so the text has
        // no rounding noise.
        EXPECT_EQ(t.batteryText, "87.500000") << label;
        EXPECT_EQ(t.stateText, "5") << label;
        EXPECT_EQ(t.workStates, "01") << label;
        EXPECT_EQ(t.uiWorkStates, "on") << label;
        EXPECT_EQ(t.channelText, c.channel) << label;
        EXPECT_EQ(t.value1Text, c.raw ? "1" : "r1") << label;
        EXPECT_EQ(t.valueText2, c.second ? "42" : "old2") << label;
        // The destinations exclude each other: when the reading went to the raw members or to
        // valueText2, valueText keeps its old text.
        EXPECT_EQ(t.valueText, (c.raw || c.second) ? "old" : "42") << label;
    }
}

TEST_F(SensorListTest, LiveStatusUpdateRaisesTheSensorsOwnEvent) {
    registry().push_back(sensor("0x50", "1c"));
    const Sensor* seen = nullptr;
    int calls = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The event name is "sensorStatus" followed by the register id, so a listener hears only its
    // own sensor.
    dispatcher->addCustomEventListener("sensorStatus1c", [&](engine::EventCustom* event) {
        seen = static_cast<const Sensor*>(event->getUserData());
        ++calls;
    });
    model()->resetSensorVoltageByIndex(0, 1.0f, "0", registry()[0]);
    EXPECT_EQ(calls, 1);
    // The event carries a pointer into the registry's list. It holds only until that vector grows
    // or is cleared, so listeners should not store it.
    EXPECT_EQ(seen, &registry()[0]);
    // There is no entry 1, so no event may be raised and the count stays at 1.
    model()->resetSensorVoltageByIndex(1, 1.0f, "0", registry()[0]);
    EXPECT_EQ(calls, 1);
    // The listener captures local variables by reference and must be gone before they are.
    dispatcher->removeCustomEventListeners("sensorStatus1c");
}

// The text depends on the type. Angles, accelerations and loudness get two decimals and a unit,
// while 0x50 passes its text through unchanged.
TEST_F(SensorListTest, ReadingTextsByType) {
    testsupport::JavaRecorder java;
    const std::string text = "()Ljava/lang/String;";
    java.defineAnswer("SDKCommonUtils", "getLongitudeValue", text, "113.2644");
    java.defineAnswer("SDKCommonUtils", "getLatitudeValue", text, "23.1291");
    java.defineAnswer("SDKCommonUtils", "getAudioSensorValue", text, "40");
    BlueService::getInstance();

    // Nothing of this type is in the list yet, so the answer is the placeholder.
    EXPECT_EQ(model()->getSensorValueByType("0x32"), "--");
    // The last three have "x" as their reading because it must not be used: their values come from
    // the Java side, where 113.2644 is shown as 113.26 and 23.1291 as 23.13.
    const std::vector<std::pair<std::string, std::string>> readings = {
        {"0x32", "12.5"}, {"0x33", "3"}, {"0x36", "-1.25"}, {"0x50", "77"},
        {"0x8c", "x"},    {"0x8d", "x"}, {"0x93", "x"}};
    for (const auto& r : readings) {
        Sensor s = sensor(r.first, "1");
        s.valueText = r.second;
        registry().push_back(s);
    }
    EXPECT_EQ(model()->getSensorValueByType("0x32"), "12.50\xc2\xb0");
    EXPECT_EQ(model()->getSensorValueByType("0x33"), "3.00 cm/s2");
    EXPECT_EQ(model()->getSensorValueByType("0x36"), "-1.25 dps");
    EXPECT_EQ(model()->getSensorValueByType("0x50"), "77");
    EXPECT_EQ(model()->getSensorValueByType("0x8c"), "113.26\xc2\xb0");
    EXPECT_EQ(model()->getSensorValueByType("0x8d"), "23.13\xc2\xb0");
    EXPECT_EQ(model()->getSensorValueByType("0x93"), "40.00dB");
    EXPECT_EQ(model()->getSensorValueByType("0x99"), "--");
}

TEST_F(SensorListTest, LightLevelIsReformattedOnlyWithAPoint) {
    testsupport::JavaRecorder java;
    std::string answer = "123.456";
    // The lambda holds the answer by reference, so changing the variable below changes what the
    // next call returns.
    java.define("SDKCommonUtils", "getLightSensorValue", "()Ljava/lang/String;",
                [&answer](const javapart::MethodCall&) { return javapart::JavaValue(answer); });
    BlueService::getInstance();
    registry().push_back(sensor("0x92", "1"));
    EXPECT_EQ(model()->getSensorValueByType("0x92"), "123.46");
    answer = "88";
    // A text without a decimal point stays as it is; "88" does not become "88.00".
    EXPECT_EQ(model()->getSensorValueByType("0x92"), "88");
}

TEST_F(SensorListTest, TimeOfDayHasTwoDigitsEach) {
    BlueService::getInstance();
    registry().push_back(sensor("0x8e", "1"));
    const std::string time = model()->getSensorValueByType("0x8e");
    // Fatal on purpose: the lines below index the text and need all eight characters. Only the
    // form is checked, since the time itself moves on.
    ASSERT_EQ(time.size(), 8u) << time;
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
    EXPECT_EQ(time.find_first_not_of("0123456789:"), std::string::npos) << time;
}

// The snapshot covers the wired sensors only, here those with kind "00". It is used up by one
// check, so saveWirelessSensor() has to run again before the next comparison.
TEST_F(SensorListTest, WiredSnapshotTellsAChangeAndIsEmptiedAfterEachCheck) {
    Sensor phone = sensor("0x8c", "8");
    phone.kind = "01";
    registry() = {sensor("0x50", "1"), sensor("0x52", "2"), phone};
    model()->saveWirelessSensor();
    EXPECT_FALSE(model()->isNewWirelessSensor());
    // The first check emptied the snapshot, so two wired sensors are now compared with none and
    // count as a change.
    EXPECT_TRUE(model()->isNewWirelessSensor());

    model()->saveWirelessSensor();
    // The number of sensors stays the same, so this shows that the type is compared too.
    registry()[1].typeText = "0x33";
    EXPECT_TRUE(model()->isNewWirelessSensor());

    registry() = {sensor("0x50", "1")};
    model()->saveWirelessSensor();
    registry().push_back(phone);
    // The added sensor has kind "01" and is left out, so nothing has changed.
    EXPECT_FALSE(model()->isNewWirelessSensor());
    registry().clear();
    // The last check left the snapshot empty, and an empty list matches it.
    EXPECT_FALSE(model()->isNewWirelessSensor());
}

TEST_F(SensorListTest, UpdateItemFromTheServerReply) {
    // These two are set apart from the reply and must still be there after it has been read.
    model()->setSensorUpdateDataCId("02");
    model()->setSensorUpdateDataregisterId("1c");
    rapidjson::Document reply;
    reply.Parse(
        "{\"info\":{\"filename\":\"acc.bin\",\"type_name\":\"加速度\",\"type_enName\":\"Acc\","
        "\"sensorVersion\":\"1.2.3\",\"updataContent\":7,\"updataEnContent\":\"fixes\","
        "\"down_address\":\"./upload/acc.bin\"}}");
    model()->serverInitSensorLocal(reply);
    const sensorUpdateStruct& item = model()->getSensorUpdateData();
    EXPECT_EQ(item.fileName, "acc.bin");
    EXPECT_EQ(item.typeName, "加速度");
    EXPECT_EQ(item.typeEnName, "Acc");
    EXPECT_EQ(item.sensorVersion, "1.2.3");
    // The reply has the number 7 here. A member that is no text is passed over, so the field stays
    // empty.
    EXPECT_EQ(item.updataContent, "");
    EXPECT_EQ(item.updataEnContent, "fixes");
    // The dot in front of the address is dropped and the rest is joined to the server base:
    // "./upload/acc.bin" becomes the base plus "/upload/acc.bin".
    EXPECT_EQ(item.downAddress, std::string(QVbotFormalUrl) + "/upload/acc.bin");
    EXPECT_EQ(item.cId, "02");
    EXPECT_EQ(item.registerId, "1c");

    // None of these has an "info" object with a usable file name: it is an array, is missing, the
    // root is an array, or the name is null. The item keeps what the earlier reply gave it.
    for (const char* other : {"{\"info\":[1]}", "{}", "[]", "{\"info\":{\"filename\":null}}"}) {
        rapidjson::Document doc;
        doc.Parse(other);
        model()->serverInitSensorLocal(doc);
        EXPECT_EQ(model()->getSensorUpdateData().fileName, "acc.bin") << other;
    }
}

TEST_F(SensorListTest, ContinueFlagsByIndexText) {
    // A reference to the model's own flags, so the assignment below sets them directly.
    std::vector<bool>& flags = model()->getVIsUpdateSensorContinue();
    flags = {false, true};
    EXPECT_TRUE(model()->isUpdateSensorContinue("1"));
    EXPECT_FALSE(model()->isUpdateSensorContinue("0"));
    // The index arrives as text. One past the end, a negative one and a text that is no number all
    // answer false.
    EXPECT_FALSE(model()->isUpdateSensorContinue("2"));
    EXPECT_FALSE(model()->isUpdateSensorContinue("-1"));
    EXPECT_FALSE(model()->isUpdateSensorContinue("x"));
    // The getter returns the map by reference, so the entry written here is still found by the
    // next call.
    model()->getSensorUpdateMap()["0x33"] = "1.0.1";
    EXPECT_EQ(model()->getSensorUpdateMap().at("0x33"), "1.0.1");
    model()->getSensorCableUpdateMap()["0x72"] = "2.0.0";
    EXPECT_EQ(model()->getSensorCableUpdateMap().size(), 1u);
}

}  // namespace

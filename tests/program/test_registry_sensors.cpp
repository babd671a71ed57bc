// The list of the controller's sensors, its events, names and type sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RegistryTestKit.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "link/records/Sensor.h"
#include "program/ProgrammingData.h"
#include "link/sensors/SensorTool.h"

using registrytest::EventLog;

namespace {

Sensor sensor(int reg, int type) {
    char id[8];
    char typeText[8];
    std::snprintf(id, sizeof id, "%x", reg);
    std::snprintf(typeText, sizeof typeText, "0x%02x", type);
    Sensor s;
    s.registerId = id;
    s.typeText = typeText;
    return s;
}

SensorStatus reading(int which, int value) {
    SensorStatus s;
    s.channel = which;
    s.valueLow = value;
    return s;
}

std::string idOf(void* data) { return data ? static_cast<Sensor*>(data)->registerId : "null"; }

class SensorRegistryTest : public registrytest::RegistryTest {
protected:
    // The registry lives for the whole run: each test starts from an empty list.
    void SetUp() override {
        RegistryTest::SetUp();
        list().clear();
    }
    void TearDown() override {
        list().clear();
        RegistryTest::TearDown();
    }
    SensorTool* tool() { return SensorTool::getInstance(); }
    std::vector<Sensor>& list() { return tool()->getSensorList(); }
    void add(int reg, int type) {
        Sensor s = sensor(reg, type);
        tool()->addNewSensor(s);
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const Sensor& s : list()) {
            out.push_back(s.registerId);
        }
        return out;
    }
};

// ---- Adding and removing ----

TEST_F(SensorRegistryTest, RegistrationAddsOneEntryPerRegister) {
    EventLog added("SensorAdd", idOf);
    EventLog deleted("sensorDelete8c");
    add(140, 0x93);
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list()[0].registerId, "8c");
    EXPECT_EQ(added.seen, (std::vector<std::string>{"8c"}));
    EXPECT_EQ(added.userData[0], &list()[0]) << "the event carries the list entry itself";

    // The same sensor reported again changes nothing.
    add(140, 0x93);
    EXPECT_EQ(list().size(), 1u);
    EXPECT_EQ(added.count(), 1u);
    EXPECT_EQ(deleted.count(), 0u);
}

// Another kind of sensor reported on a listed register takes the old one's place: the old one
// leaves as on a removal, then the new one joins at the end of the list.
TEST_F(SensorRegistryTest, AnotherKindOnAListedRegisterReplacesTheEntry) {
    add(3, 0x50);
    add(5, 0x55);
    add(26, 0x52);
    std::vector<std::string> order;
    EventLog deleted("sensorDelete5", [&order](void*) {
        order.push_back("delete");
        return std::string();
    });
    EventLog added("SensorAdd", [&order](void* data) {
        order.push_back("add");
        return idOf(data);
    });
    add(5, 0x56);
    EXPECT_EQ(order, (std::vector<std::string>{"delete", "add"}));
    EXPECT_EQ(added.seen, (std::vector<std::string>{"5"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"3", "1a", "5"}));
    EXPECT_EQ(list()[2].typeText, "0x56");
    EXPECT_EQ(added.userData[0], &list()[2]);
}

TEST_F(SensorRegistryTest, RemovalRaisesTheIdEventAndKeepsTheOrder) {
    add(3, 0x50);
    add(5, 0x51);
    add(26, 0x52);
    EventLog deleted5("sensorDelete5", idOf);
    EventLog deleted1a("sensorDelete1a");
    tool()->rmNewSensor(5);
    EXPECT_EQ(ids(), (std::vector<std::string>{"3", "1a"}));
    EXPECT_EQ(deleted5.seen, (std::vector<std::string>{"null"}));

    tool()->rmNewSensor(9);
    tool()->rmNewSensor(5);
    EXPECT_EQ(ids(), (std::vector<std::string>{"3", "1a"}));
    EXPECT_EQ(deleted5.count(), 1u);
    tool()->rmNewSensor(0x1a);
    EXPECT_EQ(deleted1a.count(), 1u);
}

TEST_F(SensorRegistryTest, EmptyingRaisesOneDeleteEachWhileEntriesAreStillListed) {
    add(1, 0x50);
    add(2, 0x51);
    add(3, 0x52);
    std::vector<std::string> order;
    std::vector<std::size_t> sizes;
    std::vector<std::unique_ptr<EventLog>> logs;
    for (const char* id : {"1", "2", "3"}) {
        logs.push_back(std::make_unique<EventLog>(std::string("sensorDelete") + id, [&, id](void*) {
            order.push_back(id);
            sizes.push_back(list().size());
            return std::string();
        }));
    }
    tool()->swapVecSensorList();
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_TRUE(list().empty());

    tool()->swapVecSensorList();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(SensorRegistryTest, ClearingRaisesTheChangeAndClosesTheSensorView) {
    add(1, 0x50);
    auto* view = engine::Node::create();
    view->setName("SensorShowLayer_phone");
    scene()->addChild(view, 1, 888);
    EventLog changed("sensorChange");
    tool()->clearSensor();
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(changed.count(), 1u);
    EXPECT_EQ(scene()->getChildByTag(888), nullptr);

    auto* stranger = engine::Node::create();
    stranger->setName("NotTheView");
    scene()->addChild(stranger, 1, 888);
    tool()->clearSensor();
    EXPECT_EQ(scene()->getChildByTag(888), stranger) << "only the sensor view is closed";
}

// ---- Readings ----

TEST_F(SensorRegistryTest, ReadingOfAKnownKindReplacesItOthersAreAppended) {
    add(5, 0x3d);
    EventLog status("sensorStatus5", idOf);
    SensorStatus first = reading(1, 10);
    SensorStatus second = reading(2, 20);
    SensorStatus again = reading(1, 11);
    tool()->addSensorStatusData(5, first);
    tool()->addSensorStatusData(5, second);
    tool()->addSensorStatusData(5, again);
    const auto& readings = list()[0].statusList;
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0], again);
    EXPECT_EQ(readings[1], second);
    EXPECT_EQ(status.seen, (std::vector<std::string>{"5", "5", "5"}));
    EXPECT_EQ(status.userData.back(), &list()[0]);
}

TEST_F(SensorRegistryTest, ReadingForAnUnlistedRegisterIsIgnored) {
    add(5, 0x3d);
    EventLog status9("sensorStatus9");
    SensorStatus r = reading(1, 10);
    tool()->addSensorStatusData(9, r);
    EXPECT_EQ(status9.count(), 0u);
    EXPECT_TRUE(list()[0].statusList.empty());
}

// ---- Lookups ----

TEST_F(SensorRegistryTest, LookupsFindTheFirstMatchingEntry) {
    add(1, 0x50);
    add(2, 0x33);
    add(3, 0x33);
    EXPECT_EQ(&tool()->getSensorDataByType("0x33"), &list()[1]);
    EXPECT_EQ(&tool()->getSensorData("3"), &list()[2]);
}

TEST_F(SensorRegistryTest, MissesReturnThePlaceholderWithOnlyTheirFieldsSet) {
    Sensor& byType = tool()->getSensorDataByType("0x94");
    EXPECT_EQ(byType.typeText, "-1");
    EXPECT_EQ(byType.name, "数据错误");
    EXPECT_EQ(byType.registerId, "");

    Sensor& byId = tool()->getSensorData("77");
    EXPECT_EQ(&byId, &byType);
    EXPECT_EQ(byId.registerId, "-1");
    EXPECT_EQ(byId.typeText, "-1") << "left by the earlier miss";
}

// ---- Names ----

TEST_F(SensorRegistryTest, NamedTypesJoinTheirNameAndTheSuffix) {
    loadTexts({{"VS0x93", "Sound"},
               {"VS0x3A", "Laser"},
               {"VS0x8a", "Servo"},
               {"VS0x33", "Accel"},
               {"VS0x3a", "laser (lower)"},
               {"sensorless", "No sensor"}});
    EXPECT_EQ(tool()->getSensorNameByType(0x93, ""), "Sound ");
    EXPECT_EQ(tool()->getSensorNameByType(0x3A, "2"), "Laser 2");
    EXPECT_EQ(tool()->getSensorNameByType(0x8A, "x"), "Servo x");
    EXPECT_EQ(tool()->getSensorNameByType(0x3D, "1"), "No sensor");
    EXPECT_EQ(tool()->getSensorNameByType(0x94, ""), "No sensor");
    EXPECT_EQ(tool()->getSensorNameByTypeAndIndex(0x33, 2), "Accel 2");
    EXPECT_EQ(tool()->getSensorNameByTypeAndIndex(0x33, 0), "Accel ");
}

TEST_F(SensorRegistryTest, EveryNamedTypeHasItsOwnKey) {
    const std::vector<int> named = {0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A,
                                    0x3B, 0x50, 0x51, 0x52, 0x55, 0x56, 0x57, 0x58, 0x72,
                                    0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x92, 0x93};
    std::vector<std::pair<std::string, std::string>> texts = {{"sensorless", "none"}};
    for (int code : named) {
        char key[16];
        std::snprintf(key, sizeof key, code == 0x3A || code == 0x3B ? "VS0x%02X" : "VS0x%02x", code);
        texts.emplace_back(key, std::string("n") + key);
    }
    loadTexts(texts);
    for (std::size_t i = 0; i < named.size(); ++i) {
        EXPECT_EQ(tool()->getSensorNameByType(named[i], "s"), "n" + texts[i + 1].first + " s") << named[i];
    }
    for (int code = 0; code < 256; ++code) {
        if (std::find(named.begin(), named.end(), code) == named.end()) {
            EXPECT_EQ(tool()->getSensorNameByType(code, "s"), "none") << code;
        }
    }
}

TEST_F(SensorRegistryTest, NamesAreRebuiltFromTheTypeTextAfterALanguageLoad) {
    add(1, 0x3A);
    add(0x1b, 0x33);
    list()[0].name = "old";
    loadTexts({{"VS0x3a", "Laser"}, {"VS0x33", "Accel"}});
    EXPECT_EQ(list()[0].name, "Laser 1");  // kind and register apart
    EXPECT_EQ(list()[1].name, "Accel 1b");
}

TEST_F(SensorRegistryTest, NameNumberIsTheSmallestOneFreeForTheType) {
    EXPECT_EQ(tool()->getNameIndexByType(0x33), 1);
    for (int reg : {1, 2, 3, 4}) {
        add(reg, reg == 4 ? 0x50 : 0x33);
    }
    list()[0].number = 1;
    list()[1].number = 3;
    list()[2].number = 2;
    list()[3].number = 4;
    EXPECT_EQ(tool()->getNameIndexByType(0x33), 4);
    EXPECT_EQ(tool()->getNameIndexByType(0x50), 1);
}

// ---- Type sets ----

TEST_F(SensorRegistryTest, BuiltInTypesAreTheSevenAxesAndTilt) {
    const auto& master = tool()->getMapMasterType();
    std::vector<std::string> keys;
    for (const auto& entry : master) {
        keys.push_back(entry.first);
        EXPECT_EQ(entry.second, 1);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"0x33", "0x34", "0x35", "0x36", "0x37", "0x38", "0x39"}));
}

TEST_F(SensorRegistryTest, PhoneTypesShownAreLoggedOnEveryCall) {
    engine::Log::clearRecent();
    const auto& phone = tool()->getMapShowPhoneSensorType();
    std::vector<std::string> keys;
    for (const auto& entry : phone) {
        keys.push_back(entry.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"0x8c", "0x8d", "0x8e", "0x92", "0x93"}));
    EXPECT_TRUE(engine::Log::recentContains("PhoneSensorType = 0x8e"));
    engine::Log::clearRecent();
    tool()->getMapShowPhoneSensorType();
    EXPECT_TRUE(engine::Log::recentContains("PhoneSensorType = 0x8c"));
}

TEST_F(SensorRegistryTest, BoardTypesAreTheCodesOfTheBoardList) {
    ProgrammingData::deleteProgrammingData();
    const auto& boards = tool()->getMapBoardType();
    std::vector<int> codes;
    for (const auto& entry : boards) {
        codes.push_back(entry.first);
    }
    EXPECT_EQ(codes, (std::vector<int>{89,  90,  91,  92,  93,  94,  95,  97,  98,  99,
                                       100, 101, 102, 115, 116, 117, 118, 119, 124, 138}));
    ProgrammingData::deleteProgrammingData();
}

}  // namespace

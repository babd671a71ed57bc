// Saving and loading the sensor blocks: each family's values come back in
// their maps, write-read-write gives the same document, loaded values are
// normalised, and a copy has the defaults.
#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "SensorTestKit.h"
#include "app/base/JsonRead.h"
#include "program/blocks/RockerBtnSensorElement.h"

namespace {

using sensortest::SensorTest;
using Values = std::vector<std::pair<const char*, const char*>>;

// Saving and loading are reduced to text() and load(), so two states of a block can be compared as
// plain strings.
class SensorJson : public SensorTest {
protected:
    static std::string text(ElementBase* block) {
        // The document only lends its allocator. The value's memory belongs to it, so the document
        // is declared first and thus destroyed last.
        rapidjson::Document doc;
        rapidjson::Value value(rapidjson::kObjectType);
        block->getRapidjson(value, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return buffer.GetString();
    }
    // A fresh block of the type loaded from a document.
    ElementBase* load(const std::string& type, const std::string& json) {
        rapidjson::Document doc;
        EXPECT_TRUE(jsonread::readJson(doc, json));
        // The values go into a newly made block, so whatever is found there afterwards came from
        // the document or the defaults.
        ElementBase* block = make(type);
        block->initRapidjson(doc, {});
        return block;
    }
};

// A round trip is set values, save, load, compare values, save again. The second save must match
// the first character for character, which also catches changes in keys the case does not list.
TEST_F(SensorJson, EveryFamilyRoundTrips) {
    // The sensors are registered first because loading checks against the list. Without the record
    // at 19, for instance, the slave block would fall back to "hostComputer" and the trip would
    // fail.
    addSensor("0x51", "12", "laser", "03");
    addSensor("0x57", "15", "gyro", "03");
    addSensor("0x52", "13", "colour", "03");
    addSensor("0x59", "2a", "board", "00", "00");
    addSensor("0x72", "19", "slave", "00");
    struct Case {
        const char* type;
        Values values;
    };
    // Each case needs at least one value that differs from the default, or the check on the copy
    // further down would find equal texts.
    const Case cases[] = {
        {"LaserSensorE", {{"LaserSType", "3"}, {"LaserSVar", "D"}}},
        {"SixAxisSensorE", {{"SixAxisType", "13"}}},
        {"FireSensorE", {{"FireSType", "4"}}},
        {"ColorSensorRGBE", {{"ColorSRGBVarG", "K"}}},
        {"ColorSensorNTRGBE", {{"ColorSRGBVarB", "17"}}},
        {"VTimeSensorE", {{"VTimeSensorVarM", "E"}}},
        {"TimerSensorE", {{"TimerSensor", "1"}, {"TimerSensorType", "1"}}},
        {"VirtualSensorE", {{"VirtualS", "141"}}},
        {"MasterSensorE", {{"MasterS", "56"}}},
        {"MICSensorE", {{"MICSVar", "F"}}},
        {"VirBtnSensorE", {{"VirBtnS", "2"}}},
        {"SliderBtnSensorE", {{"VirBtnS", "1"}}},
        {"RockerBtnSensorE", {{"VirBtnS", "1"}, {"VirBtnSVar2", "G"}}},
        {"HumitureSE", {{"BoardSType", "1"}, {"BoardVNChange", "1"}, {"BoardNum2", "9"}}},
        {"SlaveSensorE", {{"SlaveSensorSlave", "19"}, {"SlaveSensorType", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ElementBase* block = make(c.type);
        for (const auto& [key, value] : c.values) block->setValue(key, value);
        const std::string saved = text(block);
        ElementBase* loaded = load(c.type, saved);
        for (const auto& [key, value] : c.values) EXPECT_EQ(loaded->value(key), value) << key;
        EXPECT_EQ(text(loaded), saved);
        // clone() makes a block of the same type but does not carry the values over, so code that
        // wants a true duplicate has to go through the saved form.
        ElementBase* copy = block->clone();
        EXPECT_NE(text(copy), saved) << "a copy has the defaults";
    }
}

// No sensors are added here, so register 44 and slave 40 count as unknown and become "-1" and
// "hostComputer". Numbers are limited or cut (300 to 255, 2.9 to 2), and a choice outside its
// table becomes the default one, so MasterS 99 gives 51.
TEST_F(SensorJson, LoadedValuesAreNormalised) {
    struct Case {
        const char* type;
        const char* json;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"ColorSensorNTRGBE", R"({"typeName":"ColorSensorNTRGBE","selfMap":{"ColorSRGBVarR":"300"}})",
         "ColorSRGBVarR", "255"},
        {"TimerSensorE", R"({"typeName":"TimerSensorE","selfMap":{"TimerSensorTypeUnit":"7"}})",
         "TimerSensorTypeUnit", "0"},
        {"MasterSensorE", R"({"typeName":"MasterSensorE","selfMap":{"MasterS":"99"}})", "MasterS", "51"},
        {"VirBtnSensorE", R"({"typeName":"VirBtnSensorE","selfMap":{"VirBtnS":"7"}})", "VirBtnS", "0"},
        {"LaserSensorE", R"({"typeName":"LaserSensorE","selfMap":{"LaserS":"44"}})", "LaserS", "-1"},
        {"HumitureSE", R"({"typeName":"HumitureSE","defaultMap":{"BoardNum":"2.9"}})", "BoardNum", "2"},
        {"SlaveSensorE", R"({"typeName":"SlaveSensorE","selfMap":{"SlaveSensorSlave":"40"}})",
         "SlaveSensorSlave", "hostComputer"},
        // A value saved in the wrong map is not taken.
        {"HumitureSE", R"({"typeName":"HumitureSE","selfMap":{"BoardNum":"5"}})", "BoardNum", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(load(c.type, c.json)->value(c.key), c.value);
    }
}

// The companion is the hidden partner that stands for the rocker's second read. A copy must get
// its own, linked back to the copy, or two rockers would share one place in the chain.
TEST_F(SensorJson, ACopiedRockerHasACompanionOfItsOwn) {
    auto* rocker = static_cast<RockerBtnSensorElement*>(make("RockerBtnSensorE"));
    auto* copy = static_cast<RockerBtnSensorElement*>(rocker->clone());
    ASSERT_NE(copy->companion(), nullptr);
    EXPECT_NE(copy->companion(), rocker->companion());
    // Zero width means the companion offers no area to touch or drop on; the rocker handles that
    // for both.
    EXPECT_EQ(copy->companion()->getTouchRect().size.width, 0.0f);
    EXPECT_EQ(copy->companion()->getProElement(), copy);
    // A new companion has not been compiled, so it has no statement yet, but it already counts as
    // one instruction.
    EXPECT_EQ(copy->companion()->getStatement(), nullptr);
    EXPECT_EQ(copy->companion()->getSentenceCount(), 1);
}

}  // namespace

// Display texts of sensor values: units and two decimals for the controller's
// built-in sensors, the phone's current readings for the phone sensors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "RegistryTestKit.h"
#include "app/PopMenu.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "link/records/Sensor.h"
#include "link/sensors/SensorTool.h"
#include "support/JavaRecorder.h"

namespace {

// Checks the text SensorTool returns for a sensor, either from a Sensor record through shown() or
// from a bare type number through getSensorValue(). The phone's Java methods are replaced by
// handlers that read the fixture's fields when called, so a test changes a reading or the
// permission by assigning a field. Built-in types format the stored value, while phone types
// ignore it and use the handlers or the clock. TearDown drops the handlers and puts the system
// clock back, because a replaced time source would outlast the test.
class ValueTextTest : public registrytest::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        java_ = std::make_unique<testsupport::JavaRecorder>();
        // Reads granted on each call instead of copying it, so a test can withdraw the permission
        // after SetUp has run.
        java_->define("SDKCommonUtils", "isAudioEnable", "()Z",
                      [this](const javapart::MethodCall&) { return javapart::JavaValue(granted); });
        java_->define("SDKCommonUtils", "isLocationEnable", "()Z",
                      [this](const javapart::MethodCall&) { return javapart::JavaValue(granted); });
        java_->defineAnswer("SDKCommonUtils", "settingAuidoEnable", "()V");
        phoneText("getLongitudeValue", &longitude);
        phoneText("getLatitudeValue", &latitude);
        phoneText("getAudioSensorValue", &sound);
        phoneText("getLightSensorValue", &light);
        SensorTool::getInstance()->setShowAll(true);
    }
    void TearDown() override {
        java_.reset();
        engine::Clock::useSystemClock();
        RegistryTest::TearDown();
    }

    // Keeps a pointer to the field, not its text: assigning light later changes what the next call
    // answers. The string must therefore outlive the recorder.
    void phoneText(const char* method, std::string* value) {
        java_->define("SDKCommonUtils", method, "()Ljava/lang/String;",
                      [value](const javapart::MethodCall&) { return javapart::JavaValue(*value); });
    }
    // Fills in just the two texts the lookup is tested with; the type travels as hexadecimal text
    // such as "0x8c".
    std::string shown(const std::string& typeText, const std::string& value) {
        Sensor sensor;
        sensor.typeText = typeText;
        sensor.valueText = value;
        return SensorTool::getInstance()->getSensorValueByData(sensor);
    }
    // Counts the tips that are direct children of the scene; a PopMenu nested deeper would be
    // missed. Each comparison adds 0 or 1.
    std::size_t tips() {
        std::size_t count = 0;
        for (engine::Node* child : scene()->getChildren()) {
            count += dynamic_cast<PopMenu*>(child) != nullptr;
        }
        return count;
    }

    bool granted = true;
    std::string longitude = "116.386";
    std::string latitude = "39.9";
    std::string sound = "43.2";
    std::string light = "120";

private:
    std::unique_ptr<testsupport::JavaRecorder> java_;
};

TEST_F(ValueTextTest, BuiltInSensorsShowTwoDecimalsAndTheirUnit) {
    struct Case {
        const char* type;
        const char* value;
        const char* text;
    };
    // "\xC2\xB0" is the degree sign in UTF-8. -1.005 gives -1.00 because the nearest binary number
    // lies slightly nearer zero than the half. " 8.5x" shows that leading blanks and trailing text
    // do not spoil the number, and 0x3d and 0x3D that the case of the digits does not matter.
    const Case cases[] = {
        {"0x32", "12.5", "12.50\xC2\xB0"},
        {"0x33", "3", "3.00 cm/s2"},
        {"0x34", "-1.005", "-1.00 cm/s2"},
        {"0x35", "980.126", "980.13 cm/s2"},
        {"0x36", "12.346", "12.35 dps"},
        {"0x37", "-0.5", "-0.50 dps"},
        {"0x38", "7", "7.00 dps"},
        {"0x39", "45", "45.00\xC2\xB0"},
        {"0x3d", "7", "7.00"},
        {"0x3D", " 8.5x", "8.50"},
        // Without a number the value shows as 0.00 with its unit.
        {"0x36", "", "0.00 dps"},
        {"0x36", "abc", "0.00 dps"},
        // Other kinds, and a type text that does not read, show the value as stored.
        {"0x52", "12.346", "12.346"},
        {"0x3a", "1.5", "1.5"},
        {"", "1.5", "1.5"},
        {"zz", "-", "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.type, c.value), c.text) << c.type << " " << c.value;
    }
}

TEST_F(ValueTextTest, PhoneSensorsShowThePhonesCurrentReading) {
    // "stored" would show up in the result if the record's value were used; instead 116.386 is
    // rounded to 116.39.
    EXPECT_EQ(shown("0x8c", "stored"), "116.39\xC2\xB0");
    EXPECT_EQ(shown("0x8d", "stored"), "39.90\xC2\xB0");
    EXPECT_EQ(shown("0x93", "stored"), "43.20dB");
    EXPECT_EQ(shown("0x92", "stored"), "120");
    // Light has no unit, and its whole number stayed "120" above; with a fraction it gets two
    // decimals.
    light = "120.5";
    EXPECT_EQ(shown("0x92", "stored"), "120.50");
    EXPECT_EQ(tips(), 0u);
}

TEST_F(ValueTextTest, EmptyPhoneTextsShowZeroOrNothing) {
    longitude = latitude = sound = light = "";
    EXPECT_EQ(shown("0x8c", "5"), "0.00\xC2\xB0");
    EXPECT_EQ(shown("0x8d", "5"), "0.00\xC2\xB0");
    EXPECT_EQ(shown("0x93", "5"), "0.00dB");
    // Light differs from the other three: an empty text stays empty and does not become 0.00.
    EXPECT_EQ(shown("0x92", "5"), "");
}

TEST_F(ValueTextTest, ThePhoneTimeIsTheLocalTime) {
    // Local time depends on the zone, so it is fixed to UTC; tzset makes the C library take over
    // the new setting.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2024-03-01 09:05:03 UTC.
    engine::Clock::setMillisSource([] { return static_cast<std::int64_t>(1709283903) * 1000; });
    EXPECT_EQ(shown("0x8e", "x"), "09:05:03");
    EXPECT_EQ(SensorTool::getInstance()->getSensorValue(0x8E), "09:05:03");
}

TEST_F(ValueTextTest, ByTypeTheLocationCarriesALeadingBlank) {
    SensorTool* tool = SensorTool::getInstance();
    EXPECT_EQ(tool->getSensorValue(0x8C), " 116.39\xC2\xB0");
    EXPECT_EQ(tool->getSensorValue(0x8D), " 39.90\xC2\xB0");
    EXPECT_EQ(tool->getSensorValue(0x93), "43.20dB");
    EXPECT_EQ(tool->getSensorValue(0x92), "120");
    // 0x32 yields an empty text, unlike 0x36 below, which yields the "unavailable" text. Built-in
    // sensors have their reading in the record, which this call does not receive.
    EXPECT_EQ(tool->getSensorValue(0x32), "");
    for (int other : {0x8F, 0x90, 0x91, 0x36, 0, -1}) {
        EXPECT_EQ(tool->getSensorValue(other), "不可用") << other;
    }
}

TEST_F(ValueTextTest, WithoutPermissionTheTipOpensAndTheValueIsStillShown) {
    granted = false;
    // The refused permission does not cut the lookup short: the reading is returned as usual, and
    // exactly one tip is added to the scene.
    EXPECT_EQ(shown("0x93", ""), "43.20dB");
    EXPECT_EQ(tips(), 1u);
}

TEST_F(ValueTextTest, AHugeValueIsShownWhole) {
    const std::string text = shown("0x36", "1e300");
    // 1e300 has 301 digits before the point; ".00" adds 3 and " dps" 4, so 308 characters show
    // that nothing was cut off.
    EXPECT_EQ(text.size(), 301u + 3u + 4u);
    EXPECT_EQ(text.substr(text.size() - 7), ".00 dps");
}

}  // namespace

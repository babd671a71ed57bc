// The live-value panels: how readings become texts, which panel a row opens, and a panel's
// life on the registry's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SensorScreensTestKit.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "sensors/BoardSensorLayer.h"
#include "sensors/CampassSensorLayer.h"
#include "sensors/ColorSensorLayer.h"
#include "sensors/CommonSensorLayer.h"
#include "sensors/FireSensorLayer.h"
#include "sensors/LasterSensorLayer.h"
#include "sensors/LiuzSensorLayer.h"
#include "sensors/PKSensorLayer.h"
#include "sensors/SensorPanels.h"

namespace {

using namespace sensortest;

// Builds one reading. In the number form, high and low make a signed 16-bit whole part and the
// signed hundredths are added: 1, 2, 3 gives 1 * 256 + 2 + 0.03 = 258.03.
SensorStatus reading(int index, int high, int low, int hundredths) {
    SensorStatus status;
    status.channel = index;
    status.valueHigh = high;
    status.valueLow = low;
    status.valueHundredths = hundredths;
    return status;
}

// The id 7 matters beyond the record: the tests below find the panel as SensorShowLayer_7 and
// reach it through the events sensorStatus7 and sensorDelete7.
Sensor sensorOf(const std::string& type, std::vector<SensorStatus> readings = {}) {
    Sensor sensor;
    sensor.registerId = "7";
    sensor.typeText = type;
    sensor.name = "Sensor 7";
    sensor.kind = "00";
    sensor.workStates = "00";
    sensor.statusList = std::move(readings);
    return sensor;
}

// A missing label, a node of another type and a null root give the same marker, which differs from
// an empty label's text.
std::string shown(engine::Node* root, const std::string& name) {
    auto* text = root ? root->findChildByName<engine::ui::Text*>(name) : nullptr;
    return text ? text->getString() : "<none>";
}

class Panels : public SensorScreenTest {};

TEST_F(Panels, NumbersShowWholeOrWithTwoDecimals) {
    struct Case {
        int high, low, hundredths;
        const char* text;
    };
    // The pair 0xFF, 0xFE is 65534 unsigned and -2 as a signed 16-bit number. In the case 11 with
    // 100 hundredths the sum is exactly 12, so no decimals appear: the choice depends on the sum,
    // not on whether hundredths were given. The leading space belongs to the text.
    const Case cases[] = {{0, 12, 0, " 12"},   {0, 12, 5, " 12.05"}, {0xFF, 0xFE, 0, " -2"},
                          {0, 11, 100, " 12"}, {1, 2, 3, " 258.03"}, {0, 0, 0, " 0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShowDataPhySensorLayer::numberText(
                      ShowDataPhySensorLayer::numberOf(reading(1, c.high, c.low, c.hundredths))),
                  c.text)
            << c.high << "," << c.low << "," << c.hundredths;
    }
    // The board shows value index 0 as its three bytes.
    EXPECT_EQ(BoardSensorLayer::valueText(reading(0, 1, 2, 3)), " 1,2,3");
    // At another index the same three bytes are one number again.
    EXPECT_EQ(BoardSensorLayer::valueText(reading(4, 1, 2, 3)), " 258.03");
}

TEST_F(Panels, InstructionLinesNameTheirValues) {
    const std::vector<SensorInstruction> fire = InstructionSensorLayer::translate(FireSensorLayer::data());
    const std::vector<SensorInstruction> pk = InstructionSensorLayer::translate(PKSensorLayer::data());
    // The cases below keep pointers into these two lists, so a wrong size has to stop the test
    // before an element is addressed.
    ASSERT_EQ(fire.size(), 4u);
    ASSERT_EQ(pk.size(), 1u);
    const std::string direction = text("DistinguishFire");
    struct Case {
        const SensorInstruction* line;
        SensorStatus value;
        std::string text;
    };
    // A name in brackets is looked up by the whole part, cut and not rounded: 2.99 takes the name
    // for 2, and -0.50 the name for 0. A value without a name, such as 7 or -2, shows the number
    // alone. The byte 0xCE is -50 as a signed byte, which gives the -0.50.
    const Case cases[] = {
        {&fire[0], reading(0, 0, 3, 0), direction + ":3(" + text("Center") + ")"},
        {&fire[0], reading(0, 0, 7, 0), direction + ":7"},
        {&fire[1], reading(1, 0, 12, 50), text("FlameIntensity") + ":12.50"},
        {&fire[2], reading(2, 0, 1, 0), text("KeyState") + ":1(" + text("PressDown") + ")"},
        {&fire[2], reading(2, 0, 0, 0), text("KeyState") + ":0(" + text("Release") + ")"},
        {&pk[0], reading(0, 0, 2, 99), text("AttackedAngle") + ":2.99(" + text("PKSType2") + ")"},
        {&fire[0], reading(0, 0xFF, 0xFE, 0), direction + ":-2"},
        {&fire[0], reading(0, 0, 0, 0xCE), direction + ":-0.50(" + text("Null") + ")"},
    };
    for (const Case& c : cases) EXPECT_EQ(InstructionSensorLayer::lineText(*c.line, c.value), c.text);
}

TEST_F(Panels, CompassSectorsAndSixPositions) {
    struct Direction {
        float heading;
        const char* key;
    };
    // Sectors are centred on their directions, so North runs across zero: 22 is still North and
    // 22.5 is Northeast, while 338 is Northwest and 338.5 North again. Slightly negative headings
    // count as North, but 361 has no key.
    const Direction directions[] = {{22.0f, "North"},  {22.5f, "Northeast"},  {67.0f, "Northeast"},
                                    {90.0f, "East"},   {338.0f, "Northwest"}, {338.5f, "North"},
                                    {360.0f, "North"}, {-5.0f, "North"},      {361.0f, ""},
                                    {200.0f, "South"}, {250.0f, "West"}};
    for (const Direction& d : directions)
        EXPECT_EQ(CampassSensorLayer::directionKey(d.heading), d.key) << d.heading;
    // Without a direction key the heading is shown without the bracket part.
    EXPECT_EQ(CampassSensorLayer::headingText(361.0f, true).find('('), std::string::npos);

    struct Position {
        std::vector<SensorStatus> readings;
        int p;
    };
    // The position comes from the readings with index 0, and the last of them wins: 2 followed by
    // 4 gives 4, and the 5 at index 1 is passed over. No reading or a zero gives 1. Large values
    // are not cut to the six positions, as 1 * 256 + 2 = 258 shows.
    const Position positions[] = {{{}, 1},
                                  {{reading(0, 0, 0, 0)}, 1},
                                  {{reading(0, 0, 6, 0)}, 6},
                                  {{reading(0, 1, 2, 0)}, 258},
                                  {{reading(0, 0, 2, 0), reading(1, 0, 5, 0), reading(0, 0, 4, 0)}, 4}};
    for (const Position& c : positions)
        EXPECT_EQ(LiuzSensorLayer::positionOf(sensorOf("0x99", c.readings)), c.p);
}

TEST_F(Panels, ARowOpensThePanelOfItsTypeCode) {
    struct Case {
        int type;
        const char* panel;
    };
    // Two type codes may share a panel, and a code without one gives an empty name instead of a
    // default panel.
    const Case cases[] = {{0x52, "ColorSensorLayer"},
                          {0x55, "FireSensorLayer"},
                          {0x56, "CampassSensorLayer"},
                          {0x58, "PKSensorLayer"},
                          {0x6E, "SteeringSensorLayer"},
                          {0x8B, "SteeringSensorLayer"},
                          {0x01, ""}};
    for (const Case& c : cases) EXPECT_EQ(SensorNode::panelNameForType(c.type), c.panel) << c.type;
}

TEST_F(Panels, TheColourPanelFillsItsFields) {
    // The readings come in the order 2, 0, 1 on purpose, as the fields are chosen by index and not
    // by place. Index 2 carries three separate bytes for R, G and B, index 0 the colour number and
    // index 1 the grey level, 40 + 0.25.
    Sensor sensor = sensorOf("0x52", {reading(2, 12, 200, 7), reading(0, 0, 3, 0), reading(1, 0, 40, 25)});
    auto* panel = dynamic_cast<ColorSensorLayer*>(sensorpanels::create("ColorSensorLayer", sensor));
    ASSERT_NE(panel, nullptr);
    director()->getRunningScene()->addChild(panel, ShowDataPhySensorLayer::kZOrder);
    EXPECT_EQ(shown(panel, "rtx"), "R: 12");
    EXPECT_EQ(shown(panel, "gtx"), "G: 200");
    EXPECT_EQ(shown(panel, "btx"), "B: 7");
    EXPECT_EQ(shown(panel, "ctx"), "3(" + text("sensor_color_3") + ")");
    EXPECT_EQ(shown(panel, "htx"), text("GrayLeve") + ":40.25");
    EXPECT_EQ(panel->getTitle()->getString(), "Sensor 7");
}

TEST_F(Panels, APanelFollowsItsSensorsEventsUntilItCloses) {
    Sensor sensor = sensorOf("0x56");
    auto* panel = dynamic_cast<CampassSensorLayer*>(sensorpanels::create("CampassSensorLayer", sensor));
    ASSERT_NE(panel, nullptr);
    engine::Scene* scene = director()->getRunningScene();
    scene->addChild(panel, ShowDataPhySensorLayer::kZOrder);
    step(1);
    auto* events = director()->getEventDispatcher();
    Sensor other = sensorOf("0x56", {reading(0, 0, 90, 0)});
    // Same type, other id: the event name ends in the id, so this reading must leave the panel of
    // sensor 7 unchanged.
    other.registerId = "8";
    events->dispatchCustomEvent("sensorStatus8", &other);
    EXPECT_EQ(shown(panel, "Text_2").find(text("East")), std::string::npos);
    // One event carries both readings, and each goes to its own label: index 0 is the heading,
    // index 1 the key.
    Sensor live = sensorOf("0x56", {reading(0, 0, 90, 0), reading(1, 0, 1, 0)});
    events->dispatchCustomEvent("sensorStatus7", &live);
    EXPECT_NE(shown(panel, "Text_2").find("(" + text("East") + ")"), std::string::npos);
    EXPECT_EQ(shown(panel, "Text_3"), text("KeyState") + ":1(" + text("PressDown") + ")");

    // Unplugging the sensor closes its panel.
    events->dispatchCustomEvent("sensorDelete7", nullptr);
    // Gives the removal a frame to finish. The panel pointer must not be used from here on, since
    // the scene may have held its last reference.
    step(1);
    EXPECT_EQ(scene->getChildByName("SensorShowLayer_7"), nullptr);
}

TEST_F(Panels, TheCloseButtonClosesAndNothingListensAfterwards) {
    Sensor sensor = sensorOf("0x55");
    auto* panel = dynamic_cast<FireSensorLayer*>(sensorpanels::create("FireSensorLayer", sensor));
    ASSERT_NE(panel, nullptr);
    engine::Scene* scene = director()->getRunningScene();
    scene->addChild(panel, ShowDataPhySensorLayer::kZOrder);
    step(1);
    // Before the first reading the line shows its name and colon with no value after it.
    EXPECT_EQ(shown(panel, "txt_show1"), text("FlameIntensity") + ":");
    ASSERT_TRUE(tap(panel->getCloseButton()));
    step(1);
    EXPECT_EQ(scene->getChildByName("SensorShowLayer_7"), nullptr);
    Sensor live = sensorOf("0x55", {reading(1, 0, 3, 0)});
    // Nothing is compared after this call. The check is that it returns normally, because a
    // listener left behind would run on a panel that has been closed.
    director()->getEventDispatcher()->dispatchCustomEvent("sensorStatus7", &live);
}

TEST_F(Panels, TheSixPositionPanelDisablesTheReportedBox) {
    auto* panel = ShowDataPhySensorLayer::createPanel<LiuzSensorLayer>();
    ASSERT_NE(panel, nullptr);
    // Pairs of the reported position and the box that must be disabled, where 0 means none. A
    // reported 0 counts as position 1, and 7 matches no box.
    for (const auto& [position, disabled] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {6, 6}, {7, 0}}) {
        Sensor sensor = sensorOf("0x99", {reading(0, 0, position, 0)});
        // The same panel is filled four times, so every call also has to enable the box that the
        // previous one disabled. Going from 6 to 7 must leave all six enabled.
        panel->initTx(sensor);
        for (int i = 1; i <= 6; ++i) {
            auto* box =
                panel->getLayout()->getChildByName<engine::ui::CheckBox*>("CheckBox_" + std::to_string(i));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isEnabled(), i != disabled) << position << " box " << i;
        }
    }
}

// The distance follows the whole-or-two-decimals rule of the other numbers, but has no leading
// space and carries its unit directly behind it.
TEST_F(Panels, TheLaserPanelShowsCentimetres) {
    EXPECT_EQ(LasterSensorLayer::distanceText(reading(1, 0, 150, 0)),
              text("sensor_laster_distance1") + ":150cm");
    EXPECT_EQ(LasterSensorLayer::distanceText(reading(1, 0, 150, 5)),
              text("sensor_laster_distance1") + ":150.05cm");
}

}  // namespace

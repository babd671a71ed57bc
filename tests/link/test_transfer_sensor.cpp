// The link's side of a sensor firmware update: the query written at once, the battery check
// on the controller's reply, the start frame, a second later the data and end frames sent one
// per idle frame, and the outcome (new version on the sensor's own registry entry, the note,
// mode 1). Expected frames are written out byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransferTestKit.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/Scene.h"
#include "link/SensorUpdateTarget.h"
#include "program/sensors/SensorTool.h"

namespace {

using namespace transfertest;

// A row as the link sees it: a node with a sensor and an update button that can go.
class FakeRow : public engine::Node, public SensorUpdateTarget {
public:
    static FakeRow* create(const Sensor& sensor) {
        auto* row = new FakeRow();
        row->init();
        row->autorelease();
        row->sensor_ = sensor;
        return row;
    }
    const Sensor& getSensor() const override { return sensor_; }
    void deleteUpdateBg() override { ++buttonRemoved; }
    int buttonRemoved = 0;

private:
    Sensor sensor_;
};

Sensor sensorOf(const std::string& reg, const std::string& type) {
    Sensor s;
    s.registerId = reg;
    s.typeText = type;
    s.kind = "00";
    s.workStates = "00";
    s.versionId = "v1.0.0";
    return s;
}

class SensorTransfer : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        savedHook_ = BlueService::hooks().sensorProgress;
        BlueService::hooks().sensorProgress = [](std::string tip, int lines) -> engine::Node* {
            engine::Node* overlay = engine::Node::create();
            overlay->setName("sensorProgress");
            overlay->setTag(lines);
            lastTip() = std::move(tip);
            return overlay;
        };
        CultrureService::getInstance()->init("skin001/en/data.xml");
        sensorUpdateStruct& record = ConfigDataManager::getInstance()->getSensorUpdateData();
        record = sensorUpdateStruct{};
        record.fileName = "sensor_fire.bin";
        record.registerId = "1a";
        record.sensorVersion = "1.2.3";
    }
    void TearDown() override {
        BlueService::hooks().sensorProgress = savedHook_;
        ConfigDataManager::getInstance()->getSensorUpdateData() = sensorUpdateStruct{};
        ConfigIsForceSensorUpdata = false;
        TransferTest::TearDown();
    }
    static std::string& lastTip() {
        static std::string tip;
        return tip;
    }
    engine::Node* overlay() const { return scene()->getChildByName("sensorProgress"); }
    int dialogs() const {
        int n = 0;
        for (engine::Node* child : scene()->getChildren()) n += dynamic_cast<PopMenu*>(child) != nullptr;
        return n;
    }
    static std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
    // The controller's reply to the query: result, the sensor's version bytes, its millivolts.
    Frame reply(int result, int millivolts, int versionLo = 0xFF, int versionHi = 0xFF) const {
        return make(
            1, 3, 5,
            {{4, result}, {8, versionLo}, {9, versionHi}, {10, millivolts >> 8}, {11, millivolts & 0xFF}});
    }

    std::function<engine::Node*(std::string, int)> savedHook_;
};

TEST_F(SensorTransfer, StartShowsTheOverlayAndWritesTheQueryAtOnce) {
    writeFile("sensor/sensor_fire.bin", counting(30));
    link()->sersonUpdateStart();
    // 01, register 0x1a, 00 00 00, minor 2, 2 x 1 + 3 = 5, 00.
    EXPECT_EQ(takeWritten(), (std::vector<Frame>{make(1, 3, 4, {{4, 1}, {5, 0x1a}, {9, 2}, {10, 5}})}));
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateSensorFirmware);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getLocalZOrder(), 100);
    EXPECT_EQ(overlay()->getTag(), 4);
    EXPECT_EQ(lastTip(), text("UpdatingSensor") + "\n" + text("UpdatingTip2") + "\n" + text("UpdatingTip3") +
                             "\n" + text("UpdatingTip5"));
}

TEST_F(SensorTransfer, QueryVersionsOfFewerThanThreePartsTravelAsZero) {
    EXPECT_EQ(BlueService::sensorUpdateQuery(0x05, "2.1"), make(1, 3, 4, {{4, 1}, {5, 5}}));
    EXPECT_EQ(BlueService::sensorUpdateQuery(0xC3, "10.4.1"),
              make(1, 3, 4, {{4, 1}, {5, 0xC3}, {9, 4}, {10, 21}}));
}

TEST_F(SensorTransfer, AMissingEmptyOrMisnamedFileIsNeverOffered) {
    ConfigDataManager::getInstance()->getSensorUpdateData().fileName = "absent.bin";
    link()->sersonUpdateStart();
    writeFile("sensor/empty.bin", {});
    ConfigDataManager::getInstance()->getSensorUpdateData().fileName = "empty.bin";
    link()->sersonUpdateStart();
    writeFile("other.bin", counting(20));
    ConfigDataManager::getInstance()->getSensorUpdateData().fileName = "../other.bin";
    link()->sersonUpdateStart();
    EXPECT_TRUE(takeWritten().empty());
    EXPECT_EQ(overlay(), nullptr);
    step();
    EXPECT_EQ(dialogs(), 3);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
}

struct BatteryCase {
    int millivolts;
    bool goesOn;
};

class SensorBatteryCheck : public SensorTransfer, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(SensorBatteryCheck, LowBatteryStopsBeforeAnyFileFrame) {
    const BatteryCase& c = GetParam();
    writeFile("sensor/sensor_fire.bin", counting(30));
    link()->sersonUpdateStart();
    takeWritten();
    deliver(reply(1, c.millivolts));
    step();
    if (c.goesOn) {
        EXPECT_EQ(link()->getFileQueueSize(), 1u);
        EXPECT_EQ(dialogs(), 0);
        EXPECT_NE(overlay(), nullptr);
    } else {
        EXPECT_EQ(link()->getFileQueueSize(), 0u);
        EXPECT_EQ(dialogs(), 1);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
        EXPECT_EQ(link()->getCommandQueueFrames(), (std::vector<Frame>{make(1, 5, 0, {{4, 1}})}));
    }
}

// 4.000 V is 80 %, 3.7 V 29 %, 3.4 V 2 %: at or under 14 % nothing is sent.
INSTANTIATE_TEST_SUITE_P(Curve, SensorBatteryCheck,
                         ::testing::Values(BatteryCase{4000, true}, BatteryCase{3700, true},
                                           BatteryCase{3400, false}, BatteryCase{0, false}));

TEST_F(SensorTransfer, TheBatteryPercentagesFollowCurveA) {
    EXPECT_EQ(link()->getSenSorVoltage(0x0FA0, 1000.0), 80);
    EXPECT_EQ(link()->getSenSorVoltage(0x0D48, 1000.0), 2);
    EXPECT_EQ(link()->getSenSorVoltage(3700, 1000.0), 29);
}

TEST_F(SensorTransfer, TheFileGoesAsStartThenAfterOneSecondDataAndEndOnePerIdleFrame) {
    // 30 bytes: three data frames of 14 bytes, the last zero-padded.
    const Bytes file = counting(30);
    writeFile("sensor/sensor_fire.bin", file);
    link()->sersonUpdateStart();
    takeWritten();
    deliver(reply(1, 4000));
    const Frame start = make(1, 3, 0, {{4, 2}, {5, 1}, {6, 0x1a}, {11, 30}});
    EXPECT_EQ(onIdle(), (std::vector<Frame>{start}));
    EXPECT_TRUE(onIdle().empty());
    pass(0.9f);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    pass(0.15f);
    ASSERT_EQ(link()->getFileQueueSize(), 4u);
    std::vector<Frame> sent;
    for (int i = 0; i < 6; ++i)
        for (const Frame& f : onIdle()) sent.push_back(f);
    ASSERT_EQ(sent.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        std::map<int, int> bytes;
        for (int b = 0; b < 14 && i * 14 + b < 30; ++b)
            bytes[4 + b] = file[static_cast<std::size_t>(i * 14 + b)];
        EXPECT_EQ(sent[static_cast<std::size_t>(i)], make(1, 3, 2, bytes)) << i;
    }
    EXPECT_EQ(sent[3], make(1, 3, 1, {{4, 2}, {5, 1}, {6, 0x1a}, {11, 30}}));
}

TEST_F(SensorTransfer, ForcedUpdateRunsTheCheckOnAnEqualVersionReply) {
    writeFile("sensor/sensor_fire.bin", counting(30));
    ConfigIsForceSensorUpdata = true;
    link()->sersonUpdateStart();
    deliver(reply(3, 4000, 2, 3));
    step();
    EXPECT_EQ(link()->getFileQueueSize(), 1u);
    EXPECT_EQ(dialogs(), 0);
}

TEST_F(SensorTransfer, EqualVersionWithoutForceEndsWithItsNote) {
    writeFile("sensor/sensor_fire.bin", counting(30));
    link()->sersonUpdateStart();
    deliver(reply(3, 4000, 2, 3));
    step();
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(SensorTransfer, SuccessVersionsTheRowsOwnSensorAndLetsTheRowGo) {
    // Another kind comes first in the registry: the row's sensor is the second entry.
    std::vector<Sensor>& list = SensorTool::getInstance()->getSensorList();
    list = {sensorOf("3", "0x52"), sensorOf("1a", "0x55")};
    writeFile("sensor/sensor_fire.bin", counting(30));
    engine::RefPtr<FakeRow> row(FakeRow::create(sensorOf("1a", "0x55")));
    step();  // the autorelease pool lets go of the new row
    const unsigned int before = row->getReferenceCount();
    link()->setCurUpdateSensorNode(row.get());
    link()->setCurUpdateSensorNode(row.get());
    EXPECT_EQ(row->getReferenceCount(), before + 1);
    link()->sersonUpdateStart();
    deliver(make(1, 4, 0, {{4, 5}, {5, 0x1a}}));
    step();
    EXPECT_EQ(row->buttonRemoved, 1);
    EXPECT_EQ(link()->getCurUpdateSensorNode(), nullptr);
    EXPECT_EQ(row->getReferenceCount(), before);
    EXPECT_EQ(list[0].versionId, "v1.0.0");
    EXPECT_EQ(list[1].versionId, "v1.2.3");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
}

TEST_F(SensorTransfer, AFailedTransferKeepsTheRowAndItsVersion) {
    std::vector<Sensor>& list = SensorTool::getInstance()->getSensorList();
    list = {sensorOf("1a", "0x55")};
    writeFile("sensor/sensor_fire.bin", counting(30));
    engine::RefPtr<FakeRow> row(FakeRow::create(sensorOf("1a", "0x55")));
    link()->setCurUpdateSensorNode(row.get());
    link()->sersonUpdateStart();
    deliver(make(1, 4, 0, {{4, 2}}));
    step();
    EXPECT_EQ(row->buttonRemoved, 0);
    EXPECT_EQ(list[0].versionId, "v1.0.0");
    EXPECT_EQ(link()->getCurUpdateSensorNode(), row.get());
    link()->setCurUpdateSensorNode(nullptr);
}

TEST_F(SensorTransfer, ADroppedLinkEndsTheUpdate) {
    writeFile("sensor/sensor_fire.bin", counting(30));
    link()->sersonUpdateStart();
    deliver(reply(1, 4000));
    link()->deviceDisconnected();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
    pass(1.5f);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
}

TEST_F(SensorTransfer, AControllerThatFallsSilentEndsTheUpdateWithConnectionOvertime) {
    writeFile("sensor/sensor_fire.bin", counting(30));
    link()->sersonUpdateStart();
    deliver(reply(1, 4000));
    // Each frame from the controller starts the count again.
    pass(6.0f);
    deliver(linktest::idle());
    pass(6.0f);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(dialogs(), 0);
    pass(5.0f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
    step();
    ASSERT_EQ(dialogs(), 1);
    EXPECT_EQ(link()->getCommandQueueFrames().back(), make(1, 5, 0, {{4, 1}}));
}

TEST_F(SensorTransfer, TheMaskTitleChangesAndWithAutoRemoveTheMaskGoesAndModeOneIsAsked) {
    // Without a mask nothing happens.
    link()->setSensorLayerMaskTitle("nothing", true);
    EXPECT_TRUE(link()->getCommandQueueFrames().empty());

    engine::RefPtr<LayerMask> kept(LayerMask::createWithTitle("first", true));
    LayerMask* mask = kept.get();
    ASSERT_NE(mask, nullptr);
    scene()->addChild(mask);
    link()->setSensorMaskLayer(mask);
    link()->setSensorLayerMaskTitle("second", false);
    ASSERT_NE(mask->getTitleLabel(), nullptr);
    EXPECT_EQ(mask->getTitleLabel()->getString(), "second");
    EXPECT_TRUE(link()->getCommandQueueFrames().empty());

    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    link()->setSensorLayerMaskTitle("third", true);
    EXPECT_EQ(mask->getTitleLabel()->getString(), "third");
    EXPECT_EQ(link()->getCommandQueueFrames(), (std::vector<Frame>{make(1, 5, 0, {{4, 1}})}));
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
    pass(1.9f);
    EXPECT_EQ(mask->getParent(), scene());
    pass(0.2f);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_FALSE(
        engine::Director::getInstance()->getScheduler()->isScheduled(BlueService::kSensorMaskKey, link()));
}

}  // namespace

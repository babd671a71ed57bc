// The module firmware catalogue and an over-the-air update of a simulated module.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "MeshTestKit.h"

namespace {

using meshtest::EventTrail;
using meshtest::MeshFixture;

// A trail built from this list records these events and no others, so the counts and the last
// values checked below belong to the serial check, the update or the version answer.
const std::vector<std::string> kUpdateEvents = {meshevent::kCheckSnResult, meshevent::kUpdateProgress,
                                                meshevent::kSendUpdateState, meshevent::kGetDeviceVersion};

// Every test starts with one provisioned motor in the simulated net and no link to it. A test that
// needs the link calls linkTo itself, and has to do so again after the module restarts.
class MeshFirmware : public MeshFixture {
protected:
    // The ASSERT leaves only this helper, not the calling test. On a parse error the failure is
    // recorded, the service keeps its former catalogue and the test runs on.
    void catalogue(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError());
        service()->updateFirmwareMap(document);
    }
    void SetUp() override {
        MeshFixture::SetUp();
        module_ = meshtest::motor(1, true, 5);
        net().addModule(module_);
    }
    // A description of the module, not the module itself. The live one is reached through
    // net().withModule with this address.
    sim::ModuleConfig module_;
};

TEST_F(MeshFirmware, TheCatalogueKeepsTheLastEntryOfEachKind) {
    catalogue(R"([{"type":"1","sensorVersion":"1.0.0.2"},{"type":"1","sensorVersion":"1.0.0.3"},)"
              R"({"sensorVersion":"9.9.9.9"}])");
    ASSERT_NE(service()->getWirelessCarFirmwareDataByType(1), nullptr);
    EXPECT_EQ(service()->getWirelessCarFirmwareDataByType(1)->getVersion(), 1003);
    EXPECT_EQ(service()->getWirelessCarFirmwareDataByType(2), nullptr);
    EXPECT_EQ(service()->getFirmwareCount(), 2u);  // the entry without a type is filed under -1

    engine::RefPtr<ConnectDeviceInfo> motor = recordOf(module_, 2);
    motor->version = 1002;
    EXPECT_TRUE(service()->checkIsWirelessNeedUpdate(motor));
    motor->version = 1003;
    EXPECT_FALSE(service()->checkIsWirelessNeedUpdate(motor));
    // A version of -1 lies below the catalogue's 1003, so such a module counts as outdated.
    motor->version = -1;
    EXPECT_TRUE(service()->checkIsWirelessNeedUpdate(motor));
    // The catalogue has no entry of the servo's type, so there is nothing to compare with and the
    // answer is no, as it is for a null record.
    engine::RefPtr<ConnectDeviceInfo> servo = recordOf(meshtest::servo(1), 2);
    EXPECT_FALSE(service()->checkIsWirelessNeedUpdate(servo));
    EXPECT_FALSE(service()->checkIsWirelessNeedUpdate(nullptr));
}

// A catalogue version a.b.c.d weighs its parts 1000, 100, 10 and 1, as the module's own four
// version bytes do: each part alone decides against a module at 1.2.3.4.
TEST_F(MeshFirmware, EachPartOfTheCatalogueVersionWeighsAsTheModulesOwn) {
    struct Case {
        const char* text;
        int value;
        bool needsUpdate;
    };
    const Case cases[] = {{"1.2.3.4", 1234, false}, {"1.2.3.5", 1235, true}, {"1.2.4.0", 1240, true},
                          {"1.2.2.9", 1229, false}, {"1.3.0.0", 1300, true}, {"1.1.9.9", 1199, false},
                          {"2.0.0.0", 2000, true},  {"0.9.9.9", 999, false}, {"0.0.0.7", 7, false}};
    // The version is set before checkVersion asks for it. The answer then fills the linked record
    // with 1000 + 200 + 30 + 4 = 1234, which each row is compared with.
    net().withModule(module_.address, [](sim::SimulatedModule& m) { m.config().version = {1, 2, 3, 4}; });
    ConnectDeviceInfo* current = linkTo(module_);
    ASSERT_NE(current, nullptr);
    service()->checkVersion();
    run(0.5);
    ASSERT_EQ(current->version, 1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        catalogue((std::string(R"([{"type":"1","sensorVersion":")") + c.text + R"("}])").c_str());
        ASSERT_NE(service()->getWirelessCarFirmwareDataByType(1), nullptr);
        EXPECT_EQ(service()->getWirelessCarFirmwareDataByType(1)->getVersion(), c.value);
        EXPECT_EQ(service()->checkIsWirelessNeedUpdate(current), c.needsUpdate);
    }
}

// An empty firmware image is never handed to the mesh stack, however it comes; a real one is.
TEST_F(MeshFirmware, AnEmptyFirmwareImageNeverReachesTheStack) {
    linkTo(module_);
    const unsigned char image[4] = {1, 0, 0, 3};
    struct Case {
        const char* what;
        const unsigned char* bytes;
        int length;
    };
    // Each row spoils the pointer, the length or both. One bad half is enough to stop the call, so
    // a null pointer with length 4 is turned away just like real bytes with length 0 or -1.
    const Case cases[] = {{"no bytes", nullptr, 0},
                          {"no bytes but a length", nullptr, 4},
                          {"zero length", image, 0},
                          {"negative length", image, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service()->setOtaBinFileRaw(c.bytes, c.length);
        EXPECT_EQ(callCount("setOtaBinFileRaw"), 0);
    }
    service()->setOtaBinFileRaw(image, 4);
    EXPECT_EQ(callCount("setOtaBinFileRaw 4"), 1);
}

TEST_F(MeshFirmware, NoSerialNoCheck) {
    linkTo(module_);
    service()->checkMeshState();
    service()->checkUpdatefirmware();
    // The single entry is the request of checkMeshState. checkUpdatefirmware queues nothing while
    // the record holds no serial number, and the last message sent below confirms it.
    EXPECT_EQ(service()->getDirectQueueSize(), 1u);
    run(0.3);
    EXPECT_EQ(sent().back(), "provData 3 -1 005B");
}

TEST_F(MeshFirmware, ASimulatedModuleIsUpdatedEndToEnd) {
    EventTrail trail(kUpdateEvents);
    ConnectDeviceInfo* current = linkTo(module_);
    // The serial number has to be known before the firmware check can go out, so it is asked for
    // first.
    service()->checkDeviceSN();
    run(0.6);
    ASSERT_TRUE(current->hasSN());
    EXPECT_EQ(trail.count(meshevent::kCheckSnResult), 1);
    const auto requests = sent();
    // The test itself calls only checkDeviceSN. The 0149 message, the kind checkUpdatefirmware
    // sends, follows from the answer.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "provData 3 -1 01491B"), requests.end());

    // The image's first four bytes are the version it brings.
    const std::vector<unsigned char> image{1, 0, 0, 3, 0xDE, 0xAD, 0xBE, 0xEF};
    service()->readStatus();
    service()->setOtaBinFileRaw(nullptr, 0);
    EXPECT_EQ(callCount("setOtaBinFileRaw"), 0);
    service()->setOtaBinFileRaw(image.data(), static_cast<int>(image.size()));
    EXPECT_TRUE(service()->StartOTAUpdate());
    run(1.5);
    // The final state comes once, with 1 for success; the update that breaks off in the next test
    // ends with 0.
    ASSERT_EQ(trail.count(meshevent::kSendUpdateState), 1);
    EXPECT_EQ(trail.last(meshevent::kSendUpdateState)->values, std::vector<int>{1});
    EXPECT_EQ(trail.count(meshevent::kUpdateProgress), 10);
    EXPECT_FLOAT_EQ(trail.last(meshevent::kUpdateProgress)->real, 1.0f);

    service()->doApply();
    run(0.3);
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);  // the module restarts
    // The restart ended the link, so the module is linked again and the pointer is taken anew
    // before its version is asked for.
    current = linkTo(module_);
    service()->checkVersion();
    run(0.4);
    // The image starts with 1, 0, 0, 3, which the module now reports as its version: 1003.
    EXPECT_EQ(current->version, 1003);
    EXPECT_EQ(callCount("readStatus"), 1);
}

TEST_F(MeshFirmware, AnUpdateBrokenOffHalfwayReportsFailure) {
    // The fault has to be in place before StartOTAUpdate, as the simulated module meets it during
    // the transfer.
    net().withModule(module_.address, [](sim::SimulatedModule& m) { m.faults().failUpdate = true; });
    EventTrail trail(kUpdateEvents);
    linkTo(module_);
    const std::string path = dir().file("1_1.0.0.3.bin");
    // The length 8 is needed because the text holds NUL bytes: without it the string would end
    // after the first byte. The four version bytes are followed by the four letters of "rest".
    dir().write("1_1.0.0.3.bin", std::string("\x01\x00\x00\x03rest", 8));
    service()->setBinFilePath(path);
    service()->StartOTAUpdate();
    run(1.5);
    ASSERT_EQ(trail.count(meshevent::kSendUpdateState), 1);
    EXPECT_EQ(trail.last(meshevent::kSendUpdateState)->values, std::vector<int>{0});
    EXPECT_LT(trail.count(meshevent::kUpdateProgress), 10);
    int version = 0;
    // The last version byte is still 2 and not the image's 3, so a broken transfer leaves the old
    // firmware in the module.
    net().withModule(module_.address, [&](sim::SimulatedModule& m) { version = m.config().version[3]; });
    EXPECT_EQ(version, 2);
}

TEST_F(MeshFirmware, ARefusedCheckRaisesNothing) {
    ConnectDeviceInfo* current = linkTo(module_);
    EventTrail trail(kUpdateEvents);
    const unsigned char wrong[7] = {0, 0, 0, 0, 0, 0, 1};
    // With a serial number in the record the check does go out, unlike in NoSerialNoCheck. The
    // module refuses this one, and a refusal raises no result event.
    current->setSN(wrong);
    service()->checkUpdatefirmware();
    run(0.4);
    EXPECT_EQ(sent().back(), "provData 3 -1 014901");
    EXPECT_EQ(trail.count(meshevent::kCheckSnResult), 0);
}

}  // namespace

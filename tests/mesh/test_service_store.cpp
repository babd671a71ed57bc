// The module store and the response order on disk, groups, addresses and the car group.
#include <gtest/gtest.h>

#include "MeshTestKit.h"
#include "app/base/CultrureService.h"

namespace {

using meshtest::MeshFixture;

class MeshStore : public MeshFixture {
protected:
    void writeStore(const std::vector<std::string>& elements) {
        std::string json = R"({"Devices":[)";
        for (std::size_t i = 0; i < elements.size(); ++i) json += (i ? "," : "") + elements[i];
        dir().write(WirelessBlueService::kStoreFile, json + "]}");
    }
};

TEST_F(MeshStore, LoadingKeepsOnlyKnownUsableModules) {
    auto good = meshtest::motor(1, true, 5);
    std::string shortKey = meshtest::storedJson(meshtest::motor(2, true, 6));
    shortKey.replace(shortKey.find(R"("devicekey":")") + 13, 1, "");  // 31 digits
    std::string other = meshtest::storedJson(meshtest::motor(3, true, 7));
    other.replace(other.find("ORLO_XL"), 7, "Other");
    std::string shortAddress = meshtest::storedJson(meshtest::servo(1, true, 8));
    shortAddress.replace(shortAddress.find("5C:00:00:00:02:01"), 17, "5C:00:001");
    writeStore({meshtest::storedJson(good), shortKey, other, shortAddress, R"({"deviceBDAddr":"x"})", "7"});
    const auto stored = service()->getInMeshDeviceVec();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->deviceBDAddr, good.address);
    EXPECT_EQ(stored[0]->dstAddr, 5);
    EXPECT_EQ(stored[0]->version, 1002);
    EXPECT_EQ(service()->getScanDevicePool().size(), 1u);
}

TEST_F(MeshStore, TheFileIsWrittenCompactWithOnlyUsableModules) {
    auto good = meshtest::motor(1, true, 5);
    writeStore({meshtest::storedJson(good, 3)});
    engine::RefPtr<ConnectDeviceInfo> unusable = recordOf(meshtest::servo(1), 2);
    service()->addNewInMeshDevice(unusable);
    EXPECT_EQ(service()->getInMeshDeviceVec().size(), 2u);
    EXPECT_EQ(dir().read(WirelessBlueService::kStoreFile),
              std::string(R"({"Devices":[)") + meshtest::storedJson(good, 3) + "]}");
}

TEST_F(MeshStore, AddingAStoredAddressUpdatesTheStoredObjectInPlace) {
    auto good = meshtest::motor(1, true, 5);
    writeStore({meshtest::storedJson(good)});
    ConnectDeviceInfo* stored = service()->getInMeshDeviceVec().at(0);
    engine::RefPtr<ConnectDeviceInfo> update = recordOf(good, 2);
    update->devicekey = std::string(32, 'e');
    update->dstAddr = 9;
    service()->addNewInMeshDevice(update);
    ASSERT_EQ(service()->getInMeshDeviceVec().size(), 1u);
    EXPECT_EQ(service()->getInMeshDeviceVec()[0], stored);
    EXPECT_EQ(stored->dstAddr, 9);
    EXPECT_NE(dir().read(WirelessBlueService::kStoreFile).find(std::string(32, 'e')), std::string::npos);
    engine::RefPtr<ConnectDeviceInfo> nameless = new ConnectDeviceInfo();
    nameless->release();
    service()->addNewInMeshDevice(nameless);
    EXPECT_EQ(service()->getInMeshDeviceVec().size(), 1u);
}

TEST_F(MeshStore, AFileThatDoesNotParseIsKeptAsideBeforeTheFirstRewrite) {
    dir().write(WirelessBlueService::kStoreFile, R"({"Devices":[{"deviceName":)");
    EXPECT_TRUE(service()->getInMeshDeviceVec().empty());
    EXPECT_EQ(dir().read(WirelessBlueService::kStoreFile), R"({"Devices":[{"deviceName":)");
    auto module = meshtest::motor(1, true, 5);
    engine::RefPtr<ConnectDeviceInfo> record = recordOf(module, 2);
    record->devicekey = std::string(32, 'd');
    service()->addNewInMeshDevice(record);
    EXPECT_EQ(dir().read(std::string(WirelessBlueService::kStoreFile) + ".bad"),
              R"({"Devices":[{"deviceName":)");
    EXPECT_NE(dir().read(WirelessBlueService::kStoreFile).find(std::string(32, 'd')), std::string::npos);
}

TEST_F(MeshStore, AStoreListingMoreModulesThanAMeshHoldsIsKeptAsideAndNotLoaded) {
    for (const int count :
         {WirelessBlueService::kMaxStoredModules, WirelessBlueService::kMaxStoredModules + 1}) {
        SCOPED_TRACE(count);
        WirelessBlueService::finalize();
        const std::string one = meshtest::storedJson(meshtest::motor(1, true, 5), 2);
        std::string json = R"({"Devices":[)";
        json.reserve(json.size() + (one.size() + 1) * static_cast<std::size_t>(count) + 2);
        for (int i = 0; i < count; ++i) (json += i ? "," : "") += one;
        json += "]}";
        dir().write(WirelessBlueService::kStoreFile, json);
        const bool fits = count <= WirelessBlueService::kMaxStoredModules;
        EXPECT_EQ(service()->getInMeshDeviceVec().size(), fits ? static_cast<std::size_t>(count) : 0u);
        EXPECT_EQ(service()->getScanDevicePool().size(), fits ? static_cast<std::size_t>(count) : 0u);
        EXPECT_EQ(service()->getGroupMap().at(2), fits ? 1 : 0);
        if (fits) continue;
        engine::RefPtr<ConnectDeviceInfo> record = recordOf(meshtest::servo(1), 2);
        record->devicekey = std::string(32, 'd');
        service()->addNewInMeshDevice(record);
        EXPECT_EQ(dir().read(std::string(WirelessBlueService::kStoreFile) + ".bad"), json);
        const std::string rewritten = dir().read(WirelessBlueService::kStoreFile);
        EXPECT_NE(rewritten.find(std::string(32, 'd')), std::string::npos);
        EXPECT_EQ(rewritten.find(meshtest::motor(1).address), std::string::npos);
    }
}

TEST_F(MeshStore, TheGroupMapTakesTheLastModuleOfEachGroup) {
    writeStore({meshtest::storedJson(meshtest::motor(1, true, 5), 3),
                meshtest::storedJson(meshtest::servo(1, true, 6), 3),
                meshtest::storedJson(meshtest::motor(2, true, 7), 1)});
    const std::map<int, int> expected{{1, 1}, {2, 0}, {3, 2}, {4, 0}, {5, 0}, {6, 0}};
    EXPECT_EQ(service()->getGroupMap(), expected);
    engine::RefPtr<ConnectDeviceInfo> moved = recordOf(meshtest::servo(1, true, 6), 2);
    moved->groupIndex = 6;
    service()->updateNativeMeshDeviceGroupIndex(moved);
    service()->updateGroupMap();
    EXPECT_EQ(service()->getGroupMap().at(3), 1);
    EXPECT_EQ(service()->getGroupMap().at(6), 2);
    EXPECT_EQ(service()->checkGroupIndex(moved), 6);
    engine::RefPtr<ConnectDeviceInfo> unknown = recordOf(meshtest::servo(5), 2);
    EXPECT_EQ(service()->checkGroupIndex(unknown), -2);
    EXPECT_NE(dir().read(WirelessBlueService::kStoreFile).find(R"("groupIndex":6)"), std::string::npos);
}

TEST_F(MeshStore, AddressesAreHandedOutAroundTheStoredOnes) {
    writeStore({meshtest::storedJson(meshtest::motor(1, true, 2)),
                meshtest::storedJson(meshtest::motor(2, true, 3)),
                meshtest::storedJson(meshtest::servo(1, true, 5))});
    EXPECT_EQ(service()->getAvaliableAddress(2), 4);
    EXPECT_EQ(service()->getAvaliableAddress(6), 6);
    EXPECT_EQ(WirelessBlueService::getSubAddress(0), 0xC006);
    EXPECT_EQ(WirelessBlueService::getSubAddress(7), 0xC006);
    EXPECT_EQ(WirelessBlueService::getSubAddress(1), 0xC001);
}

TEST_F(MeshStore, TheCarGroupAddressIsKeptWhenInRangeAndDrawnOtherwise) {
    const std::pair<int, bool> cases[] = {
        {0xC008, true}, {0xFEFD, true}, {0xC007, false}, {0xFEFE, false}, {0, false}};
    for (const auto& [value, kept] : cases) {
        SCOPED_TRACE(value);
        WirelessBlueService::finalize();
        if (value)
            engine::UserDefault::getInstance()->setIntegerForKey("SAVE_KEY_MOTOR_GROUP_INDEX", value);
        else
            engine::UserDefault::getInstance()->deleteValueForKey("SAVE_KEY_MOTOR_GROUP_INDEX");
        const int group = service()->getMotorGroupAddress();
        EXPECT_EQ(service()->getSteerGroupAddress(), group);
        EXPECT_GE(group, WirelessBlueService::kCarGroupFirst);
        EXPECT_LE(group, WirelessBlueService::kCarGroupLast);
        if (kept) {
            EXPECT_EQ(group, value);
        }
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("SAVE_KEY_MOTOR_GROUP_INDEX"), group);
    }
    const int avoid = service()->getMotorGroupAddress();
    for (int i = 0; i < 50; ++i) EXPECT_NE(WirelessBlueService::getRandomGroupIndex(avoid), avoid);
}

TEST_F(MeshStore, TheResponseOrderIsSavedAndLoadedInOrder) {
    service()->saveDevicePriority({"5C:00:00:00:01:03", "5C:00:00:00:01:01", "5C:00:00:00:02:01"});
    EXPECT_EQ(dir().read(WirelessBlueService::kPriorityFile),
              R"({"devicesbdAddr":[{"addr":"5C:00:00:00:01:03"},{"addr":"5C:00:00:00:01:01"},)"
              R"({"addr":"5C:00:00:00:02:01"}]})");
    WirelessBlueService::finalize();
    EXPECT_EQ(service()->getDevicePriority(),
              (std::vector<std::string>{"5C:00:00:00:01:03", "5C:00:00:00:01:01", "5C:00:00:00:02:01"}));
}

TEST_F(MeshStore, AResponseOrderFileThatDoesNotParseIsKeptAside) {
    dir().write(WirelessBlueService::kPriorityFile, R"({"devicesbdAddr":[{"addr":1},{"addr":"A"})");
    EXPECT_TRUE(service()->getDevicePriority().empty());
    service()->saveDevicePriority({"B"});
    EXPECT_EQ(dir().read(std::string(WirelessBlueService::kPriorityFile) + ".bad"),
              R"({"devicesbdAddr":[{"addr":1},{"addr":"A"})");
    dir().write(WirelessBlueService::kPriorityFile, R"({"devicesbdAddr":[{"addr":1},{"addr":"A"},7]})");
    WirelessBlueService::finalize();
    EXPECT_EQ(service()->getDevicePriority(), std::vector<std::string>{"A"});
}

}  // namespace

namespace {

class MeshStateText : public meshtest::MeshFixture {
protected:
    void TearDown() override {
        dir().write("empty.xml", "<root/>");
        CultrureService::getInstance()->init(dir().file("empty.xml"));
        meshtest::MeshFixture::TearDown();
    }
};

TEST_F(MeshStateText, StatesZeroTwoAndThreeReadAsInTheMesh) {
    dir().write("texts.xml", R"(<root><item key="state_native_mesh" value="In"/>)"
                             R"(<item key="state_out_mesh" value="Out"/></root>)");
    CultrureService::getInstance()->init(dir().file("texts.xml"));
    ASSERT_TRUE(CultrureService::getInstance()->getLanguareParseResult());
    const std::pair<int, const char*> states[] = {{0, "In"}, {1, "Out"}, {2, "In"},
                                                  {3, "In"}, {4, ""},    {-1, ""}};
    for (const auto& [state, text] : states) {
        ConnectDeviceInfo record;
        record.deviceState = state;
        EXPECT_EQ(record.deviceStateToString(), text) << state;
    }
}

}  // namespace

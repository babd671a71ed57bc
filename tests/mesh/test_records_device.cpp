// The module record: its JSON form, kinds, distance, versions, keys and groups; the firmware
// catalogue entry; the wireless car's device manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "mesh/ConnectDeviceInfo.h"
#include "mesh/WirelessCarDevicesManager.h"
#include "mesh/WirelessCarFirmwareData.h"

namespace {

// Gives compact text in member order, so comparing two strings checks names, order and values at
// once.
std::string jsonOf(const ConnectDeviceInfo& record) {
    rapidjson::Document document;
    document.SetObject();
    record.saveDataToJson(document, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}

// ASSERT_FALSE returns from this helper only. On a parse error the record stays unchanged and the
// calling test carries on, already marked as failed.
void load(ConnectDeviceInfo& record, const char* json) {
    rapidjson::Document document;
    document.Parse(json);
    ASSERT_FALSE(document.HasParseError());
    record.loadDataFromJson(document);
}

// The first bytes cover the awkward hex cases: 00 and 0A need a leading zero, and FF has the high
// bit set.
const unsigned char kKey[16] = {0x00, 0x0A, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50,
                                0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0};

TEST(ModuleRecord, ANewRecordSavesTheTwelveMembersInOrderWithTheirDefaults) {
    ConnectDeviceInfo record;
    EXPECT_EQ(
        jsonOf(record),
        R"({"deviceName":"","deviceBDAddr":"","rssi":0,"uuid":"","oob_info":0,"uri_hash":"","dstAddr":-1,)"
        R"("devicekey":"","netkeyIndex":0,"inviteState":0,"groupIndex":-1,"version":0})");
}

TEST(ModuleRecord, SavingAndLoadingGivesBackTheSavedFieldsOnly) {
    ConnectDeviceInfo record;
    record.deviceName = "ORLO_St";
    record.deviceBDAddr = "5C:01:02:03:04:05";
    record.rssi = -70;
    record.setUUID(kKey);
    record.oob_info = -2;
    record.uri_hash = "hash";
    record.dstAddr = 0x1234;
    record.setDeviceKey(kKey);
    record.netkeyIndex = 1;
    record.inviteState = 1;
    record.deviceState = 2;
    record.groupIndex = 3;
    record.version = 1003;
    const unsigned char serial[7] = {1, 2, 3, 4, 5, 6, 7};
    record.setSN(serial);
    record.addGroupIndex(0xC003);

    ConnectDeviceInfo back;
    load(back, jsonOf(record).c_str());
    // Equal text shows that all twelve stored members survive the round trip. The state, serial
    // and groups set above are not among them, so the loaded record keeps its defaults for those.
    EXPECT_EQ(jsonOf(back), jsonOf(record));
    EXPECT_EQ(back.deviceState, 0);
    EXPECT_FALSE(back.hasSN());
    EXPECT_TRUE(back.getGroups().empty());
}

TEST(ModuleRecord, LoadingChangesOnlyTheMembersTheObjectHas) {
    ConnectDeviceInfo record;
    record.rssi = -50;
    record.dstAddr = 7;
    load(record, R"({"deviceName":"ORLO_XL"})");
    EXPECT_EQ(record.deviceName, "ORLO_XL");
    EXPECT_EQ(record.rssi, -50);
    EXPECT_EQ(record.dstAddr, 7);
    const std::string before = jsonOf(record);
    load(record, "{}");
    // A member of the wrong type is treated like a missing one, and an unknown member is ignored,
    // so the record keeps its earlier values.
    load(record, R"({"rssi":"loud","dstAddr":[1],"other":3})");
    EXPECT_EQ(jsonOf(record), before);
    // Both members are read as signed 16-bit numbers: 65535 becomes -1 and 65534 becomes -2.
    load(record, R"({"dstAddr":65535,"oob_info":65534})");
    EXPECT_EQ(record.dstAddr, -1);
    EXPECT_EQ(record.oob_info, -2);
}

TEST(ModuleRecord, TheKindComesFromTheWholeNameOnly) {
    // Kind 1 is a motor, 2 a servo and 0 unknown. Case, a trailing space or a missing suffix is
    // enough to make a name unknown.
    const std::pair<const char*, int> names[] = {
        {"ORLO_XL", 1}, {"Pelfin_XL_M", 1}, {"ORLO_St", 2},   {"Pelfin_St_M", 2}, {"", 0},
        {"orlo_xl", 0}, {"ORLO_XL ", 0},    {"Pelfin_XL", 0}, {"Pelfin_St", 0},   {"ORLO_st", 0},
    };
    for (const auto& [name, kind] : names) {
        ConnectDeviceInfo record;
        record.deviceName = name;
        EXPECT_EQ(record.getDeviceType(), kind) << '"' << name << '"';
    }
}

TEST(ModuleRecord, DistanceFollowsTheSignalStrength) {
    // The expected values follow 10^((-59 - rssi) / 20): -59 gives 1, -69 gives 10^0.5 = 3.1623,
    // and 0 gives 10^-2.95 = 0.001122. A positive strength gives 0 instead of following the curve.
    const std::pair<int, float> cases[] = {
        {-59, 1.0f}, {-69, 3.1623f}, {-79, 10.0f}, {0, 0.001122f}, {1, 0.0f}};
    for (const auto& [rssi, distance] : cases) {
        ConnectDeviceInfo record;
        record.rssi = rssi;
        // The tolerance is 0.1 % of the expected distance, plus a tiny constant so that the
        // expected 0 has some margin too.
        EXPECT_NEAR(record.getDistance(), distance, distance * 1e-3f + 1e-7f) << rssi;
    }
}

TEST(ModuleRecord, VersionIsStoredOnlyWhenItChanges) {
    ConnectDeviceInfo record;
    const unsigned char bytes[4] = {1, 2, 3, 4};
    EXPECT_TRUE(record.setVersion(bytes));
    // The four bytes are weighted 1000, 100, 10 and 1, so 1, 2, 3, 4 becomes 1234. A byte above 9
    // is not cut to one digit: 255, 0, 0, 1 gives 255001 below.
    EXPECT_EQ(record.version, 1234);
    EXPECT_FALSE(record.setVersion(bytes));
    // Null resets the version to 0 yet returns false, so a false result does not mean that the
    // stored version was kept.
    EXPECT_FALSE(record.setVersion(nullptr));
    EXPECT_EQ(record.version, 0);
    EXPECT_FALSE(record.setVersion(nullptr));
    const unsigned char high[4] = {255, 0, 0, 1};
    EXPECT_TRUE(record.setVersion(high));
    EXPECT_EQ(record.version, 255001);
}

TEST(ModuleRecord, KeysAndUuidsAreLowerCaseHexBothWays) {
    ConnectDeviceInfo record;
    record.setUUID(kKey);
    EXPECT_EQ(record.uuid.substr(0, 6), "000aff");
    EXPECT_EQ(record.uuid.size(), 32u);
    const auto back = record.getUUID();
    EXPECT_TRUE(std::equal(back.begin(), back.end(), kKey));
    record.setDeviceKey(kKey);
    const auto key = record.getDeviceKey();
    EXPECT_TRUE(std::equal(key.begin(), key.end(), kKey));
    record.devicekey = "0a";  // short: the rest reads as zero
    EXPECT_EQ(record.getDeviceKey()[0], 0x0A);
    EXPECT_EQ(record.getDeviceKey()[1], 0);
}

TEST(ModuleRecord, AUsableRecordHasAWholeKeyAndAnAddress) {
    ConnectDeviceInfo record;
    record.devicekey = std::string(32, 'a');
    // Ten characters are enough for the address and nine are not; a key one digit short of 32 also
    // fails. Each half is broken alone, with the other intact.
    record.deviceBDAddr = "0123456789";
    EXPECT_TRUE(record.isDeviceConnect());
    record.devicekey.pop_back();
    EXPECT_FALSE(record.isDeviceConnect());
    record.devicekey.push_back('a');
    record.deviceBDAddr.pop_back();
    EXPECT_FALSE(record.isDeviceConnect());
}

TEST(ModuleRecord, CopyLeavesVersionSerialAndGroupsAlone) {
    ConnectDeviceInfo source;
    // The explicit length keeps the zero byte and the tail inside the source string. The copied
    // name ends at that zero, as a C string would.
    source.deviceName = std::string("ORLO_XL\0tail", 12);
    source.deviceState = 3;
    source.version = 1003;
    const unsigned char serial[7] = {1, 2, 3, 4, 5, 6, 7};
    source.setSN(serial);
    source.addGroupIndex(0xC001);
    ConnectDeviceInfo target;
    target.version = 1001;
    target.copy(&source);
    // Copying from null must change nothing; the checks below would show it if this call had
    // cleared the fields copied just before.
    target.copy(nullptr);
    EXPECT_EQ(target.deviceName, "ORLO_XL");
    EXPECT_EQ(target.deviceState, 3);
    EXPECT_EQ(target.version, 1001);
    EXPECT_FALSE(target.hasSN());
    EXPECT_TRUE(target.getGroups().empty());
}

TEST(ModuleRecord, SerialGivesTheCheckValue) {
    ConnectDeviceInfo record;
    // -1 marks a missing serial. It cannot be mistaken for a check value, since the XOR of bytes
    // lies between 0 and 255.
    EXPECT_EQ(record.getCheckNum(), -1);
    const unsigned char serial[7] = {0x53, 0x4E, 0x30, 0x30, 0x30, 0x31, 0x07};
    record.setSN(serial);
    // 53^4E = 1D; ^30 = 2D; ^30 = 1D; ^30 = 2D; ^31 = 1C; ^07 = 1B
    EXPECT_EQ(record.getCheckNum(), 0x1B);
    record.deleteSN();
    EXPECT_EQ(record.getCheckNum(), -1);
}

TEST(ModuleRecord, GroupsAreTakenOnlyForTheModulesOwnAddress) {
    ConnectDeviceInfo record;
    record.dstAddr = 5;
    const int groups[] = {0xC001, 0xC008};
    // The record's address is 5, so a group list reported for address 6 is ignored and the groups
    // stay unknown.
    record.updateGroups(6, groups, 2);
    EXPECT_FALSE(record.isGroupsKnown());
    record.updateGroups(5, groups, 2);
    EXPECT_TRUE(record.isGroupsKnown());
    EXPECT_TRUE(record.checkGroup(0xC008));
    // The group is already held, so adding it again must not create a duplicate.
    record.addGroupIndex(0xC008);
    EXPECT_EQ(record.getGroups().size(), 2u);
    // An empty list is still an answer: it clears the groups but leaves them known, unlike a
    // record that has never had a report.
    record.updateGroups(5, groups, 0);
    EXPECT_TRUE(record.isGroupsKnown());
    EXPECT_TRUE(record.getGroups().empty());
}

TEST(ModuleRecord, TheLogLineCarriesNoKeyOrUuid) {
    ConnectDeviceInfo record;
    record.deviceName = "ORLO_XL";
    record.deviceBDAddr = "5C:01";
    record.setUUID(kKey);
    record.setDeviceKey(kKey);
    record.version = 1003;
    record.groupIndex = 2;
    const std::string line = record.toString();
    EXPECT_EQ(line.find(record.devicekey), std::string::npos);
    EXPECT_EQ(line.find("000aff"), std::string::npos);
    // The UUID and key appear only as their digit counts, while the remaining fields are written
    // out in full.
    EXPECT_EQ(line, "ORLO_XL,5C:01,0,<32 digits>,0,,-1,<32 digits>,0,0,1003,2");
}

TEST(FirmwareEntry, VersionAndFileNameComeFromTheCatalogue) {
    const std::pair<const char*, int> versions[] = {
        {"1.0.0.3", 1003}, {"1.0.0.12", 1012}, {"1.0.3", 0}, {"", 0}, {"1.2.3.4.5", 0}};
    for (const auto& [text, value] : versions) {
        rapidjson::Document document;
        document.SetObject();
        document.AddMember("type", "2", document.GetAllocator());
        // StringRef stores the pointer without copying the text. That works here because the table
        // holds string literals, which outlive the document.
        document.AddMember("sensorVersion", rapidjson::StringRef(text), document.GetAllocator());
        engine::RefPtr<WirelessCarFirmwareData> entry(WirelessCarFirmwareData::create());
        entry->loadDataFromJson(document);
        EXPECT_EQ(entry->getVersion(), value) << text;
        // The file name uses the version text as it stands, even where the number came out as 0.
        EXPECT_EQ(entry->saveName(), std::string("2_") + text + ".bin");
    }
}

TEST(WirelessCarDevices, TheManagerExistsFromLoadAndTakesNothing) {
    WirelessCarDevicesManager* manager = WirelessCarDevicesManager::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, WirelessCarDevicesManager::getInstance());
    engine::RefPtr<ConnectDeviceInfo> record(new ConnectDeviceInfo());
    // Gives up the reference held since creation, leaving the RefPtr as the one owner.
    record->release();
    manager->addDevice(record);
    // The manager accepts the call but keeps nothing, so callers cannot use it to look up a device
    // they added.
    EXPECT_TRUE(manager->getDevices().empty());
}

}  // namespace

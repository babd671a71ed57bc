// Queries, configuration and the modules' replies; the version check; test runs; module
// firmware and its update, against simulated modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MeshTestKit.h"
#include "engine/Log.h"
#include "java/NativeCall.h"
#include "support/Hex.h"

namespace {

using meshtest::EventTrail;
using meshtest::MeshFixture;

const std::vector<std::string> kReplyEvents = {meshevent::kSendIsMesh,           meshevent::kSendMeshState,
                                               meshevent::kGetDeviceVersion,     meshevent::kCheckSnResult,
                                               meshevent::kModifyAddressSuccess, meshevent::kAddSubStateSelf,
                                               meshevent::kAddSubState,          meshevent::kCheckGroup,
                                               meshevent::kUpdateProgress,       meshevent::kSendUpdateState};

class MeshReplies : public MeshFixture {
protected:
    void SetUp() override {
        MeshFixture::SetUp();
        module_ = meshtest::motor(1, true, 0x21);
        net().addModule(module_);
    }
    // A reply of the linked module, as the mesh stack reports it.
    void feed(const std::string& hex) {
        const auto bytes = testhex::bytes(hex);
        service()->onReadData(module_.address, bytes.data(), static_cast<int>(bytes.size()));
    }
    // A message from any node, through the stack's callback into the app.
    void arrive(const std::string& sender, const std::string& hex) {
        javapart::callNative("BlueMeshManager", "mOnReadData", sender, testhex::bytes(hex));
        frame();
    }
    sim::SimulatedModule& module() {
        sim::SimulatedModule* found = nullptr;
        net().withModule(module_.address, [&](sim::SimulatedModule& m) { found = &m; });
        return *found;
    }
    sim::ModuleConfig module_;
};

TEST_F(MeshReplies, TheAddModuleFlowConfiguresAModuleMadeElsewhere) {
    EventTrail trail(kReplyEvents);
    ConnectDeviceInfo* current = linkTo(module_);
    service()->checkMeshState();
    run(0.4);
    ASSERT_NE(trail.last(meshevent::kSendIsMesh), nullptr);
    EXPECT_EQ(trail.last(meshevent::kSendIsMesh)->values, std::vector<int>{1});

    service()->commandsgGetMeshInfo();
    run(0.4);
    ASSERT_NE(trail.last(meshevent::kSendMeshState), nullptr);
    EXPECT_EQ(trail.last(meshevent::kSendMeshState)->values, std::vector<int>{1});
    EXPECT_EQ(current->dstAddr, 0x21);
    EXPECT_EQ(current->devicekey, "a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1");
    EXPECT_FALSE(dir().exists(WirelessBlueService::kStoreFile));  // not a stored module yet

    const auto key = current->getDeviceKey();
    service()->addDevKey(key.data(), current->dstAddr);
    EXPECT_EQ(net().deviceKeys().at(0x21), std::vector<std::uint8_t>(16, 0xA1));
    const int address = service()->getAvaliableAddress(current->dstAddr);
    EXPECT_EQ(address, 0x21);
    service()->setGroup(service()->getMotorGroupAddress());
    run(0.4);
    ASSERT_NE(trail.last(meshevent::kAddSubStateSelf), nullptr);
    EXPECT_EQ(trail.last(meshevent::kAddSubStateSelf)->values, std::vector<int>{1});
    EXPECT_EQ(module().ownGroup(), service()->getMotorGroupAddress());

    service()->checkVersion();
    EXPECT_EQ(current->version, -1);
    run(0.4);
    EXPECT_EQ(current->version, 1002);
    EXPECT_EQ(trail.last(meshevent::kGetDeviceVersion)->values, std::vector<int>{1002});

    current->dstAddr = 0x0102;
    service()->addNewInMeshDevice(current);
    EXPECT_NE(dir().read(WirelessBlueService::kStoreFile).find(R"("dstAddr":258)"), std::string::npos);
    // Messages to the car group now reach it.
    std::vector<MeshCommandsBase*> batch{new MeshCommandsBase()};
    batch[0]->commandsControlGroupMortor(service()->getMotorGroupAddress(), 77);
    service()->UpdateCommandsVec(batch);
    run(0.4);
    EXPECT_EQ(module().actions().back().values, std::vector<int>{77});

    // Taking a new address restarts the module, which drops the link.
    service()->modifyaAddress(0x0102);
    run(0.4);
    EXPECT_EQ(trail.count(meshevent::kModifyAddressSuccess), 1);
    EXPECT_EQ(module().config().unicast, 0x0102);
    EXPECT_FALSE(net().linkUp());
}

TEST_F(MeshReplies, TheReplyTableMatchesCountAndOpcodeOnly) {
    EventTrail trail(kReplyEvents);
    linkTo(module_);
    feed("01 58 FF");
    feed("02 58 FF 00");
    feed("01 58");
    feed("02 50 00 05");
    feed("01 64 00");
    feed("01 4A 00");
    feed("01 4A 01");
    feed("03 50 00 05 00");
    EXPECT_EQ(trail.names(),
              (std::vector<std::string>{meshevent::kSendIsMesh, meshevent::kModifyAddressSuccess,
                                        meshevent::kAddSubStateSelf, meshevent::kCheckSnResult}));
    EXPECT_EQ(trail.seen[0].values, std::vector<int>{255});
    EXPECT_EQ(trail.seen[2].values, std::vector<int>{0});
}

TEST_F(MeshReplies, AVersionReplyIsReportedEachTimeAndStoredOnlyWhenNew) {
    ConnectDeviceInfo* current = linkTo(module_);
    current->devicekey = std::string(32, 'c');
    service()->addNewInMeshDevice(current);
    dir().write(WirelessBlueService::kStoreFile, "marker");
    EventTrail trail(kReplyEvents);
    feed("04 4C 01 00 00 03");
    EXPECT_EQ(service()->getCurConnectDevice()->version, 1003);
    const std::string stored = dir().read(WirelessBlueService::kStoreFile);
    EXPECT_NE(stored.find(R"("version":1003)"), std::string::npos);
    dir().write(WirelessBlueService::kStoreFile, "marker");
    feed("04 4C 01 00 00 03");
    EXPECT_EQ(dir().read(WirelessBlueService::kStoreFile), "marker");
    EXPECT_EQ(trail.count(meshevent::kGetDeviceVersion), 2);
}

TEST_F(MeshReplies, RepliesCutShortOrWithoutACurrentModuleAreIgnored) {
    EventTrail trail(kReplyEvents);
    feed("04 4C 01 00 00 03");
    feed("12 62 01 02");
    linkTo(module_);
    module().faults().malformedReplies = true;
    service()->commandsgGetMeshInfo();
    run(0.4);
    service()->checkDeviceSN();
    run(0.4);
    feed("04 4C 01 00");
    EXPECT_TRUE(trail.seen.empty());
    EXPECT_EQ(service()->getCurConnectDevice()->devicekey, "");
    EXPECT_FALSE(service()->getCurConnectDevice()->hasSN());
}

// Each reply the module gives one byte short of its own count: nothing of it is read, so
// nothing is raised and the module's record keeps what it had.
TEST_F(MeshReplies, EveryReplyOneByteShortIsLeftUnread) {
    struct Case {
        const char* what;
        void (*ask)(WirelessBlueService*);
        bool restarts;  // the module drops the link after answering
    };
    const Case cases[] = {
        {"mesh state", [](WirelessBlueService* s) { s->checkMeshState(); }, false},
        {"mesh information", [](WirelessBlueService* s) { s->commandsgGetMeshInfo(); }, false},
        {"version", [](WirelessBlueService* s) { s->checkVersion(); }, false},
        {"serial number", [](WirelessBlueService* s) { s->checkDeviceSN(); }, false},
        {"own group", [](WirelessBlueService* s) { s->setGroup(0xC003); }, false},
        {"unicast address", [](WirelessBlueService* s) { s->modifyaAddress(0x22); }, true},
    };
    module().faults().repliesShortBy = 1;
    engine::RefPtr<ConnectDeviceInfo> current = linkTo(module_);
    ASSERT_NE(current, nullptr);
    const int address = current->dstAddr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventTrail trail(kReplyEvents);
        const std::size_t asked = module().requests().size();
        c.ask(service());
        run(0.5);
        ASSERT_GT(module().requests().size(), asked);  // the module was asked and answered short
        EXPECT_TRUE(trail.seen.empty());
        ASSERT_EQ(service()->getCurConnectDevice(), c.restarts ? nullptr : current.get());
        EXPECT_EQ(current->devicekey, "");
        EXPECT_EQ(current->dstAddr, address);
        EXPECT_FALSE(current->hasSN());
    }
    // The same bytes as a buffer of exactly their length, for every reply kind.
    for (const char* hex : {"01 58", "12 62 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 A1 00",
                            "04 4C 01 00 00", "07 4E 53 4E 30 30 30 31", "01 4A", "02 50 00", "01 64"}) {
        SCOPED_TRACE(hex);
        EventTrail trail(kReplyEvents);
        const auto bytes = testhex::bytes(hex);
        std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        service()->onReadData(module_.address, exact.get(), static_cast<int>(bytes.size()));
        EXPECT_TRUE(trail.seen.empty());
    }
}

TEST_F(MeshReplies, AMeshInfoReplyRewritesTheStoredEntry) {
    dir().write(WirelessBlueService::kStoreFile,
                std::string(R"({"Devices":[)") + meshtest::storedJson(module_) + "]}");
    ConnectDeviceInfo* current = linkTo(module_);
    module().config().deviceKey.fill(0x5A);
    module().config().unicast = 5;
    service()->commandsgGetMeshInfo();
    run(0.4);
    EXPECT_EQ(current->dstAddr, 5);
    const std::string stored = dir().read(WirelessBlueService::kStoreFile);
    EXPECT_NE(stored.find(R"("dstAddr":5,"devicekey":"5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a")"),
              std::string::npos);
}

// Another node's mesh information, version, serial number, firmware check, mesh state, address
// change or group is not the linked module's: its record and the store keep what they had,
// nothing is raised and no key reaches the log. The linked module's own answers, its address
// written in either case, still count.
TEST_F(MeshReplies, OnlyTheLinkedModuleAnswersForItsRecord) {
    const std::string key(32, 'c');
    ConnectDeviceInfo* current = linkTo(module_);
    ASSERT_NE(current, nullptr);
    current->devicekey = key;
    current->dstAddr = 0x21;
    current->version = 1002;
    service()->addNewInMeshDevice(current);
    const std::string stored = dir().read(WirelessBlueService::kStoreFile);
    ASSERT_NE(stored.find(R"("dstAddr":33,"devicekey":"cccccccccccccccccccccccccccccccc")"),
              std::string::npos);
    std::vector<std::string> lines;
    engine::Log::setSink([&lines](const engine::LogLine& line) { lines.push_back(line.text); });
    EventTrail trail(kReplyEvents);
    const std::size_t queued = sent().size();
    const std::string foreignKey = "EE EE EE EE EE EE EE EE EE EE EE EE EE EE EE EE";
    for (const char* sender : {"99:99:99:99:99:99", "5C:00:00:00:01:02", ""}) {
        SCOPED_TRACE(sender);
        arrive(sender, "12 62 " + foreignKey + " 00 07");
        arrive(sender, "04 4C 09 09 09 09");
        arrive(sender, "07 4E 01 02 03 04 05 06 07");
        arrive(sender, "01 4A 01");     // a passed firmware check
        arrive(sender, "01 58 01");     // in a network
        arrive(sender, "02 50 00 01");  // address changed
        arrive(sender, "01 64 01");     // own group set
    }
    run(0.5);
    engine::Log::setSink(nullptr);
    EXPECT_EQ(dir().read(WirelessBlueService::kStoreFile), stored);
    EXPECT_EQ(current->devicekey, key);
    EXPECT_EQ(current->dstAddr, 0x21);
    EXPECT_EQ(current->version, 1002);
    EXPECT_FALSE(current->hasSN());
    EXPECT_TRUE(trail.seen.empty());
    EXPECT_EQ(sent().size(), queued);  // no firmware check went out
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("99:99:99:99:99:99") != std::string::npos;
    }));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("eeeeeeee"), std::string::npos) << line;
        EXPECT_EQ(line.find("EE EE EE"), std::string::npos) << line;
    }

    // The module itself, asked over the link.
    module().config().deviceKey.fill(0x5A);
    module().config().unicast = 5;
    service()->commandsgGetMeshInfo();
    run(0.4);
    EXPECT_EQ(current->dstAddr, 5);
    EXPECT_NE(dir()
                  .read(WirelessBlueService::kStoreFile)
                  .find(R"("dstAddr":5,"devicekey":"5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a")"),
              std::string::npos);
    service()->checkDeviceSN();
    run(0.5);
    EXPECT_TRUE(current->hasSN());
    EXPECT_EQ(trail.count(meshevent::kCheckSnResult), 1);  // its firmware check was sent and accepted
    // Its address as the stack may spell it.
    std::string lower = module_.address;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    arrive(lower, "04 4C 01 00 00 07");
    EXPECT_EQ(current->version, 1007);
    EXPECT_NE(dir().read(WirelessBlueService::kStoreFile).find(R"("version":1007)"), std::string::npos);
    EXPECT_EQ(trail.count(meshevent::kGetDeviceVersion), 1);
    arrive(lower, "01 4A 01");
    arrive(lower, "01 58 01");
    arrive(lower, "02 50 00 01");
    arrive(lower, "01 64 01");
    EXPECT_EQ(trail.count(meshevent::kCheckSnResult), 2);
    EXPECT_EQ(trail.count(meshevent::kSendIsMesh), 1);
    EXPECT_EQ(trail.count(meshevent::kModifyAddressSuccess), 1);
    EXPECT_EQ(trail.count(meshevent::kAddSubStateSelf), 1);
}

TEST_F(MeshReplies, ASilentModuleGetsVersionZeroThreeSecondsAfterTheCheck) {
    linkTo(module_);
    module().faults().silent = true;
    EventTrail trail(kReplyEvents);
    const std::size_t before = sent().size();
    service()->scheCheckVersion();
    run(1.0);
    service()->scheCheckVersion();
    run(1.9);
    EXPECT_EQ(trail.count(meshevent::kGetDeviceVersion), 0);
    run(0.2);
    ASSERT_EQ(trail.count(meshevent::kGetDeviceVersion), 1);
    EXPECT_FALSE(trail.seen[0].hasData);
    EXPECT_EQ(service()->getCurConnectDevice()->version, 0);
    run(3.0);
    EXPECT_EQ(trail.count(meshevent::kGetDeviceVersion), 1);
    const auto all = sent();
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
              std::vector<std::string>{"provData 3 -1 0054"});
}

TEST_F(MeshReplies, ALateAnswerIsTakenForTheLatestQuestion) {
    ConnectDeviceInfo* current = linkTo(module_);
    module().faults().replyDelay = 2.0;
    EventTrail trail(kReplyEvents);
    service()->scheCheckVersion();
    run(3.2);
    ASSERT_EQ(trail.count(meshevent::kGetDeviceVersion), 1);
    EXPECT_FALSE(trail.seen[0].hasData);
    EXPECT_EQ(current->version, 0);
    run(0.6);
    ASSERT_EQ(trail.count(meshevent::kGetDeviceVersion), 2);
    EXPECT_EQ(trail.seen[1].values, std::vector<int>{1002});
    EXPECT_EQ(current->version, 1002);
}

TEST_F(MeshReplies, AnAnsweredCheckReportsTheVersionOnce) {
    linkTo(module_);
    EventTrail trail(kReplyEvents);
    service()->scheCheckVersion();
    run(4.0);
    ASSERT_EQ(trail.count(meshevent::kGetDeviceVersion), 1);
    EXPECT_EQ(trail.seen[0].values, std::vector<int>{1002});
}

TEST_F(MeshReplies, TheMotorTestRunsFastThenSlowThenStops) {
    auto target = meshtest::motor(2, true, 12);
    net().addModule(target);
    linkTo(module_);
    service()->dianjiTest(12);
    service()->duojiTest(12);  // one test at a time
    run(1.5);
    const auto actions = net().actionsOf(target.address);
    ASSERT_GE(actions.size(), 3u);
    std::vector<int> speeds;
    for (const auto& a : actions) {
        EXPECT_EQ(a.destination, 12);
        if (speeds.empty() || speeds.back() != a.values[0]) speeds.push_back(a.values[0]);
    }
    EXPECT_EQ(speeds, (std::vector<int>{170, 70, 0}));
    EXPECT_TRUE(net().actionsOf(module_.address).empty());
    service()->dianjiTest(4);
    run(1.5);
    EXPECT_EQ(sent().back(), "sendData -16380 010100");
}

TEST_F(MeshReplies, TheServoTestSwingsAroundItsCentre) {
    auto target = meshtest::servo(1, true, 13);
    net().addModule(target);
    engine::UserDefault::getInstance()->setIntegerForKey("wireless_baseRotate", 150);
    linkTo(module_);
    service()->duojiTest(13);
    run(1.5);
    const auto actions = net().actionsOf(target.address);
    ASSERT_FALSE(actions.empty());
    for (const auto& a : actions) {
        const int angle = a.values[0];
        EXPECT_TRUE(angle == 230 || angle == 70 || angle == 150) << angle;
    }
    EXPECT_EQ(actions.back().values, std::vector<int>{150});
}

TEST_F(MeshReplies, SubscriptionsAreReportedAndReadBack) {
    ConnectDeviceInfo* current = linkTo(module_);
    current->dstAddr = 0x21;
    EventTrail trail(kReplyEvents);
    service()->addSubscription(0x21, 0x21, 0xC001);
    service()->addSubscription(0x21, 0x21, service()->getMotorGroupAddress());
    run(0.2);
    ASSERT_EQ(trail.count(meshevent::kAddSubState), 2);
    EXPECT_EQ(trail.seen[0].values, (std::vector<int>{0, 0x21, 0xC001}));
    service()->getVendorModelSubscription(0x21);
    run(0.2);
    EXPECT_EQ(trail.count(meshevent::kCheckGroup), 1);
    EXPECT_TRUE(current->isGroupsKnown());
    EXPECT_TRUE(current->checkGroup(0xC001));
    EXPECT_TRUE(current->checkGroup(service()->getMotorGroupAddress()));

    service()->deleteAllSubscription(0x21, 0x21);
    module().faults().subscriptionStatus = 3;
    service()->getVendorModelSubscription(0x21);
    run(0.2);
    EXPECT_EQ(trail.count(meshevent::kCheckGroup), 1);
    EXPECT_TRUE(current->checkGroup(0xC001));
}

TEST_F(MeshReplies, NoLogLineCarriesAKeyUuidOrSerial) {
    std::vector<std::string> lines;
    engine::Log::setSink([&lines](const engine::LogLine& line) { lines.push_back(line.text); });
    net().addModule(meshtest::servo(1));
    service()->startScan("", true);
    run(0.3);
    service()->connect(service()->getDeviceDuoJiVec().at(0));
    run(1.0);
    ConnectDeviceInfo* joined = service()->getCurConnectDevice();
    ASSERT_NE(joined, nullptr);
    service()->commandsgGetMeshInfo();
    run(0.3);
    service()->checkDeviceSN();
    run(0.5);
    engine::log("%s", joined->toString().c_str());
    engine::Log::setSink(nullptr);
    ASSERT_TRUE(joined->hasSN());
    const std::string serialHex = "534e3030303107";
    for (const std::string& line : lines) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string packed;
        for (char c : lower)
            if (std::isxdigit(static_cast<unsigned char>(c))) packed += c;
        EXPECT_EQ(packed.find(joined->devicekey), std::string::npos) << line;
        EXPECT_EQ(packed.find(joined->uuid), std::string::npos) << line;
        EXPECT_EQ(packed.find(serialHex), std::string::npos) << line;
    }
}

}  // namespace

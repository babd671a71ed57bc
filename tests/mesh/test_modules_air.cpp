// The simulated modules and the stack's air on their own: what a module answers and does,
// worked out from the message formats.
#include <gtest/gtest.h>

#include "modules/MeshNetwork.h"
#include "modules/SimulatedModule.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = sim::MeshReport::Kind;

// Baseline for the tests below, which change the returned copy when they need a motor or an
// unjoined module. The values are chosen so replies can be worked out by hand: the key repeats one
// byte, and each serial byte has its own bit, so their XOR is 0x7F.
sim::ModuleConfig servoConfig() {
    sim::ModuleConfig c;
    c.kind = sim::ModuleKind::Servo;
    c.name = "ORLO_St";
    c.address = "5C:00:00:00:02:01";
    c.provisioned = true;
    c.unicast = 0x0105;
    c.deviceKey.fill(0x42);
    c.version = {1, 0, 0, 7};
    c.serial = {1, 2, 4, 8, 16, 32, 64};
    return c;
}

// An empty result stands for "no reply", which lets silence be compared like any other answer.
// Pass leaves only when the test cares whether the request made the module leave the mesh.
Bytes answerOf(sim::SimulatedModule& m, const Bytes& request, bool* leaves = nullptr) {
    bool left = false;
    auto reply = m.answer(request, left);
    if (leaves) *leaves = left;
    return reply ? *reply : Bytes{};
}

std::vector<Kind> kinds(const std::vector<sim::MeshReport>& reports) {
    std::vector<Kind> out;
    for (const auto& r : reports) out.push_back(r.kind);
    return out;
}

TEST(SimulatedModules, AnswerEveryQueryOfTheDirectLink) {
    sim::SimulatedModule m(servoConfig());
    // Requests and replies share one layout: the count of data bytes, an opcode, then the data.
    // Here one data byte follows 0x58, and it is 1 while the module is provisioned.
    EXPECT_EQ(answerOf(m, {0x00, 0x5B}), (Bytes{0x01, 0x58, 0x01}));
    // The count 0x12 is 18: sixteen key bytes, then the unicast address 0x0105 with its high byte
    // first.
    Bytes info{0x12, 0x62};
    info.insert(info.end(), 16, 0x42);
    info.push_back(0x01);
    info.push_back(0x05);
    EXPECT_EQ(answerOf(m, {0x00, 0x61}), info);
    EXPECT_EQ(answerOf(m, {0x00, 0x54}), (Bytes{0x04, 0x4C, 1, 0, 0, 7}));
    EXPECT_EQ(answerOf(m, {0x00, 0x56}), (Bytes{0x07, 0x4E, 1, 2, 4, 8, 16, 32, 64}));
    EXPECT_EQ(answerOf(m, {0x01, 0x49, 0x7F}), (Bytes{0x01, 0x4A, 0x01}));  // 1^2^4^...^64 = 7F
    EXPECT_EQ(answerOf(m, {0x01, 0x49, 0x7E}), (Bytes{0x01, 0x4A, 0x00}));
    // This request changes the module as well as answering: 02 01 is stored as address 0x0201. The
    // info query above must therefore come first, since it expects 0x0105.
    EXPECT_EQ(answerOf(m, {0x02, 0x40, 0x02, 0x01}), (Bytes{0x02, 0x50, 0x02, 0x01}));
    EXPECT_EQ(m.config().unicast, 0x0201);
    EXPECT_EQ(answerOf(m, {0x02, 0x63, 0xC0, 0x08}), (Bytes{0x01, 0x64, 0x01}));
    EXPECT_EQ(m.ownGroup(), 0xC008);
    EXPECT_EQ(answerOf(m, {0x00, 0x58}), Bytes{});
    EXPECT_EQ(answerOf(m, {0x02, 0x54}), Bytes{});  // the count does not fit
    bool leaves = false;
    // Leaving gives no reply, so the out flag is the only direct sign of it. The state query at
    // the end then reports 0 in place of the earlier 1.
    EXPECT_EQ(answerOf(m, {0x02, 0x5C, 0x00, 0x00}, &leaves), Bytes{});
    EXPECT_TRUE(leaves);
    EXPECT_FALSE(m.config().provisioned);
    EXPECT_EQ(answerOf(m, {0x00, 0x5B}), (Bytes{0x01, 0x58, 0x00}));
}

TEST(SimulatedModules, SilentAndMalformedModulesAnswerAsTold) {
    sim::SimulatedModule m(servoConfig());
    m.faults().malformedReplies = true;
    // The count byte still promises four data bytes, but only two follow.
    EXPECT_EQ(answerOf(m, {0x00, 0x54}), (Bytes{0x04, 0x4C, 1, 0}));
    // Both faults are now set and silence wins. The unanswered request is still recorded, hence
    // two requests below.
    m.faults().silent = true;
    EXPECT_EQ(answerOf(m, {0x00, 0x54}), Bytes{});
    EXPECT_EQ(m.requests().size(), 2u);
}

TEST(SimulatedModules, ExecuteOnlyTheItemsOfTheirKind) {
    sim::SimulatedModule servo(servoConfig());
    // One message can carry several items back to back: 01 01 32 is for motors and 02 3D 05 DC for
    // servos. The servo skips the first and runs the second, where 0x05DC is 1500.
    servo.execute({0x01, 0x01, 0x32, 0x02, 0x3D, 0x05, 0xDC}, 0xFFFF, 1.5);
    ASSERT_EQ(servo.actions().size(), 1u);
    EXPECT_EQ(servo.actions()[0].opcode, 0x3D);
    EXPECT_EQ(servo.actions()[0].values, std::vector<int>{1500});
    EXPECT_DOUBLE_EQ(servo.actions()[0].time, 1.5);
    sim::ModuleConfig motorConfig = servoConfig();
    motorConfig.kind = sim::ModuleKind::Motor;
    sim::SimulatedModule motor(motorConfig);
    motor.execute({0x01, 0x01, 0x32, 0x02, 0x3D, 0x05, 0xDC}, 0xFFFF, 0);
    motor.execute({0x02, 0x02, 0x01, 0x0A, 0x01, 0x23, 0x00}, 0xFFFF, 0);
    motor.execute({0x02, 0x01, 0x32}, 0xFFFF, 0);  // malformed: ignored whole
    // One action comes from the first message, two from the second and none from the third, whose
    // count promises two data bytes where one follows.
    ASSERT_EQ(motor.actions().size(), 3u);
    EXPECT_EQ(motor.actions()[0].values, std::vector<int>{0x32});
    EXPECT_EQ(motor.actions()[1].values, (std::vector<int>{1, 10}));
    EXPECT_EQ(motor.actions()[2].opcode, 0x23);
}

TEST(SimulatedModules, ListenToTheirAddressGroupsAndAllNodes) {
    sim::SimulatedModule m(servoConfig());
    bool leaves = false;
    // The module's own group arrives by message and the other by subscribe(); it must listen to
    // both.
    m.answer({0x02, 0x63, 0xC0, 0x08}, leaves);
    m.subscribe(0xC003);
    for (int address : {0xFFFF, 0x0105, 0xC008, 0xC003}) EXPECT_TRUE(m.listensTo(address)) << address;
    for (int address : {0x0106, 0xC001, 0}) EXPECT_FALSE(m.listensTo(address)) << address;
}

TEST(MeshAir, AJoinRunsThroughTheStacksStepsInOrder) {
    sim::MeshNetwork net;
    sim::ModuleConfig fresh = servoConfig();
    fresh.provisioned = false;
    fresh.unicast = 0;
    net.addModule(fresh);
    net.connect(fresh.address);
    // Reports come out only when simulated time moves on, so each later step is requested first
    // and then collected with advance().
    auto reports = net.advance(0.5);
    EXPECT_EQ(kinds(reports), (std::vector<Kind>{Kind::GattConnected, Kind::ProvisionServiceFound,
                                                 Kind::ProvisionCapabilities, Kind::ProvisionState}));
    // The last report carries the 16 bytes of a device key and, as its value, the unicast address
    // given to the module. The configuration calls below need that address.
    ASSERT_EQ(reports.back().bytes.size(), 16u);
    const int unicast = reports.back().value;
    EXPECT_GT(unicast, 0);
    EXPECT_EQ(net.addConfigurationClient(), 1);
    net.getCompositionData(fresh.address, unicast);
    EXPECT_EQ(kinds(net.advance(0.1)), std::vector<Kind>{Kind::CompositionReceived});
    net.addAppKey(fresh.address, unicast);
    EXPECT_EQ(kinds(net.advance(0.1)), std::vector<Kind>{Kind::AppKeyStatus});
    net.bindModel(fresh.address, unicast);
    EXPECT_EQ(kinds(net.advance(0.1)), std::vector<Kind>{Kind::BindModelFinish});
    net.withModule(fresh.address, [&](sim::SimulatedModule& m) {
        EXPECT_TRUE(m.config().provisioned);
        EXPECT_EQ(m.config().unicast, unicast);
    });
}

TEST(MeshAir, AVanishedModuleNeitherAdvertisesNorLinks) {
    sim::MeshNetwork net;
    const auto c = servoConfig();
    net.addModule(c);
    net.setVanished(c.address, true);
    net.startScan("", true);
    net.connect(c.address);
    // Neither the scan nor the connection attempt yields a report while the module is away.
    EXPECT_TRUE(net.advance(2.0).empty());
    net.setVanished(c.address, false);
    net.connect(c.address);
    // The scan begun earlier is still running, so an advertisement arrives without a second
    // startScan(). The module is already provisioned, so the proxy service is found and not the
    // provisioning one.
    EXPECT_EQ(kinds(net.advance(0.2)),
              (std::vector<Kind>{Kind::GattConnected, Kind::ProxyServiceFound, Kind::NormalScan}));
    net.setVanished(c.address, true);
    EXPECT_EQ(kinds(net.advance(0.1)), std::vector<Kind>{Kind::GattDisconnected});
}

TEST(MeshAir, MeshMessagesNeedTheProxyLink) {
    sim::MeshNetwork net;
    const auto c = servoConfig();
    net.addModule(c);
    net.sendData(-1, {0x02, 0x3D, 0x00, 0x5A});
    // A message sent without a link is dropped, not queued: the count below stays at one after the
    // link is up.
    EXPECT_TRUE(net.actionsOf(c.address).empty());
    net.connect(c.address);
    net.advance(0.2);
    net.sendData(-1, {0x02, 0x3D, 0x00, 0x5A});
    // Address 0x0106 is not this module's 0x0105, so only the message sent to -1 leaves an action,
    // with 0x5A read as 90.
    net.sendData(0x0106, {0x02, 0x3D, 0x00, 0x10});
    ASSERT_EQ(net.actionsOf(c.address).size(), 1u);
    EXPECT_EQ(net.actionsOf(c.address)[0].values, std::vector<int>{90});
}

}  // namespace

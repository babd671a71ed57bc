// A program that reads a sensor of every kind and every on-screen control,
// compiled and downloaded through the Java part's Bluetooth class to the
// simulated controller, which keeps a byte-exact copy; while it runs, the
// controller's requests for phone values and control states are answered.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "RegistryTestKit.h"
#include "SensorTestKit.h"
#include "app/base/GlobalConstants.h"
#include "controller/SimulatedController.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "link/sensors/SensorPhoneValueS.h"

namespace {

using Payload = sim::WireFrame::Payload;

// The register doubles as the last serial byte, so sensors at different registers have different
// serials. Mind the argument order: kind comes before workState, and workState is 0 unless given,
// as in sensor(0x2A, 0x59, 0, 2), which sets kind 0 and workState 2.
sim::SensorReport sensor(std::uint8_t reg, std::uint8_t type, std::uint8_t kind, std::uint8_t workState = 0) {
    sim::SensorReport report;
    report.reg = reg;
    report.type = type;
    report.serial = {9, 8, 7, 6, reg};
    report.version = sim::VersionBytes::of(1, 0, 0);
    report.workState = workState;
    report.kind = kind;
    return report;
}

class SensorDownload : public sensortest::SensorTest {
protected:
    void SetUp() override {
        SensorTest::SetUp();
        // The phone values live in a shared object that outlasts a test, so it is replaced with a
        // fresh one here and again in TearDown.
        SensorPhoneValueS::shared() = SensorPhoneValueS();
        sim::TransportOptions options;
        // With realTime off, the simulator waits for the ticks that run() gives it, so the test
        // does not depend on the speed of the machine.
        options.realTime = false;
        options.connectDelay = 0.05;
        config_.sensors = {
            sensor(0x12, 0x51, 3),    sensor(0x13, 0x52, 3),    sensor(0x14, 0x52, 0, 0),
            sensor(0x15, 0x57, 0, 1), sensor(0x16, 0x55, 3),    sensor(0x17, 0x56, 3),
            sensor(0x18, 0x58, 3),    sensor(0x2A, 0x59, 0, 2), sensor(0x19, 0x72, 0, 0),
            sensor(0x1A, 0x33, 2),    sensor(0x1B, 0x3D, 2),
        };
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(config_, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        standIns_ = &javapart::installStandIns(java);
        link_ = BlueService::getInstance();
    }
    void TearDown() override {
        javapart::uninstallStandIns();
        transport_.reset();
        SensorPhoneValueS::shared() = SensorPhoneValueS();
        SensorTest::TearDown();
    }

    // Simulated time and engine frames move on together.
    void run(double seconds) {
        const double dt = 0.01;
        for (double t = 0.0; t < seconds; t += dt) {
            transport_->sim().tick(dt);
            // ASSERT_TRUE leaves only run(), not the test that called it, so a failure here may be
            // followed by others that merely result from it.
            ASSERT_TRUE(standIns_->settle());
            step();
        }
    }
    template <typename Fn>
    auto controller(Fn fn) {
        // The result is a decayed copy, so nothing refers into the controller after the call. Its
        // type must be default-constructible and assignable, which rules out void: a lambda with
        // nothing to report returns true.
        std::decay_t<decltype(fn(std::declval<sim::SimulatedController&>()))> result{};
        transport_->sim().withController([&](sim::SimulatedController& c) { result = fn(c); });
        return result;
    }
    int phoneRegister(sim::PhoneValue value) {
        const auto reg = controller([value](sim::SimulatedController& c) { return c.phoneRegister(value); });
        EXPECT_TRUE(reg.has_value());
        // A phone value without a register fails the test and gives -1, which hex2 turns into FF.
        return reg ? *reg : -1;
    }
    ElementBase* block(const std::string& type,
                       const std::vector<std::pair<const char*, const char*>>& values = {}) {
        ElementBase* b = ElementBase::createWithType(type);
        EXPECT_NE(b, nullptr) << type;
        // A value the block refuses is reported here with its type and key, instead of showing up
        // later as a puzzling byte difference.
        for (const auto& [key, value] : values) EXPECT_TRUE(b->setValue(key, value)) << type << " " << key;
        return b;
    }

    sim::ControllerConfig config_;
    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* standIns_ = nullptr;
    BlueService* link_ = nullptr;
};

// The mask keeps the number to two digits, which with the terminator fill the three chars exactly:
// 0x1C gives "1C", and -1 gives "FF".
std::string hex2(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

TEST_F(SensorDownload, EverySensorKindAndEveryControlReachesTheControllerAndIsAnswered) {
    link_->connect(config_.address);
    // The simulated connection takes 0.05 s, so 0.3 s leaves room for the handshake as well.
    run(0.3);
    ASSERT_TRUE(link_->getIsShakeHands());
    // The phone's sensors get their registers; the controller reports its own.
    link_->VirtualCallfun();
    run(1.0);
    ASSERT_TRUE(controller([](sim::SimulatedController& c) {
        for (const auto& report : c.config().sensors) c.sendSensorAdded(report);
        return true;
    }));
    run(0.2);
    // The phone's registers are handed out at run time, so they are asked for here and woven into
    // the expected bytes rather than written as constants.
    const int clock = phoneRegister(sim::PhoneValue::TimeOfDay);
    const int light = phoneRegister(sim::PhoneValue::Light);
    const int sound = phoneRegister(sim::PhoneValue::Sound);
    const int longitude = phoneRegister(sim::PhoneValue::Longitude);
    const int controls = phoneRegister(sim::PhoneValue::Controls);

    ElementBase* begin = start();
    append(begin, {
                      block("LaserSensorE"),
                      block("ColorSensorE", {{"ColorSType", "2"}, {"ColorSVar", "B"}}),
                      block("WLColorSensorE", {{"ColorSVar", "C"}}),
                      block("SixAxisSensorE", {{"SixAxisType", "9"}, {"SixAxisVar", "D"}}),
                      block("SixAxisSensorE", {{"SixAxisType", "13"}}),
                      block("FireSensorE", {{"FireSType", "1"}}),
                      block("CompassSensorE"),
                      block("PKSensorE", {{"PKSType", "1"}, {"PKSVar", "B"}}),
                      block("ColorSensorRGBE"),
                      block("ColorSensorNTRGBE", {{"ColorSRGBVarR", "12.5"}}),
                      block("VTimeSensorE"),
                      block("TimerSensorE", {{"TimerSensor", "1"}, {"TimerSensorType", "1"}}),
                      block("VirtualSensorE", {{"VirtualSVar", "E"}}),
                      block("VirtualSensorE", {{"VirtualS", "146"}, {"VirtualSVar", "F"}}),
                      block("VirtualSensorE", {{"VirtualS", "140"}, {"VirtualSVar", "G"}}),
                      block("MasterSensorE", {{"MasterSVar", "H"}}),
                      block("MICSensorE", {{"MICSVar", "I"}}),
                      block("VirBtnSensorE", {{"VirBtnS", "1"}, {"VirBtnSVar", "J"}}),
                      block("SliderBtnSensorE", {{"VirBtnS", "1"}, {"VirBtnSVar", "K"}}),
                      block("RockerBtnSensorE", {{"VirBtnSVar", "L"}, {"VirBtnSVar2", "M"}}),
                      block("HumitureSE"),
                      block("SlaveSensorE",
                            {{"SlaveSensorSlave", "19"}, {"SlaveSensorType", "1"}, {"SlaveSensorVar", "C"}}),
                  });
    // The 22 blocks become 25 instructions: one for each block, a second read for the rocker, and
    // the start and end instructions.
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string c = hex2(clock), l = hex2(light), s = hex2(sound), g = hex2(longitude),
                      k = hex2(controls);
    // The last two bytes give the next instruction's index, counted from 0; the end instruction at
    // 0x18 names itself. In the A5 02 reads the third byte is the variable (A is 00, M is 0C) and
    // the fourth the register. For controls the sixth byte is the id: slider 1 gives 0F. The
    // rocker's second read also carries 14 in its twelfth byte, the index of its first. The fixed
    // colour 12.5 goes out rounded, as 0D.
    const std::vector<std::string> bytes = {
        "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
        "A5 02 00 12 00 00 00 00 00 00 00 00 00 02",
        "A5 02 01 13 00 03 00 00 00 00 00 00 00 03",
        "A5 02 02 14 00 00 00 00 00 00 00 00 00 04",
        "A5 02 03 15 00 09 00 00 00 00 00 00 00 05",
        "15 FF 01 00 00 00 00 00 00 00 00 00 00 06",
        "A5 02 00 16 00 01 00 00 00 00 00 00 00 07",
        "A5 02 00 17 00 00 00 00 00 00 00 00 00 08",
        "A5 03 01 18 00 01 00 00 00 00 00 00 00 09",
        "13 02 00 01 02 00 00 00 00 00 00 00 00 0A",
        "13 05 0D FF FF 00 00 00 00 00 00 00 00 0B",
        c + " 00 00 01 02 00 00 00 00 00 00 00 00 0C",
        "32 01 01 00 00 00 00 00 00 00 00 00 00 0D",
        "A5 02 04 " + s + " 00 00 00 00 00 00 00 00 00 0E",
        "A5 02 05 " + l + " 00 00 00 00 00 00 00 00 00 0F",
        "A5 02 06 " + g + " 00 00 00 00 00 00 00 00 00 10",
        "A5 02 07 1A 00 00 00 00 00 00 00 00 00 11",
        "A5 02 08 1B 00 00 00 00 00 00 00 00 00 12",
        "A5 02 09 " + k + " 00 01 00 00 00 00 00 00 00 13",
        "A5 02 0A " + k + " 00 0F 00 00 00 00 00 00 00 14",
        "A5 02 0B " + k + " 00 0A 00 00 00 00 00 00 00 15",
        "A5 02 0C " + k + " 00 0B 00 00 00 00 00 14 00 16",
        "27 00 00 01 02 00 00 00 00 2A 00 00 00 17",
        "A5 02 02 19 00 01 00 00 00 00 00 00 00 18",
        "A2 00 00 00 00 00 00 00 00 00 00 00 00 18",
    };
    EXPECT_EQ(blocktest::emitted(), bytes);
    std::vector<Payload> expected;
    for (const std::string& text : bytes) expected.push_back(testhex::array<14>(text));
    // The controls the program reads, for the run-time panel.
    EXPECT_EQ(ProgrammingData::getInstance()->getMapContainVirBtn(),
              (std::map<int, char>{{1, 0}, {10, 0}, {11, 0}, {15, 0}}));
    // Every addressed sensor once, in first-use order; boards are not listed.
    const std::vector<int> used = {0x12,  0x13,  0x14,      0x15, 0x16, 0x17,     0x18, clock,
                                   sound, light, longitude, 0x1A, 0x1B, controls, 0x19};
    // The controls' register is read four times, by the button, the slider and twice by the
    // rocker, yet is listed once.
    EXPECT_EQ(usedSensors(), used);

    // The log has to exist before the download starts, or the finish event could pass unrecorded.
    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    ASSERT_TRUE(link_->runProgram(ProgrammingStatement::getInstance()->getVecBYTE()));
    // The statement is deleted before run() moves time on, so the transfer cannot lean on it.
    ProgrammingStatement::deleteProgrammingStatement();
    run(3.0);
    ASSERT_EQ(finished.count(), 1u);
    const sim::DownloadedProgram kept = controller([](sim::SimulatedController& c) { return c.program(); });
    EXPECT_TRUE(kept.complete);
    // The controller's declared count, its stored instructions and its register list are checked
    // separately, so a short transfer and a wrong header fail in different places.
    EXPECT_EQ(kept.declaredInstructions, expected.size());
    EXPECT_EQ(kept.instructions, expected);
    EXPECT_EQ(kept.registers.size(), used.size());
    EXPECT_TRUE(controller([](sim::SimulatedController& c) { return c.running(); }));
    EXPECT_EQ(controller([](sim::SimulatedController& c) { return c.rejected().size(); }), 0u);

    // The run-time panel holds the controls' states; the controller asks for them.
    std::map<int, char>& panel = ProgrammingData::getInstance()->getMapContainVirBtn();
    panel[1] = 1;
    // A slider state can be negative, and -50 must come back as -50, not as a large unsigned
    // number. Control 11 is left untouched and so answers 0.
    panel[15] = static_cast<char>(-50);
    panel[10] = 1;
    standIns_->sdkCommonUtils().setSoundLevel("43.2");
    // Control 2 is not read by the program and is asked for on purpose: six requests must bring
    // five answers, with sound moving up to the fifth place.
    const std::pair<int, int> asked[] = {{controls, 1},  {controls, 15}, {controls, 10},
                                         {controls, 11}, {controls, 2},  {sound, 0}};
    for (const auto& [reg, control] : asked) {
        // Structured bindings cannot be captured by a lambda in C++17, hence the plain copies.
        const int r = reg, id = control;
        ASSERT_TRUE(controller([r, id](sim::SimulatedController& c) {
            return c.requestPhoneValueAt(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(id));
        }));
        // Time moves on after each request, so the answers arrive in the order asked, which the
        // index checks below rely on.
        run(0.05);
    }
    const auto answers = controller([](sim::SimulatedController& c) { return c.phoneAnswers(); });
    ASSERT_EQ(answers.size(), 5u) << "a control the program does not read gets no answer";
    const double values[] = {1, -50, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(answers[i].reg, controls);
        EXPECT_DOUBLE_EQ(answers[i].number(), values[i]) << i;
    }
    EXPECT_EQ(answers[4].reg, sound);
    // The level is set as text and must arrive almost exactly: 43.2 cut to single precision would
    // be off by about 8e-7 and fail.
    EXPECT_NEAR(answers[4].number(), 43.2, 1e-9);

    link_->stopProgram();
    run(0.2);
    EXPECT_FALSE(controller([](sim::SimulatedController& c) { return c.running(); }));
}

}  // namespace

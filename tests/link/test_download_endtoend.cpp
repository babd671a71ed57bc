// A compiled program and two sensor registers downloaded to the simulated
// controller through the Java part's Bluetooth class, then run: the
// controller keeps a byte-exact copy, asks the phone for a value and reports
// a variable, and stops on mode 11.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ServiceTestKit.h"
#include "SimulatedLinkKit.h"
#include "app/base/GlobalConstants.h"
#include "config/ConfigDataManager.h"
#include "program/CallbackVarValue.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "link/sensors/SensorPhoneValueS.h"
#include "link/sensors/SensorTool.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using linktest::EventLog;

namespace {

using Payload = sim::WireFrame::Payload;

// Builds the report of one sensor plugged into the simulated controller. The register doubles as
// the last serial byte, so two sensors never share a serial unless they share a register. Only
// register, type, channel and work state vary between calls, and these are the four values the
// download test later finds in the register payloads.
sim::SensorReport wiredSensor(std::uint8_t reg, std::uint8_t type, std::uint8_t channel,
                              std::uint8_t workState) {
    sim::SensorReport report;
    report.reg = reg;
    report.type = type;
    report.serial = {1, 2, 3, 4, reg};
    report.channel = channel;
    report.version = sim::VersionBytes::of(1, 2, 1);
    report.workState = workState;
    report.kind = 0;
    return report;
}

// Fixture with a simulated controller and the process-wide program singletons. Since the
// singletons outlive a test, both SetUp and TearDown delete them; otherwise instructions or sensor
// registers of one test could enter the next download.
class DownloadEndToEnd : public testsupport::EngineFixture {
protected:
    // The base fixture is set up first because the engine has to be there before the link. The
    // singletons are emptied before the link is built, so it starts with no program and no chosen
    // sensors.
    void SetUp() override {
        EngineFixture::SetUp();
        ProgrammingData::deleteProgrammingData();
        ProgrammingStatement::deleteProgrammingStatement();
        sim::ControllerConfig config;
        // Type, channel and work state differ between the two sensors, so a register payload
        // filled from the wrong sensor shows up in the comparison.
        config.sensors = {wiredSensor(0x21, 0x50, 3, 1), wiredSensor(0x22, 0x33, 5, 2)};
        sim_ = std::make_unique<simlink::SimulatedLink>(config);
    }
    // Takes things down in the reverse order: the link goes first, while the singletons and the
    // engine are still there, and the engine fixture goes last.
    void TearDown() override {
        sim_.reset();
        ProgrammingStatement::deleteProgrammingStatement();
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::destroyInstance();
        EngineFixture::TearDown();
    }

    // A program of a few dozen instructions, as the blocks emit it.
    std::vector<Payload> compile() {
        ProgrammingStatement* ps = ProgrammingStatement::getInstance();
        ps->begin(1, 1, 0);
        ps->loop_forever_begin(1, 2, 0);
        // Instruction numbers 1 and 2 are taken by the two calls above. Each pass uses three, so
        // the passes cover 3 to 32 and leave next at 33 for the delay; the closing end gets 35,
        // which is also the total number of instructions.
        int next = 3;
        for (int i = 0; i < 10; ++i, next += 3) {
            ps->assignment_sensor(static_cast<char>(14 + i), 0x21, 2, next, 0);
            ps->algorithm_arithmetic_all(static_cast<float>(i) + 0.5f, 2.25f, static_cast<char>(14 + i), 1, 7,
                                         next + 1, 0);
            ps->app_displayVar(2, static_cast<char>(14 + i), next + 2, 0);
        }
        ps->delay_100ms(5, 0, next, 0);
        ps->loop_forever_end(0x81, 2, 1);
        ps->end(next + 2, 0);
        std::vector<Payload> bytes;
        // The emitter hands out pointers to its own buffers. The bytes are copied so that the
        // result can still be compared after the emitter has been deleted or refilled.
        for (const unsigned char* instruction : ps->getVecBYTE()) {
            Payload p{};
            std::copy(instruction, instruction + p.size(), p.begin());
            bytes.push_back(p);
        }
        return bytes;
    }

    testsupport::TempDir dir_;
    // Built anew in SetUp for each test and reset explicitly in TearDown, before the singletons
    // are deleted.
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

}  // namespace

TEST_F(DownloadEndToEnd, ProgramReachesTheControllerByteExactAndRunsWithThePhone) {
    ASSERT_TRUE(sim_->connect());

    // The phone sensors get their registers; the controller reports its wired sensors.
    sim_->link()->VirtualCallfun();
    // Frames only move while simulated time runs, so the registration has to be given time before
    // its register can be read. The controller call that follows runs the lambda on the simulated
    // controller and hands back its result.
    sim_->run(1.0);
    const auto longitudeReg = sim_->controller(
        [](sim::SimulatedController& c) { return c.phoneRegister(sim::PhoneValue::Longitude); });
    ASSERT_TRUE(longitudeReg.has_value());
    // Both ends must hold the same register for the longitude, or the answer checked further down
    // would go to the wrong place.
    EXPECT_EQ(SensorPhoneValueS::shared().longitudeReg, *longitudeReg);
    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) {
        for (const auto& report : c.config().sensors) {
            c.sendSensorAdded(report);
        }
        return true;
    }));
    // Lets the sensor reports reach the link; without them registers 0x21 and 0x22 would be
    // unknown when the register group is built.
    sim_->run(0.1);

    const std::vector<Payload> program = compile();
    // Two opening instructions, ten passes of three and three closing ones: 2 + 30 + 3 = 35.
    ASSERT_EQ(program.size(), 35u);
    // The order is the reverse of the controller's sensor list, so the later comparison shows that
    // register frames follow this list and not the order of the reports.
    ProgrammingData::getInstance()->getVecSensor() = {0x22, 0x21};

    EventLog finished(kFinishCardByteCommandEvent);
    const std::optional<sim::DownloadedProgram> kept = sim_->download();
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(finished.count(), 1u);

    EXPECT_TRUE(kept->complete);
    EXPECT_EQ(kept->declaredInstructions, program.size());
    EXPECT_EQ(kept->instructions, program);
    // A register payload holds the register in byte 0, the type in byte 1, the channel in byte 2
    // and the work state in byte 8. Serial and version are not carried, so the other bytes stay
    // zero.
    Payload r22{};
    r22[0] = 0x22;
    r22[1] = 0x33;
    r22[2] = 5;
    r22[8] = 2;
    Payload r21{};
    r21[0] = 0x21;
    r21[1] = 0x50;
    r21[2] = 3;
    r21[8] = 1;
    EXPECT_EQ(kept->registers, (std::vector<Payload>{r22, r21}));
    EXPECT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.running(); }));
    // Counts how often frames came faster than the controller's pacing allows; a byte-exact copy
    // alone would not show that.
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.pacingOverruns(); }), 0u);
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.rejected().size(); }), 0u);

    // While it runs the program asks for the phone's longitude and shows a variable.
    sim_->standIns().sdkCommonUtils().setLocation("116.39", "39.9");
    std::vector<std::pair<int, float>> shown;
    // The lambda writes to the local vector by reference, so the listener is kept in order to be
    // removed before that vector goes out of scope.
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "CallbackScreenVarValue", [&](engine::EventCustom* event) {
            const auto* report = static_cast<const CallbackVarValue*>(event->getUserData());
            shown.emplace_back(report->screen, report->value);
        });
    ASSERT_TRUE(sim_->controller(
        [](sim::SimulatedController& c) { return c.requestPhoneValue(sim::PhoneValue::Longitude); }));
    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.sendVariableReport(2, 300.5); }));
    sim_->run(0.1);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);

    const auto answers = sim_->controller([](sim::SimulatedController& c) { return c.phoneAnswers(); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].reg, *longitudeReg);
    // The tolerance is finer than a float can hold near 116, where neighbouring values lie about
    // 0.0000076 apart, so the coordinate has to arrive in double precision.
    EXPECT_NEAR(answers[0].number(), 116.39, 1e-9);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 2);
    EXPECT_FLOAT_EQ(shown[0].second, 300.5f);

    sim_->link()->stopProgram();
    sim_->run(0.2);
    EXPECT_FALSE(sim_->controller([](sim::SimulatedController& c) { return c.running(); }));
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return static_cast<int>(c.mode()); }), 11);
    // Stopping must not raise a second finish event.
    EXPECT_EQ(finished.count(), 1u);
}

// The idle frames taken by another pump in the middle of the download (the game pad's stick
// asks for the joystick mode, a late "registration done" starts the virtual-sensor table):
// the rest of the program waits with no one to send it, so the download fails (the editors
// take their overlay down) and is never reported finished; the next one goes whole.
TEST_F(DownloadEndToEnd, AnotherPumpTakingTheIdleFramesMidDownloadFailsIt) {
    // One way of taking the idle frames away from a running download: the name shown on failure
    // and the action that causes it.
    struct Case {
        const char* what;
        std::function<void(simlink::SimulatedLink&)> act;
    };
    const Case cases[] = {
        {"game pad stick",
         [](simlink::SimulatedLink& s) { s.standIns().appActivity().gamePadStick(128, 200); }},
        {"late registration done",
         [](simlink::SimulatedLink& s) {
             s.controller([](sim::SimulatedController& c) { return c.sendError(5, 0, 0, 5); });
         }},
    };
    ASSERT_TRUE(sim_->connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The returned copy is not needed here; the call is made to fill the emitter, whose
        // buffers runProgram reads next.
        compile();
        EventLog finished(kFinishCardByteCommandEvent);
        EventLog failed(kProgramDownloadFailedEvent);
        ASSERT_TRUE(sim_->link()->runProgram(ProgrammingStatement::getInstance()->getVecBYTE()));
        // Deleted at once, since the link sends from its own copy of the instructions.
        ProgrammingStatement::deleteProgrammingStatement();
        // Long enough for the download to start and too short for 35 instructions to leave. The
        // assertion after it makes sure that the action really strikes in the middle.
        sim_->run(0.6);
        ASSERT_GT(sim_->link()->getProgramQueueSize(), 0u) << "in the middle of the download";
        c.act(*sim_);
        // Two seconds beyond the stall limit, so the link has time to notice that no program frame
        // has left and to give up.
        sim_->run(BlueService::kDownloadStallSeconds + 2.0);

        EXPECT_EQ(failed.count(), 1u);
        EXPECT_EQ(finished.count(), 0u);
        EXPECT_EQ(sim_->link()->getProgramQueueSize(), 0u);
        EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0) << "nothing is marked running";
        EXPECT_FALSE(sim_->controller([](sim::SimulatedController& ctl) { return ctl.program().complete; }));
        // Waits twice the limit again, to show that the watch ended with the first failure.
        sim_->run(BlueService::kDownloadStallSeconds * 2);
        EXPECT_EQ(failed.count(), 1u) << "failed once";

        // The next download goes whole.
        const std::vector<Payload> program = compile();
        const std::optional<sim::DownloadedProgram> kept = sim_->download();
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->complete);
        EXPECT_EQ(kept->instructions, program);
        // Both logs were opened at the top of this pass and still count from there: one failure
        // from the interrupted download and one finish from this one.
        EXPECT_EQ(finished.count(), 1u);
        EXPECT_EQ(failed.count(), 1u);
        // Ends the running program so that the next case starts from a stopped controller.
        sim_->link()->stopProgram();
        sim_->run(0.2);
    }
}

// A program of every logic block, inside a loop and conditions, compiled and
// downloaded through the Java part's Bluetooth class to the simulated
// controller, which keeps a byte-exact copy of it.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "LogicPrograms.h"
#include "LogicTestKit.h"
#include "RegistryTestKit.h"
#include "app/GlobalConstants.h"
#include "controller/SimulatedController.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"

namespace {

using Payload = sim::WireFrame::Payload;

class LogicDownloadTest : public logictest::LogicTest {
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        sim::TransportOptions options;
        options.realTime = false;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        standIns_ = &javapart::installStandIns(java);
        link_ = BlueService::getInstance();
    }
    void TearDown() override
    {
        javapart::uninstallStandIns();
        transport_.reset();
        LogicTest::TearDown();
    }

    // Simulated time and engine frames move on together.
    void run(double seconds)
    {
        const double dt = 0.01;
        for (double t = 0.0; t < seconds; t += dt) {
            transport_->sim().tick(dt);
            ASSERT_TRUE(standIns_->settle());
            step();
        }
    }
    template <typename Fn>
    auto controller(Fn fn)
    {
        std::decay_t<decltype(fn(std::declval<sim::SimulatedController&>()))> result{};
        transport_->sim().withController([&](sim::SimulatedController& c) { result = fn(c); });
        return result;
    }

    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* standIns_ = nullptr;
    BlueService* link_ = nullptr;
};

TEST_F(LogicDownloadTest, EveryLogicBlockReachesTheControllerByteExact)
{
    link_->connect(sim::ControllerConfig{}.address);
    run(0.3);
    ASSERT_TRUE(link_->getIsShakeHands());

    ElementBase* begin = logictest::buildEveryLogicBlock(*this);
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    std::vector<Payload> expected;
    for (const std::string& text : logictest::everyLogicBlockBytes()) {
        expected.push_back(testhex::array<14>(text));
    }

    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    ASSERT_TRUE(link_->runProgram(ProgrammingStatement::getInstance()->getVecBYTE()));
    // The link sends from its own copy.
    ProgrammingStatement::deleteProgrammingStatement();
    run(3.0);
    ASSERT_EQ(finished.count(), 1u);

    const sim::DownloadedProgram kept = controller([](sim::SimulatedController& c) { return c.program(); });
    EXPECT_TRUE(kept.complete);
    EXPECT_EQ(kept.declaredInstructions, expected.size());
    EXPECT_EQ(kept.instructions, expected);
    EXPECT_TRUE(controller([](sim::SimulatedController& c) { return c.running(); }));
    EXPECT_EQ(controller([](sim::SimulatedController& c) { return c.rejected().size(); }), 0u);
    // The display block's screen is the one the run-time panel will show.
    EXPECT_EQ(ProgrammingData::getInstance()->getMapContainScreen(), (std::map<int, int>{{2, 1}}));

    link_->stopProgram();
    run(0.2);
    EXPECT_FALSE(controller([](sim::SimulatedController& c) { return c.running(); }));
}

}  // namespace

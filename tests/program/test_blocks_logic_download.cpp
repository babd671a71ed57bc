// A program of every logic block, inside a loop and conditions, compiled and
// downloaded through the Java part's Bluetooth class to the simulated
// controller, which keeps a byte-exact copy of it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LogicPrograms.h"
#include "LogicTestKit.h"
#include "RegistryTestKit.h"
#include "app/base/GlobalConstants.h"
#include "link/SimulatedLinkKit.h"

namespace {

using simlink::Payload;

class LogicDownloadTest : public simlink::WithSimulatedLink<logictest::LogicTest> {};

TEST_F(LogicDownloadTest, EveryLogicBlockReachesTheControllerByteExact) {
    ASSERT_TRUE(sim_->connect());

    ElementBase* begin = logictest::buildEveryLogicBlock(*this);
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    std::vector<Payload> expected;
    for (const std::string& text : logictest::everyLogicBlockBytes()) {
        expected.push_back(testhex::array<14>(text));
    }

    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    // The link sends from its own copy.
    const std::optional<sim::DownloadedProgram> kept = sim_->download();
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(finished.count(), 1u);

    EXPECT_TRUE(kept->complete);
    EXPECT_EQ(kept->declaredInstructions, expected.size());
    EXPECT_EQ(kept->instructions, expected);
    EXPECT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.running(); }));
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.rejected().size(); }), 0u);
    // The display block's screen is the one the run-time panel will show.
    EXPECT_EQ(ProgrammingData::getInstance()->getMapContainScreen(), (std::map<int, int>{{2, 1}}));

    sim_->link()->stopProgram();
    sim_->run(0.2);
    EXPECT_FALSE(sim_->controller([](sim::SimulatedController& c) { return c.running(); }));
}

}  // namespace

// A program of every flow block, built in code and compiled, reaches the
// simulated controller through the link byte-exact.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "RegistryTestKit.h"
#include "app/base/GlobalConstants.h"
#include "link/SimulatedLinkKit.h"

namespace {

using simlink::Payload;
using simlink::payload;

class BlockDownload : public simlink::WithSimulatedLink<blocktest::BlockTest> {};

TEST_F(BlockDownload, EveryFlowBlockReachesTheControllerByteExact) {
    ASSERT_TRUE(sim_->connect());

    // start
    //   counted loop x3 { wait 0.5; timed loop 1.5 s { break }; switch }
    //   endless loop { wait 2 }
    ElementBase* begin = make("BeginE");
    begin->setValue("mode", "1");
    ElementBase* counted = ElementBase::createWithType("LoopE");
    counted->setValue("looptype", "LoopCount_3");
    begin->insertAfter(counted);
    ElementBase* halfSecond = ElementBase::createWithType("DeltaTimeE");
    halfSecond->setValue("time", "0.5");
    counted->insertBodyHead(1, halfSecond);
    ElementBase* timed = ElementBase::createWithType("LoopE");
    timed->setValue("looptype", "LoopTime_1.5");
    halfSecond->insertAfter(timed);
    timed->insertBodyHead(1, ElementBase::createWithType("BreakE"));
    timed->getNextElement()->insertAfter(ElementBase::createWithType("DisconnectE"));
    ElementBase* endless = ElementBase::createWithType("LoopE");
    counted->getNextElement()->insertAfter(endless);
    ElementBase* twoSeconds = ElementBase::createWithType("DeltaTimeE");
    twoSeconds->setValue("time", "2");
    endless->insertBodyHead(1, twoSeconds);

    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    // Numbers: start 0, counted 1, wait 2, timed 3, break 4, timed end 5,
    // switch 6 (no instruction), counted end 6, endless 7, wait 8, endless end 9, end 10.
    const std::vector<Payload> expected = {
        payload("A1 01 00 00 00 00 00 00 00 00 00 00 00 01"),
        payload("A3 21 00 03 00 00 00 00 00 00 00 00 00 02"),
        payload("A4 01 00 05 00 00 00 00 00 00 00 02 00 03"),
        payload("A3 41 00 0F 00 01 00 00 00 00 00 00 00 04"),
        payload("A3 61 00 00 00 00 00 00 00 00 00 00 00 06"),
        payload("A3 C1 00 00 00 00 00 00 00 00 00 03 00 06"),
        payload("A3 A1 00 00 00 00 00 00 00 00 00 01 00 07"),
        payload("A3 01 00 00 00 00 00 00 00 00 00 00 00 08"),
        payload("A4 01 00 14 00 00 00 00 00 00 00 08 00 09"),
        payload("A3 81 00 00 00 00 00 00 00 00 00 00 00 07"),
        payload("A2 00 00 00 00 00 00 00 00 00 00 00 00 0A"),
    };

    registrytest::EventLog finished(kFinishCardByteCommandEvent);
    // The editor drops its emitter at the next compile; the link keeps its own copy.
    const std::optional<sim::DownloadedProgram> program = sim_->download();
    ASSERT_TRUE(program.has_value());
    ASSERT_EQ(finished.count(), 1u);

    EXPECT_TRUE(program->complete);
    EXPECT_FALSE(program->failed);
    EXPECT_EQ(program->declaredInstructions, expected.size());
    EXPECT_EQ(program->instructions, expected);
    EXPECT_TRUE(program->registers.empty());

    sim_->link()->stopProgram();
    sim_->run(0.2);
}

}  // namespace

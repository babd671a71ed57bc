// The flow blocks compiled in programs built in code: exact instruction bytes.
#include <gtest/gtest.h>

#include "BlockTestKit.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;
using blocktest::emitted;

class FlowTest : public BlockTest {
protected:
    ElementBase* start()
    {
        ElementBase* begin = make("BeginE");
        begin->setValue("mode", "1");
        return begin;
    }
};

TEST_F(FlowTest, StartAloneCompilesToStartAndEnd)
{
    ElementBase* begin = start();
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(emitted(), (std::vector<std::string>{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                                   "A2 00 00 00 00 00 00 00 00 00 00 00 00 01"}));
    EXPECT_EQ(begin->getNextElement(), nullptr) << "the end block is unlinked after the run";
}

TEST_F(FlowTest, EndlessLoopWithOneWait)
{
    ElementBase* begin = start();
    ElementBase* loop = ElementBase::createWithType("LoopE");
    begin->insertAfter(loop);
    loop->insertBodyHead(1, ElementBase::createWithType("DeltaTimeE"));
    ASSERT_TRUE(ProgramCompiler::compile(begin).ok);
    EXPECT_EQ(emitted(), (std::vector<std::string>{
                             "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                             "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
                             "A4 01 00 0A 00 00 00 00 00 00 00 02 00 03",
                             "A3 81 00 00 00 00 00 00 00 00 00 00 00 01",
                             "A2 00 00 00 00 00 00 00 00 00 00 00 00 04",
                         }));
}

}  // namespace

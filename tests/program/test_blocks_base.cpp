// The block base: the type table, the factory, fresh-block defaults, links and
// the successor search.
#include <gtest/gtest.h>

#include "BlockTestKit.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;

TEST(ElementTypeTable, HoldsTheNamesInTheirOrder)
{
    EXPECT_EQ(sElementTpye::at(0), "BeginE");
    EXPECT_EQ(sElementTpye::at(13), "EMTAE");
    EXPECT_EQ(sElementTpye::at(17), "NumberE");
    EXPECT_EQ(sElementTpye::at(44), "RockerBtnSensor2E");
    EXPECT_EQ(sElementTpye::at(50), "ConditionE1");
    EXPECT_EQ(sElementTpye::at(51), "ConditionE2");
    EXPECT_EQ(sElementTpye::at(62), "HumitureSE");
    EXPECT_EQ(sElementTpye::at(78), "ArdunioSE");
    EXPECT_EQ(sElementTpye::at(85), "AtmosphericPSE");
    EXPECT_EQ(sElementTpye::at(86), "ProgrammingEndE");
    EXPECT_EQ(sElementTpye::at(87), "");
    EXPECT_EQ(sElementTpye::indexOf("LoopEndE"), 53);
    EXPECT_EQ(sElementTpye::indexOf("loopE"), -1);
}

TEST_F(BlockTest, FactoryBuildsFlowBlocksByExactName)
{
    const char* names[] = {"BeginE", "ProgrammingEndE", "LoopE", "LoopEndE", "BreakE", "DeltaTimeE", "DisconnectE"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ElementBase* block = make(name);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getElementType(), name);
    }
}

TEST_F(BlockTest, FactoryBuildsNothingForNamesWithoutABlock)
{
    const char* names[] = {"loopE", "LoopE ", "", "NumberE", "RecordSensorE", "PhotocouplerSE", "RelaySE",
                           "ArdunioSE", "MicroBitSE", "NoSuchE"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ElementBase::createWithType(name), nullptr);
    }
}

TEST_F(BlockTest, FreshBlockHasTheBaseDefaults)
{
    ElementBase* wait = make("DeltaTimeE");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getCurIndex(), -1);
    EXPECT_EQ(wait->getProIndex(), 0);
    EXPECT_EQ(wait->getNextIndex(), 0);
    EXPECT_EQ(wait->getSentenceCount(), 1);
    EXPECT_EQ(wait->getCurState(), 0);
    EXPECT_EQ(wait->getElementPosType(), 0);
    EXPECT_EQ(make("BeginE")->getCurState(), 2);
}

TEST_F(BlockTest, AnUnaddedBlockDiesWithTheFrame)
{
    ElementBase* block = ElementBase::createWithType("BreakE");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getReferenceCount(), 1u);
    block->retain();
    step();
    EXPECT_EQ(block->getReferenceCount(), 1u);
    block->release();
}

}  // namespace

// Programs longer and deeper than anyone builds by hand: every walk over the
// links reaches the real end, and nothing recurses once per block.
#include <gtest/gtest.h>

#include "BlockTestKit.h"
#include "program/InstructionFormat.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;
using blocktest::emitted;

// A container without a face: links only, no nodes of its own.
class BareContainer : public ElementBase {};

ElementBase* bareContainer() {
    static const BlockRow row{"BareE", &createBlock<BareContainer>, "", {}};
    return createBlock<BareContainer>(row, "BareE");
}

class LongProgramTest : public BlockTest {
protected:
    ElementBase* start() {
        ElementBase* begin = make("BeginE");
        begin->setValue("mode", "1");
        return begin;
    }
    // `count` waits after `head`, each inserted after the last; returns the last.
    static ElementBase* appendWaits(ElementBase* head, int count) {
        ElementBase* last = head;
        for (int i = 0; i < count; ++i) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            last->insertAfter(wait);
            last = wait;
        }
        return last;
    }
    // A loose chain of `count` waits; returns its head.
    static ElementBase* looseWaits(int count) {
        ElementBase* head = ElementBase::createWithType("DeltaTimeE");
        appendWaits(head, count - 1);
        return head;
    }
    // Blocks hang under the block before them, so a chain is as deep in the
    // scene as it is long: it is taken apart from its far end, one block at a
    // time, instead of by one deep release.
    static void dismantle(ElementBase* head) {
        std::vector<ElementBase*> blocks;
        std::vector<ElementBase*> pending{head};
        while (!pending.empty()) {
            ElementBase* b = pending.back();
            pending.pop_back();
            blocks.push_back(b);
            for (ElementBase* inner : {b->getNextElement(), b->getCenterElement1(), b->getCenterElement2()})
                if (inner) pending.push_back(inner);
        }
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) (*it)->removeFromParentAndCleanup(true);
    }
    static int chainLength(ElementBase* head) {
        int n = 0;
        for (ElementBase* b = head; b; b = b->getNextElement()) ++n;
        return n;
    }
};

TEST_F(LongProgramTest, AChainPastTenThousandBlocksCompilesWholeAndStaysWhole) {
    ElementBase* begin = start();
    ElementBase* last = appendWaits(begin, 10010);
    ElementBase* breakBlock = ElementBase::createWithType("BreakE");
    last->insertAfter(breakBlock);
    ASSERT_EQ(chainLength(begin), 10012);
    ASSERT_EQ(begin->getLastElement(), breakBlock);

    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    // start 0, waits 1..10010, break 10011, end 10012.
    EXPECT_EQ(result.statementCount, 10012);
    const std::vector<std::string> lines = emitted();
    ASSERT_EQ(lines.size(), 10013u);
    // A break outside every loop leaves for the program's end: 10012 = 0x271C.
    EXPECT_EQ(lines[10011], "A3 61 00 00 00 00 00 00 00 00 00 00 27 1C");
    EXPECT_EQ(lines[10012], "A2 00 00 00 00 00 00 00 00 00 00 00 27 1C");
    // The end block hung after the real last block and is gone again.
    EXPECT_EQ(breakBlock->getNextElement(), nullptr);
    EXPECT_EQ(chainLength(begin), 10012);
    dismantle(begin);
}

TEST_F(LongProgramTest, InsertingALongChainHangsTheOldFollowerAfterItsRealEnd) {
    ElementBase* begin = start();
    ElementBase* follower = appendWaits(begin, 1);
    ElementBase* chain = looseWaits(10005);
    ElementBase* chainEnd = chain->getLastElement();
    begin->insertAfter(chain);
    EXPECT_EQ(follower->getProElement(), chainEnd);
    EXPECT_EQ(chainEnd->getNextElement(), follower);
    EXPECT_EQ(follower->getParent(), chainEnd);
    EXPECT_EQ(chainLength(begin), 10007);

    // The same as the head of a body: the old body follows the chain.
    ElementBase* loop = ElementBase::createWithType("LoopE");
    follower->insertAfter(loop);
    ElementBase* oldBody = ElementBase::createWithType("DeltaTimeE");
    loop->insertBodyHead(1, oldBody);
    ElementBase* body = looseWaits(10003);
    ElementBase* bodyEnd = body->getLastElement();
    loop->insertBodyHead(1, body);
    EXPECT_EQ(loop->getCenterElement1(), body);
    EXPECT_EQ(bodyEnd->getNextElement(), oldBody);
    EXPECT_EQ(oldBody->getProCenterElement1(), loop);
    EXPECT_EQ(chainLength(body), 10004);
    dismantle(begin);
}

TEST_F(LongProgramTest, StateAndSizesReachEveryBlockOfALongChain) {
    ElementBase* begin = start();
    ElementBase* last = appendWaits(begin, 10005);
    // A loop past ten thousand blocks whose body was linked without a re-layout.
    auto* loop = static_cast<LoopElement*>(ElementBase::createWithType("LoopE"));
    last->insertAfter(loop);
    ElementBase* body = looseWaits(3);
    loop->setCenterElement1(body);
    body->setPosition(loop->getCenterElementPos1());
    body->addToParent(loop, 0);
    const float emptyBar = loop->getImgConditionFrame4()->getContentSize().height;
    ElementTree root;
    root.refreshSize(begin);
    EXPECT_GT(loop->getImgConditionFrame4()->getContentSize().height, emptyBar);
    EXPECT_FLOAT_EQ(loop->getImgConditionFrame4()->getContentSize().height, body->getAllHeight());

    begin->setAllCurState(eElementStateLoose);
    EXPECT_EQ(loop->getCurState(), eElementStateLoose);
    EXPECT_EQ(body->getLastElement()->getCurState(), eElementStateLoose);
    EXPECT_EQ(loop->getNextElement()->getCurState(), eElementStateLoose);
    dismantle(begin);
}

TEST_F(LongProgramTest, DeepNestingIsWalkedWithoutRecursion) {
    // Fifty thousand containers, each the body of the one before (links only).
    std::vector<ElementBase*> nest;
    nest.reserve(50000);
    for (int i = 0; i < 50000; ++i) {
        ElementBase* c = bareContainer();
        c->retain();
        if (!nest.empty()) nest.back()->setCenterElement1(c);
        nest.push_back(c);
    }
    nest.front()->setAllCurState(eElementStateProgram);
    EXPECT_EQ(nest.back()->getCurState(), eElementStateProgram);
    {
        ElementTree root;
        root.refreshSize(nest.front());
    }
    std::vector<ElementBase*> list;
    EXPECT_EQ(ProgramCompiler::setElementCurIndex(nest.front(), list, true), 50000);
    EXPECT_EQ(nest.back()->getCenterNextElement(), nullptr);
    for (ElementBase* c : nest) c->setCenterElement1(nullptr);
    for (ElementBase* c : nest) c->release();
}

TEST_F(LongProgramTest, IfsNestedThousandsDeepAllJumpPastTheOutermost) {
    // Three thousand ifs, each the only block of the one before; a display follows the outermost.
    constexpr int kDepth = 3000;
    ElementBase* begin = start();
    {
        // Each body sized once, at the end, as a program read from a file is.
        const ElementBase::BatchedSizes batch;
        ElementBase* container = nullptr;
        for (int i = 0; i < kDepth; ++i) {
            ElementBase* ifBlock = ElementBase::createWithType("ConditionE2");
            if (container)
                container->insertBodyHead(1, ifBlock);
            else
                begin->insertAfter(ifBlock);
            container = ifBlock;
        }
        begin->getNextElement()->insertAfter(ElementBase::createWithType("VarShowE"));
    }
    const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    ASSERT_TRUE(result.ok) << result.error;
    const std::vector<unsigned char*>& list = ProgrammingStatement::getInstance()->getVecBYTE();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kDepth) + 3);
    const auto target = [&](int instruction, int offset) {
        const unsigned char* at = list[static_cast<std::size_t>(instruction)] + offset;
        return (at[0] << 8) | at[1];
    };
    const int display = kDepth + 1;
    for (int i = 1; i <= kDepth; ++i) {
        SCOPED_TRACE(i);
        // True: into the body (the innermost, with an empty body, to the display); false: past them all.
        EXPECT_EQ(target(i, InstructionFormat::kNextOffset), i < kDepth ? i + 1 : display);
        EXPECT_EQ(target(i, InstructionFormat::kSecondTargetOffset), display);
        if (HasFailure()) break;
    }
    EXPECT_EQ(target(display, InstructionFormat::kNextOffset), display + 1);
    dismantle(begin);
}

TEST_F(LongProgramTest, AProgramPastWhatTheJumpsCanAddressIsRefused) {
    ElementBase* begin = start();
    ElementBase* wait = appendWaits(begin, 1);
    // Counted statements stand in for tens of thousands of blocks.
    wait->setSentenceCount(InstructionFormat::kMaxStatementCount - 1);
    ProgramCompiler::Result result = ProgramCompiler::compile(begin);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(emitted().empty());
    EXPECT_EQ(wait->getNextElement(), nullptr);
}

TEST_F(LongProgramTest, AProgramWhoseBlocksEmitOtherThanTheyCountIsRefused) {
    struct Case {
        const char* name;
        std::function<void(ElementBase* begin)> build;
    };
    const Case cases[] = {
        {"a loop whose value names no mode",
         [](ElementBase* begin) {
             ElementBase* loop = ElementBase::createWithType("LoopE");
             begin->insertAfter(loop);
             loop->getVecElementData().front()->value = "Sometimes_3";
         }},
        {"a block that counts more than it emits",
         [](ElementBase* begin) { appendWaits(begin, 1)->setSentenceCount(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementBase* begin = start();
        c.build(begin);
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(emitted().empty());
        begin->removeFromParentAndCleanup(true);
    }
}

}  // namespace

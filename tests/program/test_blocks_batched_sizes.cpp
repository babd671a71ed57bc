// A program built in one batch, its bodies sized once at the end, is the
// program built with every body sized after every insert: the same node tree to
// the last bit of every position and size, and the same instructions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "program/blocks/BlockRow.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;
using blocktest::emitted;

// Every statement block of every family, by type name (left out: the start, and
// the loop's end and the rocker's companion, which their blocks make themselves).
std::vector<std::string> statementTypes() {
    const sElementTpye& types = elementTypes();
    std::vector<std::string> out;
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            const std::string name = row.typeName;
            if (row.anyBoard || name == types.BeginE || name == types.LoopEndE || name == types.CopyE ||
                name == types.ProgrammingEndE || name == types.RockerBtnSensor2E)
                continue;
            ElementBase* probe = ElementBase::createWithType(name);
            if (!probe) continue;
            probe->retain();
            if (probe->getElementPosType() == eElementPosStatement) out.push_back(name);
            probe->release();
        }
    }
    return out;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every node of both trees, side by side: positions, sizes, scales, visibility
// and each block's touch rectangle, bit for bit.
void expectSameTree(const engine::Node* a, const engine::Node* b, const std::string& path) {
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount()) << path;
    const auto expectBits = [&](float x, float y, const char* what) {
        EXPECT_TRUE(sameBits(x, y)) << path << " " << what << ": " << x << " vs " << y;
    };
    expectBits(a->getPositionX(), b->getPositionX(), "x");
    expectBits(a->getPositionY(), b->getPositionY(), "y");
    expectBits(a->getContentSize().width, b->getContentSize().width, "width");
    expectBits(a->getContentSize().height, b->getContentSize().height, "height");
    expectBits(a->getScaleX(), b->getScaleX(), "scale x");
    expectBits(a->getScaleY(), b->getScaleY(), "scale y");
    EXPECT_EQ(a->isVisible(), b->isVisible()) << path;
    EXPECT_EQ(a->getName(), b->getName()) << path;
    const auto* ba = dynamic_cast<const ElementBase*>(a);
    const auto* bb = dynamic_cast<const ElementBase*>(b);
    ASSERT_EQ(ba != nullptr, bb != nullptr) << path;
    if (ba) {
        EXPECT_EQ(ba->getElementType(), bb->getElementType()) << path;
        const engine::Rect ra = const_cast<ElementBase*>(ba)->getTouchRect();
        const engine::Rect rb = const_cast<ElementBase*>(bb)->getTouchRect();
        expectBits(ra.origin.x, rb.origin.x, "touch x");
        expectBits(ra.origin.y, rb.origin.y, "touch y");
        expectBits(ra.size.width, rb.size.width, "touch width");
        expectBits(ra.size.height, rb.size.height, "touch height");
    }
    const auto& ca = a->getChildren();
    const auto& cb = b->getChildren();
    for (std::size_t i = 0; i < ca.size(); ++i) {
        const std::string child = path + "/" + std::to_string(i) + ":" + ca.at(i)->getName();
        expectSameTree(ca.at(i), cb.at(i), child);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

class BatchedSizesTest : public BlockTest {
protected:
    // Start, then a timed loop holding an if-else whose first body holds a
    // counted loop with every statement block, and whose second body holds ten
    // loops nested in one another around a long run of waits; after it a
    // one-body if with a long body, then every statement block again, loose
    // after the start. Each block is inserted as a user drops it: after the
    // last of its chain or at the head of a body.
    ElementBase* build(const std::vector<std::string>& types) {
        ElementBase* begin = ElementBase::createWithType("BeginE");
        begin->setValue("mode", "1");
        ElementBase* outer = ElementBase::createWithType("LoopE");
        outer->setValue("looptype", "LoopTime_1.5");
        outer->freshShow("looptype");
        begin->insertAfter(outer);
        ElementBase* branch = ElementBase::createWithType("ConditionE2");
        outer->insertBodyHead(1, branch);
        ElementBase* counted = ElementBase::createWithType("LoopE");
        counted->setValue("looptype", "LoopCount_3");
        counted->freshShow("looptype");
        branch->insertBodyHead(1, counted);
        ElementBase* last = nullptr;
        for (const std::string& type : types) {
            ElementBase* block = ElementBase::createWithType(type);
            if (last)
                last->insertAfter(block);
            else
                counted->insertBodyHead(1, block);
            // Behind the loop's end or the rocker's companion, as a drop on the block lands.
            last = block->getLastElement();
        }
        ElementBase* container = branch;
        int body = 2;
        for (int d = 0; d < 10; ++d) {
            ElementBase* loop = ElementBase::createWithType("LoopE");
            container->insertBodyHead(body, loop);
            container = loop;
            body = 1;
        }
        ElementBase* tail = nullptr;
        ElementBase* middle = nullptr;
        for (int w = 0; w < 300; ++w) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            if (tail)
                tail->insertAfter(wait);
            else
                container->insertBodyHead(1, wait);
            tail = wait;
            if (w == 100) middle = wait;
        }
        ElementBase* single = ElementBase::createWithType("ConditionE1");
        outer->getNextElement()->insertAfter(single);
        tail = nullptr;
        for (int w = 0; w < 200; ++w) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            if (tail)
                tail->insertAfter(wait);
            else
                single->insertBodyHead(1, wait);
            tail = wait;
        }
        // A block dropped at a body's head in front of what it holds, and one
        // dropped between two blocks.
        single->insertBodyHead(1, ElementBase::createWithType("LoopE"));
        middle->insertAfter(ElementBase::createWithType("ConditionE1"));
        last = single;
        for (const std::string& type : types) {
            ElementBase* block = ElementBase::createWithType(type);
            last->insertAfter(block);
            last = block->getLastElement();
        }
        engine::Director::getInstance()->getRunningScene()->addChild(begin);
        return begin;
    }

    std::vector<std::string> compiled(ElementBase* begin) {
        ProgrammingStatement::deleteProgrammingStatement();
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        EXPECT_TRUE(result.ok) << result.error;
        return emitted();
    }
};

TEST_F(BatchedSizesTest, ABatchLeavesEveryPositionAndSizeAsSizingAfterEachInsert) {
    const std::vector<std::string> types = statementTypes();
    ASSERT_GT(types.size(), 20u);
    ElementBase* eager = build(types);
    ElementBase* batched = nullptr;
    {
        const ElementBase::BatchedSizes batch;
        batched = build(types);
    }
    expectSameTree(eager, batched, "start");
    EXPECT_EQ(compiled(eager), compiled(batched));
}

TEST_F(BatchedSizesTest, BodiesStayUnsizedUntilTheLastBatchEnds) {
    ElementBase* loop = make("LoopE");
    const float empty = loop->getTouchRect().size.height;
    {
        const ElementBase::BatchedSizes outer;
        {
            const ElementBase::BatchedSizes inner;
            loop->insertBodyHead(1, ElementBase::createWithType("DeltaTimeE"));
        }
        EXPECT_EQ(loop->getTouchRect().size.height, empty);
    }
    EXPECT_GT(loop->getTouchRect().size.height, empty);
}

}  // namespace

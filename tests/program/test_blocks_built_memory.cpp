// A block is built over memory that other objects held before it: nothing that
// memory held may show in the block. Every row's block, built over memory filled
// with a pattern, must read as the same block built over zeroed memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "LogicTestKit.h"
#include "engine/FontMetrics.h"
#include "engine/ObjectCache.h"
#include "engine/ui/Widget.h"
#include "program/blocks/ElementData.h"

namespace {

using blocktest::BlockTest;

// Engine objects come from slabs of one size each, the block freed last handed out
// first: a few blocks of every size, filled and freed, are the memory the next
// objects of those sizes are built over. Larger objects come from the allocator,
// which the address sanitizer fills on its own.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestCached = 1024;
constexpr int kFilledPerSize = 8;

void fillFreedMemory(unsigned char pattern) {
    std::vector<std::pair<void*, std::size_t>> taken;
    for (std::size_t size = kGrain; size <= kLargestCached; size += kGrain) {
        for (int i = 0; i < kFilledPerSize; ++i) {
            void* memory = engine::ObjectCache::allocate(size);
            std::memset(memory, pattern, size);
            taken.emplace_back(memory, size);
        }
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        engine::ObjectCache::release(it->first, it->second);
}

std::string numbers(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) out += std::to_string(v) + " ";
    return out;
}

// What the app and the tests read of a block and every node under it.
void describe(const engine::Node* node, const ElementBase* owner, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node->getDescription() + " \"" + node->getName() + "\" tag=" + std::to_string(node->getTag()) +
           " text=\"" + node->getDebugText() + "\"" + (node->isVisible() ? "" : " hidden") +
           " z=" + std::to_string(node->getLocalZOrder()) + " opacity=" + std::to_string(node->getOpacity()) +
           " at " +
           numbers({node->getPosition().x, node->getPosition().y, node->getAnchorPoint().x,
                    node->getAnchorPoint().y, node->getContentSize().width, node->getContentSize().height,
                    node->getScaleX(), node->getScaleY(), node->getRotation()});
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node)) {
        out += std::string(" touch=") + (widget->isTouchEnabled() ? "on" : "off") +
               (widget->isSwallowTouches() ? " swallows" : "");
    }
    if (const auto* data = dynamic_cast<const ElementData*>(node)) {
        out += " record " + data->key + "=" + data->value + " type=" + data->dataType +
               " extra=" + data->extraValue + (data->owner == owner ? " own" : " foreign") +
               (data->copyElement ? " placeholder" : "") + (data->acceptTypes ? " accepts" : "");
    }
    if (const auto* block = dynamic_cast<const ElementBase*>(node)) {
        auto* b = const_cast<ElementBase*>(block);
        const engine::Rect touch = b->getTouchRect();
        out += " block " + b->getElementType() + " pos=" + std::to_string(b->getElementPosType()) +
               " state=" + std::to_string(b->getCurState()) + " index=" + std::to_string(b->getCurIndex()) +
               " pro=" + std::to_string(b->getProIndex()) + " next=" + std::to_string(b->getNextIndex()) +
               " sentences=" + std::to_string(b->getSentenceCount()) + " touch " +
               numbers({touch.origin.x, touch.origin.y, touch.size.width, touch.size.height}) + " vec " +
               numbers({b->getVecContentSize().width, b->getVecContentSize().height}) +
               " links=" + std::to_string(b->getNextElement() != nullptr) +
               std::to_string(b->getProElement() != nullptr) +
               std::to_string(b->getCenterElement1() != nullptr) +
               std::to_string(b->getCenterElement2() != nullptr) +
               std::to_string(b->getConditionElement() != nullptr) +
               std::to_string(b->getDefaultConElement() != nullptr) +
               std::to_string(b->getProCenterElement1() != nullptr) +
               std::to_string(b->getProCenterElement2() != nullptr) +
               std::to_string(b->getProConditionElement() != nullptr) +
               std::to_string(b->getDataTypePosParentE() != nullptr) +
               std::to_string(b->getSelfCopyElement() != nullptr) +
               " listener=" + std::to_string(b->getEventListenerTouchMove() != nullptr) +
               " frame=" + (b->getImgProgramFrame() ? b->getImgProgramFrame()->getName() : std::string("-")) +
               " pending=" + std::to_string(b->valuesPending()) +
               " plugged=" + std::to_string(b->getMapChangeElement().size()) +
               " rows=" + std::to_string(b->getVecElementNode().size()) +
               " height=" + std::to_string(b->getAllHeight()) + " json=" + logictest::blockJson(b);
        owner = block;
    }
    out += '\n';
    for (const engine::Node* child : node->getChildren()) describe(child, owner, depth + 1, out);
}

class BuiltMemoryTest : public BlockTest {
protected:
    // The block of a type, made over memory filled with `pattern`, described.
    std::string builtOver(unsigned char pattern, const std::string& type) {
        fillFreedMemory(pattern);
        ElementBase* block = make(type);
        if (!block) return "(none)";
        std::string out;
        describe(block, nullptr, 0, out);
        return out;
    }
};

TEST_F(BuiltMemoryTest, TheFilledMemoryIsWhatTheNextObjectIsBuiltOver) {
    if (!engine::ObjectCache::isEnabled()) GTEST_SKIP() << "objects come from the allocator in this build";
    // The premise of the comparison below: the memory handed out next holds the pattern.
    constexpr std::size_t kSize = 600;
    fillFreedMemory(0xA5);
    auto* memory = static_cast<unsigned char*>(engine::ObjectCache::allocate(kSize));
    std::size_t filled = 0;
    for (std::size_t i = 0; i < kSize; ++i) filled += memory[i] == 0xA5 ? 1 : 0;
    engine::ObjectCache::release(memory, kSize);
    // The first word links the free blocks.
    EXPECT_GE(filled, kSize - sizeof(void*));
}

TEST_F(BuiltMemoryTest, EveryRowBuildsTheSameBlockOverAnyMemory) {
    if (!engine::ObjectCache::isEnabled()) GTEST_SKIP() << "objects come from the allocator in this build";
    ASSERT_FALSE(blockFamilies().empty());
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            SCOPED_TRACE(row.typeName);
            const std::string name =
                row.anyBoard ? ProgrammingData::getInstance()->getMapBoardS().begin()->first : row.typeName;
            const std::string zeroed = builtOver(0x00, name);
            ASSERT_NE(zeroed, "(none)");
            // 0x01 reads as true in a flag left without its initialiser, the others as
            // large or negative numbers and pointers to nowhere.
            for (unsigned char pattern : {0x01, 0xA5, 0xFF}) {
                SCOPED_TRACE(static_cast<int>(pattern));
                EXPECT_EQ(builtOver(pattern, name), zeroed);
            }
        }
    }
}

// The first block of a row after its face is built again (other fonts make every
// face build again) finds its nodes by name; the blocks after it find them where
// the first one did. Both are the same block.
TEST_F(BuiltMemoryTest, EveryRowBuildsTheSameBlockWhenItsFaceIsNewAndWhenItIsKnown) {
    const std::string latin = engine::FontMetrics::latinFontFile();
    const std::string cjk = engine::FontMetrics::cjkFontFile();
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            SCOPED_TRACE(row.typeName);
            const std::string name =
                row.anyBoard ? ProgrammingData::getInstance()->getMapBoardS().begin()->first : row.typeName;
            engine::FontMetrics::setFontFiles(latin, cjk);
            const std::string first = builtOver(0x00, name);
            ASSERT_NE(first, "(none)");
            EXPECT_EQ(builtOver(0x00, name), first);
            EXPECT_EQ(builtOver(0x00, name), first);
        }
    }
}

}  // namespace

// The memory engine objects are made in: freed objects are reused by size,
// up to a bound, per thread.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "engine/ObjectCache.h"
#include "engine/Ref.h"

namespace {

using engine::ObjectCache;

class Small : public engine::Ref {
public:
    int value = 7;
};

class Large : public engine::Ref {
public:
    char bytes[2000] = {};
};

class Throwing : public engine::Ref {
public:
    Throwing() { throw std::runtime_error("refused"); }
};

// Runs each test with the cache on (sanitizer builds start with it off) and
// leaves it as it found it.
class ObjectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasEnabled_ = ObjectCache::isEnabled();
        ObjectCache::trim();
        ObjectCache::setEnabled(true);
    }
    void TearDown() override {
        ObjectCache::trim();
        ObjectCache::setEnabled(wasEnabled_);
    }
    bool wasEnabled_ = true;
};

TEST_F(ObjectCacheTest, AFreedObjectsMemoryServesTheNextOfItsSize) {
    Small* first = new Small();
    void* memory = first;
    first->release();
    EXPECT_GE(ObjectCache::heldBytes(), sizeof(Small));
    Small* second = new Small();
    EXPECT_EQ(static_cast<void*>(second), memory);
    EXPECT_EQ(second->value, 7);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(ObjectCache::heldBytes(), 0u);
    second->release();

    // Nodes, made and freed the way the engine does it.
    engine::Node* node = engine::Node::create();
    ASSERT_NE(node, nullptr);
    node->retain();
    engine::AutoreleasePool::getInstance().clear();
    node->release();
    EXPECT_GE(ObjectCache::heldBytes(), sizeof(engine::Node));
}

TEST_F(ObjectCacheTest, LargeObjectsAndObjectsPastTheBoundGoBackToTheAllocator) {
    Large* large = new Large();
    large->release();
    EXPECT_EQ(ObjectCache::heldBytes(), 0u);

    const std::size_t count = ObjectCache::maxHeldBytes() / 512 + 100;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(ObjectCache::allocate(500));
    for (void* block : blocks) ObjectCache::release(block, 500);
    EXPECT_LE(ObjectCache::heldBytes(), ObjectCache::maxHeldBytes());
    EXPECT_GT(ObjectCache::heldBytes(), ObjectCache::maxHeldBytes() - 1024);
    ObjectCache::trim();
    EXPECT_EQ(ObjectCache::heldBytes(), 0u);
}

TEST_F(ObjectCacheTest, OffEveryObjectGoesBackAtOnce) {
    (new Small())->release();
    ASSERT_GT(ObjectCache::heldBytes(), 0u);
    ObjectCache::setEnabled(false);
    EXPECT_EQ(ObjectCache::heldBytes(), 0u);
    (new Small())->release();
    EXPECT_EQ(ObjectCache::heldBytes(), 0u);
}

// The leak check of the sanitizer build sees what is not given back.
TEST_F(ObjectCacheTest, AConstructorThatThrowsGivesItsMemoryBack) {
    EXPECT_THROW(new Throwing(), std::runtime_error);
    const std::size_t held = ObjectCache::heldBytes();
    EXPECT_GE(held, sizeof(Throwing));
    EXPECT_THROW(new (std::nothrow) Throwing(), std::runtime_error);
    EXPECT_EQ(ObjectCache::heldBytes(), held - ((sizeof(Throwing) + 15) / 16 * 16));
}

TEST_F(ObjectCacheTest, EachThreadKeepsItsOwnAndFreesThemWhenItEnds) {
    Small* made = new Small();
    std::size_t heldThere = 0;
    std::size_t heldAfterExitHere = 0;
    std::thread other([&] {
        made->release();  // made here, freed there: it joins the other thread's lists
        heldThere = ObjectCache::heldBytes();
    });
    other.join();
    heldAfterExitHere = ObjectCache::heldBytes();
    EXPECT_GE(heldThere, sizeof(Small));
    EXPECT_EQ(heldAfterExitHere, 0u);
}

}  // namespace

// The memory engine objects are made in: slabs of one size per thread, a
// freed object's block reused for the next of its size, empty slabs kept up to
// a bound and their pages given back a while after no thread needs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ObjectCache.h"
#include "engine/Ref.h"
#include "support/EngineFixture.h"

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

// Runs each test with the cache on (the thread sanitizer's build starts with
// it off) and leaves it as it found it.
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
    const std::size_t heldBefore = ObjectCache::heldBytes();
    Small* first = new Small();
    void* memory = first;
    first->release();
    EXPECT_GE(ObjectCache::heldBytes(), heldBefore + sizeof(Small));
    Small* second = new Small();
    EXPECT_EQ(static_cast<void*>(second), memory);
    EXPECT_EQ(second->value, 7);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore);
    second->release();

    // Nodes, made and freed the way the engine does it.
    engine::Node* node = engine::Node::create();
    ASSERT_NE(node, nullptr);
    node->retain();
    engine::AutoreleasePool::getInstance().clear();
    const std::size_t heldWithNode = ObjectCache::heldBytes();
    node->release();
    EXPECT_GE(ObjectCache::heldBytes(), heldWithNode + sizeof(engine::Node));
}

// Objects of one size lie side by side, whatever else was made between them.
TEST_F(ObjectCacheTest, ObjectsOfOneSizeAreCutSideBySide) {
    std::vector<Small*> smalls;
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 50; ++i) {
        smalls.push_back(new Small());
        nodes.push_back(new engine::Node());
    }
    int adjacent = 0;
    for (std::size_t i = 1; i < smalls.size(); ++i) {
        const auto step = reinterpret_cast<char*>(smalls[i]) - reinterpret_cast<char*>(smalls[i - 1]);
        if (step == static_cast<std::ptrdiff_t>((sizeof(Small) + 15) / 16 * 16)) ++adjacent;
    }
    EXPECT_GE(adjacent, 40);
    for (Small* small : smalls) small->release();
    for (engine::Node* node : nodes) node->release();
}

// A program closed leaves its slabs wholly free; the next one's objects are cut
// from their start again, side by side, not in the order the last ones went.
TEST_F(ObjectCacheTest, AWhollyFreeSlabIsCutFromItsStartAgain) {
    constexpr std::size_t kSize = 1000;  // a size nothing else here makes
    constexpr std::size_t kBlock = (kSize + 15) / 16 * 16;
    constexpr std::size_t kCount = 40;  // all in one slab
    const std::size_t heldBefore = ObjectCache::heldBytes();
    std::vector<char*> first;
    for (std::size_t i = 0; i < kCount; ++i)
        first.push_back(static_cast<char*>(ObjectCache::allocate(kSize)));
    for (std::size_t i = 1; i < kCount; ++i)
        ASSERT_EQ(first[i] - first[i - 1], static_cast<std::ptrdiff_t>(kBlock));
    // Freed every other one, then the rest: none stays.
    for (std::size_t i = 0; i < kCount; i += 2) ObjectCache::release(first[i], kSize);
    for (std::size_t i = 1; i < kCount; i += 2) ObjectCache::release(first[i], kSize);
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore + kCount * kBlock);
    std::vector<char*> second;
    for (std::size_t i = 0; i < kCount; ++i)
        second.push_back(static_cast<char*>(ObjectCache::allocate(kSize)));
    EXPECT_EQ(second, first);
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore);
    // Half given back, with one still out: the freed blocks serve the next ones.
    for (std::size_t i = 0; i + 1 < kCount; ++i) ObjectCache::release(second[i], kSize);
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore + (kCount - 1) * kBlock);
    char* again = static_cast<char*>(ObjectCache::allocate(kSize));
    EXPECT_EQ(again, second[kCount - 2]);
    ObjectCache::release(again, kSize);
    ObjectCache::release(second[kCount - 1], kSize);
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore + kCount * kBlock);
}

// Objects of other tests may still live in this thread's slabs: what is held
// is compared with what was held before.
TEST_F(ObjectCacheTest, LargeObjectsAndEmptySlabsPastTheBoundGoBack) {
    const std::size_t heldBefore = ObjectCache::heldBytes();
    Large* large = new Large();
    large->release();
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore);

    ASSERT_EQ(ObjectCache::unusedBytes(), 0u);
    const std::size_t count = 2 * ObjectCache::maxHeldBytes() / 512;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(ObjectCache::allocate(500));
    for (void* block : blocks) ObjectCache::release(block, 500);
    // Every new slab of them is empty: the thread keeps the bound's worth,
    // with the one it cuts from, and lets go of the rest.
    const std::size_t held = ObjectCache::heldBytes() - heldBefore;
    EXPECT_LE(held, ObjectCache::maxHeldBytes() + 64 * 1024);
    EXPECT_GE(held, ObjectCache::maxHeldBytes() - 64 * 1024);
    EXPECT_GE(ObjectCache::unusedBytes(), ObjectCache::maxHeldBytes() - 2 * 64 * 1024);
    // Let-go slabs serve any thread's next slab before new pages are taken.
    const std::size_t unused = ObjectCache::unusedBytes();
    blocks.clear();
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(ObjectCache::allocate(500));
    EXPECT_EQ(ObjectCache::unusedBytes(), 0u);
    for (void* block : blocks) ObjectCache::release(block, 500);
    EXPECT_EQ(ObjectCache::unusedBytes(), unused);
    ObjectCache::trim();
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore);
    EXPECT_EQ(ObjectCache::unusedBytes(), 0u);
}

TEST_F(ObjectCacheTest, OffNewObjectsGoToTheAllocatorAndOldOnesStillComeBack) {
    const std::size_t heldBefore = ObjectCache::heldBytes();
    Small* madeBefore = new Small();
    (new Small())->release();
    const std::size_t held = ObjectCache::heldBytes();
    ASSERT_GT(held, heldBefore);
    // The freed block shares its slab with a live object: it stays.
    ObjectCache::setEnabled(false);
    EXPECT_EQ(ObjectCache::heldBytes(), held);
    (new Small())->release();
    EXPECT_EQ(ObjectCache::heldBytes(), held);
    madeBefore->release();
    ObjectCache::trim();
    EXPECT_EQ(ObjectCache::heldBytes(), heldBefore);
}

// The leak check of the sanitizer build sees what is not given back.
TEST_F(ObjectCacheTest, AConstructorThatThrowsGivesItsMemoryBack) {
    EXPECT_THROW(new Throwing(), std::runtime_error);
    const std::size_t held = ObjectCache::heldBytes();
    EXPECT_GE(held, sizeof(Throwing));
    EXPECT_THROW(new (std::nothrow) Throwing(), std::runtime_error);
    EXPECT_EQ(ObjectCache::heldBytes(), held);
}

TEST_F(ObjectCacheTest, AnObjectFreedOnAnotherThreadGoesBackToItsMaker) {
    std::promise<Small*> made;
    std::promise<void> freed;
    std::size_t heldThereBefore = 0;
    std::size_t heldThereAfter = 0;
    std::thread maker([&] {
        ObjectCache::setEnabled(true);
        Small* small = new Small();
        heldThereBefore = ObjectCache::heldBytes();
        made.set_value(small);
        freed.get_future().wait();
        heldThereAfter = ObjectCache::heldBytes();
        Small* again = new Small();
        EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(small));
        again->release();
    });
    const std::size_t heldHere = ObjectCache::heldBytes();
    made.get_future().get()->release();
    EXPECT_EQ(ObjectCache::heldBytes(), heldHere);
    freed.set_value();
    maker.join();
    EXPECT_EQ(heldThereAfter, heldThereBefore + (sizeof(Small) + 15) / 16 * 16);
}

// A thread that ends leaves its slabs: the empty ones to any thread, those
// with objects still alive to the next thread that makes objects.
TEST_F(ObjectCacheTest, AnEndingThreadLeavesItsSlabsBehind) {
    ObjectCache::trim();
    Small* outliving = nullptr;
    std::thread first([&] {
        std::vector<void*> blocks;
        for (int i = 0; i < 1000; ++i) blocks.push_back(ObjectCache::allocate(500));
        for (void* block : blocks) ObjectCache::release(block, 500);
        outliving = new Small();
    });
    first.join();
    EXPECT_GT(ObjectCache::unusedBytes(), 0u);
    outliving->release();
    std::thread second([] {
        for (int i = 0; i < 100; ++i) (new Small())->release();
    });
    second.join();
    ObjectCache::trim();
    EXPECT_EQ(ObjectCache::unusedBytes(), 0u);
}

// Objects made on one thread and freed on another while both keep working.
TEST_F(ObjectCacheTest, ThreadsHandingObjectsOverKeepEveryBlockApart) {
    constexpr int kCount = 20000;
    std::vector<Small*> handed(kCount, nullptr);
    std::atomic<int> ready{0};
    std::thread maker([&] {
        for (int i = 0; i < kCount; ++i) {
            Small* small = new Small();
            small->value = i;
            handed[i] = small;
            ready.store(i + 1, std::memory_order_release);
            if (i % 7 == 0) (new Small())->release();
        }
    });
    int sum = 0;
    std::vector<Small*> mine;
    for (int i = 0; i < kCount; ++i) {
        while (ready.load(std::memory_order_acquire) <= i) std::this_thread::yield();
        EXPECT_EQ(handed[i]->value, i);
        sum += handed[i]->value == i;
        handed[i]->release();
        if (i % 5 == 0) mine.push_back(new Small());
    }
    maker.join();
    for (Small* small : mine) EXPECT_EQ(small->value, 7);
    for (Small* small : mine) small->release();
    EXPECT_EQ(sum, kCount);
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's build runs the cache the app ships with; a block is
// poisoned from its free until it is handed out again.
class ObjectCacheUnderAddressSanitizer : public ObjectCacheTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ObjectCacheTest::SetUp();
    }
    static bool leakCheckOn() {
        const char* options = std::getenv("ASAN_OPTIONS");
        return !options || !std::strstr(options, "detect_leaks=0");
    }
};

class Holding : public engine::Ref {
public:
    std::vector<int> data = std::vector<int>(100, 1);
};

class Pointing : public engine::Ref {
public:
    int* raw = nullptr;
};

TEST_F(ObjectCacheUnderAddressSanitizer, AFreedObjectTouchedIsReported) {
    EXPECT_TRUE(wasEnabled_);
    struct Case {
        const char* what;
        std::function<void()> touch;
    };
    const Case cases[] = {
        {"a field read",
         [] {
             Small* small = new Small();
             small->release();
             std::printf("%d\n", *static_cast<volatile int*>(&small->value));
         }},
        {"a field written",
         [] {
             Small* small = new Small();
             small->release();
             *static_cast<volatile int*>(&small->value) = 3;
         }},
        // The first word holds the free list's link: it is poisoned too.
        {"a virtual call on a node the engine freed",
         [] {
             engine::Node* node = engine::Node::create();
             node->retain();
             engine::AutoreleasePool::getInstance().clear();
             node->release();
             node->setTag(5);
         }},
        {"a second free",
         [] {
             Small* small = new Small();
             delete small;
             delete small;
         }},
        {"a read past what was asked for",
         [] {
             void* memory = ObjectCache::allocate(20);
             std::printf("%d\n", static_cast<volatile char*>(memory)[24]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.touch(), "AddressSanitizer: use-after-poison");
    }
    // A block handed out again is open for its new object.
    Small* small = new Small();
    void* memory = small;
    small->release();
    Small* again = new Small();
    ASSERT_EQ(static_cast<void*>(again), memory);
    again->value = 9;
    EXPECT_EQ(again->value, 9);
    again->release();
}

// Each case ends a program of its own; the leak check runs at its end.
TEST_F(ObjectCacheUnderAddressSanitizer, TheLeakCheckSeesThroughTheSlabs) {
    if (!leakCheckOn()) GTEST_SKIP() << "the leak check is off";
    const auto failed = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
    // Made on a thread that ended: no stack still holds it.
    EXPECT_EXIT(
        {
            std::thread([] { new Small(); }).join();
            std::exit(0);
        },
        failed, "an engine object nothing reaches is still allocated: .*Small");
    // What a freed object held is no reference any more.
    EXPECT_EXIT(
        {
            std::thread([] {
                auto* pointing = new Pointing();
                pointing->raw = new int[10];
                pointing->release();
            }).join();
            std::exit(0);
        },
        failed, "Direct leak of 40 byte");
    // Objects still reached, through heap chunks or other objects, and what they hold are no leaks.
    static std::vector<engine::Ref*>* kept = nullptr;
    EXPECT_EXIT(
        {
            std::thread([] {
                kept = new std::vector<engine::Ref*>();
                kept->push_back(new Holding());
                engine::Node* parent = engine::Node::create();
                parent->addChild(engine::Node::create());
                parent->retain();
                kept->push_back(parent);
            }).join();
            engine::AutoreleasePool::getInstance().clear();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

class ObjectCacheFrames : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        wasEnabled_ = ObjectCache::isEnabled();
        ObjectCache::setEnabled(true);
        ObjectCache::trim();
    }
    void TearDown() override {
        ObjectCache::trim();
        ObjectCache::setEnabled(wasEnabled_);
        EngineFixture::TearDown();
    }
    bool wasEnabled_ = true;
};

TEST_F(ObjectCacheFrames, PagesOfLetGoSlabsGoBackASecondOfFramesLater) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < 2 * ObjectCache::maxHeldBytes() / 512; ++i)
        blocks.push_back(ObjectCache::allocate(500));
    for (void* block : blocks) ObjectCache::release(block, 500);
    ASSERT_GT(ObjectCache::unusedBytes(), 0u);
    step(59);
    EXPECT_GT(ObjectCache::unusedBytes(), 0u);
    step(2);
    EXPECT_EQ(ObjectCache::unusedBytes(), 0u);
}

}  // namespace

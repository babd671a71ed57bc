// Reference counting, the autorelease pool and two-phase creation.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace {

using engine::AutoreleasePool;
using engine::Ref;
using engine::RefPtr;

// Probes alive now, raised by the constructor and lowered by the destructor, so a test can see a
// destruction without touching the freed object.
int gAlive = 0;

class Probe : public Ref {
public:
    Probe() { ++gAlive; }
    ~Probe() override { --gAlive; }
    bool init(bool succeed) { return succeed; }
    static Probe* create(bool succeed) { return engine::createAndInit<Probe>(succeed); }
};

class AutoreleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drained before the count is zeroed: a Probe left in the pool by an earlier test would
        // otherwise die later and take the count below zero.
        AutoreleasePool::getInstance().clear();
        gAlive = 0;
    }
};

TEST_F(AutoreleaseTest, CreatedObjectLivesUntilTheFrameEnds) {
    Probe* probe = Probe::create(true);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(probe));
    EXPECT_EQ(gAlive, 1);
    // The one reference counted above belongs to the pool, so the drain in this step destroys the
    // probe.
    engine::Director::getInstance()->step(1.0f / 60.0f);
    EXPECT_EQ(gAlive, 0);
}

TEST_F(AutoreleaseTest, RetainedObjectSurvivesTheDrainAndDiesOnLastRelease) {
    Probe* probe = Probe::create(true);
    probe->retain();
    engine::Director::getInstance()->step(1.0f / 60.0f);
    EXPECT_EQ(gAlive, 1);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(gAlive, 0);
}

TEST_F(AutoreleaseTest, FailedInitDestroysTheObjectAndGivesNull) {
    EXPECT_EQ(Probe::create(false), nullptr);
    EXPECT_EQ(gAlive, 0);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(AutoreleaseTest, AutoreleaseDuringDrainWaitsForTheNextDrain) {
    // An object whose destructor autoreleases another must not lose it.
    struct Chained : public Ref {
        Probe* next = nullptr;
        ~Chained() override { next->autorelease(); }
    };
    auto* chained = new Chained();
    chained->next = new Probe();
    // The pool takes over the starting reference of chained only. The probe enters the pool from
    // the destructor of chained, in the middle of the first clear, which must leave it there: one
    // alive, one pooled. The second clear destroys it.
    chained->autorelease();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(gAlive, 1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(gAlive, 0);
}

TEST_F(AutoreleaseTest, RefPtrHoldsOneReferenceThroughCopiesMovesAndSelfAssignment) {
    Probe* probe = Probe::create(true);
    {
        RefPtr<Probe> a(probe);
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        RefPtr<Probe> b = a;
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        EXPECT_EQ(b.get(), nullptr);
        // Assigning the pointer it already holds must leave the count at 3: one each for the pool,
        // a and c. Setting c to null makes it 2, and the end of a leaves the pool's one.
        c = c.get();
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        c = nullptr;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
    }
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(gAlive, 0);
}

TEST_F(AutoreleaseTest, NodeCreateIsAutoreleasedAndKeptByItsParent) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->retain();
    parent->addChild(child);
    // One reference is the pool's and one the parent's. The clear takes the first, and the parent
    // outlives it only through the retain above.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->release();
}

}  // namespace

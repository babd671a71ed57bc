// The scene graph: child order, look-ups, life cycle, clean-up, colours,
// transforms, components and the debug dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/ComExtensionData.h"
#include "engine/Component.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using testsupport::EngineFixture;

// Lists the children in the order the node holds them, so comparing the result checks that order
// as well as membership.
std::vector<std::string> childNames(const Node* node) {
    std::vector<std::string> names;
    for (const Node* c : node->getChildren()) names.push_back(c->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// Records the life-cycle calls it gets.
class Recorder : public Node {
public:
    // The log is set after init, and every override below writes through it, so a Recorder must
    // come from here. The log belongs to the test and must outlive the last life-cycle call.
    static Recorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* r = engine::createAndInit<Recorder>();
        r->log_ = log;
        r->setName(name);
        return r;
    }
    // Logs before calling the base, which passes the call on to the children. A parent's line
    // therefore stands ahead of its children's, and the order checks below rest on that. The other
    // overrides do the same.
    void onEnter() override {
        log_->push_back(getName() + ":enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ":entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(getName() + ":leaving");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(getName() + ":exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(getName() + ":cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public EngineFixture {};

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 0);
    parent->addChild(named("d"), 5);
    parent->addChild(named("e"), -1);
    // At z -1 come b and e, at 0 a and c, at 5 d. Equal z keeps the order of arrival.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // A re-ordered child goes after its new equal-z siblings.
    parent->getChildByName("a")->setLocalZOrder(5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "c", "d", "a"}));
}

TEST_F(NodeTest, LookUpByTagNameAndRecursiveName) {
    Node* root = Node::create();
    Node* panel = named("Panel");
    root->addChild(panel, 0, 7);
    // This node has no name until the addChild below, whose string argument sets the name where
    // the call above sets tag 7.
    Node* deep = Node::create();
    panel->addChild(deep, 0, "btn_OK");

    EXPECT_EQ(root->getChildByTag(7), panel);
    EXPECT_EQ(root->getChildByName("Panel"), panel);
    EXPECT_EQ(root->getChildByName("btn_OK"), nullptr);  // only direct children
    EXPECT_EQ(root->findChildByName("btn_OK"), deep);
    EXPECT_EQ(root->findChildByName("missing"), nullptr);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, AChildWithAParentOrNullIsRefused) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The child already belongs to first, so this call must change neither node. The count of 0 at
    // the end covers both this refusal and that of null.
    second->addChild(child);
    second->addChild(nullptr);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AddingToTheRunningSceneEntersTheWholeSubtree) {
    std::vector<std::string> log;
    Recorder* parent = Recorder::create(&log, "p");
    // The parent is not running yet, so adding the child logs nothing. Both nodes enter together
    // when the parent joins the scene.
    parent->addChild(Recorder::create(&log, "c"));
    scene()->addChild(parent);
    // The calls come in two full passes: the whole subtree gets enter before any node gets
    // entered. Leaving below has the same shape, and it shows no cleanup line because clean-up was
    // declined.
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c:enter", "p:entered", "c:entered"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());

    log.clear();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:leaving", "c:leaving", "p:exit", "c:exit"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, RemoveWithCleanupStopsActionsTimersAndListeners) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    int calls = 0;
    // An interval of zero fires on every step, so two steps give exactly two calls.
    node->schedule([&calls](float) { ++calls; }, 0.0f, "tick");
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // Removing the node unregisters the listener, which may drop the last other reference to it.
    // This one keeps it readable for the isRegistered check, as the retain on the node does for
    // the node.
    listener->retain();
    step(2);
    ASSERT_EQ(calls, 2);

    node->retain();
    // Called without an argument, this cleans up as well: the action, the timer and the listener
    // must all be gone at once, before another step runs.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCountForTarget(node), 0u);
    EXPECT_FALSE(listener->isRegistered());
    step(2);
    EXPECT_EQ(calls, 2);
    node->release();
    listener->release();
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsActionsForTheNextEntry) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    step(30);
    const float x = node->getPositionX();
    // Holds the node through the ten steps it spends outside the scene. It is released once the
    // scene has taken it back.
    node->retain();
    node->removeFromParentAndCleanup(false);
    step(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);  // paused while out of the scene
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene()->addChild(node);
    node->release();
    // The action resumes where it stopped: the 30 steps before and the 30 here make up its one
    // second. An action that started over would end well past 60.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    // Cascading is off at first, so the parent's 128 does not touch what the child displays.
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    // Switching cascading on recomputes the child at once: 128 * 128 / 255 is about 64.25, shown
    // as 64. The child's own opacity stays 128, which is what lets the old value return when
    // cascading is switched off again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(engine::Color3B(255, 0, 128));
    child->setColor(engine::Color3B(128, 255, 255));
    // Each channel is multiplied and divided by 255: red 255 * 128 gives 128, green 0 * 255 gives
    // 0 and blue 128 * 255 gives 128.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 0, 128));

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, WorldAndNodeSpaceFollowPositionAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    scene()->addChild(parent);

    Node* child = Node::create();
    child->setContentSize(engine::Size(40, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    parent->addChild(child);

    // The anchor (centre) of the child sits at parent (10,10) -> world (120, 70).
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2::ZERO).fuzzyEquals(Vec2(120, 70), 1e-3f));
    // Without AR the origin is the child's corner, not its anchor. That corner is at parent (10 -
    // 20, 10 - 10) = (-10, 0), and doubling and shifting gives world (100 - 20, 50 + 0) = (80,
    // 50).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2(80, 50), 1e-3f));
    // The way back: world (120, 70) is parent (10, 10), where the anchor sits, and the anchor is
    // at (20, 10) from the child's own corner.
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(120, 70)).fuzzyEquals(Vec2(20, 10), 1e-3f));

    // The box is in the parent's space, so the parent's scale of 2 does not enter: the size stays
    // 40 by 20.
    engine::Rect box = child->getBoundingBox();
    EXPECT_TRUE(box.equals(engine::Rect(-10, 0, 40, 20)));

    // Rotation is clockwise: 90 degrees turns +x of the node into -y.
    child->setRotation(90.0f);
    // The offset (10, 0) turns into (0, -10) in the parent, which doubles it to (0, -20). From the
    // anchor at world (120, 70) that gives (120, 50).
    Vec2 tip = child->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_TRUE(tip.fuzzyEquals(Vec2(120, 50), 1e-3f)) << tip.x << "," << tip.y;
    box = child->getBoundingBox();
    // The turned box is 20 wide and 40 high around the same centre (10, 10), so its origin is (10
    // - 10, 10 - 20) = (0, -10).
    EXPECT_TRUE(box.equals(engine::Rect(0, -10, 20, 40))) << box.origin.x << "," << box.origin.y;
}

TEST_F(NodeTest, ScenesFillTheWindowAndIgnoreTheirAnchor) {
    EXPECT_EQ(scene()->getContentSize(), engine::Size(960, 540));
    // A point maps to itself, so no anchor offset is applied. A centred anchor would shift it by
    // half the window, (480, 270).
    EXPECT_TRUE(scene()->convertToWorldSpace(Vec2(5, 5)).fuzzyEquals(Vec2(5, 5), 1e-4f));
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
    Node* node = Node::create();
    Node* object = Node::create();
    node->setUserObject(object);
    // One reference comes from create and is still waiting in the autorelease pool; the other is
    // the node's.
    EXPECT_EQ(object->getReferenceCount(), 2u);
    int value = 3;
    // User data is a bare pointer that the node must not free or count: here it points to a local
    // variable.
    node->setUserData(&value);
    EXPECT_EQ(node->getUserData(), &value);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

TEST_F(NodeTest, ComponentsAreFoundByNameAndNamesAreUnique) {
    Node* node = Node::create();
    auto* data = engine::ComExtensionData::create("txt_title_key");
    EXPECT_TRUE(node->addComponent(data));
    // The argument is the custom property, not the component's name. Both objects go by
    // "ComExtensionData", so the second is refused as a duplicate.
    EXPECT_FALSE(node->addComponent(engine::ComExtensionData::create("other")));
    auto* found = dynamic_cast<engine::ComExtensionData*>(node->getComponent("ComExtensionData"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getCustomProperty(), "txt_title_key");
    EXPECT_EQ(found->getOwner(), node);
    EXPECT_TRUE(node->removeComponent("ComExtensionData"));
    EXPECT_EQ(node->getComponent("ComExtensionData"), nullptr);
    EXPECT_FALSE(node->removeComponent("ComExtensionData"));
}

// The first component is held apart from the others: removals on either side
// keep every other one reachable, attached and counted.
TEST_F(NodeTest, ComponentsPastTheFirstAreFoundAndRemovedAlike) {
    Node* node = Node::create();
    engine::Component* parts[] = {engine::Component::create("a"), engine::Component::create("b"),
                                  engine::Component::create("c")};
    // Counts are compared with this starting value rather than a literal, so the checks show what
    // the node adds and gives back. The references from create keep the parts readable after they
    // are removed, as no step runs in this test.
    const unsigned held = parts[0]->getReferenceCount();
    for (engine::Component* part : parts) EXPECT_TRUE(node->addComponent(part));
    // The name "c" is already taken by a part beyond the first, so the check for duplicates has to
    // look past the first one too.
    EXPECT_FALSE(node->addComponent(engine::Component::create("c")));
    for (engine::Component* part : parts) {
        EXPECT_EQ(node->getComponent(part->getName()), part);
        EXPECT_EQ(part->getOwner(), node);
        EXPECT_EQ(part->getReferenceCount(), held + 1);
    }
    EXPECT_TRUE(node->removeComponent("a"));  // "b" moves up
    EXPECT_EQ(parts[0]->getOwner(), nullptr);
    EXPECT_EQ(parts[0]->getReferenceCount(), held);
    EXPECT_EQ(node->getComponent("b"), parts[1]);
    EXPECT_EQ(node->getComponent("c"), parts[2]);
    EXPECT_TRUE(node->removeComponent("c"));
    EXPECT_EQ(node->getComponent("c"), nullptr);
    EXPECT_EQ(node->getComponent("b"), parts[1]);
    // Coming back after its removal, "a" now stands behind "b", so removing all of them covers a
    // first part and a later one in a new arrangement.
    EXPECT_TRUE(node->addComponent(parts[0]));
    node->removeAllComponents();
    for (engine::Component* part : parts) {
        EXPECT_EQ(node->getComponent(part->getName()), nullptr);
        EXPECT_EQ(part->getOwner(), nullptr);
        EXPECT_EQ(part->getReferenceCount(), held);
    }
}

TEST_F(NodeTest, UserDataAndObjectReadBackAsSet) {
    Node* node = Node::create();
    EXPECT_EQ(node->getUserData(), nullptr);
    // Setting null on a node that has neither value must be harmless and still read back as null.
    node->setUserData(nullptr);
    node->setUserObject(nullptr);
    EXPECT_EQ(node->getUserData(), nullptr);
    EXPECT_EQ(node->getUserObject(), nullptr);
    int value = 7;
    node->setUserData(&value);
    // The two values are independent: setting the data must not show up as an object.
    EXPECT_EQ(node->getUserObject(), nullptr);
    EXPECT_EQ(node->getUserData(), &value);
    node->setUserData(nullptr);
    EXPECT_EQ(node->getUserData(), nullptr);
}

TEST_F(NodeTest, DumpShowsKindsNamesTagsAndHiddenNodes) {
    Node* panel = named("Panel");
    Node* hidden = named("img_bg");
    hidden->setVisible(false);
    panel->addChild(hidden, 0, 4);
    // Each level indents by two spaces. The tag is printed for the node that was given one and
    // left out for the panel.
    EXPECT_EQ(panel->dumpTree(), "Node name=\"Panel\"\n  Node name=\"img_bg\" tag=4 (hidden)\n");
}

TEST_F(NodeTest, ScheduledCallbacksOfANodeWaitUntilItRuns) {
    Node* node = Node::create();
    // The steps below run before any parent holds the node, so without this reference it could be
    // freed with the autorelease pool.
    node->retain();
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, "tick");
    step(3);
    EXPECT_EQ(calls, 0);
    scene()->addChild(node);
    node->release();
    step(3);
    // Exactly three calls: the three steps before the node ran are not made up for afterwards.
    EXPECT_EQ(calls, 3);
}

TEST_F(NodeTest, AChildRemovedDuringASiblingsExitStillExits) {
    std::vector<std::string> log;
    Node* parent = Node::create();
    Recorder* victim = Recorder::create(&log, "victim");
    // Removes its sibling from the shared parent while that parent is still passing the exit call
    // to its children, so the list changes during the walk.
    struct Remover : public Node {
        Node* victim = nullptr;
        void onExit() override {
            Node::onExit();
            victim->removeFromParentAndCleanup(false);
        }
    };
    // A local type built with new directly; autorelease leaves it owned like a node from create,
    // with the parent holding its own reference.
    auto* remover = new Remover();
    remover->autorelease();
    remover->victim = victim;
    // Both have the same z, so the remover comes first and acts before the walk reaches the
    // victim.
    parent->addChild(remover);
    parent->addChild(victim);
    scene()->addChild(parent);
    // The victim loses its parent during the exit, so this reference keeps it alive for the check
    // after the removal.
    victim->retain();
    parent->removeFromParent();
    EXPECT_FALSE(victim->isRunning());
    victim->release();
}

TEST_F(NodeTest, AChainOfAHundredThousandNestedNodesLivesAndDiesWithoutDeepRecursion) {
    // Each a child of the one before, as the blocks of a long program are; every tenth
    // counts its life-cycle calls through an override.
    constexpr int kNodes = 100000;
    std::vector<std::string> log;
    Node* top = Node::create();
    Node* last = top;
    for (int i = 1; i < kNodes; ++i) {
        // Recorders sit at 10, 20, up to 99990, as top counts as node 0. That makes 9999, the
        // kNodes / 10 - 1 expected below.
        Node* next = i % 10 == 0 ? Recorder::create(&log, "r") : Node::create();
        if (i == kNodes - 1) next->setName("far end");
        next->setContentSize(engine::Size(10, 10));
        last->addChild(next);
        last = next;
    }
    Node* farEnd = last;
    int touched = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touched](engine::Touch*, engine::Event*) {
        ++touched;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  farEnd);
    scene()->addChild(top);
    EXPECT_TRUE(farEnd->isRunning());
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:enter"), kNodes / 10 - 1);
    EXPECT_EQ(top->findChildByName("far end"), farEnd);
    top->setCascadeOpacityEnabled(true);
    // Cascading has to be on at every level, because one node without it would stop the value
    // there. The loop follows the single child of each node, so the test itself does not recurse
    // either.
    for (Node* n = top->getChildren().front(); n;
         n = n->getChildren().empty() ? nullptr : n->getChildren()[0])
        n->setCascadeOpacityEnabled(true);
    top->setOpacity(128);
    // Every node below top keeps full opacity, and 128 * 255 / 255 is 128 again, so the value must
    // arrive unchanged at the far end.
    EXPECT_EQ(farEnd->getDisplayedOpacity(), 128);

    // The touch goes through the dispatcher's draw order of the whole scene.
    EXPECT_TRUE(tap(farEnd));
    EXPECT_EQ(touched, 1);

    log.clear();
    top->removeFromParentAndCleanup(true);
    EXPECT_FALSE(farEnd->isRunning());
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:exit"), kNodes / 10 - 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:cleanup"), kNodes / 10 - 1);
    // The last reference goes with the autorelease pool: the chain is freed in a loop.
    step();
}

TEST_F(NodeTest, DeepLifeCycleCallsReachEveryNodeOnceParentsFirst) {
    // Deep enough that the calls far down are queued rather than nested.
    constexpr int kNodes = 1000;
    std::vector<std::string> log;
    Node* top = Node::create();
    Node* last = top;
    for (int i = 0; i < kNodes; ++i) {
        Node* next = Recorder::create(&log, std::to_string(i));
        // A side child at every level: siblings are entered too.
        next->addChild(Recorder::create(&log, "side" + std::to_string(i)));
        last->addChild(next);
        last = next;
    }
    scene()->addChild(top);
    // Matches the end of the line, so "5:enter" counts and "5:entered" does not. The length check
    // keeps the start position of the comparison from wrapping below zero.
    const auto entered = [&log] {
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.size() > 6 && line.compare(line.size() - 6, 6, ":enter") == 0;
        });
    };
    // One chain node and one side node per level. The top is a plain Node and logs nothing.
    ASSERT_EQ(entered(), 2 * kNodes);
    std::vector<std::size_t> at(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        // Whole strings are compared, so searching for "5:enter" finds neither "15:enter" nor
        // "side5:enter".
        const auto it = std::find(log.begin(), log.end(), std::to_string(i) + ":enter");
        ASSERT_NE(it, log.end()) << i;
        at[static_cast<std::size_t>(i)] = static_cast<std::size_t>(it - log.begin());
        EXPECT_EQ(std::count(log.begin(), log.end(), "side" + std::to_string(i) + ":enter"), 1) << i;
    }
    // Each chain node is the parent of the next, so rising positions in the log mean that parents
    // enter first even where calls are queued.
    for (int i = 1; i < kNodes; ++i)
        EXPECT_LT(at[static_cast<std::size_t>(i - 1)], at[static_cast<std::size_t>(i)]);
    // The dump lists the deepest node, indented by its depth.
    const std::string dump = top->dumpTree();
    // Top is at depth 0, chain node i at i + 1 and its side child at i + 2. For the last one, 999,
    // that is 1001 levels, or 2002 spaces. The leading line break makes the indent exact rather
    // than a minimum.
    EXPECT_NE(dump.find("\n" + std::string(2 * (kNodes + 1), ' ') + "Node name=\"side" +
                        std::to_string(kNodes - 1)),
              std::string::npos);
    log.clear();
    top->removeFromParentAndCleanup(true);
    // Of the lines a Recorder writes, just the exit one contains ":exit"; leaving and cleanup do
    // not match. The total therefore allows one exit per node.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find(":exit") != std::string::npos; }),
              2 * kNodes);
}

}  // namespace

namespace {

// A node that is neither turned nor scaled moves points by its shift alone,
// exactly as its transform does.
TEST(NodeShiftTest, IsTheTransformOfAnUnturnedUnscaledNode) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(160.0f, 60.0f));
    node->setAnchorPoint(engine::Vec2(0.25f, 1.0f));
    node->setPosition(engine::Vec2(14.5f, -60.0f));
    for (bool ignoreAnchor : {false, true}) {
        node->setIgnoreAnchorPointForPosition(ignoreAnchor);
        engine::Vec2 shift;
        // With the anchor in use the shift is the position less the anchor's offset: (14.5 - 0.25
        // * 160, -60 - 1 * 60) = (-25.5, -120). With the anchor ignored it is the position itself,
        // (14.5, -60).
        ASSERT_TRUE(node->getShiftToParent(shift));
        const engine::Vec2 p(12.5f, -7.25f);
        const engine::Vec2 moved = node->getNodeToParentTransform().apply(p);
        // Compared exactly, not within a tolerance: the values here are fractions that a float
        // holds without rounding, so both ways must give the same bits.
        EXPECT_EQ(p.x + shift.x, moved.x);
        EXPECT_EQ(p.y + shift.y, moved.y);
    }
    engine::Vec2 shift;
    node->setRotation(30.0f);
    EXPECT_FALSE(node->getShiftToParent(shift));
    // The rotation is undone first, so the next refusal can come from the scale alone. Scaling one
    // axis is enough to cause it.
    node->setRotation(0.0f);
    node->setScale(2.0f, 1.0f);
    EXPECT_FALSE(node->getShiftToParent(shift));
}

}  // namespace

namespace {

// What a record of a subtree relies on: after a snapshot, every change of place, size or
// children anywhere below a node raises its stamp past it; a change beside it does not; a
// value set again is no change; and a record taken before a later snapshot (another
// record's) still sees what changed after it.
TEST_F(NodeTest, ChangesBelowANodeRaiseItsGeometryStampPastTheLastSnapshot) {
    using Change = std::function<void(Node*)>;
    // Each entry must set something other than what a new node has, since setting an equal value
    // does not raise the stamp. The entries that remove the leaf may free it, so it must not be
    // used after the change.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"position", [](Node* n) { n->setPosition(Vec2(3.0f, 4.0f)); }},
        {"scale", [](Node* n) { n->setScale(2.0f); }},
        {"rotation", [](Node* n) { n->setRotation(15.0f); }},
        {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.5f, 0.5f)); }},
        {"ignored anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
        {"size", [](Node* n) { n->setContentSize(engine::Size(7.0f, 8.0f)); }},
        {"child added", [](Node* n) { n->addChild(Node::create()); }},
        {"child removed", [](Node* n) { n->removeFromParent(); }},
        {"children removed", [](Node* n) { n->getParent()->removeAllChildren(); }},
        {"reordered", [](Node* n) { n->setLocalZOrder(5); }},
    };
    for (const auto& [name, change] : changes) {
        Node* root = Node::create();
        Node* beside = Node::create();
        scene()->addChild(root);
        scene()->addChild(beside);
        // A chain nests one node per level.
        Node* leaf = root;
        // The leaf ends up 50 levels below the root, so a change there has to be seen through the
        // whole chain of parents.
        for (int i = 0; i < 50; ++i) {
            Node* next = Node::create();
            leaf->addChild(next);
            leaf = next;
        }
        const std::uint32_t mine = Node::geometrySnapshot();
        // Building the tree came before the snapshot, so it does not count as a change since then.
        EXPECT_LE(root->getGeometryStamp(), mine) << name;
        // Changes beside the root and equal values set on the leaf must both leave the root's
        // stamp alone; otherwise a record would be rebuilt for nothing.
        beside->setPosition(Vec2(50.0f, 50.0f));
        beside->addChild(Node::create());
        leaf->setPosition(leaf->getPosition());
        leaf->setScale(1.0f);
        EXPECT_LE(root->getGeometryStamp(), mine) << name << ": nothing below it changed";
        // Stands for a second record taken later. The change must pass this snapshot and the
        // earlier one, so that neither holder misses it.
        const std::uint32_t theirs = Node::geometrySnapshot();
        change(leaf);
        EXPECT_GT(root->getGeometryStamp(), theirs) << name;
        EXPECT_GT(root->getGeometryStamp(), mine) << name;
        // Empties the shared scene again, so the next entry starts without the trees of this one.
        scene()->removeChild(root);
        scene()->removeChild(beside);
    }
}

}  // namespace

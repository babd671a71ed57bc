// The serving order of touch listeners after each kind of change to the scene or to
// the listeners: the order served before the change must not outlive it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;
using Names = std::vector<std::string>;

// A (z 0) holding C (z 5) and U (z -1), B (z 1) beside it, and two fixed-priority
// listeners, "early" (-1) and "late" (1). Served: early, B, C, A, U, late.
struct World {
    engine::EventDispatcher* dispatcher = nullptr;
    Node* scene = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
    Node* u = nullptr;
    EventListenerTouchOneByOne* listenerB = nullptr;
    EventListenerTouchOneByOne* late = nullptr;
    std::vector<std::string>* log = nullptr;
    // Gives back a listener that is not registered yet, so the caller picks scene or fixed
    // priority for it. The function captures the fixture and writes to its log, so a World must
    // not outlive the test that built it.
    std::function<EventListenerTouchOneByOne*(const std::string&)> make;

    Node* box(Node* parent, int z) {
        Node* node = Node::create();
        node->setContentSize(engine::Size(100, 100));
        parent->addChild(node, z);
        return node;
    }
    // Ties the listener's turn to the node's place in the tree. The listener is returned so that a
    // change can later remove it or switch it off.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name) {
        EventListenerTouchOneByOne* l = make(name);
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

// One row of the table: apply runs on a World whose starting order has already been served once.
struct Change {
    const char* what;
    std::function<void(World&)> apply;
    Names served;  // the began handlers called after the change, in order
};

// Each row starts from its own new World, so rows do not build on one another. Scene listeners are
// expected in reverse drawing order: a child at z 0 or above is drawn after its parent and served
// before it, one below zero the other way round. The row that hides B expects the starting order,
// since visibility plays no part in it.
const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"nothing changes", [](World&) {}, {"early", "B", "C", "A", "U", "late"}},
        {"a node with a listener is added on top",
         [](World& w) { w.listen(w.box(w.scene, 2), "D"); },
         {"early", "D", "B", "C", "A", "U", "late"}},
        {"a node with a listener is added below zero under B",
         [](World& w) { w.listen(w.box(w.b, -1), "E"); },
         {"early", "B", "E", "C", "A", "U", "late"}},
        {"a listening node joins a parent after its listener was added",
         [](World& w) {
             // The listener is tied to a node that has no parent yet, so its place is settled only
             // by the addChild below. At z 1 under C it is drawn after C and therefore served just
             // before it.
             Node* loose = Node::create();
             w.listen(loose, "F");
             w.c->addChild(loose, 1);
         },
         {"early", "B", "F", "C", "A", "U", "late"}},
        {"a node is removed and cleaned up",
         [](World& w) { w.b->removeFromParentAndCleanup(true); },
         {"early", "C", "A", "U", "late"}},
        {"a node is removed and kept",
         [](World& w) {
             // The extra reference keeps B alive once its parent lets go, and autorelease gives it
             // back later. No clean-up is asked for, yet B must still drop out of the order
             // because it has left the scene.
             w.b->retain();
             w.b->removeFromParentAndCleanup(false);
             w.b->autorelease();
         },
         {"early", "C", "A", "U", "late"}},
        {"a node's z order is raised above its sibling",
         [](World& w) { w.a->setLocalZOrder(2); },
         {"early", "C", "A", "U", "B", "late"}},
        {"a child goes below zero under its parent",
         [](World& w) { w.c->setLocalZOrder(-2); },
         {"early", "B", "A", "U", "C", "late"}},
        {"a child is moved to another parent",
         [](World& w) {
             // Leaving A drops A's reference, so C is held until B has taken its own. C then sits
             // at z 1 under B, which is drawn after A: drawing runs U, A, B, C and serving C, B,
             // A, U.
             w.c->retain();
             w.c->removeFromParentAndCleanup(false);
             w.b->addChild(w.c, 1);
             w.c->release();
         },
         {"early", "C", "B", "A", "U", "late"}},
        {"all children of A are removed",
         [](World& w) { w.a->removeAllChildrenWithCleanup(true); },
         {"early", "B", "A", "late"}},
        {"a second listener is added to a node",
         [](World& w) { w.listen(w.a, "A2"); },
         {"early", "B", "C", "A", "A2", "U", "late"}},
        {"a listener is removed",
         [](World& w) { w.dispatcher->removeEventListener(w.listenerB); },
         {"early", "C", "A", "U", "late"}},
        {"a node's listeners are paused",
         [](World& w) { w.dispatcher->pauseEventListenersForTarget(w.c); },
         {"early", "B", "A", "U", "late"}},
        {"a node's listeners are paused and resumed",
         [](World& w) {
             // The flag carries the pause down the subtree, silencing A, C and U. Resuming U
             // brings back U alone, which shows that the pause is kept per node.
             w.dispatcher->pauseEventListenersForTarget(w.a, true);
             w.dispatcher->resumeEventListenersForTarget(w.u);
         },
         {"early", "B", "U", "late"}},
        {"a listener is switched off",
         [](World& w) { w.listenerB->setEnabled(false); },
         {"early", "C", "A", "U", "late"}},
        {"a fixed priority changes",
         [](World& w) { w.dispatcher->setPriority(w.late, -2); },
         {"late", "early", "B", "C", "A", "U"}},
        {"a fixed-priority listener is added",
         [](World& w) { w.dispatcher->addEventListenerWithFixedPriority(w.make("first"), -5); },
         {"first", "early", "B", "C", "A", "U", "late"}},
        {"a node is hidden", [](World& w) { w.b->setVisible(false); }, {"early", "B", "C", "A", "U", "late"}},
        {"the running scene is replaced",
         [](World& w) {
             // Both boxes belong to the new scene before it runs. The frame stepped after
             // replaceScene lets the switch take place before the touch. A, B, C and U go with the
             // old scene, while the fixed-priority listeners belong to no node and stay.
             engine::Scene* next = engine::Scene::create();
             w.listen(w.box(next, 0), "X");
             w.listen(w.box(next, 1), "Y");
             engine::Director::getInstance()->replaceScene(next);
             testsupport::stepFrames(1);
         },
         {"early", "Y", "X", "late"}},
    };
    return table;
}

class EventOrderTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<Change> {
protected:
    // Needs the director and scene of a fixture that is already set up. Listeners are registered
    // as A, U, B, C, late, early, which differs from the order served, so a dispatcher that merely
    // followed registration would fail the first check.
    World world() {
        World w;
        w.dispatcher = director()->getEventDispatcher();
        w.scene = scene();
        w.log = &log_;
        w.make = [this](const std::string& name) {
            auto* l = EventListenerTouchOneByOne::create();
            // Returning false leaves the touch unclaimed, so it passes on to the next listener and
            // one touch records the full order. The name is captured by value because the handler
            // outlives this call.
            l->onTouchBegan = [this, name](Touch*, engine::Event*) {
                log_.push_back(name);
                return false;
            };
            return l;
        };
        w.a = w.box(w.scene, 0);
        w.c = w.box(w.a, 5);
        w.u = w.box(w.a, -1);
        w.b = w.box(w.scene, 1);
        w.listen(w.a, "A");
        w.listen(w.u, "U");
        w.listenerB = w.listen(w.b, "B");
        w.listen(w.c, "C");
        w.late = w.make("late");
        w.dispatcher->addEventListenerWithFixedPriority(w.late, 1);
        w.dispatcher->addEventListenerWithFixedPriority(w.make("early"), -1);
        return w;
    }

    // Clearing first makes the result cover this touch alone. The touch is also ended, so the next
    // call starts a new one rather than adding to one still down.
    Names touch() {
        log_.clear();
        testsupport::touchBegan(Vec2(10, 10));
        testsupport::touchEnded(Vec2(10, 10));
        return log_;
    }

    std::vector<std::string> log_;
};

TEST_P(EventOrderTest, TheOrderAfterAChangeIsTheOrderOfTheChangedScene) {
    const Change& change = GetParam();
    World w = world();
    // This touch also makes the dispatcher work out an order before the change, so an order kept
    // from here would show up as stale below. A wrong start ends the test, as the later checks
    // would mean nothing.
    ASSERT_EQ(touch(), (Names{"early", "B", "C", "A", "U", "late"}));
    change.apply(w);
    EXPECT_EQ(touch(), change.served) << change.what;
    // And it stays so while nothing more changes.
    EXPECT_EQ(touch(), change.served) << change.what;
}

INSTANTIATE_TEST_SUITE_P(Changes, EventOrderTest, ::testing::ValuesIn(changes()),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // text in what cannot serve. The index does, which means that
                             // inserting a row renames the tests after it.
                             return "Change" + std::to_string(info.index);
                         });

class ClaimedTouchTest : public testsupport::EngineFixture {
protected:
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim) {
        auto* l = EventListenerTouchOneByOne::create();
        // With swallowing on, the first claimer would keep the touch from the listeners below it,
        // and several claimers of one touch could not be tested.
        l->setSwallowTouches(false);
        l->onTouchBegan = [this, name, claim](Touch*, engine::Event*) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, engine::Event*) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, engine::Event*) { log_.push_back(name + ":ended"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* box(int z) {
        Node* node = Node::create();
        scene()->addChild(node, z);
        return node;
    }
    // Swapping empties the log as it is read, so each expectation covers just the events since the
    // previous take.
    Names take() {
        Names taken;
        taken.swap(log_);
        return taken;
    }
    std::vector<std::string> log_;
};

TEST_F(ClaimedTouchTest, MovesGoToTheClaimersOnlyInTheOrderOfTheSceneAtTheMove) {
    Node* a = box(0);
    Node* b = box(1);
    Node* c = box(2);
    listen(a, "A", true);
    listen(b, "B", true);
    listen(c, "C", false);
    testsupport::touchBegan(Vec2(10, 10));
    EXPECT_EQ(take(), (Names{"C:began", "B:began", "A:began"}));
    // C returned false at the start of this touch and gets no moves, although its node is on top.
    testsupport::touchMoved(Vec2(11, 10));
    EXPECT_EQ(take(), (Names{"B:moved", "A:moved"}));
    // A rises from z 0 to 3, above B at 1, while the finger is down. The next move must follow the
    // new order, not the one in which the touch was claimed.
    a->setLocalZOrder(3);
    testsupport::touchMoved(Vec2(12, 10));
    EXPECT_EQ(take(), (Names{"A:moved", "B:moved"}));
    // A second finger claimed by B alone.
    listen(box(4), "D", false);
    // Finger 1 is offered by z: D (4), A (3), C (2), B (1). D and C return false, so A and B hold
    // this finger as well as finger 0.
    testsupport::touchBegan(Vec2(20, 20), 1);
    EXPECT_EQ(take(), (Names{"D:began", "A:began", "C:began", "B:began"}));
    // The pause spans the rest of finger 0, so A gets neither its move nor its end. Its claim on
    // finger 1 is not ended by this.
    director()->getEventDispatcher()->pauseEventListenersForTarget(a);
    testsupport::touchMoved(Vec2(13, 10));
    EXPECT_EQ(take(), (Names{"B:moved"}));
    testsupport::touchEnded(Vec2(13, 10));
    EXPECT_EQ(take(), (Names{"B:ended"}));
    // The paused claimer lost the finished touch: resumed, it gets no more of it.
    director()->getEventDispatcher()->resumeEventListenersForTarget(a);
    testsupport::touchMoved(Vec2(21, 20), 1);
    EXPECT_EQ(take(), (Names{"A:moved", "B:moved"}));
    testsupport::touchEnded(Vec2(21, 20), 1);
    EXPECT_EQ(take(), (Names{"A:ended", "B:ended"}));
    // Finger 1 has ended, so no claim on it is left and a further move reaches nobody.
    testsupport::touchMoved(Vec2(22, 20), 1);
    EXPECT_EQ(take(), Names{});
}

TEST_F(ClaimedTouchTest, AClaimerRemovedWithItsNodeGetsNothingMore) {
    Node* a = box(0);
    Node* b = box(1);
    listen(a, "A", true);
    listen(b, "B", true);
    testsupport::touchBegan(Vec2(10, 10));
    EXPECT_EQ(take(), (Names{"B:began", "A:began"}));
    // B goes in the middle of a touch it has claimed. Its claim must go with its listener, while
    // A's claim on the same touch carries on to the end.
    b->removeFromParentAndCleanup(true);
    testsupport::touchMoved(Vec2(11, 10));
    testsupport::touchEnded(Vec2(11, 10));
    EXPECT_EQ(take(), (Names{"A:moved", "A:ended"}));
}

}  // namespace

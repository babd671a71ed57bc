// Event dispatch: order, swallowing, claimed touches, removal with nodes,
// custom, keyboard and acceleration events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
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
using testsupport::EngineFixture;

// The callbacks made here capture the fixture and write to its log_, so one log shows the order of
// calls across several listeners.
class EventTest : public EngineFixture {
protected:
    engine::EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // The boxes all lie at their parent's origin with the same size, so they overlap and a touch
    // near the corner is inside every one. What decides between them is z order, claiming and
    // swallowing, not position.
    Node* addBox(Node* parent, const std::string& name, int z) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(engine::Size(100, 100));
        parent->addChild(node, z);
        return node;
    }

    // A listener that records "<name>:<phase>" and claims when asked to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        // All callbacks are set before the listener is registered, because the dispatcher turns
        // away a listener without them. They hold copies of the name and the claim flag, so they
        // do not depend on the caller's arguments.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, engine::Event*) {
            log_.push_back(name + ":began");
            // The result of the began callback is the claim: true asks for the later phases of
            // this touch.
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, engine::Event*) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, engine::Event*) { log_.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, engine::Event*) { log_.push_back(name + ":cancelled"); };
        // With a null node the listener comes back unregistered, for the caller to add with a
        // fixed priority.
        if (node) {
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }

    std::vector<std::string> log_;
};

TEST_F(EventTest, NodeListenersGoTopMostFirstBetweenFixedPriorities) {
    Node* a = addBox(scene(), "A", 0);
    Node* b = addBox(scene(), "B", 1);
    Node* c = addBox(a, "C", 5);
    Node* under = addBox(a, "U", -1);  // drawn before A itself
    // Registered in another order than the expected one, so the result can come from the z order
    // alone. B is above A's whole branch; within that branch C is drawn over A, and U, with its
    // negative z, below it.
    listen(a, "A", false, false);
    listen(under, "U", false, false);
    listen(b, "B", false, false);
    listen(c, "C", false, false);
    // Negative fixed priorities run before the listeners bound to nodes and positive ones after
    // them. Nobody claims the touch, so it reaches all six.
    dispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "late", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "early", false, false), -1);

    testsupport::touchBegan(Vec2(10, 10));
    EXPECT_EQ(log_, (std::vector<std::string>{"early:began", "B:began", "C:began", "A:began", "U:began",
                                              "late:began"}));
}

TEST_F(EventTest, SwallowFlagIsReadAfterTheBeganHandlerReturns) {
    Node* top = addBox(scene(), "top", 2);
    Node* below = addBox(scene(), "below", 1);
    auto* topListener = listen(top, "top", true, false);
    listen(below, "below", true, false);
    bool swallowNext = true;
    // The original handler is copied first. Assigning to onTouchBegan replaces the stored
    // function, and calling it through the member from inside the new one would recurse without
    // end.
    auto began = topListener->onTouchBegan;
    topListener->onTouchBegan = [&, began](Touch* t, engine::Event* e) {
        // Decides per touch, as a touch guard layer does.
        topListener->setSwallowTouches(swallowNext);
        return began(t, e);
    };

    // The listener was created with swallowing off, and its handler turns it on while it runs.
    // That the lower box hears nothing shows that the flag is read after the call, not before.
    testsupport::tapAt(Vec2(5, 5), 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"top:began", "top:ended"}));

    log_.clear();
    swallowNext = false;
    testsupport::tapAt(Vec2(5, 5), 2);
    // With the flag off, both listeners claim the same touch, and both get its end, again from top
    // to bottom.
    EXPECT_EQ(log_, (std::vector<std::string>{"top:began", "below:began", "top:ended", "below:ended"}));
}

TEST_F(EventTest, OnlyTheClaimingListenerGetsMovesAndTheEnd) {
    Node* top = addBox(scene(), "top", 2);
    Node* below = addBox(scene(), "below", 1);
    // Swallowing is on but the touch is not claimed. Swallowing works only together with a claim,
    // so the box below still gets its turn.
    listen(top, "top", false, true);
    listen(below, "below", true, false);

    testsupport::touchBegan(Vec2(5, 5));
    testsupport::touchMoved(Vec2(6, 6));
    testsupport::touchMoved(Vec2(7, 7));
    testsupport::touchEnded(Vec2(7, 7));
    EXPECT_EQ(log_, (std::vector<std::string>{"top:began", "below:began", "below:moved", "below:moved",
                                              "below:ended"}));
    // The end of a touch must also remove it from the list of active ones, or the list would grow
    // with every tap.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);

    // A move for a finger that is not down goes nowhere.
    log_.clear();
    testsupport::touchMoved(Vec2(1, 1), 9);
    testsupport::touchEnded(Vec2(1, 1), 9);
    EXPECT_TRUE(log_.empty());
}

TEST_F(EventTest, CancelGoesToTheClaimerAndTouchesKeepTheirPath) {
    Node* box = addBox(scene(), "box", 0);
    auto* l = listen(box, "box", true, true);
    Vec2 start, previous, location;
    // Replaces the logging callback with one that copies the three locations out while the touch
    // is being delivered.
    l->onTouchCancelled = [&](Touch* t, engine::Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
    };
    testsupport::touchBegan(Vec2(1, 2));
    testsupport::touchMoved(Vec2(3, 4));
    testsupport::touchCancelled(Vec2(5, 6));
    // The start stays at the began point (1, 2). Each later event moves the current location into
    // the previous one, so at the cancel the previous is the move's (3, 4) and the current is (5,
    // 6).
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(3, 4));
    EXPECT_EQ(location, Vec2(5, 6));
}

TEST_F(EventTest, ListenersGoWithTheirNodeAndPauseWhileItIsOffScreen) {
    Node* box = addBox(scene(), "box", 0);
    auto* listener = listen(box, "box", true, true);
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(box), 1u);

    // The box leaves its parent and is added again, so the test must own it in between.
    box->retain();
    // Without cleanup the listener is paused but stays registered, and adding the node again wakes
    // it up with no new registration.
    box->removeFromParentAndCleanup(false);
    testsupport::tapAt(Vec2(5, 5));
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(listener->isPaused());

    scene()->addChild(box);
    testsupport::tapAt(Vec2(5, 5));
    EXPECT_EQ(log_, (std::vector<std::string>{"box:began", "box:ended"}));

    // This removal includes the cleanup, which takes the node's listeners out of the dispatcher
    // for good. Adding the box again would not bring them back.
    box->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(box), 0u);
    box->release();
}

// The last kind's list is kept at hand: once its last listener left, the list
// that the next one joins is a new one, and custom events of other names keep
// their own.
TEST_F(EventTest, TheKindOfAListenerThatLeftLastFindsItsListAgain) {
    const std::string id = EventListenerTouchOneByOne::LISTENER_ID;
    Node* a = addBox(scene(), "a", 0);
    listen(a, "a", false, false);
    // The only listener of its kind leaves, which empties the list for that kind; a dispatcher
    // that held on to the old list would put the next listener in the wrong place.
    dispatcher()->removeEventListenersForTarget(a);
    EXPECT_FALSE(dispatcher()->hasEventListener(id));
    int custom = 0;
    // Lists for two other kinds are created in between. The steps of 1 and 10 show from the sum
    // which of the two listeners ran.
    dispatcher()->addCustomEventListener("first", [&custom](engine::EventCustom*) { custom += 1; });
    dispatcher()->addCustomEventListener("second", [&custom](engine::EventCustom*) { custom += 10; });
    Node* b = addBox(scene(), "b", 1);
    listen(b, "b", false, false);
    // The new listener must be found both by counting its kind and by a real touch, so that
    // registering and dispatching are seen to use the same list.
    EXPECT_EQ(dispatcher()->getListenerCount(id), 1u);
    testsupport::touchBegan(Vec2(5, 5));
    EXPECT_EQ(log_, (std::vector<std::string>{"b:began"}));
    dispatcher()->dispatchCustomEvent("second");
    EXPECT_EQ(custom, 10);
    // These two are bound to no node and refer to a local counter, so the test takes them out
    // itself before that counter goes.
    dispatcher()->removeCustomEventListeners("first");
    dispatcher()->removeCustomEventListeners("second");
}

TEST_F(EventTest, RemovingTheListenersOfATargetLeavesOthers) {
    Node* a = addBox(scene(), "a", 0);
    Node* b = addBox(scene(), "b", 1);
    listen(a, "a", false, false);
    listen(b, "b", false, false);
    // The top box loses its listener, and the touch then goes straight to the one below.
    dispatcher()->removeEventListenersForTarget(b);
    testsupport::touchBegan(Vec2(5, 5));
    EXPECT_EQ(log_, (std::vector<std::string>{"a:began"}));
}

// Listeners leave in any order, many at a time; those left keep their order
// and counts, and one that left can come back.
TEST_F(EventTest, ManyListenersLeavingInAnyOrderLeaveTheRestInOrder) {
    std::vector<Node*> boxes;
    std::vector<EventListenerTouchOneByOne*> fixed;
    for (int i = 0; i < 40; ++i) {
        boxes.push_back(addBox(scene(), "n" + std::to_string(i), i));
        listen(boxes.back(), "n" + std::to_string(i), false, false);
        fixed.push_back(listen(nullptr, "f" + std::to_string(i), false, false));
        // Removing a listener from the dispatcher can drop the last reference to it. The test
        // registers one of them again later, so it holds its own reference to all forty until the
        // end.
        fixed.back()->retain();
        dispatcher()->addEventListenerWithFixedPriority(fixed.back(), 1);
    }
    const std::string id = EventListenerTouchOneByOne::LISTENER_ID;
    EXPECT_EQ(dispatcher()->getListenerCount(id), 80u);
    // All but every fifth, from both ends inwards.
    std::vector<std::string> expected;
    // Nodes come first, from the highest z down, so their indices fall; then the fixed ones of
    // equal priority in the order they were added, so theirs rise.
    for (int i = 39; i >= 0; --i) {
        if (i % 5 == 0) expected.push_back("n" + std::to_string(i) + ":began");
    }
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 0) expected.push_back("f" + std::to_string(i) + ":began");
    }
    // The pairs run (0, 39), (1, 38) up to (19, 20), so each index comes up once, and the removals
    // hit both ends and the middle of the lists.
    for (int lo = 0, hi = 39; lo <= hi; ++lo, --hi) {
        for (int i : {lo, hi}) {
            if (i % 5 == 0) continue;
            dispatcher()->removeEventListenersForTarget(boxes[i]);
            dispatcher()->removeEventListener(fixed[i]);
        }
    }
    // The multiples of 5 below 40 are eight, and each keeps a node listener and a fixed one: 8 + 8
    // = 16.
    EXPECT_EQ(dispatcher()->getListenerCount(id), 16u);
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(boxes[3]), 0u);
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(boxes[5]), 1u);
    testsupport::touchBegan(Vec2(5, 5));
    testsupport::touchEnded(Vec2(5, 5));
    EXPECT_EQ(log_, expected);

    // A listener that left registers again, last in its priority.
    dispatcher()->addEventListenerWithFixedPriority(fixed[3], 1);
    EXPECT_TRUE(fixed[3]->isRegistered());
    EXPECT_EQ(dispatcher()->getListenerCount(id), 17u);
    log_.clear();
    testsupport::touchBegan(Vec2(5, 5));
    testsupport::touchEnded(Vec2(5, 5));
    expected.push_back("f3:began");
    EXPECT_EQ(log_, expected);
    for (auto* l : fixed) l->release();
}

TEST_F(EventTest, AllAtOnceListenersGetTheTouchesNobodySwallowedWithTheirIds) {
    Node* box = addBox(scene(), "box", 0);
    auto* swallower = listen(box, "box", false, true);
    // Replaces the handler that listen() made: this one claims finger 3 and lets all others pass,
    // and with swallowing on, the claimed touch is kept from the listeners behind it.
    swallower->onTouchBegan = [](Touch* t, engine::Event*) { return t->getId() == 3; };
    auto* all = engine::EventListenerTouchAllAtOnce::create();
    std::vector<int> began, ended;
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, engine::Event*) {
        for (Touch* t : touches) began.push_back(t->getId());
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>& touches, engine::Event*) {
        for (Touch* t : touches) ended.push_back(t->getId());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene());

    // One event carries both fingers, the ids matched to the points by position. The swallowed
    // touch has to be taken out of the set, not the whole event dropped, so finger 7 still
    // arrives.
    testsupport::sendTouches(engine::EventTouch::EventCode::BEGAN, {3, 7}, {Vec2(1, 1), Vec2(2, 2)});
    testsupport::sendTouches(engine::EventTouch::EventCode::ENDED, {3, 7}, {Vec2(1, 1), Vec2(2, 2)});
    EXPECT_EQ(began, (std::vector<int>{7}));
    // Finger 3 is also missing at the end: a swallowed touch stays with its claimer for its whole
    // life.
    EXPECT_EQ(ended, (std::vector<int>{7}));
}

TEST_F(EventTest, CustomEventsCarryUserDataDuringTheDispatch) {
    Node* owner = addBox(scene(), "owner", 0);
    int payload = 42;
    std::vector<int> seen;
    auto* bound = engine::EventListenerCustom::create("deviceConnected", [&](engine::EventCustom* e) {
        // The user data is a bare pointer without a type; sender and listener have to agree on
        // what it points to, and it must stay valid until the dispatch returns.
        seen.push_back(*static_cast<int*>(e->getUserData()));
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(bound, owner);
    dispatcher()->addCustomEventListener("deviceConnected", [&](engine::EventCustom* e) {
        seen.push_back(*static_cast<int*>(e->getUserData()) + 1);
    });
    dispatcher()->addCustomEventListener("other", [&](engine::EventCustom*) { seen.push_back(-1); });

    dispatcher()->dispatchCustomEvent("deviceConnected", &payload);
    // The second listener adds 1, so the values also show the order: the one bound to a node (42)
    // runs before the one added by name (43).
    EXPECT_EQ(seen, (std::vector<int>{42, 43}));

    // A reused event object works again.
    engine::EventCustom reused("deviceConnected");
    int second = 7;
    reused.setUserData(&second);
    // The same event object is sent twice, so a dispatch must leave nothing behind in it that
    // would stop the next one.
    dispatcher()->dispatchEvent(&reused);
    dispatcher()->dispatchEvent(&reused);
    EXPECT_EQ(seen, (std::vector<int>{42, 43, 7, 8, 7, 8}));

    // Removal by name also takes the listener bound to the node, which is why the count stays at
    // six, while listeners for other names remain.
    dispatcher()->removeCustomEventListeners("deviceConnected");
    dispatcher()->dispatchCustomEvent("deviceConnected", &payload);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_TRUE(dispatcher()->hasEventListener("other"));
}

TEST_F(EventTest, ListenersAddedDuringADispatchWaitForTheNextEvent) {
    int lateCalls = 0;
    int firstCalls = 0;
    dispatcher()->addCustomEventListener("SensorAdd", [&](engine::EventCustom*) {
        ++firstCalls;
        // Adds the second listener in the first call alone; otherwise each dispatch would add one
        // more and the counts would not hold.
        if (firstCalls == 1) {
            dispatcher()->addCustomEventListener("SensorAdd", [&](engine::EventCustom*) { ++lateCalls; });
        }
    });
    dispatcher()->dispatchCustomEvent("SensorAdd");
    // The list is already being walked when the new listener joins, and it is left out of that
    // round. The next event reaches both.
    EXPECT_EQ(lateCalls, 0);
    dispatcher()->dispatchCustomEvent("SensorAdd");
    EXPECT_EQ(lateCalls, 1);
    EXPECT_EQ(firstCalls, 2);
}

TEST_F(EventTest, RemovalDuringADispatchIsSafeAndTakesEffectAtOnce) {
    std::vector<std::string> calls;
    // Declared ahead of the callbacks, which refer to the variables and not to their values:
    // second is assigned after the first callback is made, but before anything is dispatched.
    engine::EventListenerCustom* second = nullptr;
    engine::EventListenerCustom* first = nullptr;
    first = dispatcher()->addCustomEventListener("modeSwitch", [&](engine::EventCustom*) {
        calls.push_back("first");
        dispatcher()->removeEventListener(second);
        // The dispatcher has to keep the listener, and with it the running function, until this
        // call returns. The other listener was still waiting in this same round and must be
        // skipped.
        dispatcher()->removeEventListener(first);  // itself, mid-call
    });
    second = dispatcher()->addCustomEventListener("modeSwitch",
                                                  [&](engine::EventCustom*) { calls.push_back("second"); });
    dispatcher()->dispatchCustomEvent("modeSwitch");
    dispatcher()->dispatchCustomEvent("modeSwitch");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(dispatcher()->hasEventListener("modeSwitch"));
}

TEST_F(EventTest, RemovingANodeFromInsideItsOwnTouchHandlerIsSafe) {
    Node* box = addBox(scene(), "box", 1);
    Node* below = addBox(scene(), "below", 0);
    auto* l = listen(box, "box", true, false);
    listen(below, "below", false, false);
    // The box takes its listener along while that listener is being called. The claim it then
    // returns has no one left to serve, so "box:ended" is not logged, and the box below is still
    // reached.
    l->onTouchBegan = [box](Touch*, engine::Event*) {
        box->removeFromParent();
        return true;
    };
    testsupport::tapAt(Vec2(5, 5));
    EXPECT_EQ(scene()->getChildByName("box"), nullptr);
    EXPECT_EQ(log_, (std::vector<std::string>{"below:began"}));
}

TEST_F(EventTest, StopPropagationEndsTheDispatch) {
    // Both listeners have the same priority and run in the order they were added, so the first can
    // stop the event before the second sees it.
    dispatcher()->addCustomEventListener("e", [](engine::EventCustom* e) { e->stopPropagation(); });
    int later = 0;
    dispatcher()->addCustomEventListener("e", [&later](engine::EventCustom*) { ++later; });
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(later, 0);
}

TEST_F(EventTest, BackKeyReachesKeyboardListeners) {
    std::vector<std::string> keys;
    auto* l = engine::EventListenerKeyboard::create();
    l->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) keys.push_back("pressed");
    };
    l->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) keys.push_back("released");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene());
    // The helper sends a press and then a release; both callbacks filter by key code, so another
    // key would leave the list empty.
    testsupport::sendBackKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(EventTest, AccelerationReachesItsListeners) {
    double x = 0, z = 0;
    auto* l = engine::EventListenerAcceleration::create([&](engine::Acceleration* a, engine::Event*) {
        // The values are copied out during the call, so nothing is kept from the event, which
        // lives on the stack of this test.
        x = a->x;
        z = a->z;
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene());
    engine::Acceleration reading;
    reading.x = 0.25;
    reading.z = -1.0;
    engine::EventAcceleration event(reading);
    dispatcher()->dispatchEvent(&event);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(z, -1.0);
}

TEST_F(EventTest, AListenerRegistersOnceAndNeedsItsCallbacks) {
    // A listener without callbacks is refused without an error, so isRegistered() is the way to
    // find out.
    auto* empty = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(empty, scene());
    EXPECT_FALSE(empty->isRegistered());
    auto* l = listen(scene(), "s", false, false);
    // listen() has already registered it; the second attempt is ignored and the count stays at 1,
    // so a touch would not be delivered twice.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene());
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(scene()), 1u);
    auto* fixed = listen(nullptr, "f", false, false);
    // Priority 0 is the place of the listeners bound to nodes, between the negative and the
    // positive ones, and is refused as a fixed priority.
    dispatcher()->addEventListenerWithFixedPriority(fixed, 0);
    EXPECT_FALSE(fixed->isRegistered());
}

}  // namespace

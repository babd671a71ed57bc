#pragma once
// A fresh engine for one test: the view set up like the app's (frame
// 1920x1080, design 960x540 with the fixed-height policy, content scale 2),
// an empty running scene, a clock driven by the stepped frames and a fixed
// random seed. Time only moves through step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EventTouch.h"
#include "engine/Geometry.h"

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace testsupport {

constexpr float kFrameTime = 1.0f / 60.0f;
// Wall-clock milliseconds the driven clock starts at.
constexpr long long kDrivenEpochMillis = 1700000000000LL;

// Sets the director and clock up as described above and runs `scene` (a new
// empty scene when null), stepping one frame so it is the running scene.
engine::Scene* setUpEngine(engine::Scene* scene = nullptr);

void stepFrames(int frames);
// Steps whole frames of 1/60 s until at least `seconds` have passed.
void advanceSeconds(float seconds);
// Steps until no scene change or transition is pending (at most maxFrames).
bool settleScenes(int maxFrames = 120);

// Depth-first from the running scene.
engine::Node* findNode(const std::string& name);
engine::Node* findNode(engine::Node* root, const std::string& name);
// World (GL) position of the centre of the node's content.
engine::Vec2 centreOf(const engine::Node* node);

void sendTouches(engine::EventTouch::EventCode code, const std::vector<int>& ids,
                 const std::vector<engine::Vec2>& points);
void touchBegan(const engine::Vec2& point, int id = 0);
void touchMoved(const engine::Vec2& point, int id = 0);
void touchEnded(const engine::Vec2& point, int id = 0);
void touchCancelled(const engine::Vec2& point, int id = 0);
// Began and ended at the point.
void tapAt(const engine::Vec2& point, int id = 0);
// Where a finger presses the node: inside its drawn rectangle, away from the
// centre. A node that is null, hidden, without size or off the screen fails
// the test and gives false.
bool fingerPointOf(const engine::Node* node, engine::Vec2* point);
// Taps the node as a finger does; a node that cannot be touched fails the
// test and gets nothing.
bool tapNode(const engine::Node* node, int id = 0);
// Press and release of the phone's back key.
void sendBackKey();

// Steps frames until the predicate holds, at most maxFrames. Between frames
// with nothing posted it yields a millisecond so other threads can deliver.
bool waitForRunQueue(const std::function<bool()>& predicate, int maxFrames = 3000);
// Lets the screens' HTTP requests be answered as if the server replied at once: before each
// frame it waits, on the wall clock and without stepping, until no request is on its way,
// then steps while replies wait to run (at most maxFrames). So what a reply shows has the
// same driven time behind it on a busy machine as on a quiet one.
bool settleReplies(int maxFrames = 120);
// Waits, on the wall clock and without stepping, for the answers other threads owe the engine
// thread (a server's reply, a download's next part), as the unpaced app does before each
// frame. A loop that calls it before each step gives every answer the driven time it has on a
// quiet machine. False when an answer is still out after 30 s.
bool waitForAnswers();

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const;
    // The empty scene the fixture runs.
    engine::Scene* scene() const { return scene_; }

    void step(int frames = 1) { stepFrames(frames); }
    void advance(float seconds) { advanceSeconds(seconds); }
    engine::Node* find(const std::string& name) const { return findNode(name); }
    bool tap(const engine::Node* node, int id = 0) { return tapNode(node, id); }
    bool waitFor(const std::function<bool()>& predicate, int maxFrames = 3000) {
        return waitForRunQueue(predicate, maxFrames);
    }

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace testsupport

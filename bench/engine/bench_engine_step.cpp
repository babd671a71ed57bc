// One frame of the engine over a busy screen: 2,000 nodes, 200 running
// actions and 50 interval timers. Goal: at most 0.5 ms per step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Vec2;

// Timer calls of every screen built; outlives the screens.
long gTimerCalls = 0;

// Builds a new scene, hands it to the director and runs one step, so the first frame of the new
// tree falls outside the timed loop. The leaf pointers collected on the way are borrowed: the
// panels hold the nodes.
engine::Scene* buildScreen() {
    Director* director = Director::getInstance();
    // Later calls find the view the director already holds and keep it.
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("bench");
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
    }
    engine::Scene* scene = engine::Scene::create();
    // 40 panels of 49 children each: 2,000 nodes with the panels and the scene.
    std::vector<Node*> leaves;
    for (int p = 0; p < 40; ++p) {
        Node* panel = Node::create();
        panel->setName("panel" + std::to_string(p));
        scene->addChild(panel, p % 3);
        for (int c = 0; c < 49; ++c) {
            Node* leaf = Node::create();
            leaf->setContentSize(engine::Size(20, 20));
            leaf->setPosition(static_cast<float>(c * 10), static_cast<float>(p * 10));
            panel->addChild(leaf, c % 5);
            leaves.push_back(leaf);
        }
    }
    for (int i = 0; i < 200; ++i) {
        // Every ninth leaf gets one action; the last index is 199 * 9 = 1791, inside the 1,960
        // leaves.
        Node* leaf = leaves[static_cast<std::size_t>(i) * 9];
        // The two moves cancel out, 30 right and 30 back within a second, so the endless repeat
        // keeps the action running without the leaf drifting away.
        engine::ActionInterval* move = engine::Sequence::create(
            engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, Vec2(30, 0))),
            engine::MoveBy::create(0.5f, Vec2(-30, 0)), engine::CallFunc::create([] {}));
        leaf->runAction(engine::RepeatForever::create(move));
    }
    for (int i = 0; i < 50; ++i) {
        // The last index is 49 * 37 + 1 = 1814. Five timers land on leaves that also run an
        // action, such as i = 8 on leaf 297 = 33 * 9.
        Node* leaf = leaves[static_cast<std::size_t>(i) * 37 + 1];
        leaf->schedule([](float) { ++gTimerCalls; }, 0.1f + 0.01f * static_cast<float>(i % 7),
                       "timer" + std::to_string(i));
    }
    // The benchmark calls in more than once: later screens replace earlier ones.
    if (director->getSceneCount() == 0) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    director->step(1.0f / 60.0f);
    return scene;
}

void BM_DirectorStep(benchmark::State& state) {
    buildScreen();
    // Read after buildScreen(), because the count carries over from earlier screens and from the
    // step made there.
    const long callsBefore = gTimerCalls;
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->step(1.0f / 60.0f);
    }
    state.counters["timer_calls_per_step"] = benchmark::Counter(
        static_cast<double>(gTimerCalls - callsBefore), benchmark::Counter::kAvgIterations);
    state.counters["running_actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
}

BENCHMARK(BM_DirectorStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// A rocker drag on the classic remote control, as a finger sends it at 60 touch events a
// second:
// - the library's cost per event: the rocker moves its knob, both rockers are read through the
//   key bindings and the rocker frame takes the place of the one waiting; at most 20 us, the
//   run fails otherwise;
// - for comparison, the whole event through the engine's dispatch and the screen's routing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "control/JoystickLayer.h"
#include "control/QVJoystick.h"
#include "engine/Touch.h"
#include "engine/Director.h"
#include "engine/EventTouch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "link/BlueService.h"
#include "support/AppReset.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

constexpr double kGoalMicros = 20.0;
constexpr int kEventsPerSecond = 60;

void BM_RockerDragAtSixtyEventsASecond(benchmark::State& state) {
    testsupport::TempDir folder;
    testsupport::resetAppSingletons();
    testsupport::setUpEngine();
    BlueService* link = BlueService::getInstance();
    link->setIsConnected(true);
    link->setIsShakeHands(true);
    engine::Scene* scene = JoystickLayer::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    testsupport::stepFrames(3);

    testsupport::sendTouches(engine::EventTouch::EventCode::BEGAN, {1}, {{211.0f, 200.0f}});
    double libraryMicros = 0.0;
    long events = 0;
    float y = 200.0f;
    float step = 3.0f;
    for (auto _ : state) {
        y += step;
        if (y > 260.0f || y < 140.0f) step = -step;
        const auto start = std::chrono::steady_clock::now();
        testsupport::sendTouches(engine::EventTouch::EventCode::MOVED, {1}, {{211.0f, y}});
        libraryMicros +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++events;
        // A frame passes between two events at 60 a second.
        if (events % (60 / kEventsPerSecond) == 0) testsupport::stepFrames(1);
    }
    testsupport::sendTouches(engine::EventTouch::EventCode::ENDED, {1}, {{211.0f, y}});
    const double perEvent = events > 0 ? libraryMicros / static_cast<double>(events) : 0.0;
    state.counters["us_per_event"] = perEvent;
    if (link->getCommandQueueSize() > 4) state.SkipWithError("rocker frames piled up in the link's queue");
    link->clearCommandVector();
    testsupport::resetAppSingletons();
}
BENCHMARK(BM_RockerDragAtSixtyEventsASecond)->Iterations(3000);

// The library's share alone: the rocker's move and the frame, without the engine's dispatch.
void BM_RockerMoveAndFrame(benchmark::State& state) {
    testsupport::TempDir folder;
    testsupport::resetAppSingletons();
    testsupport::setUpEngine();
    BlueService* link = BlueService::getInstance();
    link->setIsConnected(true);
    link->setIsShakeHands(true);
    JoystickLayer* layer = JoystickLayer::create();
    engine::Director::getInstance()->getRunningScene()->addChild(layer);
    testsupport::stepFrames(1);
    engine::Touch touch;
    touch.setTouchInfo(1, 211.0f, 200.0f);
    layer->getFirstRocker()->touchBegan(&touch, nullptr);
    float y = 200.0f;
    float step = 3.0f;
    for (auto _ : state) {
        y += step;
        if (y > 260.0f || y < 140.0f) step = -step;
        touch.setTouchInfo(1, 211.0f, y);
        layer->getFirstRocker()->touchMoved(&touch, nullptr);
        layer->rockerFunc();
    }
    // Entry queued the stop and two mode switches; the rocker frames share one place.
    if (link->getCommandQueueSize() > 4) state.SkipWithError("rocker frames piled up in the link's queue");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        y += step;
        if (y > 260.0f || y < 140.0f) step = -step;
        touch.setTouchInfo(1, 211.0f, y);
        layer->getFirstRocker()->touchMoved(&touch, nullptr);
        layer->rockerFunc();
    }
    const double perEvent =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 1000.0;
    state.counters["us_per_event"] = perEvent;
    if (perEvent > kGoalMicros) state.SkipWithError("a rocker event costs the library more than 20 us");
    link->clearCommandVector();
    testsupport::resetAppSingletons();
}
BENCHMARK(BM_RockerMoveAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

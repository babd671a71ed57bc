// A live-value panel open over the sensor screens while its sensor streams 50 values a
// second: at 60 frames a second most frames carry one "sensorStatus" event, so a frame is
// the event (the registry's record with four readings, the panel redrawing its lines) and
// the engine's step. Goal: at most 50 us a frame.
#include <benchmark/benchmark.h>

#include "app/base/CultrureService.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sensors/FireSensorLayer.h"
#include "sensors/SensorPanels.h"

namespace {

void BM_LivePanelFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::FileUtils::getInstance()->setSearchPaths({"", "skin001", "skin001/helpInterface", "res"});
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->step(1.0f / 60.0f);

    Sensor sensor;
    sensor.registerId = "a";
    sensor.typeText = "0x55";
    sensor.name = "Fire";
    sensor.kind = "00";
    for (int index = 0; index < 4; ++index) {
        SensorStatus reading;
        reading.channel = index;
        sensor.statusList.push_back(reading);
    }
    engine::Node* panel = sensorpanels::create("FireSensorLayer", sensor);
    if (!panel) {
        state.SkipWithError("the panel was not built");
        return;
    }
    scene->addChild(panel, 1000);
    director->step(1.0f / 60.0f);

    engine::EventDispatcher* events = director->getEventDispatcher();
    int tick = 0;
    for (auto _ : state) {
        // The reading changes every frame, as a flame moving in front of the sensor.
        sensor.statusList[tick % 4].valueLow = tick & 0xFF;
        sensor.statusList[tick % 4].valueHundredths = (tick * 7) % 100;
        ++tick;
        events->dispatchCustomEvent("sensorStatusa", &sensor);
        director->step(1.0f / 60.0f);
    }
    panel->removeFromParent();
    director->step(1.0f / 60.0f);
}
BENCHMARK(BM_LivePanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

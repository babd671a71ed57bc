// One frame of the card editor with 100 cards on the canvas while one card is dragged:
// the move, one snap test over the card list (the marker shown, kept or moved) and the
// engine's frame. Target: at most 0.5 ms of library work per frame.
// Also building one card of every index from its layout, as the palettes and loaded
// programs do.
#include <benchmark/benchmark.h>

#include "app/base/CultrureService.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "program/ProgrammingData.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kCards = 100;

struct Canvas {
    Canvas() {
        engine::Scene* scene = testsupport::setUpEngine();
        engine::Log::setEcho(false);
        CultrureService::getInstance();
        ProgrammingData::getInstance()->refreshTextData();
        ElementOperation* operation = ElementOperation::getInstance();
        canvas = engine::Node::create();
        scene->addChild(canvas);
        operation->setCardCanvas(canvas);
        ElementUnit* last = nullptr;
        const int kinds[] = {12, 21, 2, 7, 4};
        for (int i = 0; i < kCards - 1; ++i) {
            ElementNormal* card = ElementNormal::create();
            canvas->addChild(card);
            card->initElementByIndex(i == 0 ? 1 : kinds[i % 5]);
            operation->addElementUnit(card);
            if (last != nullptr) {
                last->addChildrenElement(card);
            } else {
                card->setPosition(engine::Vec2(200, 6000));
                operation->setStartElement(card);
            }
            last = card;
        }
        operation->getStartElement()->orderChildren();
        dragged = ElementNormal::create();
        canvas->addChild(dragged);
        dragged->initElementByIndex(12);
        dragged->setPosition(engine::Vec2(210, 5990));
        operation->addElementUnitSingle(dragged);
        operation->setSelectElementUnit(dragged);
    }
    engine::Node* canvas = nullptr;
    ElementNormal* dragged = nullptr;
};

void BM_DragFrameWith100Cards(benchmark::State& state) {
    static Canvas world;
    ElementOperation* operation = ElementOperation::getInstance();
    float direction = -1;
    int frame = 0;
    for (auto _ : state) {
        // Down the program and back, passing over every card.
        if (++frame % 300 == 0) direction = -direction;
        operation->moveElement(engine::Vec2(0.5f, 20.0f * direction));
        operation->detectUpdate(0);
        engine::Director::getInstance()->step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(operation->getIsShowSign());
}
BENCHMARK(BM_DragFrameWith100Cards)->Unit(benchmark::kMicrosecond);

constexpr int kLastIndex = 55;

void BM_BuildEveryCard(benchmark::State& state) {
    static Canvas world;
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    for (auto _ : state) {
        for (int index = 1; index <= kLastIndex; ++index) {
            ElementNormal* card = ElementNormal::create();
            holder->addChild(card);
            card->initElementByIndex(index);
        }
        holder->removeAllChildren();
        engine::AutoreleasePool::getInstance().clear();
    }
    state.counters["cards"] = kLastIndex;
}
BENCHMARK(BM_BuildEveryCard)->Unit(benchmark::kMicrosecond);

}  // namespace

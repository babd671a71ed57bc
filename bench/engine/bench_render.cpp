// Drawing a 2,000-node scene at 960x540: colour layers, sprites, labels and draw
// nodes in 40 panels, some faded, each with one turned picture and one turned shape.
// Goal: at most 16 ms per frame.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/render/SceneRenderer.h"

namespace {

// Paints a blue 32x32 tile with a white square from 8 to 24 in its middle and returns the path of
// the PNG, which the caller removes.
std::string writePicture() {
    char pattern[] = "/tmp/bench_render_pic_XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string path = std::string(made ? made : "/tmp") + "/tile.png";
    engine::render::Image image(32, 32);
    cairo_t* cr = cairo_create(image.surface());
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 8, 8, 16, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    image.writePng(path);
    return path;
}

void BM_Render2000Nodes(benchmark::State& state) {
    const std::string picture = writePicture();
    engine::Scene* scene = engine::Scene::create();
    // No director holds this scene, so the benchmark keeps its own reference until the release()
    // after the loop.
    scene->retain();
    int nodes = 1;
    for (int p = 0; p < 40; ++p) {
        engine::LayerColor* panel =
            engine::LayerColor::create(engine::Color4B(40, 40 + p * 4, 80, 200), 200, 120);
        // Eight columns by five rows. The steps of 110 and 100 are smaller than the 200x120
        // panels, so neighbours overlap.
        panel->setPosition((p % 8) * 110.0f, (p / 8) * 100.0f);
        // Cascading and fading vary apart: panels 0, 6, 12 and so on pass an opacity of 180 to
        // their children, while 3, 9, 15 and so on are faded without cascading.
        panel->setCascadeOpacityEnabled(p % 2 == 0);
        panel->setOpacity(p % 3 == 0 ? 180 : 255);
        scene->addChild(panel, p % 3);
        ++nodes;
        for (int c = 0; c < 49; ++c) {
            engine::Node* child = nullptr;
            switch (c % 4) {
                case 0:
                    child = engine::Sprite::create(picture);
                    break;
                case 1:
                    child = engine::Label::createWithSystemFont("Item " + std::to_string(c), "", 12);
                    break;
                case 2:
                    child = engine::LayerColor::create(engine::Color4B(200, 100, 50, 255), 12, 12);
                    break;
                default: {
                    engine::DrawNode* draw = engine::DrawNode::create();
                    draw->drawSolidCircle(engine::Vec2(0, 0), 5, engine::Color4F(1, 1, 0, 1));
                    child = draw;
                }
            }
            child->setPosition((c % 7) * 28.0f + 10, (c / 7) * 16.0f + 8);
            // One turned picture per panel, as a spinner or a dial would be.
            if (c == 0) child->setRotation(30.0f);
            // Child 3 takes the default case above, so the turned shape is a draw node.
            if (c == 3) child->setRotation(45.0f);
            // Z orders run from -1 for the sprites to 2 for the draw nodes, so the order by z
            // differs from the order of adding.
            panel->addChild(child, c % 4 - 1);
            ++nodes;
        }
    }
    // Renderer and image are built once, outside the timing; each pass draws into the same image.
    engine::render::SceneRenderer renderer(1.0f);
    engine::render::Image image(960, 540);
    for (auto _ : state) {
        renderer.renderInto(scene, image);
        benchmark::DoNotOptimize(image.surface());
    }
    state.counters["nodes"] = nodes;
    scene->release();
    // The file has to go first, since rmdir() takes only an empty folder.
    std::remove(picture.c_str());
    ::rmdir(picture.substr(0, picture.rfind('/')).c_str());
}

}  // namespace

BENCHMARK(BM_Render2000Nodes)->Unit(benchmark::kMillisecond);

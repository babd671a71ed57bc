// Loading a 500-node layout file, as a screen does when it opens. Target: at
// most 2 ms per load in a Release build.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"

namespace {

// Counts the node itself plus all its descendants, so a node without children gives 1.
std::size_t countNodes(const engine::Node* node) {
    std::size_t count = 1;
    for (const engine::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

// The root, 20 panels of 23 widgets each and a list of 18 rows: 500 nodes.
std::string makeLayout() {
    static const char* const kKinds[] = {"Button", "Text", "ImageView", "Node", "Sprite", "LoadingBar"};
    std::string json = R"({"type": "Layer", "name": "root", "children": [)";
    // Starts at 1 for the root and follows each object written: 1 + 20 * 24 = 481 after the panels
    // and 482 with the list, which leaves 18 rows to reach 500.
    int made = 1;
    for (int panel = 0; panel < 20; ++panel) {
        if (panel > 0) json += ",";
        json += R"({"type": "Layout", "name": "Panel_)" + std::to_string(panel) +
                R"(", "size": [400, 300], "position": [10, 20], "children": [)";
        ++made;
        for (int i = 0; i < 23; ++i) {
            if (i > 0) json += ",";
            const char* kind = kKinds[i % 6];
            // Each kind gets the same keys, so a plain Node carries text, font and image entries
            // too.
            json += std::string(R"({"type": ")") + kind + R"(", "name": "w_)" + std::to_string(panel) + "_" +
                    std::to_string(i) + R"(", "position": [)" + std::to_string(i * 10) +
                    R"(, 40], "anchor": [0.5, 0.5], "tag": )" + std::to_string(i) +
                    R"(, "text": "Label text )" + std::to_string(i) +
                    R"(", "fontSize": 20, "font": "fonts/LanTing_Regular.ttf", "image": "ui/button.png", )" +
                    R"("custom": "key)" + std::to_string(i) + R"("})";
            ++made;
        }
        json += "]}";
    }
    json += R"(,{"type": "ListView", "name": "lv", "size": [300, 200], "children": [)";
    ++made;
    // The number of rows follows from the count so far, so a change to the panels is evened out
    // here as long as panels and list stay below 500.
    for (bool first = true; made < 500; first = false) {
        if (!first) json += ",";
        json += R"({"type": "Layout", "size": [300, 30], "name": "row"})";
        ++made;
    }
    json += "]}]}";
    return json;
}

void BM_LoadLayout500(benchmark::State& state) {
    char pattern[] = "/tmp/bench-layout-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    std::string folder = std::string(pattern) + "/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Lets the relative names used below resolve inside the temporary folder.
    files->setSearchPaths({folder});
    engine::Log::setEcho(false);
    files->createDirectory(folder + "ui");
    // A real picture header so buttons and images size themselves.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\xc8\0\0\0\x50\x08\x06\0\0\0\0\0\0\0", 33);
    // The picture data contains zero bytes, hence the explicit length given above; without it the
    // string would end at the first one.
    files->writeStringToFile(png, folder + "ui/button.png");
    files->createDirectory(folder + "Scene");
    files->writeStringToFile(makeLayout(), folder + "Scene/bench.json");

    {
        // Checks one load before the timing starts: 500 objects plus the list's inner container
        // make 501. This name and the .csb name in the loop both have to lead to bench.json, the
        // only layout written.
        engine::Node* probe = engine::LayoutLoader::createNode("Scene/bench");
        // List rows sit in the list's inner container, one level further down.
        if (!probe || countNodes(probe) != 501) {
            state.SkipWithError("the layout does not hold 500 nodes");
            return;
        }
        engine::AutoreleasePool::getInstance().clear();
    }
    for (auto _ : state) {
        engine::Node* root = engine::LayoutLoader::createNode("Scene/bench.csb");
        if (!root) {
            state.SkipWithError("layout did not load");
            // SkipWithError() does not leave the loop by itself; a break, unlike a return, still
            // reaches the removal of the folder.
            break;
        }
        benchmark::DoNotOptimize(root);
        // Freeing the tree and clearing the requested names stay out of the measured time, yet
        // happen on each pass so that neither piles up over the iterations.
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance()->clearRequestedNames();
        state.ResumeTiming();
    }
    files->removeDirectory(folder);
}
BENCHMARK(BM_LoadLayout500)->Unit(benchmark::kMicrosecond);

}  // namespace

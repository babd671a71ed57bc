// Feeds arbitrary bytes to the layout loader as a layout file. Loading gives a
// tree or null, never a crash, and a tree it gives can be walked and freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../stored/FuzzFolder.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"

namespace {

const std::string& layoutFolder() {
    static const std::string folder = [] {
        const std::string path = fuzzfolder::writable("fuzz-layout");
        engine::FileUtils::getInstance()->setSearchPaths({path});
        return path;
    }();
    return folder;
}

std::size_t countNodes(const engine::Node* node) {
    std::size_t count = 1;
    for (const engine::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = layoutFolder();
    if (!engine::FileUtils::getInstance()->writeDataToFile(data, size, folder + "fuzzed.json")) std::abort();

    if (engine::Node* root = engine::LayoutLoader::createNode("fuzzed.csb")) {
        if (countNodes(root) == 0) std::abort();
        root->findChildByName("any");
        root->dumpTree();
    }
    // What the frame loop would do after the frame: free the unclaimed tree.
    engine::AutoreleasePool::getInstance().clear();
    engine::TextureCache::getInstance()->clearRequestedNames();
    return 0;
}

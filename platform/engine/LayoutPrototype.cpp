#include "engine/LayoutPrototype.h"

#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FontMetrics.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

LayoutPrototype::LayoutPrototype(std::unique_ptr<rapidjson::Document> document, std::string source)
    : document_(std::move(document)), source_(std::move(source)) {}

Node* LayoutPrototype::create() {
    if (prototype_) {
        if (Node* copy = copyPrototype()) return copy;
        prototype_ = nullptr;
    }
    const unsigned long long lines = Log::lineCount();
    Node* node = LayoutLoader::createNodeFromDocument(*document_, source_);
    // A build that logged is built every time, so every build logs.
    if (node && copyable_ && Log::lineCount() == lines) keepCopyOf(node);
    return node;
}

Node* LayoutPrototype::copyPrototype() {
    if (FontMetrics::fontGeneration() != fontGeneration_) return nullptr;
    TextureCache* textures = TextureCache::getInstance();
    const std::size_t asked = textures->getRequestedCount();
    Node* copy = prototype_->clone();
    // The build that follows asks for the pictures itself.
    if (!copy) textures->forgetRequestedNamesAfter(asked);
    return copy;
}

void LayoutPrototype::keepCopyOf(Node* fresh) {
    TextureCache* textures = TextureCache::getInstance();
    const std::size_t asked = textures->getRequestedCount();
    Node* copy = fresh->clone();
    // Never shown: the pictures it asked for were not on screen, and it takes no touches.
    textures->forgetRequestedNamesAfter(asked);
    if (!copy) {
        copyable_ = false;
        return;
    }
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(copy, true);
    prototype_ = copy;
    fontGeneration_ = FontMetrics::fontGeneration();
}

}  // namespace engine

/*
 * Builds chooser nodes for the layout loader through a single shared reader, which is made on
 * demand and can be made again after a purge.
 */
#include "cards/ElementDropListReader.h"

#include "app/base/SingletonRegistry.h"
#include "cards/ElementDropList.h"

namespace {

ElementDropListReader* g_instance = nullptr;

}  // namespace

ElementDropListReader* ElementDropListReader::getInstance() {
    // Purge is handed to the registry together with the reader, so the registry can delete it and
    // reset the pointer.
    if (g_instance == nullptr) g_instance = SingletonRegistry::joined(new ElementDropListReader(), &purge);
    return g_instance;
}

void ElementDropListReader::purge() {
    delete g_instance;
    g_instance = nullptr;
}

engine::Node* ElementDropListReader::createNodeWithOptions(const rapidjson::Value& options) {
    ElementDropList* chooser = ElementDropList::create();
    if (chooser == nullptr) return nullptr;
    setPropsWithOptions(chooser, options);
    return chooser;
}

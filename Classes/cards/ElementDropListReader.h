#pragma once

#include <rapidjson/document.h>

#include "engine/LayoutLoader.h"

// Makes the layout nodes of custom class "ElementDropList" as choosers; the card
// registers it with the layout loader before it loads its layout.
class ElementDropListReader : public engine::NodeReader {
public:
    // The one reader, made on the first call.
    static ElementDropListReader* getInstance();
    // Deletes the reader (which leaves the loader's registry) and forgets it.
    static void purge();

    // A new chooser with the layout's node properties, autoreleased; null when it
    // cannot be initialised.
    engine::Node* createNodeWithOptions(const rapidjson::Value& options) override;
};

#pragma once
// What the server client reaches of the manual list screen while a manual's package
// downloads: the screen's two scroll views, whose children are the manual tiles tagged
// with their manual's type number, and the tiles' three reports. The screen registers
// itself with NetRequest::setSetupManualLayer while it shows.
#include <string>

#include "engine/Node.h"

// The tile's side; the tile itself is a node of the view, reached by a cross cast.
class ManualTileView {
public:
    virtual ~ManualTileView() = default;
    virtual void onTaskProgress(float percent) = 0;
    // The tile unpacks its package and shows the manual as downloaded; false when the
    // package could not be unpacked (the tile then shows the manual as not downloaded).
    virtual bool onFileTaskSuccess() = 0;
    virtual void onTaskError(std::string description) = 0;
};

class ManualListView {
public:
    virtual ~ManualListView() = default;
    virtual engine::Node* getSlvwMaster() = 0;
    virtual engine::Node* getCurScrollView() = 0;
};

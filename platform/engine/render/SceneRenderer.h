#pragma once
// Draws a scene graph into an image as the engine would on a phone: children
// in draw order (local z, then arrival; those below zero under their parent),
// each node's full transform, visibility, displayed colour and opacity, the
// recorded colour shader, clipping, and every node kind and widget of the
// stand-in. It only reads the nodes.
#include "engine/Geometry.h"
#include "engine/render/Image.h"

namespace engine {
class Node;

namespace render {

class SceneRenderer {
public:
    // `scale`: image pixels per design point.
    explicit SceneRenderer(float scale = 1.0f) : scale_(scale) {}

    void setScale(float scale) { scale_ = scale; }
    float getScale() const { return scale_; }
    // Drawn under everything; opaque black by default, as a phone's screen.
    void setClearColor(const Color4B& color) { clear_ = color; }

    // The running scene (and any transition in progress) at the design size
    // times the scale. Empty without a running scene.
    Image renderRunningScene() const;
    // `root` as the top of the screen, in an image of `area` design points.
    Image renderNode(Node* root, const Size& area) const;
    // Same, into an existing image of the right size (no allocation per frame).
    void renderInto(Node* root, Image& image) const;

private:
    float scale_;
    Color4B clear_ = Color4B::BLACK;
};

}  // namespace render
}  // namespace engine

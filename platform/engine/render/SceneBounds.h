#pragma once
// What lies outside the image is not drawn.
//
// Before a subtree is drawn, each node it would enter gets two boxes in the image's
// pixels: what the node paints itself and what it and everything under it paint
// (cut to a clipping frame or stencil). Both are exact or larger, never smaller:
// every corner goes through the node's whole transform, labels count the lines as
// measured and the ink's overhang, pictures count their placeholder box.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;

namespace render {

// From a node's space to the image's pixels, in Cairo's convention.
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    // This map after the node's own one.
    Affine then(const AffineTransform& n) const {
        Affine m;
        m.a = a * n.a + c * n.b;
        m.b = b * n.a + d * n.b;
        m.c = a * n.c + c * n.d;
        m.d = b * n.c + d * n.d;
        m.tx = a * n.tx + c * n.ty + tx;
        m.ty = b * n.tx + d * n.ty + ty;
        return m;
    }
};

struct Box {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;

    static Box everywhere() { return Box{-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL}; }
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    void add(const Box& o) {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
    void cut(const Box& o) {
        x0 = std::max(x0, o.x0);
        y0 = std::max(y0, o.y0);
        x1 = std::min(x1, o.x1);
        y1 = std::min(y1, o.y1);
    }
};

// What a node is to the renderer; the same for every node of one class. The bounds pass
// and the paint pass both switch on it, so a kind is measured as it is painted.
enum class Kind : std::uint8_t {
    NONE,
    TRANSITION,
    SPRITE,
    SCALE9,
    LABEL,
    ATLAS,
    LAYER_COLOR,
    DRAW,
    PROGRESS,
    BUTTON,
    CHECK_BOX,
    IMAGE_VIEW,
    SLIDER,
    LOADING_BAR,
    TEXT,
    TEXT_FIELD,
    TEXT_ATLAS,
    EDIT_BOX,
    WEB_VIEW,
    LAYOUT,
};
enum class ClipFamily : std::uint8_t { NONE, LAYOUT, SCROLL, SWITCH };

struct Facts {
    Kind kind = Kind::NONE;
    bool clipping = false;  // a stencil clipping node
    ClipFamily clip = ClipFamily::NONE;
};

// Asked once per class: a chain of casts per node and frame costs more than the rest.
const Facts& factsOf(const Node* node);
bool clipsChildren(const Node* node, const Facts& f);
// A node the walk does not enter: hidden, or scaled to nothing (see Walker::visit in
// SceneRenderer.cpp).
bool entered(const Node* node, AffineTransform* t);

// Per node the walk enters, in the order it enters them.
struct Drawn {
    Box own;
    Box subtree;
    std::size_t size = 1;  // this node's entries and those under it
};

// Vectors reused from frame to frame, one per level of nested walks.
template <typename T>
class Pool {
public:
    class Lease {
    public:
        explicit Lease(Pool& pool) : pool_(pool) {
            if (pool_.depth_ == pool_.slots_.size())
                pool_.slots_.push_back(std::make_unique<std::vector<T>>());
            items_ = pool_.slots_[pool_.depth_++].get();
            items_->clear();
        }
        ~Lease() { --pool_.depth_; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return *items_; }

    private:
        Pool& pool_;
        std::vector<T>* items_;
    };

private:
    std::vector<std::unique_ptr<std::vector<T>>> slots_;
    std::size_t depth_ = 0;
};

// What `top` and everything under it paint, in pixels, with `parent` the map of its
// parent's space. With `out`, also each entered node's boxes in the order the walk
// enters them (a stencil clipping node's children are walked on their own later).
Box boundsOf(Node* top, const Affine& parent, std::vector<Drawn>* out);

}  // namespace render
}  // namespace engine

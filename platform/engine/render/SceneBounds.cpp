/*
 * Computes the pixel box that a node and its subtree may paint, leaning to the large side, and can
 * record the nodes it meets. boundsOf() walks the tree with a stack of its own: entered() drops
 * what cannot show, factsOf() gives the class facts, and ownBound() measures what the node itself
 * draws. Boxes of finished children are added to their parent's, and cut where clipsChildren()
 * says so. Parts a widget holds outside its child list go back through boundsOf() without being
 * recorded.
 */
#include "engine/render/SceneBounds.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/OffsetScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WebView.h"

namespace engine {
namespace render {

namespace {

// The rectangle's four corners in pixels.
Box mapRect(const Affine& m, double x0, double y0, double x1, double y1) {
    // All four corners are mapped because turning moves the extremes: a quarter turn (a 0, b 1, c
    // -1, d 0) takes a 10 by 20 rectangle to x -20..0 and y 0..10.
    const double xs[4] = {x0, x1, x0, x1};
    const double ys[4] = {y0, y0, y1, y1};
    Box box;
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.tx;
        const double y = m.b * xs[i] + m.d * ys[i] + m.ty;
        // A NaN or infinity would spoil later comparisons, so the answer becomes the unlimited
        // box.
        if (!std::isfinite(x) || !std::isfinite(y)) return Box::everywhere();
        box.add(Box{x, y, x, y});
    }
    return box;
}

// The first match wins: a class is of the most particular kind it derives from.
Facts classify(const Node* node) {
    Facts f;
    f.clipping = dynamic_cast<const ClippingNode*>(node) != nullptr;
    if (dynamic_cast<const ui::Layout*>(node))
        f.clip = ClipFamily::LAYOUT;
    else if (dynamic_cast<const ui::OffsetScrollView*>(node))
        f.clip = ClipFamily::SCROLL;
    else if (dynamic_cast<const ui::ControlSwitch*>(node))
        f.clip = ClipFamily::SWITCH;
    if (dynamic_cast<const TransitionScene*>(node))
        f.kind = Kind::TRANSITION;
    else if (dynamic_cast<const Sprite*>(node))
        f.kind = Kind::SPRITE;
    else if (dynamic_cast<const Scale9Sprite*>(node))
        f.kind = Kind::SCALE9;
    else if (dynamic_cast<const Label*>(node))
        f.kind = Kind::LABEL;
    else if (dynamic_cast<const LabelAtlas*>(node))
        f.kind = Kind::ATLAS;
    else if (dynamic_cast<const LayerColor*>(node))
        f.kind = Kind::LAYER_COLOR;
    else if (dynamic_cast<const DrawNode*>(node))
        f.kind = Kind::DRAW;
    else if (dynamic_cast<const ProgressTimer*>(node))
        f.kind = Kind::PROGRESS;
    else if (!dynamic_cast<const ui::Widget*>(node))
        f.kind = Kind::NONE;
    else if (dynamic_cast<const ui::Button*>(node))
        f.kind = Kind::BUTTON;
    else if (dynamic_cast<const ui::CheckBox*>(node))
        f.kind = Kind::CHECK_BOX;
    else if (dynamic_cast<const ui::ImageView*>(node))
        f.kind = Kind::IMAGE_VIEW;
    else if (dynamic_cast<const ui::Slider*>(node))
        f.kind = Kind::SLIDER;
    else if (dynamic_cast<const ui::LoadingBar*>(node))
        f.kind = Kind::LOADING_BAR;
    else if (dynamic_cast<const ui::Text*>(node))
        f.kind = Kind::TEXT;
    else if (dynamic_cast<const ui::TextField*>(node))
        f.kind = Kind::TEXT_FIELD;
    else if (dynamic_cast<const ui::TextAtlas*>(node))
        f.kind = Kind::TEXT_ATLAS;
    else if (dynamic_cast<const ui::EditBox*>(node))
        f.kind = Kind::EDIT_BOX;
    else if (dynamic_cast<const ui::WebView*>(node))
        f.kind = Kind::WEB_VIEW;
    else if (dynamic_cast<const ui::Layout*>(node))
        f.kind = Kind::LAYOUT;
    return f;
}

void addSpriteBox(Box& box, const Sprite* sprite, const Affine& m) {
    const Size size = sprite->getContentSize();
    box.add(mapRect(m, 0, 0, size.width, size.height));
    // When either side is below 1, the box drawn for a missing picture, 80 by 40 around the
    // origin, is counted too.
    if (size.width < 1.0f || size.height < 1.0f) box.add(mapRect(m, -40, -20, 40, 20));
    const Rect& rect = sprite->getTextureRect();
    const Vec2 offset = sprite->getFrameOffset();
    // The texture rectangle is centred in the content, then moved by the offset: content 100 wide,
    // rectangle 60 and offset 5 give x from 25 to 85. It may reach outside the content, hence both
    // are added.
    const double x = (size.width - rect.size.width) / 2.0 + offset.x;
    const double y = (size.height - rect.size.height) / 2.0 + offset.y;
    box.add(mapRect(m, x, y, x + rect.size.width, y + rect.size.height));
}

// The frame and a missing picture's box.
void addFrame(Box& box, const Node* node, const Affine& m) {
    const Size size = node->getContentSize();
    box.add(mapRect(m, 0, 0, size.width, size.height));
    if (size.width < 1.0f || size.height < 1.0f) box.add(mapRect(m, -40, -20, 40, 20));
}

// Null passes no record list, so the part widens its owner's box without an entry. A part that is
// absent or hidden adds nothing.
void addOwned(Box& box, Node* owned, const Affine& m) {
    if (owned) box.add(boundsOf(owned, m, nullptr));
}

void addLabel(Box& box, const Label* label, const Affine& m) {
    const Size size = label->getContentSize();
    box.add(mapRect(m, 0, 0, size.width, size.height));
    if (label->getDimensions().height > 0.0f) return;  // cut to its box
    if (label->getTextSizeFontGeneration() != FontMetrics::fontGeneration()) {
        box = Box::everywhere();
        return;
    }
    // However the lines align, they lie within these; glyphs reach past their advances.
    const Size text = label->getTextSize();
    // Text 140 by 30 in a 100 by 20 box at font size 24 gives x from -40 - 24 = -64 to 140 + 24 =
    // 164, and y from -34 to 54.
    const double ink = label->getFontSize();
    box.add(mapRect(m, std::min(0.0f, size.width - text.width) - ink,
                    std::min(0.0f, size.height - text.height) - ink, std::max(size.width, text.width) + ink,
                    std::max(size.height, text.height) + ink));
}

// Gives an empty box for a node that draws nothing itself. Children are left to boundsOf(). f must
// be the facts of this very node, because the kind picks the static_cast.
Box ownBound(Node* node, const Facts& f, const Affine& m) {
    Box box;
    switch (f.kind) {
        case Kind::NONE:
            break;
        case Kind::TRANSITION:
            return Box::everywhere();
        case Kind::SPRITE:
            addSpriteBox(box, static_cast<const Sprite*>(node), m);
            break;
        case Kind::SCALE9:
        case Kind::LAYER_COLOR:
        case Kind::WEB_VIEW:
            addFrame(box, node, m);
            break;
        case Kind::LABEL:
            addLabel(box, static_cast<const Label*>(node), m);
            break;
        case Kind::ATLAS: {
            auto* atlas = static_cast<const LabelAtlas*>(node);
            addFrame(box, node, m);
            box.add(mapRect(m, 0, 0, static_cast<double>(atlas->getItemWidth()) * atlas->getString().size(),
                            atlas->getItemHeight()));
            break;
        }
        case Kind::DRAW: {
            Box local;
            for (const DrawNode::Primitive& p : static_cast<const DrawNode*>(node)->getPrimitives()) {
                // Radius 3 and border 1 give e = 4, so a point at (10, 10) covers 6 to 14 both
                // ways.
                const double e = std::max({0.0f, p.radius, p.borderWidth}) + 1.0;
                for (const Vec2& pt : p.points) local.add(Box{pt.x - e, pt.y - e, pt.x + e, pt.y + e});
            }
            // Points are gathered in the node's own space and mapped once. Without points there
            // are no corners to map.
            if (!local.empty()) box.add(mapRect(m, local.x0, local.y0, local.x1, local.y1));
            break;
        }
        case Kind::PROGRESS: {
            Node* inner = static_cast<ProgressTimer*>(node)->getSprite();
            // A sprite is measured with the timer's transform m, its own left out; another kind of
            // node goes through boundsOf(), which applies its own.
            if (auto* sprite = dynamic_cast<Sprite*>(inner))
                addSpriteBox(box, sprite, m);
            else
                addOwned(box, inner, m);
            break;
        }
        case Kind::BUTTON: {
            auto* button = static_cast<ui::Button*>(node);
            addFrame(box, node, m);
            Node* owned[] = {button->getRendererNormal(), button->getRendererPressed(),
                             button->getRendererDisabled(), button->getTitleRenderer()};
            // Asked for together rather than one after the other.
            for (Node* n : owned) {
                if (n) __builtin_prefetch(n);
            }
            // The renderers of all states count, whichever state is current; boundsOf() drops the
            // hidden ones.
            for (Node* n : owned) addOwned(box, n, m);
            break;
        }
        case Kind::CHECK_BOX: {
            auto* check = static_cast<ui::CheckBox*>(node);
            addFrame(box, node, m);
            addOwned(box, check->getRendererBackground(), m);
            addOwned(box, check->getRendererBackgroundSelected(), m);
            addOwned(box, check->getRendererBackgroundDisabled(), m);
            addOwned(box, check->getRendererFrontCross(), m);
            addOwned(box, check->getRendererFrontCrossDisabled(), m);
            break;
        }
        case Kind::IMAGE_VIEW:
            addFrame(box, node, m);
            addOwned(box, static_cast<ui::ImageView*>(node)->getRenderer(), m);
            break;
        case Kind::SLIDER: {
            auto* slider = static_cast<ui::Slider*>(node);
            addFrame(box, node, m);
            addOwned(box, slider->getBarRenderer(), m);
            addOwned(box, slider->getProgressBarRenderer(), m);
            addOwned(box, slider->getBallRenderer(), m);
            break;
        }
        case Kind::LOADING_BAR:
            addFrame(box, node, m);
            addOwned(box, static_cast<ui::LoadingBar*>(node)->getRenderer(), m);
            break;
        case Kind::TEXT:
            addOwned(box, static_cast<ui::Text*>(node)->getLabel(), m);
            break;
        case Kind::TEXT_FIELD:
            addOwned(box, static_cast<ui::TextField*>(node)->getRenderer(), m);
            break;
        case Kind::TEXT_ATLAS:
            addOwned(box, static_cast<ui::TextAtlas*>(node)->getRenderer(), m);
            break;
        case Kind::EDIT_BOX:
            addFrame(box, node, m);
            addOwned(box, static_cast<ui::EditBox*>(node)->getBackgroundSprite(), m);
            break;
        case Kind::LAYOUT:
            addFrame(box, node, m);
            addOwned(box, static_cast<ui::Layout*>(node)->getBackgroundImageRenderer(), m);
            break;
    }
    return box;
}

}  // namespace

const Facts& factsOf(const Node* node) {
    // Facts depend on the class alone, so they are worked out once per class and thread.
    // References into an unordered_map outlive later insertions, which enter() needs: it holds f
    // while ownBound() may come back here for other classes.
    thread_local std::unordered_map<const std::type_info*, Facts> known;
    const std::type_info* type = &typeid(*node);
    auto found = known.find(type);
    if (found == known.end()) found = known.emplace(type, classify(node)).first;
    return found->second;
}

// The casts hold because classify() set the family from the same class tests, so f must come from
// factsOf() on this node.
bool clipsChildren(const Node* node, const Facts& f) {
    switch (f.clip) {
        case ClipFamily::LAYOUT:
            return static_cast<const ui::Layout*>(node)->isClippingEnabled();
        case ClipFamily::SCROLL:
            return static_cast<const ui::OffsetScrollView*>(node)->isClippingToBounds();
        case ClipFamily::SWITCH:
            return true;
        case ClipFamily::NONE:
            break;
    }
    return false;
}

bool entered(const Node* node, AffineTransform* t) {
    if (!node || !node->isVisible()) return false;
    *t = node->getNodeToParentTransform();
    // A determinant near 0 means the node is flattened to a line or a point: scale 0 in x gives 0
    // whatever the y scale. Its whole subtree is then skipped.
    const double det = static_cast<double>(t->a) * t->d - static_cast<double>(t->b) * t->c;
    return std::isfinite(det) && std::fabs(det) >= 1e-12 && std::isfinite(t->tx) && std::isfinite(t->ty);
}

Box boundsOf(Node* top, const Affine& parent, std::vector<Drawn>* out) {
    // One node whose children are still being walked. entry is its place in out, next the child to
    // take up, and painted tells that the children below z order 0 are behind. sub starts as the
    // node's own box and grows as children close.
    struct Open {
        Node* node;
        Affine m;
        std::size_t entry;
        std::size_t next;
        bool painted;
        bool toggle;
        bool clipped;
        Box sub;
    };
    // Vectors are reused between calls on a thread. boundsOf() re-enters itself while a stack is
    // in use, so each call takes its own lease, and it relies on getting the vector empty.
    thread_local Pool<Open> pool;
    Pool<Open>::Lease lease(pool);
    std::vector<Open>& open = *lease;
    Box result;
    // Closes a node whose subtree is known: into its parent's or the result.
    auto close = [&](std::size_t entry, const Box& sub) {
        if (out) (*out)[entry].subtree = sub;
        if (open.empty())
            result.add(sub);
        else
            open.back().sub.add(sub);
    };
    auto enter = [&](Node* node, const Affine& above) {
        AffineTransform t;
        if (!entered(node, &t)) return;
        const Affine m = above.then(t);
        const Facts& f = factsOf(node);
        const std::size_t entry = out ? out->size() : 0;
        const Box own = ownBound(node, f, m);
        if (out) out->push_back(Drawn{own, own, 1});
        if (f.clipping) {
            auto* clip = static_cast<ClippingNode*>(node);
            Box inside;
            for (Node* child : clip->getChildren()) inside.add(boundsOf(child, m, nullptr));
            // An inverted stencil shows what lies outside it, so its box cannot narrow the
            // children's.
            if (!clip->isInverted()) {
                Box stencil;
                if (clip->getStencil()) stencil = boundsOf(clip->getStencil(), m, nullptr);
                inside.cut(stencil);
            }
            Box sub = own;
            if (!inside.empty()) sub.add(inside);
            close(entry, sub);
            return;
        }
        const bool clipped = clipsChildren(node, f);
        // The children are read next, one after the other: their memory is asked for at once.
        for (const Node* child : node->getChildren()) {
            __builtin_prefetch(child);
            __builtin_prefetch(reinterpret_cast<const char*>(child) + 64);
        }
        open.push_back(Open{node, m, entry, 0, false, f.clip == ClipFamily::SWITCH, clipped, own});
    };
    enter(top, parent);
    while (!open.empty()) {
        Open& at = open.back();
        const NodeList& children = at.node->getChildren();
        // Relies on children sorted by z order: with -2, -1, 0, 3 it turns true at the third
        // child; with none at 0 or above, after the last.
        if (!at.painted && (at.next >= children.size() || children[at.next]->getLocalZOrder() >= 0))
            at.painted = true;
        if (at.next < children.size()) {
            Node* child = children[at.next++];
            // Once painted is set, a switch's mask sprite is passed over; next has already moved
            // on, so the walk goes to the following child.
            if (at.painted && at.toggle && child == static_cast<ui::ControlSwitch*>(at.node)->getMaskSprite())
                continue;
            // Copied because enter() may push to open, which can move the storage that at refers
            // to.
            const Affine m = at.m;
            enter(child, m);
            continue;
        }
        Box sub = at.sub;
        // Cut after the last child, so the node's own box is cut as well. For a turned node the
        // limit is the upright box around its content rectangle.
        if (at.clipped) {
            const Size size = at.node->getContentSize();
            sub.cut(mapRect(at.m, 0, 0, size.width, size.height));
        }
        const std::size_t entry = at.entry;
        // Entries are in the order of entering, so a subtree is one unbroken run: entered at 5
        // with 9 entries now, the size is 4.
        if (out) (*out)[entry].size = out->size() - entry;
        open.pop_back();
        // Called after the pop, so that open.back() is the parent; sub and entry were copied out
        // because at is gone by now.
        close(entry, sub);
    }
    return result;
}

}  // namespace render
}  // namespace engine

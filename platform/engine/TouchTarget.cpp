/*
 * Finds a point where a finger could press a node, or says why there is none. fingerPoint checks
 * visibility up the parent chain, then the size from worldRect, then what reachableRect leaves
 * after cutting that box by the visible screen and by every clipping parent. The first check that
 * fails supplies the reason.
 */
#include "engine/TouchTarget.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/OffsetScrollView.h"

namespace engine {

namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that merely share an edge count as not overlapping.
    if (right <= left || top <= bottom) return Rect::ZERO;
    return Rect(left, bottom, right - left, top - bottom);
}

// A third across and three fifths up: inside, but not the centre.
constexpr float kAcross = 0.34f;
// A reachable box from (0, 0) to (100, 100) gives the point (34, 61).
constexpr float kUp = 0.61f;

}  // namespace

Rect TouchTarget::worldRect(const Node* node) {
    if (!node) return Rect::ZERO;
    const Size& size = node->getContentSize();
    // All four corners are needed: under rotation or a negative scale any of them can be the
    // leftmost or lowest. The result is the upright box around the node, larger than the node
    // itself when it is tilted.
    const Vec2 corners[4] = {node->convertToWorldSpace(Vec2(0, 0)),
                             node->convertToWorldSpace(Vec2(size.width, 0)),
                             node->convertToWorldSpace(Vec2(0, size.height)),
                             node->convertToWorldSpace(Vec2(size.width, size.height))};
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Vec2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

Rect TouchTarget::reachableRect(const Node* node) {
    if (!node) return Rect::ZERO;
    Director* director = Director::getInstance();
    Rect reach =
        intersection(worldRect(node), Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    // Only parents that clip narrow the box: a node spanning 0 to 100 across, in a clipping parent
    // spanning 50 to 200, keeps 50 to 100. The walk ends early once nothing is left.
    for (const Node* n = node->getParent(); n && !reach.size.equals(Size::ZERO); n = n->getParent()) {
        auto* layout = dynamic_cast<const ui::Layout*>(n);
        auto* scroll = dynamic_cast<const ui::OffsetScrollView*>(n);
        if ((layout && layout->isClippingEnabled()) || (scroll && scroll->isClippingToBounds()))
            reach = intersection(reach, worldRect(n));
    }
    return reach;
}

bool TouchTarget::fingerPoint(const Node* node, Vec2* point, std::string* why) {
    // Returns false so that a check can report and leave in one statement; why may be null.
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!node) return fail("no such node");
    const std::string name = "\"" + node->getName() + "\"";
    for (const Node* n = node; n; n = n->getParent()) {
        // The message names the node asked for, even when a parent is the hidden one.
        if (!n->isVisible()) return fail(name + (n == node ? " is hidden" : " is inside a hidden parent"));
    }
    const Rect world = worldRect(node);
    // Tested before the reach, since a node without size would otherwise be reported as off the
    // screen.
    if (world.size.width <= 0.0f || world.size.height <= 0.0f) return fail(name + " has no size");
    const Rect reach = reachableRect(node);
    // This also covers a node on the screen that a clipping parent cuts away entirely. point is
    // written only after this last check.
    if (reach.size.width <= 0.0f || reach.size.height <= 0.0f) return fail(name + " is off the screen");
    *point = Vec2(reach.origin.x + reach.size.width * kAcross, reach.origin.y + reach.size.height * kUp);
    return true;
}

}  // namespace engine

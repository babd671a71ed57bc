/*
 * Works out scales and positions that fit nodes laid out for a 960 x 540 design to the visible
 * area the director reports. The work is done in world space: a node's scale is multiplied with
 * its ancestors' scales, and a result is brought back by dividing by those scales or by converting
 * a point into the parent's space. The corner helpers run from byRatio through byDistance to
 * getToWorldPosDis and only return a position; the set methods write to the node. Positions depend
 * on the node's current scale and content size, so scale or resize first and position afterwards.
 */
#include "app/AdaptUIManager.h"

#include "app/base/SingletonRegistry.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace {

constexpr float kDesignWidth = 960.0f;
constexpr float kDesignHeight = 540.0f;
constexpr int kMaxAncestors = 100;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
engine::Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }

// A scale that brings a world scale to `target` under ancestors scaled by `parents`; a
// zero ancestor scale cannot be undone, so the target is used as it is.
float undoParentScale(float target, float parents) { return parents != 0.0f ? target / parents : target; }

// A world point in the node's parent space (as it is when the node has no parent).
engine::Vec2 toParentSpace(engine::Node* node, const engine::Vec2& world) {
    engine::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

}  // namespace

AdaptUIManager* AdaptUIManager::m_adaptUIManager = nullptr;

AdaptUIManager* AdaptUIManager::getInstance() {
    // The check and the creation are not locked, so first use belongs on one thread. The deleter
    // is handed to the registry together with the new object.
    if (!m_adaptUIManager)
        m_adaptUIManager = SingletonRegistry::joined(new AdaptUIManager(), &deleteAdaptUIManager);
    return m_adaptUIManager;
}

void AdaptUIManager::deleteAdaptUIManager() {
    delete m_adaptUIManager;
    // Without this reset getInstance would hand out a dangling pointer. It also makes a second
    // call harmless, since deleting null does nothing.
    m_adaptUIManager = nullptr;
}

float AdaptUIManager::getScaleScreenMinWidth() {
    // A negative value marks the factor as not yet computed. The director must have its final
    // visible size before the first call, because a later change of size is not picked up while
    // this instance lives.
    if (m_scaleScreenMin < 0.0f) {
        const engine::Size size = visibleSize();
        const float rw = size.width / kDesignWidth;
        const float rh = size.height / kDesignHeight;
        // Only the comparison of the two ratios decides, so the factor can exceed 1. 800 x 540
        // gives rw 0.833 and rh 1, hence 0.833; 1440 x 1080 gives 1.5 and 2, hence 1.5; 1920 x
        // 1080 gives 2 and 2, hence 1.
        m_scaleScreenMin = rw < rh ? rw : 1.0f;
    }
    return m_scaleScreenMin;
}

engine::Vec2 AdaptUIManager::setScaleScreenMin(engine::Node* node, bool ownScaleOnly) {
    const float f = getScaleScreenMinWidth();
    engine::Vec2 scale(f, f);
    // With no node the call still answers with the plain factor on both axes.
    if (!node) return scale;
    if (!ownScaleOnly) {
        const engine::Vec2 parents = getParentsScale(node);
        // With a factor of 0.8 under ancestors scaled by 2, the node gets 0.4 and appears at 0.8.
        // The scale is replaced, not multiplied, so repeated calls do not add up.
        scale = engine::Vec2(undoParentScale(f, parents.x), undoParentScale(f, parents.y));
    }
    node->setScale(scale.x, scale.y);
    return scale;
}

void AdaptUIManager::setMinScale(engine::Node* node, bool ownScaleOnly) {
    setScaleScreenMin(node, ownScaleOnly);
}

void AdaptUIManager::setScaleByScreenWidth(engine::Node* node, bool ownScaleOnly) {
    // The width is a divisor below, so a node without one keeps its scale.
    if (!node || node->getContentSize().width <= 0.0f) return;
    float scaleX = visibleSize().width / node->getContentSize().width;
    // A 400 wide node on a 1200 wide area needs 3; under ancestors scaled by 1.5 it is given 2.
    if (!ownScaleOnly) scaleX = undoParentScale(scaleX, getParentsScale(node).x);
    node->setScaleX(scaleX);
}

void AdaptUIManager::setFillScreen(engine::Node* node, bool cover, bool centre) {
    if (!node) return;
    const engine::Size content = node->getContentSize();
    if (content.width <= 0.0f || content.height <= 0.0f) return;
    const engine::Size visible = visibleSize();
    const float rx = visible.width / content.width;
    const float ry = visible.height / content.height;
    // Cover takes the larger ratio, fit the smaller. For 960 x 540 content on a 1200 x 540 area
    // the ratios are 1.25 and 1: cover gives 1200 x 675 and crops 135 of the height, fit gives 960
    // x 540 and leaves 240 of the width free.
    const float s = cover ? (rx > ry ? rx : ry) : (rx < ry ? rx : ry);
    if (!node->getParent()) {
        node->setScale(s);
    } else {
        const engine::Vec2 parents = getParentsScale(node);
        // Each axis is divided by its own ancestor scale, so unevenly scaled ancestors do not
        // distort the node on screen.
        node->setScale(undoParentScale(s, parents.x), undoParentScale(s, parents.y));
    }
    // Must follow the scaling, because getNodeScreenCentor reads the node's new world scale. A
    // node without a parent is scaled but not moved.
    if (centre && node->getParent()) node->setPosition(getNodeScreenCentor(node));
}

void AdaptUIManager::setFillScreen(engine::Node* node) { setFillScreen(node, true, true); }

engine::Vec2 AdaptUIManager::getNodeScreenCentor(engine::Node* node) {
    if (!node) return engine::Vec2::ZERO;
    const engine::Size visible = visibleSize();
    const engine::Vec2 origin = visibleOrigin();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Size content = node->getContentSize();
    const engine::Vec2 scale = getTrueScale(node);
    const double cx = static_cast<double>(origin.x) + visible.width * 0.5;
    const double cy = static_cast<double>(origin.y) + visible.height * 0.5;
    // A position places the anchor point, not the centre, so the anchor's distance from the centre
    // is added. With the visible centre at 600, anchor 0, width 200 and world scale 2, wx is 600 -
    // 200 = 400, and the node spans 400 to 800.
    const double wx = cx + (static_cast<double>(anchor.x) - 0.5) * content.width * scale.x;
    const double wy = cy + (static_cast<double>(anchor.y) - 0.5) * content.height * scale.y;
    return toParentSpace(node, engine::Vec2(static_cast<float>(wx), static_cast<float>(wy)));
}

void AdaptUIManager::setToScreenCentor(engine::Node* node) {
    if (!node || !node->getParent()) return;
    node->setPosition(getNodeScreenCentor(node));
}

void AdaptUIManager::setToHorizontalCentor(engine::Node* node) {
    if (!node || !node->getParent()) return;
    // The full point is computed, but only x is written; the node keeps its own y.
    node->setPositionX(getNodeScreenCentor(node).x);
}

void AdaptUIManager::setToVerticalCentor(engine::Node* node) {
    if (!node || !node->getParent()) return;
    node->setPositionY(getNodeScreenCentor(node).y);
}

engine::Vec2 AdaptUIManager::getTrueScale(engine::Node* node) {
    if (!node) return engine::Vec2(1.0f, 1.0f);
    const engine::Vec2 parents = getParentsScale(node);
    return engine::Vec2(node->getScaleX() * parents.x, node->getScaleY() * parents.y);
}

engine::Vec2 AdaptUIManager::getParentsScale(engine::Node* node) {
    engine::Vec2 product(1.0f, 1.0f);
    engine::Node* ancestor = node ? node->getParent() : nullptr;
    // Starts at the parent, so a node without one gets (1, 1). The axes are multiplied separately
    // and rotation does not enter. The limit also ends the walk should the chain of parents ever
    // form a loop.
    for (int i = 0; ancestor && i < kMaxAncestors; ++i, ancestor = ancestor->getParent()) {
        product.x *= ancestor->getScaleX();
        product.y *= ancestor->getScaleY();
    }
    return product;
}

engine::Node* AdaptUIManager::getNodeParent(engine::Node* node) { return node ? node->getParent() : nullptr; }

void AdaptUIManager::setWorldConentSize(engine::Node* node, const engine::Size& size) {
    // Gives up only when neither part is positive; a single positive part is still applied below.
    if (!node || (size.width <= 0.0f && size.height <= 0.0f)) return;
    const engine::Vec2 scale = getTrueScale(node);
    engine::Size content = node->getContentSize();
    // A wanted width of 300 at world scale 1.5 becomes a content width of 200. At scale zero no
    // content size could give the wanted width, so the old one stays.
    if (size.width > 0.0f && scale.x != 0.0f) content.width = size.width / scale.x;
    if (size.height > 0.0f && scale.y != 0.0f) content.height = size.height / scale.y;
    node->setContentSize(content);
}

engine::Vec2 AdaptUIManager::refPointOf(engine::Node* node, int anchorKind) {
    switch (anchorKind) {
        case AnchorPointCenter:
            return engine::Vec2(0.5f, 0.5f);
        case AnchorPointLeftBottom:
            return engine::Vec2(0.0f, 0.0f);
        case AnchorPointLeftTop:
            return engine::Vec2(0.0f, 1.0f);
        case AnchorPointRightBottom:
            return engine::Vec2(1.0f, 0.0f);
        case AnchorPointRightTop:
            return engine::Vec2(1.0f, 1.0f);
        case AnchorPointLeftMiddle:
            return engine::Vec2(0.0f, 0.5f);
        case AnchorPointRightMiddle:
            return engine::Vec2(1.0f, 0.5f);
        case AnchorPointTopMiddle:
            return engine::Vec2(0.5f, 1.0f);
        case AnchorPointBottomMiddle:
            return engine::Vec2(0.5f, 0.0f);
        default:
            // The null test is needed here: callers evaluate this as an argument, before the
            // method they call has checked the node.
            return node ? node->getAnchorPoint() : engine::Vec2::ZERO;
    }
}

engine::Vec2 AdaptUIManager::getToWorldPosDis(engine::Node* node, float dx, float dy,
                                              const engine::Vec2& corner, const engine::Vec2& refPoint) {
    if (!node) return engine::Vec2::ZERO;
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Size content = node->getContentSize();
    const engine::Vec2 scale = getTrueScale(node);
    // Shifts from the reference point to the anchor, which is what a position places. With the
    // corner at 0, dx 10, width 100, scale 1, anchor 0.5 and reference 0, x is 10 + 50 = 60, so
    // the left edge lies at 10.
    const engine::Vec2 world(corner.x + dx + scale.x * (anchor.x - refPoint.x) * content.width,
                             corner.y + dy + scale.y * (anchor.y - refPoint.y) * content.height);
    return toParentSpace(node, world);
}

engine::Vec2 AdaptUIManager::getToWorldPosDis(engine::Node* node, float dx, float dy,
                                              const engine::Vec2& corner, int anchorKind) {
    return getToWorldPosDis(node, dx, dy, corner, refPointOf(node, anchorKind));
}

engine::Vec2 AdaptUIManager::byDistance(engine::Node* node, float dx, float dy, Corner corner,
                                        const engine::Vec2& refPoint) {
    if (!node) return engine::Vec2::ZERO;
    const engine::Vec2 current = node->getPosition();
    if (dx < 0.0f && dy < 0.0f) return current;
    const engine::Vec2 origin = visibleOrigin();
    const engine::Size visible = visibleSize();
    const bool right = corner == Corner::RightBottom || corner == Corner::RightTop;
    const bool top = corner == Corner::LeftTop || corner == Corner::RightTop;
    const engine::Vec2 point(origin.x + (right ? visible.width : 0.0f),
                             origin.y + (top ? visible.height : 0.0f));
    // Distances from the right and top edges change sign so that positive values point inward. On
    // an area from 0 to 960, dx 20 from the right with reference 1, anchor 0.5 and width 100 gives
    // 940 - 50 = 890, so the right edge lies at 940.
    engine::Vec2 result = getToWorldPosDis(node, right ? -dx : dx, top ? -dy : dy, point, refPoint);
    // A negative distance went through the calculation above as a plain number, so its result is
    // replaced here.
    if (dx < 0.0f) result.x = current.x;
    if (dy < 0.0f) result.y = current.y;
    return result;
}

engine::Vec2 AdaptUIManager::byRatio(engine::Node* node, float rx, float ry, Corner corner,
                                     const engine::Vec2& refPoint) {
    if (!node) return engine::Vec2::ZERO;
    if (rx < 0.0f && ry < 0.0f) return node->getPosition();
    const engine::Size visible = visibleSize();
    // A ratio of 0.1 on a width of 960 becomes 96. Negative ratios pass through as they are, so
    // byDistance still reads them as "keep this coordinate".
    const float dx = rx >= 0.0f ? rx * visible.width : rx;
    const float dy = ry >= 0.0f ? ry * visible.height : ry;
    return byDistance(node, dx, dy, corner, refPoint);
}

// Defines four methods for one corner: by distance or by ratio, each taking the reference point as
// a kind or as a unit vector. Name becomes part of the method names, which must match the header's
// declarations.
#define KIT_ADAPT_CORNER_OPS(Name, CornerKind)                                                  \
    engine::Vec2 AdaptUIManager::getTo##Name##InByDis(engine::Node* node, float dx, float dy,   \
                                                      int anchorKind) {                         \
        return byDistance(node, dx, dy, Corner::CornerKind, refPointOf(node, anchorKind));      \
    }                                                                                           \
    engine::Vec2 AdaptUIManager::getTo##Name##InByDis(engine::Node* node, float dx, float dy,   \
                                                      const engine::Vec2& refPoint) {           \
        return byDistance(node, dx, dy, Corner::CornerKind, refPoint);                          \
    }                                                                                           \
    engine::Vec2 AdaptUIManager::getTo##Name##InByRatio(engine::Node* node, float rx, float ry, \
                                                        int anchorKind) {                       \
        return byRatio(node, rx, ry, Corner::CornerKind, refPointOf(node, anchorKind));         \
    }                                                                                           \
    engine::Vec2 AdaptUIManager::getTo##Name##InByRatio(engine::Node* node, float rx, float ry, \
                                                        const engine::Vec2& refPoint) {         \
        return byRatio(node, rx, ry, Corner::CornerKind, refPoint);                             \
    }

// The short name and the corner must agree in each pair; a mix-up would still compile but measure
// from another corner.
KIT_ADAPT_CORNER_OPS(LB, LeftBottom)
KIT_ADAPT_CORNER_OPS(LT, LeftTop)
KIT_ADAPT_CORNER_OPS(RB, RightBottom)
KIT_ADAPT_CORNER_OPS(RT, RightTop)

#undef KIT_ADAPT_CORNER_OPS

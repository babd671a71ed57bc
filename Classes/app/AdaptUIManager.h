#pragma once

#include "engine/Geometry.h"

namespace engine {
class Node;
}

// A point of a node in unit coordinates, by kind; AnchorPointOwn, like any value not
// listed, means the node's own anchor point.
enum eAnchorPointType : int {
    AnchorPointOwn = 0,
    AnchorPointCenter = 1,        // (0.5, 0.5)
    AnchorPointLeftBottom = 2,    // (0, 0)
    AnchorPointLeftTop = 3,       // (0, 1)
    AnchorPointRightBottom = 4,   // (1, 0)
    AnchorPointRightTop = 5,      // (1, 1)
    AnchorPointLeftMiddle = 6,    // (0, 0.5)
    AnchorPointRightMiddle = 7,   // (1, 0.5)
    AnchorPointTopMiddle = 8,     // (0.5, 1)
    AnchorPointBottomMiddle = 9,  // (0.5, 0)
};

// Corrects layouts made for the 960 x 540 design on screens of other shapes: the screen
// factor that shrinks panels on narrow screens, fill and centre helpers, and positions at
// distances from the corners of the visible area. Geometry in points; the visible area is
// read at each call, the screen factor once.
class AdaptUIManager {
public:
    static AdaptUIManager* getInstance();
    // Destroys the instance; the next getInstance starts with the factor unset.
    static void deleteAdaptUIManager();

    bool isIphoneX() const { return false; }

    // visibleWidth / 960 when that is below visibleHeight / 540, else 1; computed on first
    // use and kept.
    float getScaleScreenMinWidth();
    // Scales the node so its own scale (ownScaleOnly) or its world scale equals the screen
    // factor; returns the scale set.
    engine::Vec2 setScaleScreenMin(engine::Node* node, bool ownScaleOnly);
    void setMinScale(engine::Node* node, bool ownScaleOnly);
    // Horizontal scale only, so the node is as wide as the visible area.
    void setScaleByScreenWidth(engine::Node* node, bool ownScaleOnly);
    // Scales to the visible area: cover crops one axis, otherwise the whole node stays
    // visible; centre moves it to the visible centre.
    void setFillScreen(engine::Node* node, bool cover, bool centre);
    void setFillScreen(engine::Node* node);

    // The position in the parent's space that puts the node's centre on the visible centre.
    engine::Vec2 getNodeScreenCentor(engine::Node* node);
    void setToScreenCentor(engine::Node* node);
    void setToHorizontalCentor(engine::Node* node);
    void setToVerticalCentor(engine::Node* node);

    engine::Vec2 getTrueScale(engine::Node* node);
    // Product of the ancestors' scales (the nearest 100), without the node's own.
    engine::Vec2 getParentsScale(engine::Node* node);
    engine::Node* getNodeParent(engine::Node* node);
    // Content size that gives the node the on-screen size; non-positive parts are kept.
    void setWorldConentSize(engine::Node* node, const engine::Size& size);

    // The position that puts the node's reference point (unit coordinates) at
    // corner + (dx, dy), in the parent's space.
    engine::Vec2 getToWorldPosDis(engine::Node* node, float dx, float dy, const engine::Vec2& corner,
                                  const engine::Vec2& refPoint);
    engine::Vec2 getToWorldPosDis(engine::Node* node, float dx, float dy, const engine::Vec2& corner,
                                  int anchorKind);

    // Distances measured inward from a corner of the visible area; a negative distance
    // keeps that coordinate of the node's current position.
    engine::Vec2 getToLBInByDis(engine::Node* node, float dx, float dy, int anchorKind);
    engine::Vec2 getToLBInByDis(engine::Node* node, float dx, float dy, const engine::Vec2& refPoint);
    engine::Vec2 getToLTInByDis(engine::Node* node, float dx, float dy, int anchorKind);
    engine::Vec2 getToLTInByDis(engine::Node* node, float dx, float dy, const engine::Vec2& refPoint);
    engine::Vec2 getToRBInByDis(engine::Node* node, float dx, float dy, int anchorKind);
    engine::Vec2 getToRBInByDis(engine::Node* node, float dx, float dy, const engine::Vec2& refPoint);
    engine::Vec2 getToRTInByDis(engine::Node* node, float dx, float dy, int anchorKind);
    engine::Vec2 getToRTInByDis(engine::Node* node, float dx, float dy, const engine::Vec2& refPoint);

    // The same with distances as fractions of the visible width and height.
    engine::Vec2 getToLBInByRatio(engine::Node* node, float rx, float ry, int anchorKind);
    engine::Vec2 getToLBInByRatio(engine::Node* node, float rx, float ry, const engine::Vec2& refPoint);
    engine::Vec2 getToLTInByRatio(engine::Node* node, float rx, float ry, int anchorKind);
    engine::Vec2 getToLTInByRatio(engine::Node* node, float rx, float ry, const engine::Vec2& refPoint);
    engine::Vec2 getToRBInByRatio(engine::Node* node, float rx, float ry, int anchorKind);
    engine::Vec2 getToRBInByRatio(engine::Node* node, float rx, float ry, const engine::Vec2& refPoint);
    engine::Vec2 getToRTInByRatio(engine::Node* node, float rx, float ry, int anchorKind);
    engine::Vec2 getToRTInByRatio(engine::Node* node, float rx, float ry, const engine::Vec2& refPoint);

    static AdaptUIManager* m_adaptUIManager;

private:
    enum class Corner { LeftBottom, LeftTop, RightBottom, RightTop };

    AdaptUIManager() = default;
    // The unit point of an anchor kind, or the node's own anchor point.
    static engine::Vec2 refPointOf(engine::Node* node, int anchorKind);
    engine::Vec2 byDistance(engine::Node* node, float dx, float dy, Corner corner,
                            const engine::Vec2& refPoint);
    engine::Vec2 byRatio(engine::Node* node, float rx, float ry, Corner corner, const engine::Vec2& refPoint);

    float m_scaleScreenMin = -1.0f;
};

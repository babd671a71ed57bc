/*
 * Declares a node that records draw calls as plain data, which getPrimitives hands back in call
 * order until clear empties the list.
 */
#pragma once
// Keeps the primitives it is asked to draw, in order, for tests to read.
#include <cstddef>
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    enum class Kind { DOT, SEGMENT, LINE, RECT, SOLID_RECT, POLYGON, POLY, CIRCLE, SOLID_CIRCLE, TRIANGLE };

    // One record serves the different kinds, and kind says how to read points: one center for dots
    // and circles, two ends for lines and segments, two opposite corners for rectangles, three
    // corners for a triangle and the full vertex list for polygons and polys. drawPolygon sets
    // closed as well.
    struct Primitive {
        Kind kind = Kind::DOT;
        std::vector<Vec2> points;
        float radius = 0.0f;       // dots, segments (half width), circles
        Color4F color;             // stroke or fill
        Color4F borderColor;       // polygons
        float borderWidth = 0.0f;  // polygons
        bool closed = false;       // polys
    };

    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const Vec2* vertices, std::size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPoly(const Vec2* vertices, std::size_t count, bool closed, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear() { primitives_.clear(); }

    // Refers to the live list: a later draw call or clear can invalidate references to its
    // elements, so copy what must outlast them.
    const std::vector<Primitive>& getPrimitives() const { return primitives_; }

    std::string getDescription() const override;

private:
    Primitive& add(Kind kind, const Color4F& color);
    std::vector<Primitive> primitives_;
};

}  // namespace engine

/*
 * Turns each draw call into one Primitive at the end of the list; nothing is rendered here. The
 * calls go through add, which sets kind and color, and then fill in the fields their kind uses,
 * leaving the rest at their defaults.
 */
#include "engine/DrawNode.h"

namespace engine {

DrawNode* DrawNode::create() { return createAndInit<DrawNode>(); }

// The reference points into the vector and holds only until the next add, which may move the
// elements.
DrawNode::Primitive& DrawNode::add(Kind kind, const Color4F& color) {
    primitives_.emplace_back();
    Primitive& p = primitives_.back();
    p.kind = kind;
    p.color = color;
    return p;
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    Primitive& p = add(Kind::DOT, color);
    p.points = {position};
    p.radius = radius;
}

// The radius is kept as half the segment's width, so a radius of 2 stands for a band 4 wide.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive& p = add(Kind::SEGMENT, color);
    p.points = {from, to};
    p.radius = radius;
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    add(Kind::LINE, color).points = {from, to};
}

// Keeps the two opposite corners as given: they are neither sorted nor expanded to four points.
void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Kind::RECT, color).points = {origin, destination};
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Kind::SOLID_RECT, color).points = {origin, destination};
}

// The vertices are copied, so the caller's array may go away after the call. A null array or a
// count of 0 adds no primitive, which leaves the list's size unchanged.
void DrawNode::drawPolygon(const Vec2* vertices, std::size_t count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    if (!vertices || count == 0) return;
    Primitive& p = add(Kind::POLYGON, fillColor);
    p.points.assign(vertices, vertices + count);
    p.borderWidth = borderWidth;
    p.borderColor = borderColor;
    p.closed = true;
}

// Takes the same copy and has the same empty case as drawPolygon, but whether the last point joins
// the first is the caller's choice.
void DrawNode::drawPoly(const Vec2* vertices, std::size_t count, bool closed, const Color4F& color) {
    if (!vertices || count == 0) return;
    Primitive& p = add(Kind::POLY, color);
    p.points.assign(vertices, vertices + count);
    p.closed = closed;
}

void DrawNode::drawCircle(const Vec2& center, float radius, const Color4F& color) {
    Primitive& p = add(Kind::CIRCLE, color);
    p.points = {center};
    p.radius = radius;
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, const Color4F& color) {
    Primitive& p = add(Kind::SOLID_CIRCLE, color);
    p.points = {center};
    p.radius = radius;
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    add(Kind::TRIANGLE, color).points = {p1, p2, p3};
}

std::string DrawNode::getDescription() const { return "DrawNode"; }

}  // namespace engine

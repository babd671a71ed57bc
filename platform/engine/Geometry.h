/*
 * Provides small copyable values with their arithmetic, comparisons and conversions; no function
 * here changes shared state. Operators == and != compare exactly, while equals() and fuzzyEquals()
 * allow a tolerance for computed floats. Named constants are declared inside their type and
 * defined after it, because a type is incomplete within its own body. Colour conversions follow
 * the same pattern where they need a colour type defined further down. AffineTransform builds on
 * Vec2 and Rect to map points, directions and bounding boxes.
 */
#pragma once
// Value types of the engine: points, sizes, rectangles, colours, 2D affine
// transforms and blend functions. Header-only.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison: results of different calculations may differ in the last bit, so use
    // fuzzyEquals() for those.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Orders vectors just as length() does, without the square root, which suits comparisons
    // against a squared limit.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Angle of the vector in radians, counter-clockwise from +x.
    float getAngle() const { return std::atan2(y, x); }
    // The zero vector comes back as zero instead of dividing by 0; (3, 4) gives (0.6, 0.8).
    Vec2 getNormalized() const {
        float len = length();
        return len > 0.0f ? Vec2(x / len, y / len) : Vec2();
    }
    // Checks each axis on its own, limit included, so the accepted area is a square around the
    // point and not a circle.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 overshoots to (15,
    // 30).
    static Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

// Inline lets several source files include these definitions and share one object. The constexpr
// constructors make them constant-initialised, so static initialisers elsewhere can read them in
// any order.
inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ONE{1.0f, 1.0f};
// Anchors are fractions of a box with y pointing up, so top is y = 1 and bottom is y = 0.
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    // The tolerance is absolute, per side. From 1024 upwards neighbouring floats are more than
    // 1e-4 apart, so there this amounts to an exact comparison.
    bool equals(const Size& o) const {
        return std::fabs(width - o.width) < 1e-4f && std::fabs(height - o.height) < 1e-4f;
    }
    // Explicit, so that a size is not taken for a point by accident.
    constexpr explicit operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.0f, 0.0f};

// An origin at the minimum corner plus an extent. The methods expect sizes of zero or more: with a
// negative width getMaxX() lies below getMinX() and containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Touching edges count as intersecting: x
    // ranges 0 to 10 and 10 to 20 meet.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // An empty rectangle is not skipped, its origin still counts: Rect::ZERO joined with (5, 5, 2,
    // 2) gives (0, 0, 7, 7). Start a running union from the first real rectangle.
    Rect unionWithRect(const Rect& r) const {
        float minX = std::min(getMinX(), r.getMinX());
        float minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX());
        float maxY = std::max(getMaxY(), r.getMaxY());
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    bool equals(const Rect& r) const { return origin.fuzzyEquals(r.origin, 1e-4f) && size.equals(r.size); }
    constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator!=(const Rect& r) const { return !(*this == r); }

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

// Declared early because Color3B and Color4B name these types in constructors before their
// definitions.
struct Color4B;
struct Color4F;

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t rr, std::uint8_t gg, std::uint8_t bb) : r(rr), g(gg), b(bb) {}
    // Only declared here, since the members of Color4B are not known yet; the body follows once
    // they are.
    inline explicit Color3B(const Color4B& c);

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;
};

inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t rr, std::uint8_t gg, std::uint8_t bb, std::uint8_t aa)
        : r(rr), g(gg), b(bb), a(aa) {}
    // The alpha comes from the caller, opaque by default, as the source colour has none.
    constexpr explicit Color4B(const Color3B& c, std::uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    inline explicit Color4B(const Color4F& c);

    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B RED;
    static const Color4B GREEN;
    static const Color4B BLUE;
    static const Color4B YELLOW;
    static const Color4B GRAY;
};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4B Color4B::RED{255, 0, 0, 255};
inline const Color4B Color4B::GREEN{0, 255, 0, 255};
inline const Color4B Color4B::BLUE{0, 0, 255, 255};
inline const Color4B Color4B::YELLOW{255, 255, 0, 255};
inline const Color4B Color4B::GRAY{166, 166, 166, 255};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Channels go from 0..255 to 0..1, but aa is already in 0..1 and is taken as it is.
    constexpr explicit Color4F(const Color3B& c, float aa = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE;
    static const Color4F BLACK;
    static const Color4F RED;
    static const Color4F GREEN;
    static const Color4F BLUE;
};

inline const Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color4F Color4F::RED{1.0f, 0.0f, 0.0f, 1.0f};
inline const Color4F Color4F::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline const Color4F Color4F::BLUE{0.0f, 0.0f, 1.0f, 1.0f};

namespace detail {
// Turns a 0..1 channel into a byte by rounding to nearest, so a byte converted to Color4F and back
// keeps its value. 0.5 gives 127.5, which lround takes to 128.
inline std::uint8_t unitToByte(float v) {
    // Clamping comes first because a value outside 0..255 would wrap in the cast: 1.2 would be 306
    // and end up as 50. With 0.0f as the first argument of max, a NaN becomes 0.
    v = std::min(1.0f, std::max(0.0f, v));
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}
}  // namespace detail

// Alpha is dropped, not multiplied into the channels.
inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
inline Color4B::Color4B(const Color4F& c)
    : r(detail::unitToByte(c.r)),
      g(detail::unitToByte(c.g)),
      b(detail::unitToByte(c.b)),
      a(detail::unitToByte(c.a)) {}

// | a c tx |
// | b d ty |  applied to column vectors (x, y, 1).
struct AffineTransform {
    // The defaults form the identity, which inverse() relies on when it returns {}.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    // Arguments run column by column, (a, b), then (c, d), then the translation; mixing up b and c
    // reverses a rotation.
    constexpr AffineTransform(float aa, float bb, float cc, float dd, float x, float y)
        : a(aa), b(bb), c(cc), d(dd), tx(x), ty(y) {}

    // With a = d = 2, b = c = 0 and tx = 10, ty = 0, the point (3, 4) goes to (16, 8).
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Direction only, no translation.
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // The transform that first applies `first`, then this one.
    AffineTransform concat(const AffineTransform& first) const {
        // This is the matrix product this x first, so order matters. Scaling by 2 after a move of
        // 10 along x gives tx = 20; moving after scaling leaves tx = 10.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse and yields the identity. The result
        // does not reveal this, so a caller that cares must check the determinant itself.
        if (det == 0.0f) return {};
        float inv = 1.0f / det;
        // The translation is the original one sent through the inverted 2x2 part and negated. For
        // scale 2 and tx = 10, det is 4 and the new tx is -20 * 0.25 = -5, so 16 maps back to 8 -
        // 5 = 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Bounding box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since rotation, skew or a negative scale changes which one
        // is outermost. A quarter turn counter-clockwise takes (0, 0, 4, 2) to (-2, 0, 2, 4).
        Vec2 p1 = apply({r.getMinX(), r.getMinY()});
        Vec2 p2 = apply({r.getMaxX(), r.getMinY()});
        Vec2 p3 = apply({r.getMinX(), r.getMaxY()});
        Vec2 p4 = apply({r.getMaxX(), r.getMaxY()});
        float minX = std::min(std::min(p1.x, p2.x), std::min(p3.x, p4.x));
        float maxX = std::max(std::max(p1.x, p2.x), std::max(p3.x, p4.x));
        float minY = std::min(std::min(p1.y, p2.y), std::min(p3.y, p4.y));
        float maxY = std::max(std::max(p1.y, p2.y), std::max(p3.y, p4.y));
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

// Blend factors carry the usual GL enum values so they read like the drawing
// code a phone runs.
namespace blend {
constexpr std::uint32_t ZERO = 0;
constexpr std::uint32_t ONE = 1;
constexpr std::uint32_t SRC_COLOR = 0x0300;
constexpr std::uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr std::uint32_t SRC_ALPHA = 0x0302;
constexpr std::uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr std::uint32_t DST_ALPHA = 0x0304;
constexpr std::uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr std::uint32_t DST_COLOR = 0x0306;
constexpr std::uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

// Weights for blending: the drawn colour times src plus the colour already there times dst. The
// defaults equal ALPHA_PREMULTIPLIED.
struct BlendFunc {
    std::uint32_t src = blend::ONE;
    std::uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

// Weights 1 and 0: the drawn colour replaces what was there, whatever its alpha.
inline const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
// For colours already multiplied by their alpha. Half-transparent white is stored as 0.5, and over
// black gives 0.5 * 1 + 0 * 0.5 = 0.5.
inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
// For colours stored without that multiplication: the same white is stored as 1.0 and gives 1.0 *
// 0.5 = 0.5. Using this on premultiplied colours applies alpha twice and darkens them to 0.25.
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
// Keeps the existing colour whole and adds the drawn one by its alpha, so overlaps grow brighter.
inline const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};

}  // namespace engine

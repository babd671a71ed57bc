#include "engine/render/SceneRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TransitionScene.h"
#include "engine/render/PictureStore.h"
#include "engine/render/TextPainter.h"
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

// What a node inherits while it is drawn besides the graph's own cascade: the
// look of the widget that owns it as a renderer, and whether only the shape
// counts (a clipping stencil with the default threshold).
struct Paint {
    float opacity = 1.0f;
    Color3B tint = Color3B::WHITE;
    bool shapeOnly = false;
};

struct Look {
    float alpha;
    Color3B color;
    ShaderKind shader;
};

Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B(static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
                   static_cast<std::uint8_t>(a.b * b.b / 255));
}

Look lookOf(const Node* node, const Paint& paint) {
    return Look{node->getDisplayedOpacity() / 255.0f * paint.opacity,
                multiply(node->getDisplayedColor(), paint.tint), shaderKindOf(node->getShaderKind())};
}

void transformTo(cairo_t* cr, const Node* node) {
    const AffineTransform t = node->getNodeToParentTransform();
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &m);
}

void setColor(cairo_t* cr, float r, float g, float b, float a, ShaderKind shader) {
    if (shader == ShaderKind::GREY)
        r = g = b = (r + g + b) / 3.0f;
    else if (shader == ShaderKind::INVERTED)
        r = 1.0f - r, g = 1.0f - g, b = 1.0f - b;
    cairo_set_source_rgba(cr, r, g, b, a);
}

void setColor(cairo_t* cr, const Color4F& c, const Look& look) {
    setColor(cr, c.r * look.color.r / 255.0f, c.g * look.color.g / 255.0f, c.b * look.color.b / 255.0f,
             c.a * look.alpha, look.shader);
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A picture that cannot be shown: a striped box with its file name.
void paintPlaceholder(cairo_t* cr, Rect box, const std::string& name, float alpha) {
    PictureStore::getInstance()->reportMissing(name);
    if (box.size.width < 1.0f || box.size.height < 1.0f)
        box = Rect(box.origin.x - 40, box.origin.y - 20, 80, 40);
    cairo_save(cr);
    cairo_rectangle(cr, box.origin.x, box.origin.y, box.size.width, box.size.height);
    cairo_set_source_rgba(cr, 0.85, 0.2, 0.75, 0.35 * alpha);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.85, 0.2, 0.75, 0.9 * alpha);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    cairo_move_to(cr, box.getMinX(), box.getMinY());
    cairo_line_to(cr, box.getMaxX(), box.getMaxY());
    cairo_move_to(cr, box.getMinX(), box.getMaxY());
    cairo_line_to(cr, box.getMaxX(), box.getMinY());
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    TextBlock text;
    const float size = std::max(8.0f, std::min(16.0f, box.size.height / 3.0f));
    text.lines = FontMetrics::layoutLines(baseName(name), "", size, box.size.width);
    text.font = "";
    text.fontSize = size;
    text.box = box.size;
    text.hAlignment = TextHAlignment::CENTER;
    text.vAlignment = TextVAlignment::CENTER;
    text.color = Color4F(1.0f, 1.0f, 1.0f, alpha);
    cairo_translate(cr, box.origin.x, box.origin.y);
    cairo_rectangle(cr, 0, 0, box.size.width, box.size.height);
    cairo_clip(cr);
    TextPainter::paint(cr, text);
    cairo_restore(cr);
}

// Part of a picture: `source` in the picture's pixels (top-left origin), drawn
// into `dest` in node space (lower-left origin).
struct Quad {
    Rect source;
    bool rotated = false;  // stored turned a quarter clockwise
    Rect dest;
    bool flipX = false;
    bool flipY = false;
};

void paintQuad(cairo_t* cr, cairo_surface_t* picture, const Quad& q, float alpha, bool shapeOnly) {
    if (q.dest.size.width <= 0.0f || q.dest.size.height <= 0.0f) return;
    if (q.source.size.width <= 0.0f || q.source.size.height <= 0.0f) return;
    cairo_save(cr);
    const double w = q.dest.size.width, h = q.dest.size.height;
    cairo_translate(cr, q.dest.origin.x, q.dest.origin.y + h);
    cairo_scale(cr, 1.0, -1.0);  // now y runs down, as in the picture
    if (q.flipX) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1.0, 1.0);
    }
    if (q.flipY) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1.0, -1.0);
    }
    if (shapeOnly) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const double sw = q.source.size.width, sh = q.source.size.height;
    if (q.rotated) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, 0, -h / sw, w / sh, 0, 0, h);
        cairo_transform(cr, &m);
    } else {
        cairo_scale(cr, w / sw, h / sh);
    }
    cairo_set_source_surface(cr, picture, -q.source.origin.x, -q.source.origin.y);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, sw, sh);
    // Filling the quad needs no clip mask; only a faded picture takes the slower way.
    if (alpha >= 1.0f) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// Picture pixels per point of a texture.
float pixelsPerPoint(const Texture2D* texture) {
    const Size points = texture->getContentSize();
    return points.width > 0.0f ? texture->getPixelsWide() / points.width : 1.0f;
}

Rect toPixels(const Rect& r, float k) {
    return Rect(r.origin.x * k, r.origin.y * k, r.size.width * k, r.size.height * k);
}

// The picture of a sprite, or null after a placeholder was drawn.
cairo_surface_t* pictureOf(cairo_t* cr, const Sprite* sprite, const Look& look, const Rect& box) {
    const Texture2D* texture = sprite->getTexture();
    if (!texture) return nullptr;
    cairo_surface_t* picture =
        PictureStore::getInstance()->picture(texture->getPath(), look.shader, look.color);
    if (!picture) paintPlaceholder(cr, box, texture->getPath(), look.alpha);
    return picture;
}

// The picture a sprite asked for and did not get; empty when it shows one or asked for none.
std::string missingPictureOf(const Node* node) {
    if (auto* sprite = dynamic_cast<const Sprite*>(node))
        return sprite->getTexture() ? std::string() : sprite->getTextureName();
    if (auto* nine = dynamic_cast<const Scale9Sprite*>(node))
        return nine->hasPicture() ? std::string() : nine->getMissingPicture();
    return std::string();
}

void paintSprite(cairo_t* cr, const Sprite* sprite, const Paint& paint) {
    const Texture2D* texture = sprite->getTexture();
    if (!texture) {
        const std::string missing = missingPictureOf(sprite);
        if (!missing.empty() && !paint.shapeOnly) {
            const Size size = sprite->getContentSize();
            paintPlaceholder(cr, Rect(0, 0, size.width, size.height), missing, lookOf(sprite, paint).alpha);
        }
        return;
    }
    const Look look = lookOf(sprite, paint);
    const Size size = sprite->getContentSize();
    const Rect box(0, 0, size.width, size.height);
    cairo_surface_t* picture = paint.shapeOnly ? nullptr : pictureOf(cr, sprite, look, box);
    if (!picture && !paint.shapeOnly) return;
    const Rect& rect = sprite->getTextureRect();
    const Vec2 offset = sprite->getFrameOffset();
    Quad q;
    const float k = pixelsPerPoint(texture);
    q.rotated = sprite->isTextureRectRotated();
    q.source = toPixels(q.rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect, k);
    q.dest = Rect((size.width - rect.size.width) / 2.0f + offset.x,
                  (size.height - rect.size.height) / 2.0f + offset.y, rect.size.width, rect.size.height);
    q.flipX = sprite->isFlippedX();
    q.flipY = sprite->isFlippedY();
    paintQuad(cr, picture, q, look.alpha, paint.shapeOnly);
}

// Nine slices: corners kept, edges stretched one way, the centre both ways.
void paintScale9(cairo_t* cr, const Scale9Sprite* node, const Paint& paint) {
    const Sprite* sprite = node->getSprite();
    if (!sprite) {
        const std::string missing = missingPictureOf(node);
        if (!missing.empty() && !paint.shapeOnly) {
            const Size size = node->getContentSize();
            paintPlaceholder(cr, Rect(0, 0, size.width, size.height), missing,
                             paint.opacity * node->getDisplayedOpacity() / 255.0f);
        }
        return;
    }
    if (!sprite->getTexture()) return;
    const Size size = node->getContentSize();
    // The nine-slice's own look, applied to its picture.
    Paint inner = paint;
    inner.opacity *= node->getDisplayedOpacity() / 255.0f;
    inner.tint = multiply(node->getDisplayedColor(), paint.tint);
    Look look = lookOf(sprite, inner);
    if (node->getState() == Scale9Sprite::State::GRAY) look.shader = ShaderKind::GREY;
    const Rect box(0, 0, size.width, size.height);
    cairo_surface_t* picture = paint.shapeOnly ? nullptr : pictureOf(cr, sprite, look, box);
    if (!picture && !paint.shapeOnly) return;
    const Rect& rect = sprite->getTextureRect();
    const float k = pixelsPerPoint(sprite->getTexture());
    if (!node->isScale9Enabled() || sprite->isTextureRectRotated()) {
        Quad q;
        q.rotated = sprite->isTextureRectRotated();
        q.source = toPixels(q.rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect, k);
        q.dest = box;
        q.flipX = sprite->isFlippedX();
        q.flipY = sprite->isFlippedY();
        paintQuad(cr, picture, q, look.alpha, paint.shapeOnly);
        return;
    }
    Rect insets = node->getCapInsets();
    if (insets.size.width <= 0.0f || insets.size.height <= 0.0f) {
        // No insets: the middle third stretches.
        insets = Rect(rect.size.width / 3.0f, rect.size.height / 3.0f, rect.size.width / 3.0f,
                      rect.size.height / 3.0f);
    }
    // Source columns and rows in points, from the picture's top left.
    const float sx[4] = {0.0f, insets.getMinX(), insets.getMaxX(), rect.size.width};
    const float sy[4] = {0.0f, insets.getMinY(), insets.getMaxY(), rect.size.height};
    // Destination columns from the left, rows from the top; corners shrink when
    // the node is smaller than they are.
    auto cuts = [](const float* s, float total) {
        std::vector<float> d(4);
        const float ends = s[1] + (s[3] - s[2]);
        const float squeeze = ends > total && ends > 0.0f ? total / ends : 1.0f;
        d[0] = 0.0f;
        d[1] = s[1] * squeeze;
        d[3] = total;
        d[2] = total - (s[3] - s[2]) * squeeze;
        return d;
    };
    std::vector<float> dx = cuts(sx, size.width);
    std::vector<float> dy = cuts(sy, size.height);
    // Inner cuts land on whole device pixels, so two slices never share a half-covered
    // column or row (which would show as a seam across the picture).
    auto snap = [cr](float* value, bool horizontal) {
        double x = horizontal ? *value : 0.0, y = horizontal ? 0.0 : *value;
        cairo_user_to_device(cr, &x, &y);
        double& d = horizontal ? x : y;
        d = std::round(d);
        cairo_device_to_user(cr, &x, &y);
        *value = static_cast<float>(horizontal ? x : y);
    };
    for (int i = 1; i <= 2; ++i) {
        snap(&dx[i], true);
        // Rows count from the top while node space counts from the bottom.
        float fromBottom = size.height - dy[i];
        snap(&fromBottom, false);
        dy[i] = size.height - fromBottom;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Quad q;
            q.source = toPixels(Rect(rect.origin.x + sx[col], rect.origin.y + sy[row], sx[col + 1] - sx[col],
                                     sy[row + 1] - sy[row]),
                                k);
            // Rows counted from the top; node space counts from the bottom.
            q.dest = Rect(dx[col], size.height - dy[row + 1], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            paintQuad(cr, picture, q, look.alpha, paint.shapeOnly);
        }
    }
}

void paintLabel(cairo_t* cr, const Label* label, const Paint& paint) {
    const Look look = lookOf(label, paint);
    const Size size = label->getContentSize();
    if (paint.shapeOnly) {
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
        return;
    }
    if (label->getString().empty()) return;
    TextBlock block;
    block.lines = label->getLines();
    block.font = label->getFontName();
    block.fontSize = label->getFontSize();
    block.box = size;
    block.hAlignment = label->getHorizontalAlignment();
    block.vAlignment = label->getVerticalAlignment();
    cairo_save(cr);
    if (label->getDimensions().height > 0.0f) {
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_clip(cr);
    }
    const Color4F c(label->getTextColor());
    setColor(cr, c, look);
    double r, g, b, a;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    block.color =
        Color4F(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    TextPainter::paint(cr, block);
    cairo_restore(cr);
}

void paintAtlas(cairo_t* cr, const LabelAtlas* atlas, const Paint& paint) {
    const Texture2D* texture = atlas->getTexture();
    if (!texture || atlas->getItemWidth() <= 0 || atlas->getItemHeight() <= 0) return;
    const Look look = lookOf(atlas, paint);
    const float w = static_cast<float>(atlas->getItemWidth());
    const float h = static_cast<float>(atlas->getItemHeight());
    cairo_surface_t* picture = nullptr;
    if (!paint.shapeOnly) {
        picture = PictureStore::getInstance()->picture(texture->getPath(), look.shader, look.color);
        if (!picture) {
            const Size size = atlas->getContentSize();
            paintPlaceholder(cr, Rect(0, 0, size.width, size.height), texture->getPath(), look.alpha);
            return;
        }
    }
    const float k = pixelsPerPoint(texture);
    const int columns = std::max(1, static_cast<int>(texture->getContentSize().width / w));
    float x = 0.0f;
    for (unsigned char c : atlas->getString()) {
        const int index = static_cast<int>(c) - atlas->getStartCharMap();
        if (index >= 0) {
            Quad q;
            q.source = toPixels(Rect((index % columns) * w, (index / columns) * h, w, h), k);
            q.dest = Rect(x, 0, w, h);
            paintQuad(cr, picture, q, look.alpha, paint.shapeOnly);
        }
        x += w;
    }
}

void fillRect(cairo_t* cr, const Size& size, const Color3B& color, float alpha, const Look& look,
              bool shapeOnly) {
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    if (shapeOnly)
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
    else
        setColor(cr, Color4F(color, 1.0f), Look{alpha, look.color, look.shader});
    cairo_fill(cr);
}

void paintDrawNode(cairo_t* cr, const DrawNode* node, const Paint& paint) {
    const Look look = lookOf(node, paint);
    using Kind = DrawNode::Kind;
    for (const DrawNode::Primitive& p : node->getPrimitives()) {
        const auto& pts = p.points;
        if (pts.empty()) continue;
        auto source = [&](const Color4F& c) {
            if (paint.shapeOnly)
                cairo_set_source_rgba(cr, 1, 1, 1, c.a > 0.0f ? 1.0 : 0.0);
            else
                setColor(cr, c, look);
        };
        auto path = [&](bool close) {
            cairo_move_to(cr, pts[0].x, pts[0].y);
            for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
            if (close) cairo_close_path(cr);
        };
        cairo_new_path(cr);
        switch (p.kind) {
            case Kind::DOT:
                cairo_arc(cr, pts[0].x, pts[0].y, p.radius, 0, 2 * M_PI);
                source(p.color);
                cairo_fill(cr);
                break;
            case Kind::SEGMENT:
            case Kind::LINE:
                path(false);
                cairo_set_line_width(cr, p.kind == Kind::SEGMENT ? 2.0 * p.radius : 1.0);
                cairo_set_line_cap(cr, p.kind == Kind::SEGMENT ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
                source(p.color);
                cairo_stroke(cr);
                break;
            case Kind::RECT:
            case Kind::POLY:
                path(p.kind == Kind::RECT || p.closed);
                cairo_set_line_width(cr, 1.0);
                source(p.color);
                cairo_stroke(cr);
                break;
            case Kind::SOLID_RECT:
            case Kind::TRIANGLE:
                path(true);
                source(p.color);
                cairo_fill(cr);
                break;
            case Kind::POLYGON:
                path(true);
                source(p.color);
                cairo_fill_preserve(cr);
                if (p.borderWidth > 0.0f) {
                    cairo_set_line_width(cr, 2.0 * p.borderWidth);
                    source(p.borderColor);
                    cairo_stroke(cr);
                }
                cairo_new_path(cr);
                break;
            case Kind::CIRCLE:
            case Kind::SOLID_CIRCLE:
                cairo_arc(cr, pts[0].x, pts[0].y, p.radius, 0, 2 * M_PI);
                source(p.color);
                if (p.kind == Kind::CIRCLE) {
                    cairo_set_line_width(cr, 1.0);
                    cairo_stroke(cr);
                } else {
                    cairo_fill(cr);
                }
                break;
        }
    }
}

// ----- what lies outside the image is not drawn
//
// Before a subtree is drawn, each node it would enter gets two boxes in the image's
// pixels: what the node paints itself and what it and everything under it paint
// (cut to a clipping frame or stencil). Both are exact or larger, never smaller:
// every corner goes through the node's whole transform, labels count the lines as
// measured and the ink's overhang, pictures count their placeholder box.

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

// The rectangle's four corners in pixels.
Box mapRect(const Affine& m, double x0, double y0, double x1, double y1) {
    const double xs[4] = {x0, x1, x0, x1};
    const double ys[4] = {y0, y0, y1, y1};
    Box box;
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.tx;
        const double y = m.b * xs[i] + m.d * ys[i] + m.ty;
        if (!std::isfinite(x) || !std::isfinite(y)) return Box::everywhere();
        box.add(Box{x, y, x, y});
    }
    return box;
}

// What a node is to the renderer; the same for every node of one class.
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

// In the order the painting asks.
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

// Asked once per class: a chain of casts per node and frame costs more than the rest.
const Facts& factsOf(const Node* node) {
    thread_local std::unordered_map<const std::type_info*, Facts> known;
    const std::type_info* type = &typeid(*node);
    auto found = known.find(type);
    if (found == known.end()) found = known.emplace(type, classify(node)).first;
    return found->second;
}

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

// A node the walk does not enter: hidden, or scaled to nothing (see Walker::visit).
bool entered(const Node* node, AffineTransform* t) {
    if (!node || !node->isVisible()) return false;
    *t = node->getNodeToParentTransform();
    const double det = static_cast<double>(t->a) * t->d - static_cast<double>(t->b) * t->c;
    return std::isfinite(det) && std::fabs(det) >= 1e-12 && std::isfinite(t->tx) && std::isfinite(t->ty);
}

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

Box boundsOf(Node* top, const Affine& parent, std::vector<Drawn>* out);

void addSpriteBox(Box& box, const Sprite* sprite, const Affine& m) {
    const Size size = sprite->getContentSize();
    box.add(mapRect(m, 0, 0, size.width, size.height));
    if (size.width < 1.0f || size.height < 1.0f) box.add(mapRect(m, -40, -20, 40, 20));
    const Rect& rect = sprite->getTextureRect();
    const Vec2 offset = sprite->getFrameOffset();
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
    const double ink = label->getFontSize();
    box.add(mapRect(m, std::min(0.0f, size.width - text.width) - ink,
                    std::min(0.0f, size.height - text.height) - ink, std::max(size.width, text.width) + ink,
                    std::max(size.height, text.height) + ink));
}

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
                const double e = std::max({0.0f, p.radius, p.borderWidth}) + 1.0;
                for (const Vec2& pt : p.points) local.add(Box{pt.x - e, pt.y - e, pt.x + e, pt.y + e});
            }
            if (!local.empty()) box.add(mapRect(m, local.x0, local.y0, local.x1, local.y1));
            break;
        }
        case Kind::PROGRESS: {
            Node* inner = static_cast<ProgressTimer*>(node)->getSprite();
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

// What `top` and everything under it paint, in pixels, with `parent` the map of its
// parent's space. With `out`, also each entered node's boxes in the order the walk
// enters them (a stencil clipping node's children are walked on their own later).
Box boundsOf(Node* top, const Affine& parent, std::vector<Drawn>* out) {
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
        const std::vector<Node*>& children = at.node->getChildren();
        if (!at.painted && (at.next >= children.size() || children[at.next]->getLocalZOrder() >= 0))
            at.painted = true;
        if (at.next < children.size()) {
            Node* child = children[at.next++];
            if (at.painted && at.toggle && child == static_cast<ui::ControlSwitch*>(at.node)->getMaskSprite())
                continue;
            const Affine m = at.m;
            enter(child, m);
            continue;
        }
        Box sub = at.sub;
        if (at.clipped) {
            const Size size = at.node->getContentSize();
            sub.cut(mapRect(at.m, 0, 0, size.width, size.height));
        }
        const std::size_t entry = at.entry;
        if (out) (*out)[entry].size = out->size() - entry;
        open.pop_back();
        close(entry, sub);
    }
    return result;
}

class Walker {
public:
    // `width` x `height`: the image's pixels, the size of stencil masks.
    Walker(cairo_t* cr, int width, int height) : cr_(cr), width_(width), height_(height) {}

    // Children below zero, the node, then the rest. A block chain nests one node per block:
    // the open nodes are kept in a list, not on the stack. A node that paints nothing
    // in the image is skipped, and so is a subtree that paints nothing in it.
    void visit(Node* top, const Paint& paint) {
        struct Open {
            Node* node;
            std::size_t next;
            bool painted;
            bool clipped;
            bool shows;  // paints something in the image itself
        };
        thread_local Pool<Drawn> drawnPool;
        Pool<Drawn>::Lease lease(drawnPool);
        std::vector<Drawn>& drawn = *lease;
        cairo_matrix_t cm;
        cairo_get_matrix(cr_, &cm);
        boundsOf(top, Affine{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0}, &drawn);
        std::size_t cursor = 0;
        std::vector<Open> open;
        auto enter = [&](Node* node) {
            // A node scaled to nothing shows nothing, nor do its children; Cairo would take its
            // singular matrix as an error and draw nothing more of the frame.
            AffineTransform t;
            if (!entered(node, &t)) return;
            Drawn boxes{Box::everywhere(), Box::everywhere(), 1};
            if (cursor < drawn.size()) boxes = drawn[cursor];
            ++cursor;
            if (!inImage(boxes.subtree)) {
                cursor += boxes.size - 1;
                return;
            }
            cairo_save(cr_);
            transformTo(cr_, node);
            if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
                visitClipped(clip, paint);
                cairo_restore(cr_);
                return;
            }
            // A clipping widget cuts itself and everything in it to its frame.
            const bool clipped = clipsChildren(node);
            if (clipped) {
                cairo_save(cr_);
                const Size size = node->getContentSize();
                cairo_rectangle(cr_, 0, 0, size.width, size.height);
                cairo_clip(cr_);
            }
            open.push_back({node, 0, false, clipped, inImage(boxes.own)});
        };
        enter(top);
        while (!open.empty()) {
            Open& at = open.back();
            const std::vector<Node*>& children = at.node->getChildren();
            if (!at.painted && (at.next >= children.size() || children[at.next]->getLocalZOrder() >= 0)) {
                if (at.shows) paintSelf(at.node, paint);
                at.painted = true;
            }
            if (at.next < children.size()) {
                Node* child = children[at.next++];
                // A switch's mask is its outline, not a picture of its own.
                auto* toggle = at.painted ? dynamic_cast<ui::ControlSwitch*>(at.node) : nullptr;
                if (!toggle || child != toggle->getMaskSprite()) enter(child);
                continue;
            }
            if (at.clipped) cairo_restore(cr_);
            cairo_restore(cr_);
            open.pop_back();
        }
    }

private:
    // Whether a box (in pixels) reaches into the image; a pixel's worth of margin
    // takes in antialiased edges.
    bool inImage(const Box& box) const {
        const double margin = 2.0;
        return !box.empty() && box.x1 >= -margin && box.y1 >= -margin && box.x0 <= width_ + margin &&
               box.y0 <= height_ + margin;
    }

    static bool clipsChildren(const Node* node) {
        if (auto* layout = dynamic_cast<const ui::Layout*>(node)) return layout->isClippingEnabled();
        if (auto* scroll = dynamic_cast<const ui::OffsetScrollView*>(node))
            return scroll->isClippingToBounds();
        return dynamic_cast<const ui::ControlSwitch*>(node) != nullptr;
    }

    // A renderer a widget keeps outside its children, drawn in its space.
    void visitOwned(Node* owned, const Node* owner, const Paint& paint) {
        if (!owned) return;
        Paint inner = paint;
        inner.opacity *= owner->getDisplayedOpacity() / 255.0f;
        inner.tint = multiply(owner->getDisplayedColor(), paint.tint);
        visit(owned, inner);
    }

    // A widget's picture that was asked for and could not be loaded.
    void missing(const Node* owner, const std::string& file, const Node* renderer, const Paint& paint) {
        if (file.empty() || paint.shapeOnly || (renderer && !renderer->isVisible())) return;
        // A renderer that knows its missing picture draws the box itself.
        if (renderer && !missingPictureOf(renderer).empty()) return;
        const Size size = owner->getContentSize();
        paintPlaceholder(cr_, Rect(0, 0, size.width, size.height), file,
                         owner->getDisplayedOpacity() / 255.0f * paint.opacity);
    }
    void missingUnless(const Node* owner, const std::string& file, const Scale9Sprite* renderer,
                       const Paint& paint) {
        if (renderer && renderer->hasPicture()) return;
        missing(owner, file, renderer, paint);
    }

    void paintSelf(Node* node, const Paint& paint) {
        if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
            Scene* below =
                transition->isInSceneOnTop() ? transition->getOutScene() : transition->getInScene();
            Scene* above =
                transition->isInSceneOnTop() ? transition->getInScene() : transition->getOutScene();
            visit(below, paint);
            visit(above, paint);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            paintSprite(cr_, sprite, paint);
        } else if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
            paintScale9(cr_, nine, paint);
        } else if (auto* label = dynamic_cast<Label*>(node)) {
            paintLabel(cr_, label, paint);
        } else if (auto* atlas = dynamic_cast<LabelAtlas*>(node)) {
            paintAtlas(cr_, atlas, paint);
        } else if (auto* layer = dynamic_cast<LayerColor*>(node)) {
            const Look look = lookOf(layer, paint);
            fillRect(cr_, layer->getContentSize(), Color3B::WHITE, look.alpha, look, paint.shapeOnly);
        } else if (auto* draw = dynamic_cast<DrawNode*>(node)) {
            paintDrawNode(cr_, draw, paint);
        } else if (auto* timer = dynamic_cast<ProgressTimer*>(node)) {
            paintProgress(timer, paint);
        } else if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
            paintWidget(widget, paint);
        }
    }

    void paintWidget(ui::Widget* widget, const Paint& paint) {
        if (auto* button = dynamic_cast<ui::Button*>(widget)) {
            Scale9Sprite* renderers[] = {button->getRendererNormal(), button->getRendererPressed(),
                                         button->getRendererDisabled()};
            const std::string* files[] = {&button->getNormalFile(), &button->getPressedFile(),
                                          &button->getDisabledFile()};
            for (int i = 0; i < 3; ++i) {
                visitOwned(renderers[i], widget, paint);
                missingUnless(widget, *files[i], renderers[i], paint);
            }
            visitOwned(button->getTitleRenderer(), widget, paint);
        } else if (auto* box = dynamic_cast<ui::CheckBox*>(widget)) {
            Scale9Sprite* renderers[] = {box->getRendererBackground(), box->getRendererBackgroundSelected(),
                                         box->getRendererBackgroundDisabled(), box->getRendererFrontCross(),
                                         box->getRendererFrontCrossDisabled()};
            const std::string* files[] = {&box->getBackgroundFile(), &box->getBackgroundSelectedFile(),
                                          &box->getBackgroundDisabledFile(), &box->getFrontCrossFile(),
                                          &box->getFrontCrossDisabledFile()};
            for (int i = 0; i < 5; ++i) {
                visitOwned(renderers[i], widget, paint);
                missingUnless(widget, *files[i], renderers[i], paint);
            }
        } else if (auto* image = dynamic_cast<ui::ImageView*>(widget)) {
            visitOwned(image->getRenderer(), widget, paint);
            missingUnless(widget, image->getRenderFile(), image->getRenderer(), paint);
        } else if (auto* slider = dynamic_cast<ui::Slider*>(widget)) {
            visitOwned(slider->getBarRenderer(), widget, paint);
            missingUnless(widget, slider->getBarFile(), slider->getBarRenderer(), paint);
            visitOwned(slider->getProgressBarRenderer(), widget, paint);
            visitOwned(slider->getBallRenderer(), widget, paint);
        } else if (auto* bar = dynamic_cast<ui::LoadingBar*>(widget)) {
            visitOwned(bar->getRenderer(), widget, paint);
            missingUnless(widget, bar->getRenderFile(), bar->getRenderer(), paint);
        } else if (auto* text = dynamic_cast<ui::Text*>(widget)) {
            visitOwned(text->getLabel(), widget, paint);
        } else if (auto* field = dynamic_cast<ui::TextField*>(widget)) {
            visitOwned(field->getRenderer(), widget, paint);
        } else if (auto* atlas = dynamic_cast<ui::TextAtlas*>(widget)) {
            visitOwned(atlas->getRenderer(), widget, paint);
        } else if (auto* edit = dynamic_cast<ui::EditBox*>(widget)) {
            paintEditBox(edit, paint);
        } else if (auto* web = dynamic_cast<ui::WebView*>(widget)) {
            paintWebView(web, paint);
        } else if (auto* layout = dynamic_cast<ui::Layout*>(widget)) {
            paintLayoutBackground(layout, paint);
        }
    }

    void paintLayoutBackground(ui::Layout* layout, const Paint& paint) {
        using Type = ui::Layout::BackgroundColorType;
        const Size size = layout->getContentSize();
        const Look look = lookOf(layout, paint);
        const float alpha = look.alpha * layout->getBackgroundColorOpacity() / 255.0f;
        if (layout->getBackgroundColorType() == Type::SOLID) {
            fillRect(cr_, size, layout->getBackgroundColor(), alpha, look, paint.shapeOnly);
        } else if (layout->getBackgroundColorType() == Type::GRADIENT) {
            const Color3B& from = layout->getBackgroundStartColor();
            const Color3B& to = layout->getBackgroundEndColor();
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, size.height, 0, 0);
            cairo_pattern_add_color_stop_rgba(gradient, 0, from.r / 255.0, from.g / 255.0, from.b / 255.0,
                                              alpha);
            cairo_pattern_add_color_stop_rgba(gradient, 1, to.r / 255.0, to.g / 255.0, to.b / 255.0, alpha);
            cairo_rectangle(cr_, 0, 0, size.width, size.height);
            cairo_set_source(cr_, gradient);
            cairo_fill(cr_);
            cairo_pattern_destroy(gradient);
        }
        visitOwned(layout->getBackgroundImageRenderer(), layout, paint);
        missingUnless(layout, layout->getBackgroundImageFile(), layout->getBackgroundImageRenderer(), paint);
    }

    void paintEditBox(ui::EditBox* edit, const Paint& paint) {
        visitOwned(edit->getBackgroundSprite(), edit, paint);
        if (paint.shapeOnly) return;
        const bool placeholder = edit->getText().empty();
        std::string shown = placeholder ? edit->getPlaceholder() : edit->getText();
        if (!placeholder && edit->getInputFlag() == ui::EditBox::InputFlag::PASSWORD) {
            shown.assign(FontMetrics::decodeUtf8(edit->getText()).size(), '*');
        }
        const Size size = edit->getContentSize();
        TextBlock block;
        block.font = placeholder ? edit->getPlaceholderFontName() : edit->getFontName();
        block.fontSize =
            static_cast<float>(placeholder ? edit->getPlaceholderFontSize() : edit->getFontSize());
        if (block.fontSize <= 0.0f) block.fontSize = std::max(8.0f, size.height * 0.6f);
        block.lines = FontMetrics::layoutLines(shown, block.font, block.fontSize, 0.0f);
        // A small margin on each side, as the phone's text box has.
        const float margin = 4.0f;
        block.box = Size(std::max(0.0f, size.width - 2 * margin), size.height);
        block.hAlignment = edit->getTextHorizontalAlignment();
        block.vAlignment = TextVAlignment::CENTER;
        const Look look = lookOf(edit, paint);
        const Color4B& c = placeholder ? edit->getPlaceholderFontColor() : edit->getFontColor();
        setColor(cr_, Color4F(c), look);
        double r, g, b, a;
        cairo_pattern_get_rgba(cairo_get_source(cr_), &r, &g, &b, &a);
        block.color = Color4F(float(r), float(g), float(b), float(a));
        cairo_save(cr_);
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        cairo_clip(cr_);
        cairo_translate(cr_, margin, 0);
        TextPainter::paint(cr_, block);
        cairo_restore(cr_);
    }

    // A page shows its text as a reader sees it, wrapped to the view from the top;
    // before its text arrives, the address it is loading.
    void paintWebView(ui::WebView* web, const Paint& paint) {
        const Size size = web->getContentSize();
        // The page is drawn by the phone's browser over the scene: the node's colour
        // does not tint it.
        Look look = lookOf(web, paint);
        look.color = Color3B::WHITE;
        fillRect(cr_, size, Color3B(250, 250, 250), look.alpha, look, paint.shapeOnly);
        if (paint.shapeOnly) return;
        const bool page = !web->getPageText().empty();
        const float margin = page ? 24.0f : 8.0f;
        TextBlock block;
        block.font = "";
        block.fontSize = page ? 16.0f : 14.0f;
        block.lines = FontMetrics::layoutLines(page ? web->getPageText() : web->getURL(), "", block.fontSize,
                                               size.width - 2.0f * margin);
        block.box = Size(size.width - 2.0f * margin, size.height - margin);
        block.color = page ? Color4F(0.1f, 0.1f, 0.12f, look.alpha) : Color4F(0.3f, 0.3f, 0.3f, look.alpha);
        cairo_save(cr_);
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        cairo_clip(cr_);
        cairo_translate(cr_, margin, 0.0f);
        TextPainter::paint(cr_, block);
        cairo_restore(cr_);
    }

    // The inner picture, cut to the bar or the sweep that the percentage shows.
    void paintProgress(ProgressTimer* timer, const Paint& paint) {
        Node* inner = timer->getSprite();
        if (!inner) return;
        const float p = timer->getPercentage() / 100.0f;
        if (p <= 0.0f) return;
        const Size size = inner->getContentSize();
        cairo_save(cr_);
        if (timer->getType() == ProgressTimer::Type::BAR) {
            const Vec2& rate = timer->getBarChangeRate();
            const Vec2& mid = timer->getMidpoint();
            const float fx = (1.0f - rate.x) + rate.x * p;
            const float fy = (1.0f - rate.y) + rate.y * p;
            const float x0 = mid.x * (1.0f - fx);
            const float y0 = mid.y * (1.0f - fy);
            cairo_rectangle(cr_, x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
        } else if (p < 1.0f) {
            // From twelve o'clock, clockwise (counter-clockwise reversed).
            const Vec2& mid = timer->getMidpoint();
            const double cx = mid.x * size.width, cy = mid.y * size.height;
            const double radius = std::hypot(size.width, size.height) + 1.0;
            const double start = M_PI / 2.0;
            const double sweep = 2.0 * M_PI * p;
            cairo_move_to(cr_, cx, cy);
            if (timer->isReverseDirection())
                cairo_arc(cr_, cx, cy, radius, start, start + sweep);
            else
                cairo_arc_negative(cr_, cx, cy, radius, start, start - sweep);
            cairo_close_path(cr_);
        }
        if (p < 1.0f || timer->getType() == ProgressTimer::Type::BAR) cairo_clip(cr_);
        // The inner node sits in the timer's space at its own place.
        Paint innerPaint = paint;
        innerPaint.opacity *= timer->getDisplayedOpacity() / 255.0f;
        innerPaint.tint = multiply(timer->getDisplayedColor(), paint.tint);
        if (auto* sprite = dynamic_cast<Sprite*>(inner))
            paintSprite(cr_, sprite, innerPaint);
        else
            visit(inner, innerPaint);
        cairo_restore(cr_);
    }

    static void binarize(cairo_surface_t* mask, const ClippingNode* clip) {
        const int w = cairo_image_surface_get_width(mask);
        const int h = cairo_image_surface_get_height(mask);
        const int threshold =
            static_cast<int>(std::lround(std::max(0.0f, clip->getAlphaThreshold()) * 255.0f));
        unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t v;
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                int a = static_cast<int>(v >> 24) > threshold ? 255 : 0;
                if (clip->isInverted()) a = 255 - a;
                v = static_cast<std::uint32_t>(a) * 0x01010101u;
                std::memcpy(data + y * stride + 4 * x, &v, 4);
            }
        }
        cairo_surface_mark_dirty(mask);
    }

    // Children show only where the stencil is (or, inverted, is not).
    void visitClipped(ClippingNode* clip, const Paint& paint) {
        paintSelf(clip, paint);
        Node* stencil = clip->getStencil();
        // In the image's own pixels, whatever group is being drawn into now.
        const int w = width_;
        const int h = height_;
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        {
            cairo_t* mc = cairo_create(mask);
            cairo_matrix_t m;
            cairo_get_matrix(cr_, &m);
            cairo_set_matrix(mc, &m);
            Paint stencilPaint;
            stencilPaint.shapeOnly = clip->getAlphaThreshold() >= 1.0f;
            if (stencilPaint.shapeOnly) {
                // A stencil buffer has no soft edges; inverted, the shapes cut holes.
                cairo_set_antialias(mc, CAIRO_ANTIALIAS_NONE);
                if (clip->isInverted()) {
                    cairo_set_source_rgba(mc, 1, 1, 1, 1);
                    cairo_paint(mc);
                    cairo_set_operator(mc, CAIRO_OPERATOR_CLEAR);
                }
            }
            if (stencil) Walker(mc, w, h).visit(stencil, stencilPaint);
            cairo_destroy(mc);
        }
        // Stencil alpha above the threshold counts, the rest does not; a stencil
        // drawn as shapes is its own mask already.
        cairo_surface_flush(mask);
        if (clip->getAlphaThreshold() < 1.0f) binarize(mask, clip);
        cairo_push_group(cr_);

        for (Node* child : clip->getChildren()) visit(child, paint);
        cairo_pop_group_to_source(cr_);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_mask_surface(cr_, mask, 0, 0);
        cairo_restore(cr_);
        cairo_surface_destroy(mask);
    }

    cairo_t* cr_;
    int width_;
    int height_;
};

}  // namespace

Image SceneRenderer::renderRunningScene() const {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) return Image();
    return renderNode(scene, director->getWinSize());
}

Image SceneRenderer::renderNode(Node* root, const Size& area) const {
    Image image(static_cast<int>(std::lround(area.width * scale_)),
                static_cast<int>(std::lround(area.height * scale_)));
    renderInto(root, image);
    return image;
}

void SceneRenderer::renderInto(Node* root, Image& image) const {
    if (image.empty()) return;
    cairo_t* cr = cairo_create(image.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, clear_.r / 255.0, clear_.g / 255.0, clear_.b / 255.0, clear_.a / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Design points, origin at the lower left, y up.
    cairo_matrix_t m;
    cairo_matrix_init(&m, scale_, 0, 0, -scale_, 0, image.height());
    cairo_set_matrix(cr, &m);
    if (root) Walker(cr, image.width(), image.height()).visit(root, Paint());
    cairo_destroy(cr);
    cairo_surface_flush(image.surface());
}

}  // namespace render
}  // namespace engine

/*
 * Paints a scene graph into an image with Cairo. A render call clears the image, sets a matrix
 * from design points to pixels and starts a Walker at the root. The walker asks the bounds pass
 * for each node's boxes, skips what falls outside the image, and paints the rest by kind through
 * the free paint functions above it. Opacity, tint and the stencil flag travel down in a Paint,
 * which becomes a Look once a node's own displayed values are multiplied in. Renderers that
 * widgets keep outside their children, transitions and stencils start nested walks on the same
 * rules. Render textures use the same walker, with their pixels kept by the texture.
 */
#include "engine/render/SceneRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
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
#include "engine/render/SceneBounds.h"
#include "engine/render/TextPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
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
    // Multiplied into the node's displayed opacity, so 1 leaves that as it is.
    float opacity = 1.0f;
    // Multiplied channel by channel into the node's displayed colour; white changes nothing.
    Color3B tint = Color3B::WHITE;
    // When set, pictures and labels become solid rectangles in opaque white, and placeholders are
    // left out, because the result serves as a mask and not as something to see.
    bool shapeOnly = false;
};

// The final values one node is painted with: the graph's displayed ones and the inherited Paint
// already multiplied together. Whoever holds a Look must not apply the Paint a second time.
struct Look {
    float alpha;
    Color3B color;
    ShaderKind shader;
};

// Treats 255 as one, so white is neutral. The division drops the fraction: 128 times 128 gives
// 16384 / 255 = 64.
Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B(static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
                   static_cast<std::uint8_t>(a.b * b.b / 255));
}

Look lookOf(const Node* node, const Paint& paint) {
    return Look{node->getDisplayedOpacity() / 255.0f * paint.opacity,
                multiply(node->getDisplayedColor(), paint.tint), shaderKindOf(node->getShaderKind())};
}

// Adds the node's own transform to the current matrix, so the context must already be in the
// parent's space. It saves nothing; the caller brackets it with cairo_save and cairo_restore.
void transformTo(cairo_t* cr, const Node* node) {
    const AffineTransform t = node->getNodeToParentTransform();
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &m);
}

// Flat colours get their shader effect here by arithmetic, while pictures get it as shaded copies
// of their pixels. Grey is the plain mean of the channels: (0.9, 0.3, 0.3) becomes 0.5 in all
// three. Kinds other than grey and inverted leave the colour alone, and alpha is not touched by
// any of them.
void setColor(cairo_t* cr, float r, float g, float b, float a, ShaderKind shader) {
    if (shader == ShaderKind::GREY)
        r = g = b = (r + g + b) / 3.0f;
    else if (shader == ShaderKind::INVERTED)
        r = 1.0f - r, g = 1.0f - g, b = 1.0f - b;
    cairo_set_source_rgba(cr, r, g, b, a);
}

// The tint is applied before the shader, and the order shows: white tinted red and then inverted
// is cyan, while inverting first would give black.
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
    // Reported each time the box is painted, so a picture that stays missing is reported again on
    // the next frame.
    PictureStore::getInstance()->reportMissing(name);
    // A node whose picture never loaded often has no size. A box under one unit either way becomes
    // 80 by 40 units around its own origin, so the gap can still be seen.
    if (box.size.width < 1.0f || box.size.height < 1.0f)
        box = Rect(box.origin.x - 40, box.origin.y - 20, 80, 40);
    cairo_save(cr);
    cairo_rectangle(cr, box.origin.x, box.origin.y, box.size.width, box.size.height);
    cairo_set_source_rgba(cr, 0.85, 0.2, 0.75, 0.35 * alpha);
    // The path is kept so that the border strokes the same rectangle; the stroke then uses it up
    // and the diagonals start on an empty path.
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
    // A third of the box's height, held between 8 and 16: a 30 high box gets 10, a 90 high one
    // gets 16.
    const float size = std::max(8.0f, std::min(16.0f, box.size.height / 3.0f));
    text.lines = FontMetrics::layoutLines(baseName(name), "", size, box.size.width);
    text.font = "";
    text.fontSize = size;
    text.box = box.size;
    text.hAlignment = TextHAlignment::CENTER;
    text.vAlignment = TextVAlignment::CENTER;
    text.color = Color4F(1.0f, 1.0f, 1.0f, alpha);
    cairo_translate(cr, box.origin.x, box.origin.y);
    // The clip comes only now, for the name alone. Set earlier it would cut off the outer half of
    // the border, which is stroked centred on the box's edge.
    cairo_rectangle(cr, 0, 0, box.size.width, box.size.height);
    cairo_clip(cr);
    TextPainter::paint(cr, text);
    cairo_restore(cr);
}

// Part of a picture: `source` in the picture's pixels (top-left origin), drawn
// into `dest` in node space (lower-left origin).
struct Quad {
    // With `rotated` set, this is the area as stored, so its width and height are swapped against
    // the upright picture.
    Rect source;
    bool rotated = false;  // stored turned a quarter clockwise
    Rect dest;
    bool flipX = false;
    bool flipY = false;
};

// Maps the source rectangle onto the destination by changing the matrix, then fills a rectangle in
// the picture's own pixels. With `shapeOnly` the picture is not touched and may be null; otherwise
// it must be a valid surface, which stays the caller's.
void paintQuad(cairo_t* cr, cairo_surface_t* picture, const Quad& q, float alpha, bool shapeOnly) {
    // Zero sizes have to stop here: further down the sizes are divisors and scale factors, and a
    // zero would leave Cairo with a matrix it cannot invert.
    if (q.dest.size.width <= 0.0f || q.dest.size.height <= 0.0f) return;
    if (q.source.size.width <= 0.0f || q.source.size.height <= 0.0f) return;
    cairo_save(cr);
    const double w = q.dest.size.width, h = q.dest.size.height;
    // Moves to the top left corner of the destination, since the next line turns the y axis over
    // and the picture's rows start at the top.
    cairo_translate(cr, q.dest.origin.x, q.dest.origin.y + h);
    cairo_scale(cr, 1.0, -1.0);  // now y runs down, as in the picture
    // Mirrors inside the destination: after the scale by -1 the picture would lie to the left of
    // it, so the origin first moves to the right edge. The vertical flip does the same with the
    // height.
    if (q.flipX) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1.0, 1.0);
    }
    if (q.flipY) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1.0, -1.0);
    }
    // The whole destination counts as shape, including the parts where the picture is transparent.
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
        // Turns the stored picture back upright. The new x is y * w / sh and the new y is h - x *
        // h / sw. For a 30 by 50 sprite stored as 50 by 30 this is x' = y and y' = 50 - x, so the
        // stored right edge comes out on top.
        cairo_matrix_init(&m, 0, -h / sw, w / sh, 0, 0, h);
        cairo_transform(cr, &m);
    } else {
        cairo_scale(cr, w / sw, h / sh);
    }
    // The negative offset puts the source's corner at 0,0, where the rectangle below starts. Cairo
    // fixes the source to the matrix in force at this call, so it must come after all the
    // transforms.
    cairo_set_source_surface(cr, picture, -q.source.origin.x, -q.source.origin.y);
    // At the picture's border the bilinear filter also reads beyond it. Repeating the edge pixels
    // keeps it from mixing in transparency, which would fade the rim of a scaled picture.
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
    // A texture 200 pixels wide that measures 100 points gives 2. One without a width in points
    // counts as 1, which avoids dividing by zero.
    const Size points = texture->getContentSize();
    return points.width > 0.0f ? texture->getPixelsWide() / points.width : 1.0f;
}

// Texture rectangles are kept in points, while Cairo reads the surface in pixels; this is the step
// between them.
Rect toPixels(const Rect& r, float k) {
    return Rect(r.origin.x * k, r.origin.y * k, r.size.width * k, r.size.height * k);
}

// The pixels a render texture was drawn with, kept by its texture, with the shaded copies
// made of them.
class DrawnPixels : public Texture2D::Drawn {
public:
    // The copies belong to this object and are destroyed with it or by changed(). A surface
    // returned by surface() is borrowed: it must not be destroyed by the caller, nor kept across a
    // change.
    DrawnPixels(int width, int height) : image_(width, height) {}
    ~DrawnPixels() override { changed(); }
    Image& image() { return image_; }
    // Drops the shaded copies of what was drawn before.
    void changed() {
        for (auto& entry : shaded_) cairo_surface_destroy(entry.second);
        shaded_.clear();
    }
    // Makes a shaded copy the first time a shader and tint are asked for and returns the same copy
    // until changed(). Untouched white pixels come straight from the image without a copy, and an
    // empty image gives null.
    cairo_surface_t* surface(ShaderKind kind, const Color3B& tint) {
        if (image_.empty()) return nullptr;
        if (kind == ShaderKind::NORMAL && tint == Color3B::WHITE) return image_.surface();
        // Packs the shader kind into the top byte and the tint's red, green and blue below it, so
        // two different looks cannot share a key as long as the kind fits in eight bits.
        const std::uint32_t key = (static_cast<std::uint32_t>(kind) << 24) | (std::uint32_t(tint.r) << 16) |
                                  (std::uint32_t(tint.g) << 8) | tint.b;
        auto found = shaded_.find(key);
        if (found != shaded_.end()) return found->second;
        cairo_surface_t* copy = shadedCopy(image_.surface(), kind, tint);
        shaded_.emplace(key, copy);
        return copy;
    }

private:
    // The unshaded pixels, which the painter draws into directly. After a write the copies below
    // are stale until changed() has dropped them.
    Image image_;
    std::unordered_map<std::uint32_t, cairo_surface_t*> shaded_;
};

// The picture of a sprite, or null after a placeholder was drawn.
cairo_surface_t* pictureOf(cairo_t* cr, const Sprite* sprite, const Look& look, const Rect& box) {
    // A texture that carries drawn pixels is answered from them and the picture store is not
    // asked. Null from that branch comes without a placeholder, unlike a file that the store
    // cannot supply.
    const Texture2D* texture = sprite->getTexture();
    if (!texture) return nullptr;
    if (auto* drawn = dynamic_cast<DrawnPixels*>(texture->getDrawn()))
        return drawn->surface(look.shader, look.color);
    cairo_surface_t* picture =
        PictureStore::getInstance()->picture(texture->getPath(), look.shader, look.color);
    if (!picture) paintPlaceholder(cr, box, texture->getPath(), look.alpha);
    return picture;
}

// The picture a sprite asked for and did not get; empty when it shows one or asked for none.
std::string missingPictureOf(const Node* node) {
    // Only these two kinds remember the name of a picture they failed to get, so for other nodes
    // the answer is empty and a widget has to draw the placeholder itself.
    if (auto* sprite = dynamic_cast<const Sprite*>(node))
        return sprite->getTexture() ? std::string() : sprite->getTextureName();
    if (auto* nine = dynamic_cast<const Scale9Sprite*>(node))
        return nine->hasPicture() ? std::string() : nine->getMissingPicture();
    return std::string();
}

// Paints in the sprite's own space, with the transform already set by the caller. Without a
// texture it draws a placeholder if a name was asked for, and otherwise nothing.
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
    // A stencil shape needs no pixels, so the picture is not fetched at all. A null picture
    // therefore ends the function only when the sprite is meant to be seen.
    cairo_surface_t* picture = paint.shapeOnly ? nullptr : pictureOf(cr, sprite, look, box);
    if (!picture && !paint.shapeOnly) return;
    const Rect& rect = sprite->getTextureRect();
    const Vec2 offset = sprite->getFrameOffset();
    Quad q;
    const float k = pixelsPerPoint(texture);
    q.rotated = sprite->isTextureRectRotated();
    // The texture rectangle keeps the upright size even when the frame is stored turned, so width
    // and height are swapped to cover the stored area.
    q.source = toPixels(q.rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect, k);
    // A trimmed frame is smaller than the sprite; it is centred and then shifted by its offset.
    // With a 100 by 80 sprite, a 60 by 40 frame and an offset of (5, -3), it starts at (20 + 5, 20
    // - 3) = (25, 17).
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
    // The inner sprite is painted directly and not as a child in the walk, so the nine-slice's
    // opacity and colour are handed on through the Paint. lookOf then multiplies the sprite's own
    // values on top.
    inner.opacity *= node->getDisplayedOpacity() / 255.0f;
    inner.tint = multiply(node->getDisplayedColor(), paint.tint);
    Look look = lookOf(sprite, inner);
    // The grey state overrides whatever shader the inner sprite has, and must be set before the
    // picture is fetched, because the shader selects which copy is returned.
    if (node->getState() == Scale9Sprite::State::GRAY) look.shader = ShaderKind::GREY;
    const Rect box(0, 0, size.width, size.height);
    cairo_surface_t* picture = paint.shapeOnly ? nullptr : pictureOf(cr, sprite, look, box);
    if (!picture && !paint.shapeOnly) return;
    const Rect& rect = sprite->getTextureRect();
    const float k = pixelsPerPoint(sprite->getTexture());
    // Slicing is skipped when it is turned off and also when the frame is stored turned, since the
    // cuts below assume upright source columns and rows. The frame is then stretched over the
    // whole node.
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
    // Only the two inner cuts move. The outer ones stay on the node's own edges, so its size does
    // not change.
    for (int i = 1; i <= 2; ++i) {
        snap(&dx[i], true);
        // Rows count from the top while node space counts from the bottom.
        float fromBottom = size.height - dy[i];
        snap(&fromBottom, false);
        dy[i] = size.height - fromBottom;
    }
    // Neighbouring slices read the same entries of dx and dy for their common edge, so rounding a
    // cut moves both sides together and opens no gap.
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

// As a stencil a label counts with its whole content box, even when its string is empty, because
// that case is handled before the empty check. Otherwise the lines already laid out by the label
// are painted without measuring them again.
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
    // Only a label with a fixed height cuts its text. For the others a clip would slice off ink
    // that hangs over the measured box.
    if (label->getDimensions().height > 0.0f) {
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_clip(cr);
    }
    const Color4F c(label->getTextColor());
    // The text block wants a finished colour, so the tint and shader are worked out by setColor
    // and the result is read back from Cairo's source.
    setColor(cr, c, look);
    double r, g, b, a;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    block.color =
        Color4F(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    TextPainter::paint(cr, block);
    cairo_restore(cr);
}

// Each byte of the string selects one cell of a grid in the texture, counted from the start
// character in rows from the top left. Cells are laid side by side from x = 0 at their size in
// points.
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
    // At least one column, so the division and remainder below cannot fail when an item is wider
    // than the texture. A 160 point texture with 16 point items has 10 columns, and index 12 is
    // then column 2 of row 1.
    const int columns = std::max(1, static_cast<int>(texture->getContentSize().width / w));
    float x = 0.0f;
    for (unsigned char c : atlas->getString()) {
        const int index = static_cast<int>(c) - atlas->getStartCharMap();
        // A character before the start of the map draws nothing but still takes up its width, so
        // the ones after it keep their places.
        if (index >= 0) {
            Quad q;
            q.source = toPixels(Rect((index % columns) * w, (index / columns) * h, w, h), k);
            q.dest = Rect(x, 0, w, h);
            paintQuad(cr, picture, q, look.alpha, paint.shapeOnly);
        }
        x += w;
    }
}

// `alpha` is used in place of the one in `look`, so it must already contain it. The colour passed
// in is still tinted and shaded by the look.
void fillRect(cairo_t* cr, const Size& size, const Color3B& color, float alpha, const Look& look,
              bool shapeOnly) {
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    if (shapeOnly)
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
    else
        setColor(cr, Color4F(color, 1.0f), Look{alpha, look.color, look.shader});
    cairo_fill(cr);
}

// Replays the recorded primitives in order, later ones over earlier ones. Line widths are in the
// node's units, so they grow and shrink with its transform.
void paintDrawNode(cairo_t* cr, const DrawNode* node, const Paint& paint) {
    const Look look = lookOf(node, paint);
    using Kind = DrawNode::Kind;
    for (const DrawNode::Primitive& p : node->getPrimitives()) {
        const auto& pts = p.points;
        if (pts.empty()) continue;
        // As a stencil a primitive's colour does not matter, only whether it has any alpha; a
        // fully transparent one adds nothing to the mask.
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
        // A current point left from before would make cairo_arc draw a line from it to the start
        // of the circle.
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
                // A segment's radius is half its thickness, and its round caps reach that far past
                // both ends. Plain lines are one unit wide and end flat at their points.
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
                // The path stays for the border, which is painted second so that it covers the
                // edge of the fill.
                cairo_fill_preserve(cr);
                if (p.borderWidth > 0.0f) {
                    // Cairo centres a stroke on the path, so twice the width puts the full
                    // borderWidth outside the polygon and as much inside.
                    cairo_set_line_width(cr, 2.0 * p.borderWidth);
                    source(p.borderColor);
                    cairo_stroke(cr);
                }
                // Without a border nothing has used up the path that the fill kept, so it is
                // dropped here.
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

// Walks a subtree and paints it into one context. The context belongs to the caller, and its
// matrix on entry is the space of the parent of the node handed to visit. The width and height are
// in the pixels which that matrix leads to; culling and stencil masks both rely on this.
class Walker {
public:
    // `width` x `height`: the image's pixels, the size of stencil masks.
    Walker(cairo_t* cr, int width, int height) : cr_(cr), width_(width), height_(height) {}

    // Children below zero, the node, then the rest. A block chain nests one node per block:
    // the open nodes are kept in a list, not on the stack. A node that paints nothing
    // in the image is skipped, and so is a subtree that paints nothing in it.
    void visit(Node* top, const Paint& paint) {
        // One node whose children are still being walked. `next` is the child to enter next and
        // `painted` tells whether the node has had its own turn; together they stand in for the
        // return address of a recursive call.
        struct Open {
            Node* node;
            Kind kind;
            std::size_t next;
            bool painted;
            bool clipped;
            bool shows;   // paints something in the image itself
            bool toggle;  // a switch, whose mask is no child to paint
        };
        // Painting a node can start another visit while this one still reads its list. Each nested
        // walk therefore leases a vector of its own, and since the pool holds them by pointer,
        // adding a level does not move the ones in use.
        thread_local Pool<Drawn> drawnPool;
        Pool<Drawn>::Lease lease(drawnPool);
        std::vector<Drawn>& drawn = *lease;
        cairo_matrix_t cm;
        cairo_get_matrix(cr_, &cm);
        // The context's matrix goes in field by field, so the boxes come back in the image's
        // pixels. The list is in walking order, and `cursor` below is the only link between an
        // entry and its node.
        boundsOf(top, Affine{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0}, &drawn);
        std::size_t cursor = 0;
        std::vector<Open> open;
        auto enter = [&](Node* node) {
            // A node scaled to nothing shows nothing, nor do its children; Cairo would take its
            // singular matrix as an error and draw nothing more of the frame.
            AffineTransform t;
            // The cursor may move only for nodes the bounds pass counted too, so both have to use
            // this same test. A node skipped here leaves no entry behind.
            if (!entered(node, &t)) return;
            Drawn boxes{Box::everywhere(), Box::everywhere(), 1};
            // Should the list run out, the boxes stay infinite, and the node is painted rather
            // than dropped.
            if (cursor < drawn.size()) boxes = drawn[cursor];
            ++cursor;
            if (!inImage(boxes.subtree)) {
                // Steps over the entries of everything below the skipped node. If its entry is at
                // 3 with a size of 5, the cursor is already at 4 and moves on to 8, the next node
                // outside this subtree.
                cursor += boxes.size - 1;
                return;
            }
            cairo_save(cr_);
            transformTo(cr_, node);
            const Facts& f = factsOf(node);
            // The children of a stencil clipping node have no entries in this list. visitClipped
            // walks each with its own bounds, so the node is finished here and not opened.
            if (f.clipping) {
                visitClipped(static_cast<ClippingNode*>(node), paint);
                cairo_restore(cr_);
                return;
            }
            // A clipping widget cuts itself and everything in it to its frame.
            const bool clipped = clipsChildren(node, f);
            if (clipped) {
                // A second save on top of the one for the transform. `clipped` records it, so that
                // closing the node restores as often as it saved.
                cairo_save(cr_);
                const Size size = node->getContentSize();
                cairo_rectangle(cr_, 0, 0, size.width, size.height);
                cairo_clip(cr_);
            }
            open.push_back(
                {node, f.kind, 0, false, clipped, inImage(boxes.own), f.clip == ClipFamily::SWITCH});
        };
        enter(top);
        while (!open.empty()) {
            // This reference dies when enter() adds to `open`, since the vector may move. Nothing
            // may use it after enter(child), which is why the loop continues straight away.
            Open& at = open.back();
            const NodeList& children = at.node->getChildren();
            // The node's turn comes before the first child at zero or above, or after the last
            // child if there is none. Children at -1, 0 and 2 give the order -1, node, 0, 2. The
            // loop does not sort, so it relies on the list being in z order.
            if (!at.painted && (at.next >= children.size() || children[at.next]->getLocalZOrder() >= 0)) {
                // A node outside the image still counts as painted, so that its children, which
                // may reach into the image, are walked.
                if (at.shows) paintSelf(at.node, at.kind, paint);
                at.painted = true;
            }
            if (at.next < children.size()) {
                Node* child = children[at.next++];
                // A switch's mask is its outline, not a picture of its own.
                const bool mask = at.painted && at.toggle &&
                                  child == static_cast<ui::ControlSwitch*>(at.node)->getMaskSprite();
                if (!mask) enter(child);
                continue;
            }
            // Undoes the saves in reverse, the frame clip first and then the transform, which
            // leaves the context in the parent's space for the next sibling.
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
        // An image 100 pixels wide takes in boxes that start at up to 102 and leaves out one that
        // starts at 103. An empty box has no place and is refused first.
        return !box.empty() && box.x1 >= -margin && box.y1 >= -margin && box.x0 <= width_ + margin &&
               box.y0 <= height_ + margin;
    }

    // A renderer a widget keeps outside its children, drawn in its space.
    void visitOwned(Node* owned, const Node* owner, const Paint& paint) {
        // The graph's cascade runs through children, so a renderer kept beside them would miss its
        // owner's look; it is multiplied in here. The context must be in the owner's space, since
        // visit adds only the renderer's own transform.
        if (!owned) return;
        Paint inner = paint;
        inner.opacity *= owner->getDisplayedOpacity() / 255.0f;
        inner.tint = multiply(owner->getDisplayedColor(), paint.tint);
        visit(owned, inner);
    }

    // A widget's picture that was asked for and could not be loaded.
    void missing(const Node* owner, const std::string& file, const Node* renderer, const Paint& paint) {
        // A hidden renderer asks for no placeholder: a button's pressed picture is not missed
        // while the button is up. A widget with no renderer at all still gets the box when a file
        // was named.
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

    // The casts are unchecked and rely on `kind` coming from factsOf for this same node. The
    // context is already in the node's space and clipped to its frame where that applies.
    void paintSelf(Node* node, Kind kind, const Paint& paint) {
        switch (kind) {
            case Kind::NONE:
                break;
            case Kind::TRANSITION: {
                auto* transition = static_cast<TransitionScene*>(node);
                // The scene painted second covers the first, so the flag only decides the order.
                // Each is walked with its own transform, which is how their movement during the
                // transition shows.
                Scene* below =
                    transition->isInSceneOnTop() ? transition->getOutScene() : transition->getInScene();
                Scene* above =
                    transition->isInSceneOnTop() ? transition->getInScene() : transition->getOutScene();
                visit(below, paint);
                visit(above, paint);
                break;
            }
            case Kind::SPRITE:
                paintSprite(cr_, static_cast<Sprite*>(node), paint);
                break;
            case Kind::SCALE9:
                paintScale9(cr_, static_cast<Scale9Sprite*>(node), paint);
                break;
            case Kind::LABEL:
                paintLabel(cr_, static_cast<Label*>(node), paint);
                break;
            case Kind::ATLAS:
                paintAtlas(cr_, static_cast<LabelAtlas*>(node), paint);
                break;
            case Kind::LAYER_COLOR: {
                auto* layer = static_cast<LayerColor*>(node);
                const Look look = lookOf(layer, paint);
                // The layer's colour is already in the look, so the fill itself is white; passing
                // the colour again would multiply it by itself.
                fillRect(cr_, layer->getContentSize(), Color3B::WHITE, look.alpha, look, paint.shapeOnly);
                break;
            }
            case Kind::DRAW:
                paintDrawNode(cr_, static_cast<DrawNode*>(node), paint);
                break;
            case Kind::PROGRESS:
                paintProgress(static_cast<ProgressTimer*>(node), paint);
                break;
            case Kind::BUTTON:
            case Kind::CHECK_BOX:
            case Kind::IMAGE_VIEW:
            case Kind::SLIDER:
            case Kind::LOADING_BAR:
            case Kind::TEXT:
            case Kind::TEXT_FIELD:
            case Kind::TEXT_ATLAS:
            case Kind::EDIT_BOX:
            case Kind::WEB_VIEW:
            case Kind::LAYOUT:
                paintWidget(static_cast<ui::Widget*>(node), kind, paint);
                break;
        }
    }

    // `kind`: one of the widget kinds paintSelf hands on.
    void paintWidget(ui::Widget* widget, Kind kind, const Paint& paint) {
        if (kind == Kind::BUTTON) {
            auto* button = static_cast<ui::Button*>(widget);
            // The renderers and file names are matched by index, so both arrays must keep the same
            // order. All three are visited, and the walk leaves out the hidden ones, so the state
            // needs no test here.
            Scale9Sprite* renderers[] = {button->getRendererNormal(), button->getRendererPressed(),
                                         button->getRendererDisabled()};
            const std::string* files[] = {&button->getNormalFile(), &button->getPressedFile(),
                                          &button->getDisabledFile()};
            for (int i = 0; i < 3; ++i) {
                visitOwned(renderers[i], widget, paint);
                missingUnless(widget, *files[i], renderers[i], paint);
            }
            // The title comes last, over whichever plate is showing.
            visitOwned(button->getTitleRenderer(), widget, paint);
        } else if (kind == Kind::CHECK_BOX) {
            auto* box = static_cast<ui::CheckBox*>(widget);
            // Drawn in this order so that the crosses lie over the backgrounds. As with the
            // button, the index pairs a renderer with its file, and the count in the loop has to
            // match both arrays.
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
        } else if (kind == Kind::IMAGE_VIEW) {
            auto* image = static_cast<ui::ImageView*>(widget);
            visitOwned(image->getRenderer(), widget, paint);
            missingUnless(widget, image->getRenderFile(), image->getRenderer(), paint);
        } else if (kind == Kind::SLIDER) {
            auto* slider = static_cast<ui::Slider*>(widget);
            // Bar, filled part, then ball, each over the one before. Only the bar has a
            // placeholder asked for here.
            visitOwned(slider->getBarRenderer(), widget, paint);
            missingUnless(widget, slider->getBarFile(), slider->getBarRenderer(), paint);
            visitOwned(slider->getProgressBarRenderer(), widget, paint);
            visitOwned(slider->getBallRenderer(), widget, paint);
        } else if (kind == Kind::LOADING_BAR) {
            auto* bar = static_cast<ui::LoadingBar*>(widget);
            visitOwned(bar->getRenderer(), widget, paint);
            missingUnless(widget, bar->getRenderFile(), bar->getRenderer(), paint);
        } else if (kind == Kind::TEXT) {
            auto* text = static_cast<ui::Text*>(widget);
            visitOwned(text->getLabel(), widget, paint);
        } else if (kind == Kind::TEXT_FIELD) {
            auto* field = static_cast<ui::TextField*>(widget);
            visitOwned(field->getRenderer(), widget, paint);
        } else if (kind == Kind::TEXT_ATLAS) {
            auto* atlas = static_cast<ui::TextAtlas*>(widget);
            visitOwned(atlas->getRenderer(), widget, paint);
        } else if (kind == Kind::EDIT_BOX) {
            auto* edit = static_cast<ui::EditBox*>(widget);
            paintEditBox(edit, paint);
        } else if (kind == Kind::WEB_VIEW) {
            auto* web = static_cast<ui::WebView*>(widget);
            paintWebView(web, paint);
        } else if (kind == Kind::LAYOUT) {
            auto* layout = static_cast<ui::Layout*>(widget);
            paintLayoutBackground(layout, paint);
        }
    }

    void paintLayoutBackground(ui::Layout* layout, const Paint& paint) {
        using Type = ui::Layout::BackgroundColorType;
        const Size size = layout->getContentSize();
        const Look look = lookOf(layout, paint);
        // The background has an opacity of its own on top of the node's: 128 on a fully opaque
        // layout gives about 0.5.
        const float alpha = look.alpha * layout->getBackgroundColorOpacity() / 255.0f;
        if (layout->getBackgroundColorType() == Type::SOLID) {
            fillRect(cr_, size, layout->getBackgroundColor(), alpha, look, paint.shapeOnly);
        } else if (layout->getBackgroundColorType() == Type::GRADIENT) {
            const Color3B& from = layout->getBackgroundStartColor();
            const Color3B& to = layout->getBackgroundEndColor();
            // Runs from the top edge to the bottom one, as y points up; stop 0, the start colour,
            // is therefore at the top.
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, size.height, 0, 0);
            cairo_pattern_add_color_stop_rgba(gradient, 0, from.r / 255.0, from.g / 255.0, from.b / 255.0,
                                              alpha);
            cairo_pattern_add_color_stop_rgba(gradient, 1, to.r / 255.0, to.g / 255.0, to.b / 255.0, alpha);
            cairo_rectangle(cr_, 0, 0, size.width, size.height);
            cairo_set_source(cr_, gradient);
            cairo_fill(cr_);
            // Only gives up this function's reference; the context holds its own for as long as
            // the pattern is its source.
            cairo_pattern_destroy(gradient);
        }
        // Visited after the colour, so the picture lies over it.
        visitOwned(layout->getBackgroundImageRenderer(), layout, paint);
        missingUnless(layout, layout->getBackgroundImageFile(), layout->getBackgroundImageRenderer(), paint);
    }

    // While the keyboard is open the phone shows the box's field: a plate in a shade the text
    // stands out from, with a border, whatever the box's own background (often none).
    void paintEditingField(ui::EditBox* edit, const Look& look, bool shapeOnly) {
        const Size size = edit->getContentSize();
        const Color4B& ink = edit->getFontColor();
        // Weighs the channels by how bright they look and picks the opposite plate. White ink
        // gives 255 and a dark plate; ink of (200, 0, 0) gives 59.8 and a light one.
        const bool lightInk = 0.299f * ink.r + 0.587f * ink.g + 0.114f * ink.b > 128.0f;
        // The border is 1.5 wide and centred on the path, so 0.75 of it lies outside. An inset of
        // 1 keeps it within the box.
        const float inset = 1.0f;
        // A quarter of the height at most, so the corners of a low box do not run into each other:
        // 16 high gives 4.
        const float r = std::min(6.0f, size.height / 4.0f);
        const float w = std::max(0.0f, size.width - 2 * inset), h = std::max(0.0f, size.height - 2 * inset);
        // Starts without a current point, so no line leads to the first arc. The arcs go round
        // from the lower right corner, and Cairo joins each to the next with the straight side
        // between them.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, inset + w - r, inset + r, r, -M_PI / 2, 0);
        cairo_arc(cr_, inset + w - r, inset + h - r, r, 0, M_PI / 2);
        cairo_arc(cr_, inset + r, inset + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr_, inset + r, inset + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr_);
        if (shapeOnly) {
            cairo_set_source_rgba(cr_, 1, 1, 1, 1);
            cairo_fill(cr_);
            return;
        }
        const Color4F plate =
            lightInk ? Color4F(0.08f, 0.09f, 0.12f, 0.92f) : Color4F(0.98f, 0.98f, 0.98f, 1.0f);
        setColor(cr_, plate, look);
        cairo_fill_preserve(cr_);
        const Color4F border =
            lightInk ? Color4F(0.85f, 0.87f, 0.9f, 1.0f) : Color4F(0.55f, 0.58f, 0.62f, 1.0f);
        setColor(cr_, border, look);
        cairo_set_line_width(cr_, 1.5);
        cairo_stroke(cr_);
    }

    // The caret after the text (the keyboard only adds and deletes at the end), or at the start
    // of an empty box, the height of a line.
    void paintCaret(ui::EditBox* edit, const TextBlock& block, bool placeholder, float margin,
                    const Look& look) {
        const Size size = edit->getContentSize();
        const float textWidth = placeholder || block.lines.empty() ? 0.0f : block.lines.front().width;
        float x = 0.0f;
        switch (block.hAlignment) {
            case TextHAlignment::CENTER:
                x = (block.box.width + (placeholder ? -textWidth : textWidth)) / 2.0f;
                break;
            case TextHAlignment::RIGHT:
                x = block.box.width;
                break;
            default:
                x = textWidth;
                break;
        }
        // The text was painted shifted by the margin, but that shift has been restored, so it is
        // added again. Text longer than the box leaves the caret at its end: in a 100 wide edit
        // box the inner width is 92, a 120 wide text is held to 92, and x becomes 92 + 4 + 1 = 97.
        x = std::min(std::max(x, 0.0f), block.box.width) + margin + 1.0f;
        const float line = std::min(size.height - 4.0f, FontMetrics::lineHeight(block.font, block.fontSize));
        // Two units wide with x in the middle, and centred vertically like the text. The height
        // was held to 4 less than the box's, so the caret stays clear of its border.
        cairo_rectangle(cr_, x - 1.0f, (size.height - line) / 2.0f, 2.0f, line);
        setColor(cr_, Color4F(edit->getFontColor()), look);
        cairo_fill(cr_);
    }

    // Paints background, editing plate, text and caret in that order, each over the last. For a
    // stencil only the first two count, so the function ends before the text.
    void paintEditBox(ui::EditBox* edit, const Paint& paint) {
        visitOwned(edit->getBackgroundSprite(), edit, paint);
        const bool editing = edit->isEditing();
        if (editing) paintEditingField(edit, lookOf(edit, paint), paint.shapeOnly);
        if (paint.shapeOnly) return;
        const bool placeholder = edit->getText().empty();
        std::string shown = placeholder ? edit->getPlaceholder() : edit->getText();
        if (!placeholder && edit->getInputFlag() == ui::EditBox::InputFlag::PASSWORD) {
            // One star for each decoded character and not for each byte: a two-byte letter counts
            // once. The placeholder is not a secret and is shown as written.
            shown.assign(FontMetrics::decodeUtf8(edit->getText()).size(), '*');
        }
        const Size size = edit->getContentSize();
        TextBlock block;
        block.font = placeholder ? edit->getPlaceholderFontName() : edit->getFontName();
        block.fontSize =
            static_cast<float>(placeholder ? edit->getPlaceholderFontSize() : edit->getFontSize());
        // Without a font size the text takes 0.6 of the box's height, but at least 8: a 40 high
        // box gives 24, a 10 high one gives 8.
        if (block.fontSize <= 0.0f) block.fontSize = std::max(8.0f, size.height * 0.6f);
        block.lines = FontMetrics::layoutLines(shown, block.font, block.fontSize, 0.0f);
        // A small margin on each side, as the phone's text box has.
        const float margin = 4.0f;
        block.box = Size(std::max(0.0f, size.width - 2 * margin), size.height);
        block.hAlignment = edit->getTextHorizontalAlignment();
        block.vAlignment = TextVAlignment::CENTER;
        const Look look = lookOf(edit, paint);
        const Color4B& c = placeholder ? edit->getPlaceholderFontColor() : edit->getFontColor();
        // Sets the colour only to read it back with tint and shader applied, as the label does;
        // the text painter gets it through the block.
        setColor(cr_, Color4F(c), look);
        double r, g, b, a;
        cairo_pattern_get_rgba(cairo_get_source(cr_), &r, &g, &b, &a);
        block.color = Color4F(float(r), float(g), float(b), float(a));
        cairo_save(cr_);
        // The clip is the whole box in the widget's space, so it must be set before the shift by
        // the margin. Long text may run into the margin but not past the box.
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
        cairo_clip(cr_);
        cairo_translate(cr_, margin, 0);
        TextPainter::paint(cr_, block);
        cairo_restore(cr_);
        if (editing) paintCaret(edit, block, placeholder, margin, look);
    }

    // A page shows its text as a reader sees it, wrapped to the view from the top;
    // before its text arrives, the address it is loading.
    void paintWebView(ui::WebView* web, const Paint& paint) {
        const Size size = web->getContentSize();
        // The page is drawn by the phone's browser over the scene: the node's colour
        // does not tint it.
        Look look = lookOf(web, paint);
        // Cleared before the first fill, so the plate keeps its near white under any node colour.
        // The alpha stays, and a fading view still fades.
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
        // The context is shifted sideways only. The top margin comes from the lower height: with y
        // up, the block's top edge lies `margin` below the view's. A 320 wide page has 320 - 48 =
        // 272 for its text.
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
        // At zero there is nothing to show, and the inner picture is not painted at all.
        if (p <= 0.0f) return;
        const Size size = inner->getContentSize();
        cairo_save(cr_);
        if (timer->getType() == ProgressTimer::Type::BAR) {
            const Vec2& rate = timer->getBarChangeRate();
            const Vec2& mid = timer->getMidpoint();
            // A rate of 1 lets the percentage set the whole width, a rate of 0 keeps it full. At
            // 25 percent that is 0.25 or 1.
            const float fx = (1.0f - rate.x) + rate.x * p;
            const float fy = (1.0f - rate.y) + rate.y * p;
            // The hidden part is shared out by the midpoint. With a quarter shown, a midpoint of 0
            // starts at 0 and grows to the right, while 0.5 starts at 0.375 and grows both ways.
            const float x0 = mid.x * (1.0f - fx);
            const float y0 = mid.y * (1.0f - fy);
            cairo_rectangle(cr_, x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
        } else if (p < 1.0f) {
            // From twelve o'clock, clockwise (counter-clockwise reversed).
            const Vec2& mid = timer->getMidpoint();
            const double cx = mid.x * size.width, cy = mid.y * size.height;
            // The picture's diagonal and a little more, so from a midpoint inside the picture the
            // pie reaches past the farthest corner and its round edge does not show.
            const double radius = std::hypot(size.width, size.height) + 1.0;
            const double start = M_PI / 2.0;
            const double sweep = 2.0 * M_PI * p;
            cairo_move_to(cr_, cx, cy);
            // With y up, cairo_arc runs counter-clockwise and cairo_arc_negative clockwise. A
            // quarter runs from 90 degrees down to 0, from twelve o'clock to three.
            if (timer->isReverseDirection())
                cairo_arc(cr_, cx, cy, radius, start, start + sweep);
            else
                cairo_arc_negative(cr_, cx, cy, radius, start, start - sweep);
            cairo_close_path(cr_);
        }
        // A full sweep built no path, and clipping to an empty path would hide everything, so that
        // case goes without a clip. A bar always has its rectangle.
        if (p < 1.0f || timer->getType() == ProgressTimer::Type::BAR) cairo_clip(cr_);
        // The inner node sits in the timer's space at its own place.
        Paint innerPaint = paint;
        innerPaint.opacity *= timer->getDisplayedOpacity() / 255.0f;
        innerPaint.tint = multiply(timer->getDisplayedColor(), paint.tint);
        // A sprite is painted straight in the timer's space, without its own transform, so it
        // starts at 0,0 as the clip above does. Other nodes go through visit, which applies
        // theirs.
        if (auto* sprite = dynamic_cast<Sprite*>(inner))
            paintSprite(cr_, sprite, innerPaint);
        else
            visit(inner, innerPaint);
        cairo_restore(cr_);
    }

    // Turns the mask into fully on or fully off, pixel by pixel. The caller must flush the surface
    // first, since its memory is read and written here behind Cairo's back.
    static void binarize(cairo_surface_t* mask, const ClippingNode* clip) {
        const int w = cairo_image_surface_get_width(mask);
        const int h = cairo_image_surface_get_height(mask);
        // Strictly above the threshold counts. A threshold of 0.5 becomes 128, so an alpha of 128
        // is off and 129 is on; a negative one is raised to 0, where the slightest alpha is on.
        const int threshold =
            static_cast<int>(std::lround(std::max(0.0f, clip->getAlphaThreshold()) * 255.0f));
        unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t v;
                // An ARGB32 pixel is one 32-bit value in the machine's byte order with alpha in
                // the top byte. Reading it whole gives the right alpha on any machine, which
                // picking out a byte would not.
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                int a = static_cast<int>(v >> 24) > threshold ? 255 : 0;
                if (clip->isInverted()) a = 255 - a;
                // Repeats the value in all four bytes. The colours are premultiplied and may not
                // exceed the alpha, so they are set along with it.
                v = static_cast<std::uint32_t>(a) * 0x01010101u;
                std::memcpy(data + y * stride + 4 * x, &v, 4);
            }
        }
        // Tells Cairo that the pixels were changed directly; otherwise it might go on using an
        // older state of them.
        cairo_surface_mark_dirty(mask);
    }

    // Children show only where the stencil is (or, inverted, is not).
    void visitClipped(ClippingNode* clip, const Paint& paint) {
        // The node's own picture, if it has one, is painted before the group opens and so is not
        // cut by the stencil.
        paintSelf(clip, factsOf(clip).kind, paint);
        Node* stencil = clip->getStencil();
        // In the image's own pixels, whatever group is being drawn into now.
        const int w = width_;
        const int h = height_;
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        {
            cairo_t* mc = cairo_create(mask);
            cairo_matrix_t m;
            cairo_get_matrix(cr_, &m);
            // The context already has the clipping node's transform, and the mask takes it over,
            // so stencil and children meet in the same pixels.
            cairo_set_matrix(mc, &m);
            Paint stencilPaint;
            // At a threshold of 1 or more no alpha could lie above it, so this case switches to
            // whole shapes in place of pixel values.
            stencilPaint.shapeOnly = clip->getAlphaThreshold() >= 1.0f;
            if (stencilPaint.shapeOnly) {
                // A stencil buffer has no soft edges; inverted, the shapes cut holes.
                cairo_set_antialias(mc, CAIRO_ANTIALIAS_NONE);
                if (clip->isInverted()) {
                    // Starts with everything showing and lets each shape clear its own area. This
                    // does the inversion here, as binarize is not run for shapes.
                    cairo_set_source_rgba(mc, 1, 1, 1, 1);
                    cairo_paint(mc);
                    cairo_set_operator(mc, CAIRO_OPERATOR_CLEAR);
                }
            }
            // A separate walker over the mask's context, with the same size, so culling works in
            // the same pixels. Without a stencil the mask stays blank: nothing shows, or
            // everything when inverted.
            if (stencil) Walker(mc, w, h).visit(stencil, stencilPaint);
            cairo_destroy(mc);
        }
        // Stencil alpha above the threshold counts, the rest does not; a stencil
        // drawn as shapes is its own mask already.
        cairo_surface_flush(mask);
        if (clip->getAlphaThreshold() < 1.0f) binarize(mask, clip);
        // The children are collected off screen and masked once as a whole. Masking each alone
        // would let a lower one show through along partly transparent edges differently from the
        // finished picture.
        cairo_push_group(cr_);

        // Each child is walked as the top of its own subtree, with its bounds worked out from the
        // matrix now in force.
        for (Node* child : clip->getChildren()) visit(child, paint);
        cairo_pop_group_to_source(cr_);
        cairo_save(cr_);
        // The mask is in image pixels, so it is laid on without a transform. The group became the
        // source under the earlier matrix and stays where it was drawn.
        cairo_identity_matrix(cr_);
        cairo_mask_surface(cr_, mask, 0, 0);
        cairo_restore(cr_);
        cairo_surface_destroy(mask);
    }

    cairo_t* cr_;
    int width_;
    int height_;
};

// Draws render textures: the texture covers the screen's points from its lower left, its
// rows kept bottom first as a GPU keeps them.
class TexturePainter : public RenderTexture::Painter {
public:
    void clear(RenderTexture& target, const Color4F& color) override {
        DrawnPixels* drawn = pixelsOf(target);
        if (!drawn) return;
        cairo_t* cr = cairo_create(drawn->image().surface());
        // Replaces the pixels, alpha included. Blending would leave the old picture showing
        // through a transparent clear colour.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(drawn->image().surface());
    }
    // Draws over what the texture already holds, so several nodes can be collected in it; clear()
    // is what starts afresh.
    void draw(RenderTexture& target, Node& node) override {
        DrawnPixels* drawn = pixelsOf(target);
        if (!drawn) return;
        Image& image = drawn->image();
        const Size points = target.getContentSize();
        if (points.width <= 0.0f || points.height <= 0.0f) return;
        cairo_t* cr = cairo_create(image.surface());
        // Points to pixels with y up: row 0 is the bottom.
        cairo_matrix_t m;
        // No flip here, unlike the screen image, whose y scale is negative. A 200 pixel high
        // texture of 100 points puts y = 10 in row 20, counted from the bottom.
        cairo_matrix_init(&m, image.width() / points.width, 0, 0, image.height() / points.height, 0, 0);
        cairo_set_matrix(cr, &m);
        // The walker adds only the node's own transform, so those of the nodes above it have to be
        // in the matrix first for it to land where it stands in the world.
        if (const Node* parent = node.getParent()) {
            const AffineTransform t = parent->getNodeToWorldTransform();
            cairo_matrix_t p;
            cairo_matrix_init(&p, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_transform(cr, &p);
        }
        Walker(cr, image.width(), image.height()).visit(&node, Paint());
        cairo_destroy(cr);
        cairo_surface_flush(image.surface());
    }

private:
    // The texture's pixels, transparent at first.
    static DrawnPixels* pixelsOf(RenderTexture& target) {
        Texture2D* texture = target.getTexture();
        if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return nullptr;
        auto* drawn = dynamic_cast<DrawnPixels*>(texture->getDrawn());
        if (!drawn) {
            auto made = std::make_unique<DrawnPixels>(texture->getPixelsWide(), texture->getPixelsHigh());
            drawn = made.get();
            // The texture takes ownership, and the plain pointer stays good for as long as it
            // keeps this object. Later calls find the same pixels again through getDrawn().
            texture->setDrawn(std::move(made));
        }
        // Both callers are about to write, so the shaded copies are dropped here, once for both.
        // Surfaces handed out earlier are no longer valid after this.
        drawn->changed();
        return drawn;
    }
};

// Linked in, the renderer draws render textures too.
TexturePainter g_texturePainter;
// Runs during static initialisation. Objects in one source file are set up in the order they are
// written, so the painter above must stay before this line.
[[maybe_unused]] const bool g_texturePainterInstalled = (RenderTexture::setPainter(&g_texturePainter), true);

}  // namespace

// Renders the scene at the director's design size times the scale. With no running scene the
// result is an empty image, which callers have to expect.
Image SceneRenderer::renderRunningScene() const {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) return Image();
    return renderNode(scene, director->getWinSize());
}

Image SceneRenderer::renderNode(Node* root, const Size& area) const {
    // The size is rounded to whole pixels: 480 by 320 points at a scale of 1.5 give 720 by 480.
    Image image(static_cast<int>(std::lround(area.width * scale_)),
                static_cast<int>(std::lround(area.height * scale_)));
    renderInto(root, image);
    return image;
}

// Overwrites the whole image with the clear colour and then paints the node over it. A null root
// leaves just that colour, and an empty image is left alone. Only the root's own transform counts,
// not those of its parents.
void SceneRenderer::renderInto(Node* root, Image& image) const {
    if (image.empty()) return;
    cairo_t* cr = cairo_create(image.surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, clear_.r / 255.0, clear_.g / 255.0, clear_.b / 255.0, clear_.a / 255.0);
    cairo_paint(cr);
    // The clear had to replace the pixels; from here on nodes must blend with what is below them.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Design points, origin at the lower left, y up.
    cairo_matrix_t m;
    // Turns y over: a point at y lands on row height - scale * y. In a 480 pixel high image at
    // 1.5, y = 0 is the bottom edge and y = 320 the top one.
    cairo_matrix_init(&m, scale_, 0, 0, -scale_, 0, image.height());
    cairo_set_matrix(cr, &m);
    if (root) Walker(cr, image.width(), image.height()).visit(root, Paint());
    cairo_destroy(cr);
    // Finishes any drawing still pending, so the image's pixels can be read directly afterwards.
    cairo_surface_flush(image.surface());
}

}  // namespace render
}  // namespace engine

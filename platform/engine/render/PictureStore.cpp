/*
 * Loads PNG files into ARGB32 surfaces and keeps them, with their shaded and tinted variants,
 * until clear(). picture() looks up path, shader and tint; on a miss it decodes the plain picture
 * or derives the variant from the plain one, which it gets by calling itself. The store owns what
 * picture() returns, while shadedCopy() hands its result to the caller.
 */
#include "engine/render/PictureStore.h"

#include <cairo.h>

#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace render {

namespace {

struct KindName {
    const char* name;
    ShaderKind kind;
};

// The program names the engine's colour shaders are known by.
constexpr KindName kKinds[] = {
    {"ColorNormal", ShaderKind::NORMAL},
    {"ColorAvgBlackWhite", ShaderKind::GREY},
    {"ColorContrary", ShaderKind::INVERTED},
};

cairo_surface_t* decode(const std::string& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(loaded);
    const int h = cairo_image_surface_get_height(loaded);
    // A PNG without alpha may load in another format, so it is repainted as ARGB32, whose alpha
    // byte variant() reads.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, loaded, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    cairo_surface_flush(out);
    return out;
}

// A copy with the colour shader and the tint applied, in premultiplied pixels.
cairo_surface_t* variant(cairo_surface_t* base, ShaderKind kind, const Color3B& tint) {
    const int w = cairo_image_surface_get_width(base);
    const int h = cairo_image_surface_get_height(base);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const int inStride = cairo_image_surface_get_stride(base);
    const int outStride = cairo_image_surface_get_stride(out);
    const unsigned char* in = cairo_image_surface_get_data(base);
    unsigned char* dst = cairo_image_surface_get_data(out);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t v;
            std::memcpy(&v, in + y * inStride + 4 * x, 4);
            std::uint32_t a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
            // The tint goes in before the shader. Red 100 under alpha 128 and tint 128 becomes
            // 12800 / 255 = 50, and inverted 128 - 50 = 78.
            r = r * tint.r / 255;
            g = g * tint.g / 255;
            b = b * tint.b / 255;
            if (kind == ShaderKind::GREY) {
                r = g = b = (r + g + b) / 3;
            } else if (kind == ShaderKind::INVERTED) {
                // Premultiplied colour is at most alpha, so full brightness is a, not 255, and the
                // subtraction stays at or above 0.
                r = a - r;
                g = a - g;
                b = a - b;
            }
            v = (a << 24) | (r << 16) | (g << 8) | b;
            std::memcpy(dst + y * outStride + 4 * x, &v, 4);
        }
    }
    // Cairo must be told of pixels written directly into its memory.
    cairo_surface_mark_dirty(out);
    return out;
}

std::uint32_t tintKey(const Color3B& c) {
    // Packs (255, 128, 0) as 0xFF8000, so distinct tints get distinct keys.
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

}  // namespace

cairo_surface_t* shadedCopy(cairo_surface_t* base, ShaderKind kind, const Color3B& tint) {
    return variant(base, kind, tint);
}

ShaderKind shaderKindOf(const std::string& name) {
    for (const KindName& k : kKinds) {
        if (name == k.name) return k.kind;
    }
    return ShaderKind::NORMAL;
}

PictureStore* PictureStore::getInstance() {
    static PictureStore store;
    return &store;
}

PictureStore::~PictureStore() { clear(); }

// Drops the store's references, so a pointer from picture() must not be used afterwards unless its
// user took a reference. The missing names go too, and a picture still missing is logged again.
void PictureStore::clear() {
    for (auto& entry : surfaces_) {
        if (entry.second) cairo_surface_destroy(entry.second);
    }
    surfaces_.clear();
    missing_.clear();
}

cairo_surface_t* PictureStore::picture(const std::string& path, ShaderKind kind, const Color3B& tint) {
    const Key key(path, static_cast<int>(kind), tintKey(tint));
    auto found = surfaces_.find(key);
    if (found != surfaces_.end()) return found->second;
    cairo_surface_t* result = nullptr;
    if (kind == ShaderKind::NORMAL && tint == Color3B::WHITE) {
        result = decode(path);
        if (!result) reportMissing(path);
    } else if (cairo_surface_t* base = picture(path)) {
        result = variant(base, kind, tint);
    }
    // A null result is kept as well, so a file that failed is not decoded again before clear().
    surfaces_.emplace(key, result);
    return result;
}

void PictureStore::reportMissing(const std::string& name) {
    // insert() reports true only for a new name.
    if (missing_.insert(name).second)
        log("render: cannot draw picture \"%s\"; a placeholder shows instead", name.c_str());
}

}  // namespace render
}  // namespace engine

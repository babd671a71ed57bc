/*
 * Holds an ARGB32 cairo image surface and its size, loads and saves it as PNG and reads pixels
 * back for comparison. An Image owns its surface: moves hand it over and the destructor releases
 * it. A null surface_ is the empty image with size 0, and it stands for refused sizes and failed
 * loads, which give no error text of their own. maxChannelDifference() compares two images through
 * pixel().
 */
#include "engine/render/Image.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace render {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface, not null, and it still has to be destroyed.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    width_ = width;
    height_ = height;
}

// Takes over the caller's reference, which the destructor later drops.
Image::Image(cairo_surface_t* surface) : surface_(surface) {
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The members' initial values make this an empty image first, so the assignment has no surface to
// release.
Image::Image(Image&& other) noexcept { *this = std::move(other); }

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Image Image::readPng(const std::string& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return Image();
    }
    // Always ARGB32, whatever the file held.
    const int w = cairo_image_surface_get_width(loaded);
    const int h = cairo_image_surface_get_height(loaded);
    Image image(w, h);
    if (image.empty()) {
        cairo_surface_destroy(loaded);
        return image;
    }
    cairo_t* cr = cairo_create(image.surface_);
    cairo_set_source_surface(cr, loaded, 0, 0);
    // SOURCE copies the pixels, alpha included, instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    cairo_surface_flush(image.surface_);
    return image;
}

bool Image::writePng(const std::string& path) const {
    if (!surface_) return false;
    const std::string temporary = path + ".part";
    if (cairo_surface_write_to_png(surface_, temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

Pixel Image::pixel(int x, int y) const {
    Pixel p;
    // A point outside, or an empty image, gives the default pixel, all zero.
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return p;
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    p.a = static_cast<std::uint8_t>(v >> 24);
    auto unpremultiply = [&](std::uint32_t c) -> std::uint8_t {
        if (p.a == 0) return 0;
        // Half of alpha is added to round to the nearest value: with c 64 and alpha 128, (16320 +
        // 64) / 128 gives 128.
        return static_cast<std::uint8_t>((c * 255 + p.a / 2) / p.a);
    };
    p.r = unpremultiply((v >> 16) & 0xff);
    p.g = unpremultiply((v >> 8) & 0xff);
    p.b = unpremultiply(v & 0xff);
    return p;
}

bool Image::isUniform() const {
    // An empty image counts as uniform, and leaving here keeps the read of the first pixel below
    // off a null surface.
    if (!surface_) return true;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t first;
    std::memcpy(&first, data, 4);
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = data + y * stride;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            if (v != first) return false;
        }
    }
    return true;
}

int maxChannelDifference(const Image& a, const Image& b) {
    // Two empty images pass and give 0, as the loops do not run.
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = a.pixel(x, y);
            const Pixel q = b.pixel(x, y);
            // Colour matters in proportion to how much of it shows.
            const int da = std::abs(p.a - q.a);
            // Weighted by alpha: red 200 at alpha 128 against a fully clear pixel gives 25600 /
            // 255, which is 100.
            const int dr = std::abs(p.r * p.a - q.r * q.a) / 255;
            const int dg = std::abs(p.g * p.a - q.g * q.a) / 255;
            const int db = std::abs(p.b * p.a - q.b * q.a) / 255;
            for (int d : {da, dr, dg, db}) worst = d > worst ? d : worst;
        }
    }
    return worst;
}

}  // namespace render
}  // namespace engine

#pragma once
// A picture in memory: 32-bit pixels with premultiplied alpha, row 0 at the top.
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {
namespace render {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // An empty image when the file is missing or is not a PNG.
    static Image readPng(const std::string& path);
    // Writes through a temporary file renamed over the old one.
    bool writePng(const std::string& path) const;

    bool empty() const { return surface_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Un-premultiplied colour of one pixel; (0,0) is the top left.
    Pixel pixel(int x, int y) const;
    // True when every pixel has the colour of the first one.
    bool isUniform() const;

    cairo_surface_t* surface() const { return surface_; }

private:
    explicit Image(cairo_surface_t* surface);
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The largest difference of any channel over all pixels; -1 when the sizes differ.
int maxChannelDifference(const Image& a, const Image& b);

}  // namespace render
}  // namespace engine

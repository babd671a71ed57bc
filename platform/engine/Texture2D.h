#pragma once
// A picture the engine has loaded. The stand-in keeps the file it came from
// and the pixel size read from the file's header; nothing is decoded. Pixels
// drawn into it at run time (a render texture's) are kept for whoever draws
// them, opaque here.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Null when the bytes are not a PNG or JPEG picture.
    static Texture2D* createFromData(const std::string& path, const unsigned char* data, std::size_t size);
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh);

    Texture2D() = default;
    bool init(const std::string& path, int pixelsWide, int pixelsHigh);

    // Full path of the file.
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // Size in points: pixels divided by the director's content scale.
    Size getContentSize() const;
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
    }

    // Reads width and height from a PNG or JPEG header; false for anything else.
    static bool readImageSize(const unsigned char* data, std::size_t size, int* width, int* height);

    // What a painter drew into the texture, of the painter's own kind; null for none.
    class Drawn {
    public:
        virtual ~Drawn() = default;
    };
    Drawn* getDrawn() const { return drawn_.get(); }
    void setDrawn(std::unique_ptr<Drawn> drawn) { drawn_ = std::move(drawn); }

private:
    std::unique_ptr<Drawn> drawn_;
    std::string path_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
};

}  // namespace engine

#pragma once
// A rectangle of a texture that a sprite shows, with the trimming data of a
// sprite sheet. Rectangles are in points.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null when the picture cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // The whole picture.
    static SpriteFrame* create(const std::string& filename);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    // Full path of the picture.
    std::string getTextureName() const { return texture_ ? texture_->getPath() : std::string(); }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    // The untrimmed size; the sprite's content size.
    const Size& getOriginalSize() const { return originalSize_; }

    // The name the frame was made from: a file name as the caller gave it, or
    // the frame's name in the frame cache. Sprites report it as their picture.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Same picture and rectangle.
    bool isSameFrame(const SpriteFrame* other) const;
    SpriteFrame* clone() const;

private:
    RefPtr<Texture2D> texture_;
    std::string name_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine

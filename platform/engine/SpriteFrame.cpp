/*
 * Pairs a texture with the rectangle of it that a sprite shows. The overloads that take a file
 * name load the picture through TextureCache and then, like clone, end in createWithTexture, which
 * hands the values to init. The frame's name is set after creation, so a frame made straight from
 * a texture starts without one.
 */
#include "engine/SpriteFrame.h"

#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect);
    if (frame) frame->setName(filename);
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    // The size is in points: a picture 200 pixels wide at content scale 2 gives a rectangle 100
    // wide. This create asks the cache again, so one call records two requests for the name.
    return create(filename, Rect(Vec2::ZERO, texture->getContentSize()));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: no offset, and the original size is the rectangle's own.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAndInit<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

bool SpriteFrame::isSameFrame(const SpriteFrame* other) const {
    // Textures are compared by identity. Name, offset and original size are left out, so two
    // frames that differ just in trimming count as the same.
    return other && other->texture_.get() == texture_.get() && other->rect_.equals(rect_) &&
           other->rotated_ == rotated_;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* frame = createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
    if (frame) frame->setName(name_);
    return frame;
}

}  // namespace engine

/*
 * Builds sprites from files, textures or frames, changes the picture they show, and copies or
 * shares them between holders. The factories delete a sprite whose init fails and autorelease one
 * that succeeds. Picture changes end in setTextureRect, which drops the held frame and sets the
 * content size, so state that must survive is written after it. Copying first asks textureForCopy
 * which texture the copy would show; shareOrCopy then shares the source if that is the texture
 * already shown, and otherwise makes a new sprite.
 */
#include "engine/Sprite.h"

#include <new>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAndInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = new Sprite();
    if (sprite->initWithFile(filename)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* sprite = new Sprite();
    if (sprite->initWithFile(filename, rect)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* sprite = new Sprite();
    if (sprite->initWithTexture(texture, rect, rotated)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = new Sprite();
    if (sprite->initWithSpriteFrame(frame)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = new Sprite();
    if (sprite->initWithSpriteFrameName(name)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool Sprite::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    init();
    SharedString name;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename, name);
    if (!texture) return false;
    showWhole(texture, name);
    // Must follow showWhole, which clears the flag.
    fromFile_ = true;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    init();
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    // Cannot fail here, as its only failure is a null texture. It sets the name to the texture's
    // path and clears fromFile_, so both are written again afterwards.
    initWithTexture(texture, rect, false);
    textureName_ = filename;
    fromFile_ = true;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    init();
    if (!texture) return false;
    texture_ = texture;
    textureName_ = texture->getPath();
    frameName_.clear();
    frame_ = nullptr;
    fromFile_ = false;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    init();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return false;
    setSpriteFrame(frame);
    // setSpriteFrame has just stored the frame's own name and cleared frameName_; the requested
    // name replaces both.
    textureName_ = name;
    frameName_ = name;
    return true;
}

bool Sprite::setTexture(const std::string& filename) {
    SharedString name;
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename, name);
    if (!texture) {
        texture_ = nullptr;
        frame_ = nullptr;
        // Keeps the requested name although nothing is shown. A name without a texture is how
        // copyable() recognises a missing picture and refuses to copy it.
        textureName_ = filename;
        frameName_.clear();
        setTextureRect(Rect::ZERO);
        return false;
    }
    showWhole(texture, name);
    fromFile_ = true;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Leaves fromFile_ false, so copies reuse this texture instead of asking the cache by name.
    showWhole(texture, texture ? texture->getPath() : std::string());
}

void Sprite::showWhole(Texture2D* texture, const SharedString& name) {
    texture_ = texture;
    fromFile_ = false;
    frame_ = nullptr;
    frameName_.clear();
    textureName_ = name;
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Leaves the texture, its name and fromFile_ alone. The content size comes from untrimmedSize, not
// the rectangle: a 30x20 rectangle trimmed from a 40x40 picture gives a 40x40 sprite.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    frame_ = nullptr;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The argument may be the very frame held by frame_, which setTextureRect releases before the
    // last line stores it again.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    fromFile_ = false;
    textureName_ = frame->getName().empty() ? frame->getTextureName() : frame->getName();
    frameName_.clear();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame_ = frame;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    textureName_ = frameName;
    frameName_ = frameName;
    return true;
}

// Builds the frame on first request and keeps it until the picture or rectangle changes. While it
// is held, copyable() is false, even for a sprite set by file.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!frame_ && texture_) {
        frame_ =
            SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, Vec2::ZERO, contentSize_);
        if (frame_) frame_->setName(textureName_);
    }
    return frame_.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle, not identity, so two frame objects cutting the same area
    // both count as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect().equals(rect_);
}

Node* Sprite::cloneSelf() const { return copyExact(*this); }

Sprite::Sprite(const Sprite& from, bool& copied) : Node(from, copied) {
    Texture2D* texture = nullptr;
    // A failed node copy skips the texture lookup. When copied comes back false the picture fields
    // keep their defaults, and the object must be discarded.
    if (!copied || !from.textureForCopy(texture)) {
        copied = false;
        return;
    }
    copyPicture(from, texture);
}

// Does not carry over frame_ or frameName_; the callers reach it through onlyAPicture(), which
// requires both to be empty.
Sprite::Sprite(const Sprite& from, Texture2D* texture, bool& copied)
    : Node(from, copied),
      texture_(texture),
      textureName_(from.textureName_),
      textureNumber_(from.textureNumber_),
      rect_(from.rect_),
      rectRotated_(from.rectRotated_),
      fromFile_(from.fromFile_),
      flippedX_(from.flippedX_),
      flippedY_(from.flippedY_) {}

bool Sprite::copyable() const { return !frame_ && frameName_.empty() && (texture_ || textureName_.empty()); }

bool Sprite::textureForCopy(Texture2D*& texture) const {
    texture = texture_.get();
    if (!fromFile_) return true;
    // The name may mean another picture by now (a new skin, another
    // content scale); only a whole picture of the same size is copied.
    texture = TextureCache::getInstance()->addImageQuietly(textureName_, textureNumber_);
    // A sprite cut to 32x32 from a 64x64 file fails the size test and is not copied. Callers must
    // ignore the texture written here when the result is false.
    return texture && texture->getContentSize() == contentSize_ && rect_ == Rect(Vec2::ZERO, contentSize_) &&
           !rectRotated_;
}

void Sprite::copyPicture(const Sprite& from, Texture2D* texture) {
    texture_ = texture;
    textureName_ = from.textureName_;
    textureNumber_ = from.textureNumber_;
    rect_ = from.rect_;
    rectRotated_ = from.rectRotated_;
    flippedX_ = from.flippedX_;
    flippedY_ = from.flippedY_;
    fromFile_ = from.fromFile_;
}

Sprite* Sprite::copyShowing(Texture2D* texture) const {
    bool copied = true;
    // Gives null when memory runs out, which callers treat like a failed copy.
    Sprite* copy = new (std::nothrow) Sprite(*this, texture, copied);
    if (copy && !copied) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool Sprite::onlyAPicture() const {
    // The exact type is required because a subclass may hold state that a plain Sprite copy would
    // lose.
    return typeid(*this) == typeid(Sprite) && copyable() && children_.empty() && !firstComponent_ &&
           !carriesExtras();
}

Sprite* Sprite::copyShown() const { return onlyAPicture() ? copyShowing(texture_.get()) : nullptr; }

bool Sprite::shareOrCopyStamping(RefPtr<Sprite>& into, const Sprite& from, bool& shared, ShareStamp& stamp) {
    TextureCache* textures = TextureCache::getInstance();
    // Lookup generation and scale are read before asking, so if either moves meanwhile, the stamp
    // no longer matches and the next call asks again.
    const std::uint64_t lookups = FileUtils::getInstance()->getLookupGeneration();
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Cleared first, so a failure or a real copy leaves a stamp that matches no sprite; only
    // shared answers are remembered.
    stamp.sprite = nullptr;
    if (!shareOrCopy(into, from, shared)) return false;
    if (shared) stamp = ShareStamp{&from, lookups, textures->getDropGeneration(), scale};
    return true;
}

bool Sprite::shareOrCopy(RefPtr<Sprite>& into, const Sprite& from, bool& shared) {
    shared = false;
    // Sprites with children, components or a derived type take the general node copy instead, and
    // are never shared.
    if (!from.onlyAPicture()) return copyPart(into, from);
    Texture2D* texture = nullptr;
    if (!from.textureForCopy(texture)) return false;
    // The cache still gives the texture shown, so a copy would look the same and the source itself
    // can be held.
    if (texture == from.texture_.get()) {
        into = const_cast<Sprite*>(&from);
        shared = true;
        return true;
    }
    Sprite* copy = from.copyShowing(texture);
    if (!copy) return false;
    into = copy;
    // Gives up the reference the new sprite was created with, leaving `into` as its holder.
    copy->release();
    return true;
}

std::string Sprite::getDescription() const { return "Sprite"; }

}  // namespace engine

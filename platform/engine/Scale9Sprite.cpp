/*
 * Builds a node around an inner sprite made from a file, a frame or a frame name, and lets copies
 * share that sprite until one of them changes it. Every successful load goes through takeSprite();
 * a failed load by name goes through missed(), which keeps the name. The node follows the
 * picture's size until setContentSize() is called, and keeps the chosen size from then on. Sharing
 * is read from spriteShared_ together with the sprite's reference count, and editSprite() is where
 * a shared sprite is split.
 */
#include "engine/Scale9Sprite.h"

#include <new>

namespace engine {

namespace {

// Does for the init functions with other names what createAndInit() does for init(): the sprite
// goes to the autorelease pool on success and is deleted on failure.
template <typename Init>
Scale9Sprite* makeWith(Init&& initialise) {
    Scale9Sprite* sprite = new Scale9Sprite();
    if (initialise(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAndInit<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return makeWith([&](Scale9Sprite* s) { return s->initWithFile(filename, Rect::ZERO, Rect::ZERO); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    return makeWith([&](Scale9Sprite* s) { return s->initWithFile(filename, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
    return create(filename, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return makeWith([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return makeWith([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

bool Scale9Sprite::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    init();
    capInsets_ = capInsets;
    // A rect without area stands for the whole picture: one of 0 by 20 loads the full file.
    Sprite* sprite = rect.size.width > 0.0f && rect.size.height > 0.0f ? Sprite::create(filename, rect)
                                                                       : Sprite::create(filename);
    if (!sprite) {
        missed(filename);
        return false;
    }
    takeSprite(sprite);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    init();
    capInsets_ = capInsets;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) return false;
    takeSprite(sprite);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    init();
    capInsets_ = capInsets;
    Sprite* sprite = Sprite::createWithSpriteFrameName(name);
    if (!sprite) {
        missed(name);
        return false;
    }
    takeSprite(sprite);
    return true;
}

bool Scale9Sprite::setTexture(const std::string& filename) {
    Sprite* sprite = filename.empty() ? nullptr : Sprite::create(filename);
    if (!sprite) {
        // The reset has to come first, since missed() keeps the name only while no sprite is held.
        resetRender();
        missed(filename);
        return false;
    }
    takeSprite(sprite);
    return true;
}

bool Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) {
        resetRender();
        missed(frameName);
        return false;
    }
    takeSprite(sprite);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (!sprite) {
        resetRender();
        return;
    }
    takeSprite(sprite);
}

// Leaves the node's content size alone, so an emptied node still takes up the same room.
void Scale9Sprite::resetRender() {
    sprite_ = nullptr;
    spriteShared_ = false;
    missingPicture_ = SharedString();
    originalSize_ = Size::ZERO;
}

void Scale9Sprite::missed(const std::string& name) {
    if (!sprite_) missingPicture_ = name;
}

void Scale9Sprite::takeSprite(Sprite* sprite) {
    sprite_ = sprite;
    spriteShared_ = false;
    missingPicture_ = SharedString();
    originalSize_ = sprite->getContentSize();
    // The base setter is called on purpose: the override would mark the size as chosen. A 40 by 20
    // picture makes the node 40 by 20; after setPreferredSize() with 100 by 50, a new picture
    // changes only originalSize_.
    if (!preferredSizeSet_) Node::setContentSize(originalSize_);
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size) {
    preferredSizeSet_ = true;
    Node::setContentSize(size);
}

Sprite* Scale9Sprite::editSprite() {
    // The count says whether another holder is left: the last one need not copy.
    if (spriteShared_ && sprite_ && sprite_->getReferenceCount() > 1) {
        Sprite* copy = sprite_->copyShown();
        // Out of memory: no change, rather than one that shows on every sharer.
        if (!copy) return nullptr;
        // The assignment retains the copy and lets go of the shared sprite; the reference
        // copyShown() came with is then given back, or the copy would leak.
        sprite_ = copy;
        copy->release();
    }
    // Only this side's flag falls. With two holders, the other keeps its flag but is left with a
    // count of 1, so it edits without copying.
    spriteShared_ = false;
    return sprite_.get();
}

void Scale9Sprite::shareSpriteOf(const Scale9Sprite& from) {
    if (&from == this || !from.sprite_) return;
    sprite_ = from.sprite_;
    // Both sides are marked, which is why the flag is mutable: with only this one set, a change
    // made through `from` would show here too.
    spriteShared_ = from.spriteShared_ = true;
}

Node* Scale9Sprite::cloneSelf() const { return copyExact(*this); }

Scale9Sprite::Scale9Sprite(const Scale9Sprite& from, bool& copied)
    : Node(from, copied),
      originalSize_(from.originalSize_),
      capInsets_(from.capInsets_),
      state_(from.state_),
      scale9Enabled_(from.scale9Enabled_),
      preferredSizeSet_(from.preferredSizeSet_) {
    // `copied` works both ways: false coming back from Node means the copy has already failed, and
    // false at the end tells the caller that the sprite could not be taken over.
    if (!copied || !from.sprite_) return;
    bool shared = false;
    // The stamp is made once and stays with the source for its later copies. If its allocation
    // fails, the call below simply goes without one.
    if (copyingPrototype() && !from.shareStamp_)
        from.shareStamp_.reset(new (std::nothrow) Sprite::ShareStamp);
    copied = from.shareStamp_ && copyingPrototype()
                 ? Sprite::shareOrCopy(sprite_, *from.sprite_, shared, *from.shareStamp_)
                 : Sprite::shareOrCopy(sprite_, *from.sprite_, shared);
    if (copied && shared) spriteShared_ = from.spriteShared_ = true;
}

std::string Scale9Sprite::getDescription() const { return "Scale9Sprite"; }

}  // namespace engine

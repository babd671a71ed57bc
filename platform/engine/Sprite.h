#pragma once
// A picture on screen: a texture rectangle, or a named sprite frame. The
// stand-in keeps which picture is shown, its rectangle, flips and blending.
#include <cstdint>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/SharedString.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (no picture, size 0).
    static Sprite* create();
    // Null, with a log line, when the picture is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, with a log line, for a frame name the frame cache does not know.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // Provided, not defaulted: `new Sprite()` would zero the whole object
    // before its initialisers run, and faces copy their sprites by the thousand.
    Sprite() {}
    ~Sprite() override = default;
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Shows the whole picture. A missing picture leaves the sprite empty
    // (size 0) and returns false.
    bool setTexture(const std::string& filename);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The picture name as the caller gave it (file name, or the frame name
    // for frames taken by name); empty when there is none.
    const std::string& getTextureName() const { return textureName_; }
    // The name of the frame last set by name; empty otherwise.
    const std::string& getSpriteFrameName() const { return frameName_; }

    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    // False, with a log line, for an unknown frame name (the sprite keeps its frame).
    bool setSpriteFrame(const std::string& frameName);
    // The frame shown now (built from the texture when it was set by file).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Where a trimmed frame sits in its untrimmed size; zero for a picture set by file.
    Vec2 getFrameOffset() const { return frame_ ? frame_->getOffset() : Vec2::ZERO; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // For a sprite another node holds as its part: `into` shares `from` where
    // a copy would show the same picture in the same way, and `shared` says so;
    // otherwise `into` gets a copy. False when `from` cannot be copied. A
    // holder copies a shared sprite (copyShown) before it changes it.
    static bool shareOrCopy(RefPtr<Sprite>& into, const Sprite& from, bool& shared);
    // What the picture lookups were when a copy was found to share a sprite.
    struct ShareStamp {
        const Sprite* sprite = nullptr;
        std::uint64_t lookups = 0;
        std::uint64_t drops = 0;
        float scale = 0.0f;
    };
    // Same, for a holder that never changes (a part of a layout's prototype):
    // `stamp` is its own, and while none of it changed neither did the answer.
    // Inline: every nine-slice part of every copied face takes it.
    static bool shareOrCopy(RefPtr<Sprite>& into, const Sprite& from, bool& shared, ShareStamp& stamp) {
        TextureCache* textures = TextureCache::getInstance();
        if (stamp.sprite == &from && stamp.lookups == FileUtils::getInstance()->getLookupGeneration() &&
            stamp.drops == textures->getDropGeneration() &&
            stamp.scale == Director::getInstance()->getContentScaleFactor()) {
            // The same name means the same texture at the same size: asked for, and shared.
            if (from.fromFile_) textures->recordRequestFor(from.textureNumber_);
            into = const_cast<Sprite*>(&from);
            shared = true;
            return true;
        }
        return shareOrCopyStamping(into, from, shared, stamp);
    }
    // A copy of a sprite that is only a picture, showing the same texture (not
    // asked for again), held by the caller; null otherwise.
    Sprite* copyShown() const;

    std::string getDescription() const override;

protected:
    friend class Node;
    Node* cloneSelf() const override;
    // A picture loaded by file name is asked for again, as a new sprite
    // would; a sprite showing a frame is not copied.
    Sprite(const Sprite& from, bool& copied);
    static bool refusesCopy(const Sprite& from) { return !from.copyable() || Node::refusesCopy(from); }

private:
    // shareOrCopy with a stamp that no longer holds: asks, and stamps a shared answer.
    static bool shareOrCopyStamping(RefPtr<Sprite>& into, const Sprite& from, bool& shared,
                                    ShareStamp& stamp);
    // Neither a frame nor a missing picture: what a copy can show.
    bool copyable() const;
    // A plain sprite whose whole state is its picture: no children, user data
    // or components that a holder sharing it could reach.
    bool onlyAPicture() const;
    // The texture a copy shows: a picture loaded by file name is asked for
    // again. False when the cache no longer gives a whole picture of its size.
    bool textureForCopy(Texture2D*& texture) const;
    // A copy of `from`'s node state with its picture state, showing `texture`.
    Sprite(const Sprite& from, Texture2D* texture, bool& copied);
    // Copies the picture state of `from`, showing `texture`.
    void copyPicture(const Sprite& from, Texture2D* texture);
    // A copy of this sprite showing `texture`, held by the caller; null when
    // its node state cannot be copied.
    Sprite* copyShowing(Texture2D* texture) const;
    // Shows the whole of `texture` (null: nothing) under `name`, not as from a file.
    void showWhole(Texture2D* texture, const SharedString& name);

    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    SharedString textureName_;
    // The texture cache's number for textureName_, given when a copy asked for
    // it: the copies of a face's sprite ask for the same name every time.
    mutable std::uint32_t textureNumber_ = 0;
    std::string frameName_;
    Rect rect_;
    bool rectRotated_ = false;
    bool fromFile_ = false;  // the picture came from a file name, through the texture cache
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine

#pragma once
// A nine-slice picture: stretched to its content size with the corners kept,
// per the cap insets. The inner sprite holds the picture (null while empty).
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SharedString.h"
#include "engine/Sprite.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // Without a picture.
    static Scale9Sprite* create();
    // Null, with a log line, when the picture is missing.
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);

    // Provided, not defaulted: `new Scale9Sprite()` would zero the whole object
    // before its initialisers run, and faces copy their renderers by the thousand.
    Scale9Sprite() {}
    ~Scale9Sprite() override = default;
    bool init() override;
    bool initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    // Replace the picture; on failure the sprite is left empty and false comes back.
    bool setTexture(const std::string& filename);
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    // Drops the picture.
    void resetRender();

    // The inner sprite, to read. Copies of a nine-slice picture share it until
    // one of them changes it.
    const Sprite* getSprite() const { return sprite_.get(); }
    // The inner sprite, to change: a shared one is copied first (null, like
    // no picture, when that copy cannot be made).
    Sprite* editSprite();
    // Whether changing the inner sprite would copy it first (another holder shares it).
    bool sharesSprite() const { return spriteShared_ && sprite_ && sprite_->getReferenceCount() > 1; }
    // Shows `from`'s inner sprite in place of its own, which it is a copy of
    // (the same picture at the same size), shared as a copy shares it: the
    // first of the two to change it makes its own.
    void shareSpriteOf(const Scale9Sprite& from);
    bool hasPicture() const { return sprite_ != nullptr; }
    // Picture name as given; empty without a picture.
    std::string getTextureName() const { return sprite_ ? sprite_->getTextureName() : std::string(); }
    // The picture last asked for that could not be loaded, while no other is shown;
    // the renderer draws a box with its name there.
    const std::string& getMissingPicture() const { return missingPicture_.str(); }
    // The picture's own size.
    Size getOriginalSize() const { return originalSize_; }

    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return contentSize_; }
    void setContentSize(const Size& size) override;

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    // Off: the picture is stretched as a whole.
    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    // The grey look of a disabled or inactive picture; the renderer draws it desaturated.
    enum class State { NORMAL, GRAY };
    void setState(State state) { state_ = state; }
    State getState() const { return state_; }
    bool isScale9Enabled() const { return scale9Enabled_; }

    std::string getDescription() const override;

protected:
    friend class Node;
    Node* cloneSelf() const override;
    Scale9Sprite(const Scale9Sprite& from, bool& copied);

private:
    void takeSprite(Sprite* sprite);

    // A named picture that could not be made into the sprite; empty once one is shown.
    void missed(const std::string& name);

    RefPtr<Sprite> sprite_;
    // Made on a layout prototype's part, the first time a copy shares its sprite.
    mutable std::unique_ptr<Sprite::ShareStamp> shareStamp_;
    // Shared text: a copy holds it in a pointer's room.
    SharedString missingPicture_;
    Size originalSize_;
    Rect capInsets_;
    State state_ = State::NORMAL;
    // Set on both sides when a copy shares the inner sprite (above).
    mutable bool spriteShared_ = false;
    bool scale9Enabled_ = true;
    bool preferredSizeSet_ = false;
};

}  // namespace engine

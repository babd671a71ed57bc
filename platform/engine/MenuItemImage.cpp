/*
 * Turns picture file names and sprite frames into sprites and hands them to the sprite item, which
 * shows the one fitting the current state. The create overloads funnel into the one with four
 * parameters, and that into initWithNormalImage. No state is kept here.
 */
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace engine {

namespace {
// An empty name means no picture, and Sprite::create is not called for it.
Node* spriteOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create() { return createAndInit<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    // A default-built Callback is empty, so activating such an item does nothing until setCallback
    // gives it one.
    return create(normalImage, selectedImage, std::string(), Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    MenuItemImage* item = new MenuItemImage();
    if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::init() { return initWithNormalImage("", "", "", Callback()); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
    return initWithNormalSprite(spriteOrNull(normalImage), spriteOrNull(selectedImage),
                                spriteOrNull(disabledImage), callback);
}

// A null frame removes the normal picture, which also sets the item's size to zero. A new frame
// gives the item that sprite's size.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

// Unlike the normal one, this frame leaves the item's size alone, so the touch area does not
// change with it.
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

std::string MenuItemImage::getDescription() const { return "MenuItemImage"; }

}  // namespace engine

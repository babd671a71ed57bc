/*
 * Adds creation from file names and replacement by sprite frame to the sprite item, without any
 * fields of its own.
 */
#pragma once
// A menu item made from picture files; a missing picture leaves that state
// without a node.
#include <string>

#include "engine/MenuItemSprite.h"

namespace engine {

// A declaration is enough here, since frames are only passed by pointer.
class SpriteFrame;

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);

    MenuItemImage() = default;
    bool init() override;
    // An empty name gives that state no node; the callback may be empty too.
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

    // Null takes the state's picture away. Only the normal frame sets the item's size.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    std::string getDescription() const override;
};

}  // namespace engine

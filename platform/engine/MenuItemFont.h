#pragma once
// A menu item with a text in a system font. New items take the shared
// default font name and size unless given their own.
#include <string>

#include "engine/MenuItemLabel.h"

namespace engine {

class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text);
    static MenuItemFont* create(const std::string& text, const Callback& callback);

    // Defaults for items created afterwards.
    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    MenuItemFont() = default;
    bool initWithString(const std::string& text, const Callback& callback);

    // This item's own font.
    void setItemFontSize(int size);
    int getItemFontSize() const { return fontSize_; }
    void setItemFontName(const std::string& name);
    const std::string& getItemFontName() const { return fontName_; }

    std::string getDescription() const override;

private:
    void recreateLabel();

    int fontSize_ = 0;
    std::string fontName_;
};

}  // namespace engine

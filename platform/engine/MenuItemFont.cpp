/*
 * Makes label items from a text and a system font. Defaults shared by the whole class are copied
 * into an item when it is initialised, and from then on the item's own name and size are what its
 * label is rebuilt from.
 */
#include "engine/MenuItemFont.h"

#include "engine/Label.h"

namespace engine {

namespace {
// A static inside a function is built on first use, so the defaults are ready even for a call made
// during static initialisation.
int& defaultSize() {
    static int size = 32;
    return size;
}
std::string& defaultName() {
    static std::string name = "Arial";
    return name;
}
}  // namespace

void MenuItemFont::setFontSize(int size) {
    // Zero and negative sizes leave the default as it was.
    if (size > 0) defaultSize() = size;
}
int MenuItemFont::getFontSize() { return defaultSize(); }
void MenuItemFont::setFontName(const std::string& name) { defaultName() = name; }
const std::string& MenuItemFont::getFontName() { return defaultName(); }

MenuItemFont* MenuItemFont::create(const std::string& text) { return create(text, Callback()); }

MenuItemFont* MenuItemFont::create(const std::string& text, const Callback& callback) {
    MenuItemFont* item = new MenuItemFont();
    if (item->initWithString(text, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemFont::initWithString(const std::string& text, const Callback& callback) {
    // Copied, so a later setFontSize(48) changes new items and leaves this one at, say, 32.
    fontSize_ = defaultSize();
    fontName_ = defaultName();
    Label* label = Label::createWithSystemFont(text, fontName_, static_cast<float>(fontSize_));
    return initWithLabel(label, callback);
}

void MenuItemFont::setItemFontSize(int size) {
    if (size <= 0) return;
    fontSize_ = size;
    recreateLabel();
}

void MenuItemFont::setItemFontName(const std::string& name) {
    fontName_ = name;
    recreateLabel();
}

// Pushes the stored font into the existing label. setLabel may have put another kind of node in
// its place; then the new name or size is only remembered.
void MenuItemFont::recreateLabel() {
    auto* label = dynamic_cast<Label*>(label_);
    if (!label) return;
    label->setSystemFontName(fontName_);
    label->setSystemFontSize(static_cast<float>(fontSize_));
    // The item's box must follow the label, as a menu tests touches against it.
    setContentSize(label->getContentSize());
}

std::string MenuItemFont::getDescription() const { return "MenuItemFont"; }

}  // namespace engine

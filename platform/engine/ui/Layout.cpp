/*
 * Keeps a panel's background state and places its children in a column or a row. Adding or
 * removing a child, a new size or a new layout type each end in doLayout, which works out the
 * positions afresh from the children's present sizes. The background sprite exists only while a
 * picture is set, so the methods that use it test for that, while the scale-9 choice is kept apart
 * and outlives the sprite.
 */
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

Layout* Layout::create() { return createAndInit<Layout>(); }

Layout::Layout() {
    anchorPoint_ = Vec2::ZERO;
    ignoreSize_ = false;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    return true;
}

Node* Layout::cloneSelf() const { return copyExact(*this); }

Layout::Layout(const Layout& from, bool& copied)
    : Widget(from, copied),
      colorType_(from.colorType_),
      backgroundColor_(from.backgroundColor_),
      gradientStart_(from.gradientStart_),
      gradientEnd_(from.gradientEnd_),
      backgroundOpacity_(from.backgroundOpacity_),
      backgroundScale9_(from.backgroundScale9_),
      clippingEnabled_(from.clippingEnabled_),
      clippingType_(from.clippingType_),
      layoutType_(from.layoutType_) {
    // The members above are already copied when the body runs, so the copy's own sprite gets the
    // right scale-9 setting.
    if (copied && !from.backgroundImageFile_.empty()) setBackgroundImage(from.backgroundImageFile_);
}

void Layout::setBackgroundColor(const Color3B& color) {
    backgroundColor_ = color;
    // Only NONE is replaced: a panel already set to GRADIENT keeps that type, and the plain colour
    // is just stored.
    if (colorType_ == BackgroundColorType::NONE) colorType_ = BackgroundColorType::SOLID;
}

void Layout::setBackgroundColor(const Color3B& start, const Color3B& end) {
    gradientStart_ = start;
    gradientEnd_ = end;
}

void Layout::setBackgroundImage(const std::string& file, TextureResType type) {
    backgroundImageFile_ = file;
    if (file.empty()) {
        removeBackgroundImage();
        return;
    }
    if (!backgroundImage_) backgroundImage_ = Scale9Sprite::create();
    loadRenderer(backgroundImage_.get(), file, type);
    // The sprite may have just been made, so the remembered choice is applied to it on each load.
    backgroundImage_->setScale9Enabled(backgroundScale9_);
    if (backgroundScale9_) backgroundImage_->setPreferredSize(contentSize_);
}

void Layout::setBackgroundImageScale9Enabled(bool enabled) {
    backgroundScale9_ = enabled;
    if (!backgroundImage_) return;
    backgroundImage_->setScale9Enabled(enabled);
    if (enabled) backgroundImage_->setPreferredSize(contentSize_);
}

void Layout::setBackgroundImageCapInsets(const Rect& insets) {
    // Insets are not remembered: with no picture set the call does nothing, so set the picture
    // first.
    if (backgroundImage_) backgroundImage_->setCapInsets(insets);
}

Size Layout::getBackgroundImageTextureSize() const {
    return backgroundImage_ ? backgroundImage_->getOriginalSize() : Size::ZERO;
}

void Layout::removeBackgroundImage() {
    backgroundImage_ = nullptr;
    backgroundImageFile_.clear();
}

void Layout::setLayoutType(Type type) {
    layoutType_ = type;
    doLayout();
}

// ABSOLUTE and RELATIVE match neither branch and leave the children where they are. For a column
// 100 high, a first child 20 high with anchor y 0.5 goes to y = 100 - 0.5 * 20 = 90, and the next
// one starts from top = 80.
void Layout::doLayout() {
    if (layoutType_ == Type::VERTICAL) {
        float top = contentSize_.height;
        for (Node* child : children_) {
            const Size& size = child->getContentSize();
            const Vec2& anchor = child->getAnchorPoint();
            child->setPosition(Vec2(anchor.x * size.width, top - (1.0f - anchor.y) * size.height));
            top -= size.height;
        }
    } else if (layoutType_ == Type::HORIZONTAL) {
        float left = 0.0f;
        for (Node* child : children_) {
            const Size& size = child->getContentSize();
            const Vec2& anchor = child->getAnchorPoint();
            child->setPosition(
                Vec2(left + anchor.x * size.width, contentSize_.height - (1.0f - anchor.y) * size.height));
            left += size.width;
        }
    }
}

void Layout::addChildInternal(Node* child, int localZOrder) {
    Widget::addChildInternal(child, localZOrder);
    doLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    // Runs after the base class has taken the child out, so that the remaining children close the
    // gap.
    doLayout();
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    if (backgroundImage_ && backgroundScale9_) backgroundImage_->setPreferredSize(contentSize_);
    doLayout();
}

std::string Layout::getDescription() const { return "Layout"; }

}  // namespace ui
}  // namespace engine

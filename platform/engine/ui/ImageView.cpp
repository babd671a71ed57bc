/*
 * Shows one picture through a nine-slice renderer and ties the widget's size to it. init makes the
 * renderer with scale-9 off, loadTexture fills it and asks for the content size to be updated, and
 * onSizeChanged fits the renderer to the size that results. The loading and scale-9 methods use
 * the renderer unchecked, so init must have succeeded first.
 */
#include "engine/ui/ImageView.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() { return createAndInit<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    return createAndInit<ImageView>(imageFileName, texType);
}

ImageView::ImageView() { ignoreSize_ = true; }

bool ImageView::init() { return init("", TextureResType::LOCAL); }

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    renderer_->setScale9Enabled(false);
    if (!imageFileName.empty()) loadTexture(imageFileName, texType);
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    fileName_ = fileName;
    loaded_ = loadRenderer(renderer_.get(), fileName, texType);
    updateContentSizeWithRendererSize();
}

void ImageView::setTextureRect(const Rect& rect) {
    if (Sprite* sprite = renderer_->editSprite()) sprite->setTextureRect(rect);
}

void ImageView::setScale9Enabled(bool enabled) {
    renderer_->setScale9Enabled(enabled);
    switchScale9(enabled);
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    // Until init has made the renderer there is nothing to fit, so a size change then gets only
    // the base class's handling.
    if (!renderer_) return;
    renderer_->setPreferredSize(contentSize_);
    renderer_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
}

Node* ImageView::cloneSelf() const { return copyExact(*this); }

ImageView::ImageView(const ImageView& from, bool& copied)
    : Widget(from, copied), fileName_(from.fileName_), loaded_(from.loaded_) {
    // A constructor cannot return failure, so the outcome travels in copied: the renderer is
    // copied only if the base part succeeded.
    if (copied) copied = copyPart(renderer_, *from.renderer_);
}

std::string ImageView::getDescription() const { return "ImageView"; }

}  // namespace ui
}  // namespace engine

/*
 * Shows a picture over a share of the widget's width, starting from one edge. Percent, direction
 * and size all feed onSizeChanged, which is the one place where the renderer is anchored, sized
 * and positioned; the setters store their value and call it directly. init makes the renderer,
 * which loading and the scale-9 switch need.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() { return createAndInit<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, texType);
    // A bar made without a texture starts at 100 percent, whereas this way a percentage left out
    // means 0.
    bar->setPercent(percentage);
    return bar;
}

LoadingBar::LoadingBar() { ignoreSize_ = true; }

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    renderer_->setScale9Enabled(false);
    return true;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    file_ = texture;
    loadRenderer(renderer_.get(), texture, texType);
    updateContentSizeWithRendererSize();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::max(0.0f, std::min(100.0f, percent));
    onSizeChanged();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    onSizeChanged();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    renderer_->setScale9Enabled(enabled);
    switchScale9(enabled);
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    if (!renderer_) return;
    // The renderer covers the shown part, from the bar's starting edge.
    bool fromLeft = direction_ == Direction::LEFT;
    // The anchor is on the starting edge, so the other end moves. At width 200 and 25 percent the
    // renderer is 50 wide: LEFT covers 0 to 50, RIGHT is anchored at 200 and covers 150 to 200.
    renderer_->setAnchorPoint(fromLeft ? Vec2::ANCHOR_MIDDLE_LEFT : Vec2::ANCHOR_MIDDLE_RIGHT);
    renderer_->setPreferredSize(Size(getShownWidth(), contentSize_.height));
    renderer_->setPosition(Vec2(fromLeft ? 0.0f : contentSize_.width, contentSize_.height / 2.0f));
}

std::string LoadingBar::getDescription() const { return "LoadingBar"; }

}  // namespace ui
}  // namespace engine

/*
 * Maps a finger's place along the bar to a whole-number percent, and that percent back to a place
 * for the ball. Touch handlers send the point through percentAt to setPercent, then report through
 * raise. Nothing laid out is stored as state: onSizeChanged works out the bar, the progress bar
 * and the ball again from percent_, maxPercent_ and the content size, so a change to one of these
 * must end there. The renderers come from init, which has to run before a texture is loaded.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/Touch.h"

namespace engine {
namespace ui {

Slider* Slider::create() { return createAndInit<Slider>(); }

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType resType) {
    Slider* slider = create();
    if (!slider) return nullptr;
    slider->loadBarTexture(barTextureName, resType);
    slider->loadBallTextureNormal(normalBallTextureName, resType);
    return slider;
}

Slider::Slider() { ignoreSize_ = true; }

bool Slider::init() {
    if (!Widget::init()) return false;
    barRenderer_ = Scale9Sprite::create();
    progressRenderer_ = Scale9Sprite::create();
    ballRenderer_ = Scale9Sprite::create();
    for (Scale9Sprite* r : {barRenderer_.get(), progressRenderer_.get()}) r->setScale9Enabled(false);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& fileName, TextureResType resType) {
    barFile_ = fileName;
    loadRenderer(barRenderer_.get(), fileName, resType);
    updateContentSizeWithRendererSize();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType resType) {
    progressFile_ = fileName;
    loadRenderer(progressRenderer_.get(), fileName, resType);
    onSizeChanged();
}

void Slider::loadBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType resType) {
    loadBallTextureNormal(normal, resType);
    loadBallTexturePressed(pressed, resType);
    loadBallTextureDisabled(disabled, resType);
}

void Slider::loadBallTextureNormal(const std::string& normal, TextureResType resType) {
    ballNormalFile_ = normal;
    ballResType_ = resType;
    // Forgetting the shown name makes showBall load again even if the file name is the same, since
    // the resource type may have changed.
    ballShown_.clear();
    showBall(normal);
}

void Slider::loadBallTexturePressed(const std::string& pressed, TextureResType resType) {
    ballPressedFile_ = pressed;
    // One resource type serves all three ball pictures, so the latest load call sets it for the
    // others too. The pressed picture itself is loaded when the press state first asks for it.
    ballResType_ = resType;
}

void Slider::loadBallTextureDisabled(const std::string& disabled, TextureResType resType) {
    ballDisabledFile_ = disabled;
    ballResType_ = resType;
}

void Slider::showBall(const std::string& file) {
    const std::string& wanted = file.empty() ? ballNormalFile_ : file;
    // A picture already on show is not loaded again. The renderer is null until init has made it.
    if (!ballRenderer_ || wanted == ballShown_) return;
    ballShown_ = wanted;
    loadRenderer(ballRenderer_.get(), wanted, ballResType_);
}

void Slider::setPercent(int percent) {
    percent_ = std::max(0, std::min(maxPercent_, percent));
    onSizeChanged();
}

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because getBallPosition divides by it. The percent is cut, not rescaled: 80 of
    // 100 becomes 50 when the maximum drops to 50.
    maxPercent_ = std::max(1, maxPercent);
    percent_ = std::min(percent_, maxPercent_);
    onSizeChanged();
}

void Slider::setScale9Enabled(bool enabled) {
    for (Scale9Sprite* r : {barRenderer_.get(), progressRenderer_.get()}) r->setScale9Enabled(enabled);
    switchScale9(enabled);
}

void Slider::setCapInsets(const Rect& insets) {
    barRenderer_->setCapInsets(insets);
    progressRenderer_->setCapInsets(insets);
}

Vec2 Slider::getBallPosition() const {
    // For a bar 200 wide at 25 of 100, the ball's centre is at x = 50.
    float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    return Vec2(contentSize_.width * fraction, contentSize_.height / 2.0f);
}

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    // A size change can come before init has made the renderers; the bar stands for all three
    // here.
    if (!barRenderer_) return;
    Vec2 centre(contentSize_.width / 2.0f, contentSize_.height / 2.0f);
    barRenderer_->setPreferredSize(contentSize_);
    barRenderer_->setPosition(centre);
    // The progress bar covers the bar up to the ball.
    Vec2 ball = getBallPosition();
    // Anchored at its left edge, the progress bar starts at x = 0 and grows rightwards to the
    // ball's centre.
    progressRenderer_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    progressRenderer_->setPreferredSize(Size(ball.x, contentSize_.height));
    progressRenderer_->setPosition(Vec2(0.0f, centre.y));
    ballRenderer_->setPosition(ball);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stand out of the bar.
    Vec2 local = convertToNodeSpace(worldPoint);
    Size ball = ballRenderer_->getContentSize();
    Vec2 at = getBallPosition();
    // At percent 0 a ball 40 wide covers x from -20 to 20, so its left half takes touches outside
    // the bar.
    return Rect(at.x - ball.width / 2.0f, at.y - ball.height / 2.0f, ball.width, ball.height)
        .containsPoint(local);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    // Without a width there is nothing to divide by, so the percent stays as it is.
    if (contentSize_.width <= 0.0f) return percent_;
    float x = convertToNodeSpace(worldPoint).x;
    float fraction = std::max(0.0f, std::min(1.0f, x / contentSize_.width));
    // The fraction is cut to whole numbers, not rounded: x = 151 on a bar 200 wide gives 75.5 of
    // 100, hence 75.
    return static_cast<int>(fraction * static_cast<float>(maxPercent_));
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // A handler may drop the last other reference to the slider; this one lasts until both events
    // are out. The percent is set first, so the handler reads the new value.
    RefPtr<Slider> keep(this);
    setPercent(percentAt(touch->getLocation()));
    raise(EventType::ON_PERCENTAGE_CHANGED);
    raise(EventType::ON_SLIDEBALL_DOWN);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    int percent = percentAt(touch->getLocation());
    // Movement within the same whole percent raises no event.
    if (percent == percent_) return;
    setPercent(percent);
    raise(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    raise(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    raise(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::raise(EventType type) {
    if (!sliderCallback_) return;
    // The copy keeps the running function alive if the handler attaches another one through
    // addEventListener.
    SliderCallback callback = sliderCallback_;
    callback(this, type);
}

std::string Slider::getDescription() const { return "Slider"; }

}  // namespace ui
}  // namespace engine

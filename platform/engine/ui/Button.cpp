#include "engine/ui/Button.h"

namespace engine {
namespace ui {

namespace {
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        std::size_t n = std::char_traits<char>::length(suffix);
        if (name.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            char c = name[name.size() - n + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != suffix[i]) return false;
        }
        return true;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}
}  // namespace

Button* Button::create() { return createAndInit<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    return createAndInit<Button>(normalImage, selectedImage, disableImage, texType);
}

Button::Button() { ignoreSize_ = true; }

bool Button::init() { return init("", "", "", TextureResType::LOCAL); }

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disableImage, TextureResType texType) {
    if (!Widget::init()) return false;
    normalRenderer_ = Scale9Sprite::create();
    pressedRenderer_ = Scale9Sprite::create();
    disabledRenderer_ = Scale9Sprite::create();
    for (Scale9Sprite* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
        r->setScale9Enabled(false);
    }
    titleRenderer_ = Label::createWithSystemFont("", "", 14.0f);
    loadTextures(normalImage, selectedImage, disableImage, texType);
    setTouchEnabled(true);
    onPressStateChangedToNormal();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    normalFile_ = normal;
    normalLoaded_ = loadRenderer(normalRenderer_.get(), normal, texType);
    updateContentSizeWithRendererSize();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    pressedFile_ = selected;
    pressedLoaded_ = loadRenderer(pressedRenderer_.get(), selected, texType);
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    disabledFile_ = disabled;
    disabledLoaded_ = loadRenderer(disabledRenderer_.get(), disabled, texType);
    onSizeChanged();
}

void Button::setScale9Enabled(bool enabled) {
    for (Scale9Sprite* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
        r->setScale9Enabled(enabled);
    }
    switchScale9(enabled);
}

void Button::setCapInsets(const Rect& insets) {
    setCapInsetsNormalRenderer(insets);
    setCapInsetsPressedRenderer(insets);
    setCapInsetsDisabledRenderer(insets);
}

void Button::setCapInsetsNormalRenderer(const Rect& insets) { normalRenderer_->setCapInsets(insets); }
void Button::setCapInsetsPressedRenderer(const Rect& insets) { pressedRenderer_->setCapInsets(insets); }
void Button::setCapInsetsDisabledRenderer(const Rect& insets) { disabledRenderer_->setCapInsets(insets); }

void Button::setTitleText(const std::string& text) {
    titleRenderer_->setString(text);
    updateContentSizeWithRendererSize();
}

void Button::setTitleColor(const Color3B& color) { titleRenderer_->setColor(color); }

void Button::setTitleFontSize(float size) {
    titleRenderer_->setFontSize(size);
    updateContentSizeWithRendererSize();
}

void Button::setTitleFontName(const std::string& fontName) {
    if (isFontFile(fontName)) {
        titleRenderer_->setTTFConfig(TTFConfig(fontName, titleRenderer_->getFontSize()));
    } else {
        titleRenderer_->setSystemFontName(fontName);
    }
    updateContentSizeWithRendererSize();
}

void Button::setTitleAlignment(TextHAlignment hAlignment) {
    titleRenderer_->setHorizontalAlignment(hAlignment);
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    titleRenderer_->setAlignment(hAlignment, vAlignment);
}

void Button::setTitleLabel(Label* label) {
    if (!label) return;
    titleRenderer_ = label;
    updateContentSizeWithRendererSize();
}

Size Button::getNaturalSize() const {
    if (normalLoaded_) return normalRenderer_->getOriginalSize();
    // A button without a picture is as large as its title.
    if (!titleRenderer_->getString().empty()) return titleRenderer_->getContentSize();
    return Size::ZERO;
}

Node* Button::getRenderer() {
    if (!enabled_ || !bright_) return disabledLoaded_ ? disabledRenderer_.get() : normalRenderer_.get();
    if (highlighted_ && pressedLoaded_) return pressedRenderer_.get();
    return normalRenderer_.get();
}

void Button::showOnly(Scale9Sprite* renderer) {
    for (Scale9Sprite* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
        r->setVisible(r == renderer);
    }
}

void Button::onPressStateChangedToNormal() {
    showOnly(normalRenderer_.get());
    normalRenderer_->setScale(1.0f);
    titleRenderer_->setScale(1.0f);
}

void Button::onPressStateChangedToPressed() {
    if (pressedLoaded_) {
        showOnly(pressedRenderer_.get());
        normalRenderer_->setScale(1.0f);
    } else {
        showOnly(normalRenderer_.get());
        float scale = pressedActionEnabled_ ? 1.0f + zoomScale_ : 1.0f;
        normalRenderer_->setScale(scale);
        titleRenderer_->setScale(scale);
    }
}

void Button::onPressStateChangedToDisabled() {
    showOnly(disabledLoaded_ ? disabledRenderer_.get() : normalRenderer_.get());
    normalRenderer_->setScale(1.0f);
    titleRenderer_->setScale(1.0f);
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    for (Scale9Sprite* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
        if (!r) continue;
        r->setPreferredSize(contentSize_);
        r->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    }
    updateTitlePosition();
}

void Button::updateTitlePosition() {
    if (titleRenderer_)
        titleRenderer_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
}

std::string Button::getDescription() const { return "Button"; }

}  // namespace ui
}  // namespace engine

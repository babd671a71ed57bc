/*
 * Keeps up to three picture renderers and a title label in step with the button's press state and
 * size. Loading a picture sets its loaded flag, the press-state hooks read those flags to choose
 * the one renderer to show, and onSizeChanged sizes the renderers and centres them and the title.
 * Only the normal renderer is made in init; code that needs another part goes through pressed(),
 * disabled() or title(), which make it, and code that can do without one tests the pointer
 * instead. Cap insets and the scale-9 switch are remembered for renderers that do not exist yet.
 */
#include "engine/ui/Button.h"

namespace engine {
namespace ui {

namespace {
// Looks only at the end of the name and lowers its ASCII capitals, so "Title.TTF" counts as a font
// file. The suffixes themselves must be given in lower case, since they are compared as they
// stand.
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        std::size_t n = std::char_traits<char>::length(suffix);
        // A name shorter than the suffix has to stop here, or the unsigned index below would wrap
        // around.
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

// Set before init runs, because the first picture load in there already updates the content size.
Button::Button() { ignoreSize_ = true; }

bool Button::init() { return init("", "", "", TextureResType::LOCAL); }

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disableImage, TextureResType texType) {
    if (!Widget::init()) return false;
    // Made before the load and the press-state hook below, which both use it without a null test.
    normalRenderer_ = Scale9Sprite::create();
    normalRenderer_->setScale9Enabled(false);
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
    // getNaturalSize chooses between picture and title by this flag, so it is set before the size
    // is updated.
    normalLoaded_ = loadRenderer(normalRenderer_.get(), normal, texType);
    updateContentSizeWithRendererSize();
}

// Without a picture, a renderer not made yet stays as it is: empty.
void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    pressedFile_ = selected;
    // An empty name makes no renderer and simply reads as not loaded. Once the renderer exists,
    // even an empty name goes to loadRenderer, and the flag takes its result.
    pressedLoaded_ =
        (selected.empty() && !pressedRenderer_) ? false : loadRenderer(pressed(), selected, texType);
    // The pressed picture has no part in the natural size; this only fits its renderer to the size
    // the button already has.
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabledFile, TextureResType texType) {
    disabledFile_ = disabledFile;
    disabledLoaded_ = (disabledFile.empty() && !disabledRenderer_)
                          ? false
                          : loadRenderer(disabled(), disabledFile, texType);
    onSizeChanged();
}

// Const because getters use it, hence the mutable member: a mere read such as getRendererPressed
// can make the renderer. From then on the cap insets live in the renderer and pressedInsets_ is no
// longer consulted.
Scale9Sprite* Button::pressed() const {
    if (!pressedRenderer_) pressedRenderer_ = makeRenderer(pressedInsets_);
    return pressedRenderer_.get();
}

Scale9Sprite* Button::disabled() const {
    if (!disabledRenderer_) disabledRenderer_ = makeRenderer(disabledInsets_);
    return disabledRenderer_.get();
}

Scale9Sprite* Button::makeRenderer(const Rect& insets) const {
    // Scale-9 as last set on the button, sized and placed by onSizeChanged,
    // hidden: a renderer without a picture is never the one shown.
    Scale9Sprite* renderer = Scale9Sprite::create();
    renderer->setScale9Enabled(scale9Enabled_);
    renderer->setCapInsets(insets);
    renderer->setPreferredSize(contentSize_);
    renderer->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    renderer->setVisible(false);
    return renderer;
}

Label* Button::title() const {
    if (!titleRenderer_) {
        // Starts empty at size 14 and centred, so a 100 by 40 button puts it at (50, 20). Title
        // getters that go through here, such as getTitleFontSize, make the label too.
        titleRenderer_ = Label::createWithSystemFont("", "", 14.0f);
        titleRenderer_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    }
    return titleRenderer_.get();
}

// Reaches only the renderers that exist; one made later takes scale9Enabled_ in makeRenderer.
void Button::setScale9Enabled(bool enabled) {
    for (Scale9Sprite* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
        if (r) r->setScale9Enabled(enabled);
    }
    switchScale9(enabled);
}

void Button::setCapInsets(const Rect& insets) {
    setCapInsetsNormalRenderer(insets);
    setCapInsetsPressedRenderer(insets);
    setCapInsetsDisabledRenderer(insets);
}

void Button::setCapInsetsNormalRenderer(const Rect& insets) { normalRenderer_->setCapInsets(insets); }
// Insets go either to the renderer or to the member that makeRenderer will be given, so setting
// them never makes a renderer, and the getter looks in the same place.
void Button::setCapInsetsPressedRenderer(const Rect& insets) {
    if (pressedRenderer_) {
        pressedRenderer_->setCapInsets(insets);
    } else {
        pressedInsets_ = insets;
    }
}

void Button::setCapInsetsDisabledRenderer(const Rect& insets) {
    if (disabledRenderer_) {
        disabledRenderer_->setCapInsets(insets);
    } else {
        disabledInsets_ = insets;
    }
}

// The size is updated after a text or font change because a button without a normal picture takes
// its natural size from the title.
void Button::setTitleText(const std::string& text) {
    title()->setString(text);
    updateContentSizeWithRendererSize();
}

void Button::setTitleColor(const Color3B& color) { title()->setColor(color); }

void Button::setTitleFontSize(float size) {
    title()->setFontSize(size);
    updateContentSizeWithRendererSize();
}

void Button::setTitleFontName(const std::string& fontName) {
    Label* label = title();
    if (isFontFile(fontName)) {
        // The config carries its own size, so the label's current one is passed on; otherwise a
        // change of font would lose it.
        label->setTTFConfig(TTFConfig(fontName, label->getFontSize()));
    } else {
        label->setSystemFontName(fontName);
    }
    updateContentSizeWithRendererSize();
}

void Button::setTitleAlignment(TextHAlignment hAlignment) { title()->setHorizontalAlignment(hAlignment); }

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    title()->setAlignment(hAlignment, vAlignment);
}

void Button::setTitleLabel(Label* label) {
    if (!label) return;
    titleRenderer_ = label;
    updateContentSizeWithRendererSize();
}

// The picture wins over the title: with a loaded 80 by 30 picture the title's length does not
// matter. With neither a picture nor any title text the result is zero.
Size Button::getNaturalSize() const {
    if (normalLoaded_) return normalRenderer_->getOriginalSize();
    // A button without a picture is as large as its title.
    if (titleRenderer_ && !titleRenderer_->getString().empty()) return titleRenderer_->getContentSize();
    return Size::ZERO;
}

// Follows the same choice as the press-state hooks, with disabled tested before highlighted, and
// falls back to the normal renderer whenever the matching picture is not loaded.
Node* Button::getRenderer() {
    if (!enabled_ || !bright_) return disabledLoaded_ ? disabledRenderer_.get() : normalRenderer_.get();
    if (highlighted_ && pressedLoaded_) return pressedRenderer_.get();
    return normalRenderer_.get();
}

// The argument must be one of the three renderers, since each is shown only if it is the same
// pointer; anything else would hide them all.
void Button::showOnly(Scale9Sprite* renderer) {
    for (Scale9Sprite* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
        if (r) r->setVisible(r == renderer);
    }
}

// A title not made yet has scale 1.
void Button::setTitleScale(float scale) {
    // Asking for 1 therefore makes no label, which keeps plain state changes free of one; a zoom
    // to 1.1 does make it.
    if (titleRenderer_ || scale != 1.0f) title()->setScale(scale);
}

// Undoes whatever the other two states may have left on the normal renderer and the title: the
// grey state and the zoom.
void Button::onPressStateChangedToNormal() {
    showOnly(normalRenderer_.get());
    normalRenderer_->setState(Scale9Sprite::State::NORMAL);
    normalRenderer_->setScale(1.0f);
    setTitleScale(1.0f);
}

void Button::onPressStateChangedToPressed() {
    // Clears the grey left by a disabled state, as the normal renderer may be the one shown here.
    normalRenderer_->setState(Scale9Sprite::State::NORMAL);
    if (pressedLoaded_) {
        showOnly(pressedRenderer_.get());
        normalRenderer_->setScale(1.0f);
    } else {
        showOnly(normalRenderer_.get());
        // With the default zoom of 0.1 the picture and title grow to 1.1 times their size; with
        // the action off they stay at 1.
        float scale = pressedActionEnabled_ ? 1.0f + zoomScale_ : 1.0f;
        normalRenderer_->setScale(scale);
        setTitleScale(scale);
    }
}

void Button::onPressStateChangedToDisabled() {
    showOnly(disabledLoaded_ ? disabledRenderer_.get() : normalRenderer_.get());
    // Without a picture of its own, a disabled button shows its normal one in grey.
    normalRenderer_->setState(disabledLoaded_ ? Scale9Sprite::State::NORMAL : Scale9Sprite::State::GRAY);
    normalRenderer_->setScale(1.0f);
    setTitleScale(1.0f);
}

// Also called directly after a pressed or disabled picture is loaded, so it must stay harmless
// when the size has not changed. Parts not made yet are skipped and get their size and place when
// made.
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

Node* Button::cloneSelf() const { return copyExact(*this); }

// The source must have been through init, as its normal renderer is dereferenced. The flag starts
// with the base class's outcome, and the first part that fails to copy stops the chain, so the
// later ones are not attempted and the caller learns it through `copied`.
Button::Button(const Button& from, bool& copied)
    : Widget(from, copied),
      pressedInsets_(from.pressedInsets_),
      disabledInsets_(from.disabledInsets_),
      normalFile_(from.normalFile_),
      pressedFile_(from.pressedFile_),
      disabledFile_(from.disabledFile_),
      normalLoaded_(from.normalLoaded_),
      pressedLoaded_(from.pressedLoaded_),
      disabledLoaded_(from.disabledLoaded_),
      pressedActionEnabled_(from.pressedActionEnabled_),
      zoomScale_(from.zoomScale_) {
    // In this order, as a new button loads its pictures; parts not made yet stay so.
    copied = copied && copyPart(normalRenderer_, *from.normalRenderer_) &&
             (!from.pressedRenderer_ || copyPart(pressedRenderer_, *from.pressedRenderer_)) &&
             (!from.disabledRenderer_ || copyPart(disabledRenderer_, *from.disabledRenderer_)) &&
             (!from.titleRenderer_ || copyPart(titleRenderer_, *from.titleRenderer_));
}

std::string Button::getDescription() const { return "Button"; }

}  // namespace ui
}  // namespace engine

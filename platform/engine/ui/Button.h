#pragma once
// A button: normal, pressed and disabled pictures (nine-slice renderers), a
// title label centred on it, and touches on by default. The renderer that
// matches the state is the visible one; without a pressed picture, a
// pressed button shows its normal one (zoomed when the pressed action is on).
// The pressed and disabled renderers and the title are made when first
// needed, as they would be by then (most buttons have neither).
#include <string>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/SharedString.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "",
                          TextureResType texType = TextureResType::LOCAL);

    Button();
    ~Button() override = default;
    bool init() override;
    bool init(const std::string& normalImage, const std::string& selectedImage,
              const std::string& disableImage, TextureResType texType);

    void loadTextures(const std::string& normal, const std::string& selected,
                      const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    // The names last asked for, loaded or not.
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    const std::string& getDisabledFile() const { return disabledFile_; }
    bool isNormalTextureLoaded() const { return normalLoaded_; }
    bool isPressedTextureLoaded() const { return pressedLoaded_; }
    bool isDisabledTextureLoaded() const { return disabledLoaded_; }

    Scale9Sprite* getRendererNormal() const { return normalRenderer_.get(); }
    Scale9Sprite* getRendererPressed() const { return pressed(); }
    Scale9Sprite* getRendererDisabled() const { return disabled(); }
    // Null while not made: asking above makes one, without a picture.
    Scale9Sprite* findRendererPressed() const { return pressedRenderer_.get(); }
    Scale9Sprite* findRendererDisabled() const { return disabledRenderer_.get(); }

    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& insets);
    void setCapInsetsNormalRenderer(const Rect& insets);
    void setCapInsetsPressedRenderer(const Rect& insets);
    void setCapInsetsDisabledRenderer(const Rect& insets);
    const Rect& getCapInsetsNormalRenderer() const { return normalRenderer_->getCapInsets(); }
    const Rect& getCapInsetsPressedRenderer() const {
        return pressedRenderer_ ? pressedRenderer_->getCapInsets() : pressedInsets_;
    }
    const Rect& getCapInsetsDisabledRenderer() const {
        return disabledRenderer_ ? disabledRenderer_->getCapInsets() : disabledInsets_;
    }

    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    // How much a pressed button without a pressed picture grows, e.g. 0.1.
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const { return titleRenderer_ ? titleRenderer_->getString() : std::string(); }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return title()->getColor(); }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return title()->getFontSize(); }
    // A ".ttf" or ".otf" file name is a TrueType font, anything else a system font.
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const { return title()->getFontName(); }
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    // Never null.
    Label* getTitleRenderer() const { return title(); }
    Label* getTitleLabel() const { return title(); }
    // Takes another label as the title; null is ignored.
    void setTitleLabel(Label* label);

    Size getNaturalSize() const override;
    Node* getRenderer() override;

    std::string getDescription() const override;
    std::string getDebugText() const override { return getTitleText(); }

protected:
    friend class engine::Node;
    Node* cloneSelf() const override;
    Button(const Button& from, bool& copied);
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    // The parts made when first needed.
    Scale9Sprite* pressed() const;
    Scale9Sprite* disabled() const;
    Label* title() const;
    // A renderer without a picture as one made with the button would be now.
    Scale9Sprite* makeRenderer(const Rect& insets) const;
    void showOnly(Scale9Sprite* renderer);
    void setTitleScale(float scale);
    void updateTitlePosition();

    RefPtr<Scale9Sprite> normalRenderer_;
    mutable RefPtr<Scale9Sprite> pressedRenderer_;
    mutable RefPtr<Scale9Sprite> disabledRenderer_;
    mutable RefPtr<Label> titleRenderer_;
    // Cap insets of the pressed and disabled renderers before they are made.
    Rect pressedInsets_;
    Rect disabledInsets_;
    SharedString normalFile_;
    SharedString pressedFile_;
    SharedString disabledFile_;
    bool normalLoaded_ = false;
    bool pressedLoaded_ = false;
    bool disabledLoaded_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace ui
}  // namespace engine

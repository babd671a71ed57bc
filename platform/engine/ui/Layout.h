#pragma once
// A panel: a widget that holds other widgets, with an optional background
// colour (solid or gradient, with its own opacity) or background picture,
// optional clipping of its children's touches to its rectangle, and an
// optional vertical or horizontal arrangement of its children. Not
// touch-enabled by default; when enabled it takes touches on its rectangle
// like any widget and keeps where the last touch began and ended.
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class BackgroundColorType { NONE, SOLID, GRADIENT };
    enum class ClippingType { STENCIL, SCISSOR };

    static Layout* create();

    Layout();
    ~Layout() override = default;
    bool init() override;

    void setBackgroundColorType(BackgroundColorType type) { colorType_ = type; }
    BackgroundColorType getBackgroundColorType() const { return colorType_; }
    // Also makes the background solid when it had no colour.
    void setBackgroundColor(const Color3B& color);
    const Color3B& getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackgroundStartColor() const { return gradientStart_; }
    const Color3B& getBackgroundEndColor() const { return gradientEnd_; }
    void setBackgroundColorOpacity(std::uint8_t opacity) { backgroundOpacity_ = opacity; }
    std::uint8_t getBackgroundColorOpacity() const { return backgroundOpacity_; }

    void setBackgroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackgroundImageFile() const { return backgroundImageFile_; }
    void setBackgroundImageScale9Enabled(bool enabled);
    bool isBackgroundImageScale9Enabled() const { return backgroundScale9_; }
    void setBackgroundImageCapInsets(const Rect& insets);
    Size getBackgroundImageTextureSize() const;
    void removeBackgroundImage();
    Scale9Sprite* getBackgroundImageRenderer() const { return backgroundImage_.get(); }

    virtual void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType getClippingType() const { return clippingType_; }

    // Vertical: children top-down in child order; horizontal: left to
    // right. Applied when children or the size change, or on request.
    virtual void setLayoutType(Type type);
    Type getLayoutType() const { return layoutType_; }
    void requestDoLayout() { doLayout(); }
    void forceDoLayout() { doLayout(); }
    virtual void doLayout();

    void removeChild(Node* child, bool cleanup = true) override;

    std::string getDescription() const override;
    // A panel copies with its background and arrangement (a list's row template does).
    Node* cloneSelf() const override;

protected:
    friend class engine::Node;
    Layout(const Layout& from, bool& copied);
    void addChildInternal(Node* child, int localZOrder) override;
    void onSizeChanged() override;

    BackgroundColorType colorType_ = BackgroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    Color3B gradientStart_ = Color3B::WHITE;
    Color3B gradientEnd_ = Color3B::WHITE;
    std::uint8_t backgroundOpacity_ = 255;
    RefPtr<Scale9Sprite> backgroundImage_;
    std::string backgroundImageFile_;
    bool backgroundScale9_ = false;
    bool clippingEnabled_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
    Type layoutType_ = Type::ABSOLUTE;
};

}  // namespace ui
}  // namespace engine

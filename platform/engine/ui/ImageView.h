#pragma once
// A picture widget. Its renderer is a nine-slice sprite that stretches only
// when scale-9 is on; with content adaptation ignored (the default) the
// widget is as large as its picture.
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/SharedString.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName,
                             TextureResType texType = TextureResType::LOCAL);

    ImageView();
    ~ImageView() override = default;
    bool init() override;
    bool init(const std::string& imageFileName, TextureResType texType);

    // A missing picture leaves the view empty (logged).
    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // The name last asked for, loaded or not.
    const std::string& getRenderFile() const { return fileName_; }
    bool isTextureLoaded() const { return loaded_; }
    void setTextureRect(const Rect& rect);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
    const Rect& getCapInsets() const { return renderer_->getCapInsets(); }

    Scale9Sprite* getRenderer() override { return renderer_.get(); }
    Size getNaturalSize() const override { return renderer_->getOriginalSize(); }

    std::string getDescription() const override;

protected:
    friend class engine::Node;
    Node* cloneSelf() const override;
    ImageView(const ImageView& from, bool& copied);
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> renderer_;
    SharedString fileName_;
    bool loaded_ = false;
};

}  // namespace ui
}  // namespace engine

#pragma once
// A progress bar: a picture shown from one side up to a percent (0..100,
// fractions kept). Direction LEFT grows from the left edge, RIGHT from the
// right.
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0.0f);
    static LoadingBar* create(const std::string& textureName, TextureResType texType,
                              float percentage = 0.0f);

    LoadingBar();
    ~LoadingBar() override = default;
    bool init() override;

    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return file_; }

    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    // Width of the part that shows, in the bar's space.
    float getShownWidth() const { return contentSize_.width * percent_ / 100.0f; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }

    Scale9Sprite* getRenderer() override { return renderer_.get(); }
    Size getNaturalSize() const override { return renderer_->getOriginalSize(); }

    std::string getDescription() const override;

protected:
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> renderer_;
    std::string file_;
    float percent_ = 100.0f;
    Direction direction_ = Direction::LEFT;
};

}  // namespace ui
}  // namespace engine

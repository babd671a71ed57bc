#pragma once
// A horizontal slider: a bar, a progress bar and a ball, with a whole-number
// percent from 0 to the maximum (100 by default). A finger on the bar moves
// the ball to it. Every change a finger makes raises ON_PERCENTAGE_CHANGED to
// the attached handler; setPercent moves the ball and raises nothing. The
// ball's press, release and cancel have events of their own.
#include <functional>
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);

    Slider();
    ~Slider() override = default;
    bool init() override;

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadBallTextures(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType resType = TextureResType::LOCAL);
    void loadBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);
    const std::string& getBarFile() const { return barFile_; }
    const std::string& getProgressBarFile() const { return progressFile_; }
    const std::string& getBallNormalFile() const { return ballNormalFile_; }
    const std::string& getBallPressedFile() const { return ballPressedFile_; }
    const std::string& getBallDisabledFile() const { return ballDisabledFile_; }

    // Clamped to 0..max.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return maxPercent_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& insets);

    void addEventListener(const SliderCallback& callback) { sliderCallback_ = callback; }

    Scale9Sprite* getBarRenderer() const { return barRenderer_.get(); }
    Scale9Sprite* getProgressBarRenderer() const { return progressRenderer_.get(); }
    Scale9Sprite* getBallRenderer() const { return ballRenderer_.get(); }
    // Where the ball sits, in the slider's own space.
    Vec2 getBallPosition() const;

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Size getNaturalSize() const override { return barRenderer_->getOriginalSize(); }
    Node* getRenderer() override { return barRenderer_.get(); }

    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override { showBall(ballNormalFile_); }
    void onPressStateChangedToPressed() override { showBall(ballPressedFile_); }
    void onPressStateChangedToDisabled() override { showBall(ballDisabledFile_); }

private:
    // The ball shows the state's picture, or the normal one without it.
    void showBall(const std::string& file);
    int percentAt(const Vec2& worldPoint) const;
    void raise(EventType type);

    RefPtr<Scale9Sprite> barRenderer_;
    RefPtr<Scale9Sprite> progressRenderer_;
    RefPtr<Scale9Sprite> ballRenderer_;
    std::string barFile_;
    std::string progressFile_;
    std::string ballNormalFile_;
    std::string ballPressedFile_;
    std::string ballDisabledFile_;
    std::string ballShown_;
    TextureResType ballResType_ = TextureResType::LOCAL;
    int percent_ = 0;
    int maxPercent_ = 100;
    SliderCallback sliderCallback_;
};

}  // namespace ui
}  // namespace engine

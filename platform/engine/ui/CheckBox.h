/*
 * Declares a widget that holds its renderers and file names in two arrays indexed by the same
 * private slot enum, which lets one load routine serve every picture. The renderers exist only
 * once init has run, so the size and picture members count on a box made by create. The selection
 * flag and the press state are kept apart and meet only when visibility is worked out.
 */
#pragma once
// A check box: a background and a cross, each with a disabled picture, plus
// the background's pressed picture. A tap toggles it and raises SELECTED or
// UNSELECTED; setting it from code raises nothing.
#include <functional>
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using CheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    // Mind the order: the pressed background comes before the cross, unlike the short form, where
    // the cross is second.
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& frontCrossDisabled,
                            TextureResType texType = TextureResType::LOCAL);

    CheckBox();
    ~CheckBox() override = default;
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackground(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackgroundSelected(const std::string& file,
                                       TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackgroundDisabled(const std::string& file,
                                       TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file,
                                       TextureResType texType = TextureResType::LOCAL);
    // The names last asked for: they are stored before loading, and a failed load does not clear
    // them.
    const std::string& getBackgroundFile() const { return files_[kBackground]; }
    const std::string& getBackgroundSelectedFile() const { return files_[kBackgroundSelected]; }
    const std::string& getFrontCrossFile() const { return files_[kCross]; }
    const std::string& getBackgroundDisabledFile() const { return files_[kBackgroundDisabled]; }
    const std::string& getFrontCrossDisabledFile() const { return files_[kCrossDisabled]; }

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    // Holds a single callback, so a second call replaces the first, and an empty function turns
    // the notice off.
    void addEventListener(const CheckBoxCallback& callback) { checkCallback_ = callback; }

    // The box keeps the reference. The renderer stays the same object when another picture is
    // loaded into its slot.
    Scale9Sprite* getRendererBackground() const { return renderers_[kBackground].get(); }
    Scale9Sprite* getRendererBackgroundSelected() const { return renderers_[kBackgroundSelected].get(); }
    Scale9Sprite* getRendererFrontCross() const { return renderers_[kCross].get(); }
    Scale9Sprite* getRendererBackgroundDisabled() const { return renderers_[kBackgroundDisabled].get(); }
    Scale9Sprite* getRendererFrontCrossDisabled() const { return renderers_[kCrossDisabled].get(); }

    // The cross does not count: a 40 by 40 background with a 60 by 60 cross gives 40 by 40.
    Size getNaturalSize() const override { return renderers_[kBackground]->getOriginalSize(); }
    // The background whatever the state, even while the pressed or disabled one is shown in its
    // place.
    Node* getRenderer() override { return renderers_[kBackground].get(); }

    std::string getDescription() const override;

protected:
    // All three hooks can share one routine because it reads the enabled, bright and highlighted
    // flags itself.
    void onPressStateChangedToNormal() override { updateVisibility(); }
    void onPressStateChangedToPressed() override { updateVisibility(); }
    void onPressStateChangedToDisabled() override { updateVisibility(); }
    void onSizeChanged() override;
    void notifyEnded() override;

private:
    // kSlotCount sizes both arrays and must stay last. A new slot also needs its own rule in
    // updateVisibility, or its renderer would never be switched on or off.
    enum Slot { kBackground, kBackgroundSelected, kCross, kBackgroundDisabled, kCrossDisabled, kSlotCount };

    void load(Slot slot, const std::string& file, TextureResType texType);
    void updateVisibility();

    RefPtr<Scale9Sprite> renderers_[kSlotCount];
    std::string files_[kSlotCount];
    // Change it through setSelected, or the cross on screen will not follow.
    bool selected_ = false;
    CheckBoxCallback checkCallback_;
};

}  // namespace ui
}  // namespace engine

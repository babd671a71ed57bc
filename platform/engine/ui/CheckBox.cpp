/*
 * Drives five stacked renderers from one small set of flags. Every picture goes through load,
 * which records the name, fills the slot's renderer and refreshes sizes and visibility. Taps
 * arrive in notifyEnded, which toggles the box before telling the callback. Loads, selection
 * changes and the press-state hooks all end in updateVisibility, which works out afresh what to
 * show, so no earlier display state has to be undone.
 */
#include "engine/ui/CheckBox.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create() { return createAndInit<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType texType) {
    // The empty names leave the pressed and disabled slots without a file of their own;
    // updateVisibility then falls back to the normal background and cross.
    return create(background, "", cross, "", "", texType);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    CheckBox* box = create();
    if (box)
        box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, frontCrossDisabled,
                          texType);
    return box;
}

CheckBox::CheckBox() { ignoreSize_ = true; }

bool CheckBox::init() {
    if (!Widget::init()) return false;
    // All five are made at once, even those that never get a picture, because updateVisibility
    // calls hasPicture on them without a null test.
    for (auto& renderer : renderers_) {
        renderer = Scale9Sprite::create();
        renderer->setScale9Enabled(false);
    }
    setTouchEnabled(true);
    updateVisibility();
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackground(background, texType);
    loadTextureBackgroundSelected(backgroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackgroundDisabled(backgroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::load(Slot slot, const std::string& file, TextureResType texType) {
    files_[slot] = file;
    loadRenderer(renderers_[slot].get(), file, texType);
    // Only the background sets the natural size. The other slots are just fitted to the current
    // size, so a larger cross does not enlarge the box.
    if (slot == kBackground) {
        updateContentSizeWithRendererSize();
    } else {
        onSizeChanged();
    }
    // A slot that gained or lost its picture can change which renderers should be seen.
    updateVisibility();
}

void CheckBox::loadTextureBackground(const std::string& file, TextureResType t) {
    load(kBackground, file, t);
}
void CheckBox::loadTextureBackgroundSelected(const std::string& file, TextureResType t) {
    load(kBackgroundSelected, file, t);
}
void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType t) { load(kCross, file, t); }
void CheckBox::loadTextureBackgroundDisabled(const std::string& file, TextureResType t) {
    load(kBackgroundDisabled, file, t);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType t) {
    load(kCrossDisabled, file, t);
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    updateVisibility();
}

void CheckBox::notifyEnded() {
    // Listeners run by the base class or the callback below may drop the last other reference to
    // the box, which is still used afterwards.
    RefPtr<CheckBox> keep(this);
    Widget::notifyEnded();
    setSelected(!selected_);
    if (checkCallback_) {
        // Called through a copy, since the callback may set another listener and so replace the
        // function while it runs. The box is already toggled: an unselected one reports SELECTED.
        CheckBoxCallback callback = checkCallback_;
        callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::updateVisibility() {
    // The renderers are all missing until init has made them.
    if (!renderers_[kBackground]) return;
    // Disabled outranks highlighted, so the pressed background is never shown on a disabled box.
    bool disabled = !enabled_ || !bright_;
    bool pressedShown = !disabled && highlighted_ && renderers_[kBackgroundSelected]->hasPicture();
    bool disabledShown = disabled && renderers_[kBackgroundDisabled]->hasPicture();
    renderers_[kBackground]->setVisible(!pressedShown && !disabledShown);
    renderers_[kBackgroundSelected]->setVisible(pressedShown);
    renderers_[kBackgroundDisabled]->setVisible(disabledShown);
    // Background and cross fall back separately: a selected, disabled box with only a disabled
    // background picture shows that background under the normal cross. When not selected, both
    // crosses stay hidden.
    bool crossDisabledShown = disabled && renderers_[kCrossDisabled]->hasPicture();
    renderers_[kCross]->setVisible(selected_ && !crossDisabledShown);
    renderers_[kCrossDisabled]->setVisible(selected_ && crossDisabledShown);
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (auto& renderer : renderers_) {
        if (!renderer) continue;
        renderer->setPreferredSize(contentSize_);
        renderer->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    }
}

std::string CheckBox::getDescription() const { return "CheckBox"; }

}  // namespace ui
}  // namespace engine

/*
 * Gives the update screens ready-made widgets, visible-area geometry and short calls for texts,
 * sounds, delays and dialogs. It keeps no state of its own: each call asks the shared managers
 * afresh. Picture names pass through skin() to become full paths, and the widget builders return
 * nodes without a parent, which the caller has to add. showDialog() differs in that it attaches
 * its dialog itself.
 */
#include "update/UpdateScreenKit.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace updatekit {

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

engine::ui::ControlSlider* progressBar(const engine::Vec2& centre) {
    engine::Sprite* thumb = skinSprite("ui_firmeware_progress_02.png");
    engine::Sprite* thumbChild = skinSprite("ui_firmeware_progress_03.png");
    thumbChild->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    // The child hangs by its bottom right corner at x 5 of the thumb, so it reaches leftwards from
    // there and travels with the thumb.
    thumbChild->setPosition(engine::Vec2(5.0f, 0.0f));
    thumb->addChild(thumbChild);
    engine::ui::ControlSlider* bar = engine::ui::ControlSlider::create(
        skinSprite("bg_firmware.png"), skinSprite("ui_firmware_progrss_01.png"), thumb);
    bar->setMinimumValue(0.0f);
    bar->setMaximumValue(100.0f);
    bar->setMinimumAllowedValue(0.0f);
    // This switches off the user's touch; code still moves the bar through setValue().
    bar->setEnabled(false);
    bar->setValue(0.0f);
    // The bar lays out its pictures itself, again at every value.
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bar->setPosition(centre);
    return bar;
}

engine::Sprite* skinSprite(const std::string& name) {
    const std::string path = skin(name);
    if (engine::FileUtils::getInstance()->isFileExist(path)) {
        // A file that exists but cannot be loaded as a picture also falls through to the empty
        // sprite.
        if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    }
    // Empty, but it asked for the picture: a missing one shows where it belongs.
    engine::Sprite* empty = engine::Sprite::create();
    empty->setTexture(path);
    return empty;
}

engine::Node* percentageLabel(engine::LabelAtlas** atlas, engine::Label** text) {
    *atlas = nullptr;
    *text = nullptr;
    const std::string charMap = skin("ui_progress_NumTable.png");
    // The atlas cells follow character order from '%' on, so the picture has to hold '%', '.' and
    // the digits at their places in that order. If the picture is absent or create() fails, *atlas
    // stays null and the bold label takes over.
    if (engine::FileUtils::getInstance()->isFileExist(charMap))
        *atlas = engine::LabelAtlas::create("0.00%", charMap, 38, 87, '%');
    engine::Node* label = *atlas;
    if (!label) {
        *text = engine::Label::createWithTTF("0.00%", kBoldFont, 60.0f);
        label = *text;
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

engine::Vec2 visibleCentre() {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size size = visibleSize();
    // The visible area need not start at zero: origin (0, 60) with size 960 x 520 gives (480,
    // 320).
    return engine::Vec2(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f);
}

engine::Vec2 visibleLeftTop() {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    return engine::Vec2(origin.x, origin.y + visibleSize().height);
}

void afterDelay(engine::Node* owner, float seconds, std::function<void()> fn) {
    // Without an owner there is nothing to run the action, so fn is dropped uncalled.
    if (!owner) return;
    owner->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                              engine::CallFunc::create(std::move(fn))));
}

PopMenu* showDialog(engine::Node* parent, const std::string& title, const std::string& content,
                    const std::string& confirm, const std::string& cancel, int kind,
                    std::function<void()> onConfirm, int zOrder) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    // With neither a parent nor a running scene, no dialog is built and onConfirm is never called.
    if (!parent) return nullptr;
    engine::ActionInstant* action = nullptr;
    // An empty function is not wrapped, because calling it later would throw; the dialog gets a
    // null action instead.
    if (onConfirm) {
        action = engine::CallFunc::create(std::move(onConfirm));
    }
    PopMenu* dialog = PopMenu::create(title, content, confirm, cancel, kind, action, nullptr);
    if (dialog) parent->addChild(dialog, zOrder);
    return dialog;
}

engine::ui::Button* backButton() {
    engine::ui::Button* back =
        engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"));
    back->setScale9Enabled(true);
    const engine::Vec2 corner = visibleLeftTop();
    back->setPosition(engine::Vec2(corner.x + 55.0f, corner.y - 55.0f));
    return back;
}

}  // namespace updatekit

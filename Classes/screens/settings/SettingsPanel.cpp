/*
 * Builds the parts that settings panels have in common: skin pictures, the separator line,
 * dialogs, titled scenes and on/off switches. Pictures are looked up through ConfigDataManager and
 * texts through CultrureService, so the helpers hold no state and most are static. Dialogs go onto
 * whatever scene is running, not onto the panel that asked for them. A panel instance adds only
 * two things: the mode request sent on entering, and delayed calls run as its own actions.
 */
#include "screens/settings/SettingsPanel.h"

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ControlSwitch.h"
#include "link/BlueService.h"

namespace {

// An empty function becomes a null action, because a CallFunc wrapping it would throw when the
// dialog ran it.
engine::ActionInstant* dialogAction(std::function<void()> fn) {
    if (!fn) return nullptr;
    engine::CallFunc* action = engine::CallFunc::create(std::move(fn));
    return action;
}

const engine::Color3B kSwitchLabelColour(172, 221, 252);

}  // namespace

// Loads the box picture as a sprite just to read its size, so each call measures the picture that
// fullPathForSkin gives at that moment.
engine::Size SettingsPanel::boxSize() {
    engine::Sprite* box =
        engine::Sprite::create(ConfigDataManager::getInstance()->fullPathForSkin(kBoxPicture));
    return box ? box->getContentSize() : engine::Size::ZERO;
}

engine::Size SettingsPanel::choiceButtonSize(const engine::Size& picture) {
    const engine::Size box = boxSize();
    engine::Size size = picture * 3.0f;
    // Only the width is capped: a 100 by 40 picture becomes 300 by 120, and in a box 250 wide ends
    // as 250 by 120. A missing box picture reports width 0, which must not shrink the button to
    // nothing, so then no cap applies.
    if (box.width > 0.0f && size.width > box.width) size.width = box.width;
    return size;
}

engine::Sprite* SettingsPanel::skinSprite(const std::string& name) {
    const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(name);
    if (engine::FileUtils::getInstance()->isFileExist(path)) {
        // The file can exist and still fail to load as a picture; that case also falls through to
        // the empty sprite, so callers may use the result without a null check.
        if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    }
    return engine::Sprite::create();
}

engine::Sprite* SettingsPanel::titleSeparator() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* line = skinSprite("ui_line_setscene.png");
    // The empty sprite that stands in for a missing picture has width 0, and dividing by it would
    // give an infinite scale.
    if (line->getContentSize().width > 0.0f) {
        line->setScaleX((origin.x + visible.width) / line->getContentSize().width);
    }
    line->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height - 107.0f));
    return line;
}

void SettingsPanel::showDialog(const std::string& title, const std::string& content,
                               const std::string& confirm, const std::string& cancel, int kind,
                               std::function<void()> onConfirm, std::function<void()> onCancel, int zOrder) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    PopMenu* dialog = PopMenu::create(title, content, confirm, cancel, kind,
                                      dialogAction(std::move(onConfirm)), dialogAction(std::move(onCancel)));
    // Without a running scene there is nothing to hold the dialog, so the request is dropped and
    // neither action runs.
    if (dialog && running) running->addChild(dialog, zOrder);
}

// Only Connect carries an action; the null passed for Cancel reaches PopMenu as a null action.
void SettingsPanel::showNotConnected(int zOrder) {
    CultrureService* texts = CultrureService::getInstance();
    showDialog(
        "", texts->getString("Bluetooth not connected"), texts->getString("Connect"),
        texts->getString("Cancel"), 2,
        []() {
            GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                            GameSceneManager::kTransitionMoveIn);
        },
        nullptr, zOrder);
}

// A null layer still yields a usable scene with its title bar, so a panel that failed to build
// does not leave the caller without a scene.
engine::Scene* SettingsPanel::sceneWith(engine::Layer* layer, const std::string& titleKey) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        if (!titleKey.empty()) bar->initTitle(CultrureService::getInstance()->getString(titleKey));
        scene->addChild(bar, 2);
    }
    return scene;
}

engine::ui::ControlSwitch* SettingsPanel::createSwitch(const std::string& thumbPicture,
                                                       std::function<void(bool on)> handler, bool on) {
    auto label = []() {
        return engine::Label::createWithTTF("", kRegularFont, 18.0f, engine::Size::ZERO,
                                            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    };
    engine::Label* onLabel = label();
    engine::Label* offLabel = label();
    if (onLabel) onLabel->setColor(kSwitchLabelColour);
    if (offLabel) offLabel->setColor(kSwitchLabelColour);
    auto* control = engine::ui::ControlSwitch::create(
        skinSprite("ui_switch_mask.png"), skinSprite("ui_switch_on.png"), skinSprite("ui_switch_off.png"),
        skinSprite(thumbPicture), onLabel, offLabel);
    if (!control) return nullptr;
    // The lambda keeps its own copy of the handler, since it runs long after this call has
    // returned. The thumb is updated first, so the handler finds the switch already showing its
    // new state.
    control->addHandler(
        control,
        [handler](engine::Ref* sender, engine::ui::Control::EventType) {
            auto* self = static_cast<engine::ui::ControlSwitch*>(sender);
            showBall(self, self->isOn());
            if (handler) handler(self->isOn());
        },
        engine::ui::Control::EventType::VALUE_CHANGED);
    control->setOn(on);
    return control;
}

void SettingsPanel::showBall(engine::ui::ControlSwitch* control, bool on) {
    if (!control || !control->getThumbSprite()) return;
    const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(on ? kBallOn : kBallOff);
    if (engine::FileUtils::getInstance()->isFileExist(path)) control->getThumbSprite()->setTexture(path);
    // The name is set even when the picture is missing and the texture stays as it was, so the
    // thumb's name still tells which state was asked for.
    control->getThumbSprite()->setName(on ? kBallOn : kBallOff);
}

void SettingsPanel::onEnter() {
    engine::Layer::onEnter();
    // A panel that must leave the controller's mode alone has to clear the flag before it is
    // entered, for example in its init.
    if (m_switchToNormalOnEnter) BlueService::getInstance()->SwitchState(1);
}

// The wait runs as this panel's own action, so whatever the function captures must stay valid
// until the delay has passed.
void SettingsPanel::afterDelay(float seconds, std::function<void()> fn) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(fn))));
}

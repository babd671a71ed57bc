/*
 * Gives robot-mode screens their common parts. A subclass supplies leave(), and both ways out end
 * there: wireBackButton calls it when a touch is released, and onKeyReleased calls it unless the
 * dialog flag in ConfigDataManager is set. Keys are heard only once listenToBackKey has run.
 * addScreenFrame builds the backdrop, line and back button through helpers a subclass can also use
 * alone. The picture and layout helpers return an empty node instead of null, so positioning code
 * can run without checks.
 */
#include "screens/RobotModeScreen.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

// An empty function gives null rather than a CallFunc, so the dialog gets no action for that
// button.
engine::ActionInstant* dialogAction(std::function<void()> fn) {
    if (!fn) return nullptr;
    engine::CallFunc* action = engine::CallFunc::create(std::move(fn));
    return action;
}

// The file is tested before loading, and a file that exists but cannot be loaded also ends in the
// empty sprite, so the result can be scaled and placed unchecked.
engine::Sprite* skinSprite(const std::string& name) {
    const std::string path = ConfigDataManager::getInstance()->fullPathForSkin(name);
    if (engine::FileUtils::getInstance()->isFileExist(path)) {
        if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    }
    return engine::Sprite::create();
}

}  // namespace

std::string RobotModeScreen::text(const std::string& key) {
    return CultrureService::getInstance()->getString(key);
}

engine::Node* RobotModeScreen::loadLayout(const std::string& name) {
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(name));
    return root ? root : engine::Node::create();
}

void RobotModeScreen::backToSettings() {
    BlueService::getInstance()->SwitchState(1);
    GameSceneManager::getInstance()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionSlideIn);
}

void RobotModeScreen::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag is used up by one release: with it set, the first release clears it and the screen
    // stays, and the next one calls leave().
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    leave();
}

PopMenu* RobotModeScreen::showPop(const std::string& title, const std::string& content,
                                  const std::string& confirm, const std::string& cancel, int kind,
                                  std::function<void()> onConfirm, int zOrder) {
    PopMenu* dialog =
        PopMenu::create(title, content, confirm, cancel, kind, dialogAction(std::move(onConfirm)), nullptr);
    if (dialog) addChild(dialog, zOrder);
    return dialog;
}

void RobotModeScreen::listenToBackKey() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Scene graph priority ties the listener to this node, so it goes away with the screen and the
    // captured this is not used afterwards.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

engine::Node* RobotModeScreen::addSeparator(int zOrder) {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* line = skinSprite("ui_line_setscene.png");
    line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(line, zOrder);
    adapt->setScaleByScreenWidth(line, true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    line->setPosition(adapt->getToLTInByDis(line, visible.width / 2.0f, 110.0f, 1));
    return line;
}

void RobotModeScreen::addScreenFrame() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::Sprite* background = skinSprite(kBackground);
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The visible area need not start at zero: with origin (0, 40) and size 960 x 560 the centre
    // is (480, 320).
    background->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    addChild(background, -100);
    adapt->setFillScreen(background);
    addSeparator(1);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    auto* back = engine::ui::Button::create(config->fullPathForSkin(kBackButton),
                                            config->fullPathForSkin(kBackButtonPressed));
    back->setName("backButton");
    addChild(back, 10);
    adapt->setScaleScreenMin(back, true);
    wireBackButton(back);
}

void RobotModeScreen::wireBackButton(engine::ui::Button* button) {
    // A layout without the button passes null here and is left unwired.
    if (!button) return;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    button->setPosition(adapt->getToLTInByDis(button, 55.0f, 55.0f, 1));
    button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        leave();
    });
}

// The sequence runs on this node, so removing the screen with cleanup drops the step before fn is
// called.
void RobotModeScreen::afterDelay(float seconds, std::function<void()> fn) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(fn))));
}

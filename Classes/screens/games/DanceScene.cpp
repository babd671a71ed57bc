/*
 * Shows a plain screen with a full-window picture, one line of text and a back button that returns
 * home. The nodes are built once in init and placed from the director's sizes: the picture covers
 * the whole window, while text and button keep to the visible area. Leaving runs as an action on
 * the layer, started when a touch on the button ends.
 */
#include "screens/games/DanceScene.h"

#include "app/base/CultrureService.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

engine::Scene* DanceScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    if (DanceScene* layer = DanceScene::create()) scene->addChild(layer);
    return scene;
}

bool DanceScene::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Size window = director->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("xiaoguotu_dance.png")) {
        const engine::Size size = background->getContentSize();
        // Guards the divisions below. Width and height are scaled separately, so the picture fills
        // the window but may be stretched: 1000 by 500 in a window of 2000 by 1500 gets factors 2
        // and 3.
        if (size.width > 0 && size.height > 0) {
            background->setScaleX(window.width / size.width);
            background->setScaleY(window.height / size.height);
        }
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(engine::Vec2(window.width / 2.0f, window.height / 2.0f));
        addChild(background);
    }
    // The label is left out if it cannot be created, for example when the font does not load; the
    // rest of the screen is still built.
    if (engine::Label* label = engine::Label::createWithTTF(CultrureService::getInstance()->getString(kText),
                                                            "fonts/ziti.TTF", 40.0f)) {
        label->setColor(engine::Color3B::WHITE);
        label->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height - 150.0f));
        addChild(label, 3);
    }
    auto* back = engine::ui::Button::create(
        ConfigDataManager::getInstance()->fullPathForSkin("button_common_back.png"));
    back->setScale9Enabled(true);
    back->setName("backButton");
    const engine::Size size = back->getContentSize();
    // The place depends on the button's own size: with origin 0, a visible height of 640 and a
    // button of 100 by 80 it is x 79, y 580.
    back->setPosition(
        engine::Vec2(origin.x + size.width - 21.0f, origin.y + visible.height + 20.0f - size.height));
    back->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        backBtnClick(sender, static_cast<int>(type));
    });
    addChild(back, 3);
    return true;
}

void DanceScene::backBtnClick(engine::Ref*, int type) {
    // The listener passes on each touch phase, so began, moved and cancelled must be dropped, or
    // one tap would start several exits.
    if (static_cast<engine::ui::Widget::TouchEventType>(type) != engine::ui::Widget::TouchEventType::ENDED)
        return;
    AudioCache::getInstance()->playEffect("key_01.wav");
    // The scene change follows 0.3 s after the sound starts. The callback captures nothing, so it
    // does not depend on this layer's members.
    runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), engine::CallFunc::create([]() {
                                            GameSceneManager::getInstance()->home();
                                        })}));
}

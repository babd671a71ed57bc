/*
 * Fills the window with a picture, lays a notice and a back button over it and goes home when the
 * button is released. All of it is built once in init(); after that, control passes only through
 * the button's listener, which hands the touch event as an int to backBtnClick().
 */
#include "screens/mainmenu/RobotInfoScene.h"

#include "app/base/CultrureService.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

engine::Scene* RobotInfoScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (RobotInfoScene* layer = RobotInfoScene::create()) scene->addChild(layer);
    return scene;
}

bool RobotInfoScene::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size window = director->getWinSize();

    if (engine::Sprite* picture = engine::Sprite::create("xiaoguotu_yuyin.png")) {
        const engine::Size size = picture->getContentSize();
        // A zero side would divide by zero below. Each axis gets its own factor, so the picture
        // fills the window whatever its proportions: 400 x 300 in 1200 x 600 scales by 3 and 2.
        if (size.width > 0.0f && size.height > 0.0f) {
            picture->setScaleX(window.width / size.width);
            picture->setScaleY(window.height / size.height);
        }
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        picture->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
        addChild(picture);
    }
    engine::Label* notice = engine::Label::createWithTTF(CultrureService::getInstance()->getString(kNotice),
                                                         "fonts/ziti.TTF", 40.0f);
    notice->setColor(engine::Color3B::WHITE);
    notice->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height - 150.0f));
    addChild(notice, 3);

    m_back = engine::ui::Button::create(
        ConfigDataManager::getInstance()->fullPathForSkin("button_common_back.png"));
    m_back->setScale9Enabled(true);
    m_back->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
        backBtnClick(sender, static_cast<int>(event));
    });
    const engine::Size button = m_back->getContentSize();
    // Top left corner, worked out from the button's own size: a 100 x 100 button in a 720 high
    // view at origin 0 sits at (79, 640).
    m_back->setPosition(
        engine::Vec2(origin.x + button.width - 21.0f, origin.y + visible.height + 20.0f - button.height));
    addChild(m_back);
    return true;
}

void RobotInfoScene::backBtnClick(engine::Ref*, int event) {
    // The listener also reports the earlier phases of a touch; acting on ENDED alone gives one
    // sound and one scene change per press.
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    AudioCache::getInstance()->playEffect("key_01.wav");
    engine::log("RobotInfoScene: back");
    GameSceneManager::getInstance()->home();
}

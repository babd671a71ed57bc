/*
 * Shows a static notice that there is nothing to update and leads back to the settings scene.
 * createScene wraps the layer, init lays out the backdrop, the notice with its tick and the close
 * button, and quitClick changes the scene once the button is released. Entering the layer also
 * sets the switch number in BlueService.
 */
#include "update/AllUpdateLayer.h"

#include "app/AdaptUIManager.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "update/UpdateScreenKit.h"

engine::Scene* AllUpdateLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be built, the caller still gets a scene, only an empty one.
    if (AllUpdateLayer* layer = AllUpdateLayer::create()) scene->addChild(layer);
    return scene;
}

bool AllUpdateLayer::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager::getInstance()->setPercentscene(PercentSceneUpdate);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();

    engine::Sprite* backdrop = updatekit::skinSprite("bg_onlyblackscene.png");
    backdrop->setAnchorPoint(engine::Vec2::ZERO);
    addChild(backdrop, -1);
    adapt->setFillScreen(backdrop);

    engine::Label* notice =
        engine::Label::createWithTTF(updatekit::text("Is the latest version."), updatekit::kBoldFont, 25.0f);
    notice->setColor(engine::Color3B(255, 255, 255));
    notice->setName("notice");
    notice->setPosition(updatekit::visibleCentre());
    addChild(notice, 10);
    engine::Sprite* tick = updatekit::skinSprite("ui_allupdate.png");
    tick->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    // The tick is a child of the notice, so these are the notice's own coordinates: its right edge
    // sits 5 units left of the text, at half its height. It also scales along with the notice.
    tick->setPosition(engine::Vec2(-5.0f, notice->getContentSize().height / 2.0f));
    notice->addChild(tick);
    adapt->setScaleScreenMin(notice, true);

    engine::ui::Button* close = engine::ui::Button::create(updatekit::skin("button_close.png"),
                                                           updatekit::skin("button_close_002.png"));
    close->setName("btn_close");
    close->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { quitClick(sender, type); });
    addChild(close, 10);
    adapt->setScaleScreenMin(close, true);
    // Worked out from the button itself, after its scaling has been applied.
    close->setPosition(adapt->getToRTInByDis(close, 55.0f, 55.0f, 1));
    return true;
}

void AllUpdateLayer::onEnter() {
    engine::Layer::onEnter();
    BlueService::getInstance()->setSwitchNum(1);
}

void AllUpdateLayer::quitClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // One tap reports several touch phases; reacting to the last alone plays one sound and changes
    // the scene once.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    updatekit::play(updatekit::kClickSound);
    GameSceneManager::getInstance()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionMoveIn);
}

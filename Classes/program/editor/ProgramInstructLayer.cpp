/*
 * Puts together the help screen from a background, a back button, a dividing line and the block
 * help list, which loads its own rows later. createScene wraps the layer in a scene and lays the
 * title bar over it. The back button and a released key both leave through goBack, but the key
 * first checks a flag in the configuration that can cancel the exit.
 */
#include "program/editor/ProgramInstructLayer.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "program/editor/InstructModelLayer.h"

namespace {

// Returns to whichever scene the manager holds as the previous one, so the screen can be opened
// from several places.
void goBack() {
    GameSceneManager* manager = GameSceneManager::getInstance();
    AudioCache::getInstance()->playEffect("backbtn.wav", false, false);
    manager->changeCurScene(manager->getPreScene(), GameSceneManager::kTransitionSlideIn);
}

}  // namespace

// Returns null only when the scene itself cannot be made; a layer or title bar that fails is just
// left out.
engine::Scene* ProgramInstructLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (ProgramInstructLayer* layer = create()) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(CultrureService::getInstance()->getString("instructions"));
        scene->addChild(bar, 2);
    }
    return scene;
}

bool ProgramInstructLayer::init() {
    if (!engine::Layer::init()) return false;
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (auto* bg = engine::ui::ImageView::create(config->fullPathForSkin("bg_onlyblackscene.png"))) {
        bg->setAnchorPoint(engine::Vec2::ZERO);
        bg->setPosition(engine::Vec2::ZERO);
        addChild(bg, -100);
        adapt->setFillScreen(bg);
    }
    engine::ui::Button* back = engine::ui::Button::create(config->fullPathForSkin("button_common_back.png"),
                                                          config->fullPathForSkin("button_back_002.png"));
    // A blank button stands in when the pictures cannot be loaded, so the lines below need no null
    // check.
    if (!back) back = engine::ui::Button::create();
    addChild(back, 1);
    // Scaled before it is placed, so that the placement helper is handed the button at its final
    // size.
    adapt->setScaleScreenMin(back, true);
    back->setPosition(adapt->getToLTInByDis(back, 55, 55, AnchorPointCenter));
    back->addClickEventListener([](engine::Ref*) { goBack(); });
    if (auto* line = engine::ui::ImageView::create(config->fullPathForSkin("ui_line_setscene.png"))) {
        if (line->getContentSize().width > 0.0f)
            line->setScaleX((origin.x + visible.width) / line->getContentSize().width);
        // Centred across, so the line spans the screen rather than its left half.
        line->setName("titleLine");
        line->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height - 107.0f));
        addChild(line, 1);
        // The -1 keeps the x set above; only the distance from the top, 110, is applied here.
        line->setPosition(adapt->getToLTInByDis(line, -1, 110, AnchorPointCenter));
    }
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    // Bound to this node, the listener goes when the layer does, so the captured pointer does not
    // outlive it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    helpTwoInit();
    return true;
}

void ProgramInstructLayer::helpTwoInit() {
    if (InstructModelLayer* list = InstructModelLayer::create(true)) addChild(list);
}

void ProgramInstructLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag holds back a single exit: the release that finds it set clears it and stays on the
    // screen, and the next one goes back.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    goBack();
}

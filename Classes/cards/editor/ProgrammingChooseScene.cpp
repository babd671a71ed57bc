/*
 * Builds the screen where a lesson level is picked and hands the pick to the lesson scene. init
 * sets up the key listener and the level container, then draws the backdrop with the back button
 * and the grid of level buttons; the container must exist before the grid is put into it. One
 * stored number decides which levels are open, and it is read while the grid is built, so a later
 * change does not alter buttons already drawn. A level click changes the scene first and then
 * configures the lesson layer found there.
 */
#include "cards/editor/ProgrammingChooseScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "cards/editor/ProgrammingTeachingScene.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "program/ProgrammingData.h"

namespace {

// Holds the highest open level: with 3 stored, levels 1 to 3 can be clicked and 4 to 8 are locked.
const char kLockLevel[] = "lockLevel";

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

}  // namespace

engine::Scene* ProgrammingChooseScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (ProgrammingChooseScene* layer = ProgrammingChooseScene::create()) scene->addChild(layer);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->setName("qvbaselayer");
        bar->initTitle(CultrureService::getInstance()->getString("Tutorial"));
        // The bar is a sibling of the level layer, which has the default order 0, so order 2 draws
        // it above the whole layer, even above the layer's own child at 1024.
        scene->addChild(bar, 2);
    }
    return scene;
}

bool ProgrammingChooseScene::init() {
    if (!engine::Layer::init()) return false;
    if (ClipLayer* clip = ClipLayer::create()) addChild(clip, 1024);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyPressed(code, e);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(code, e);
    };
    // The listener is bound to this layer in the scene graph and goes away with it, so the
    // captured pointer is not used after the layer is gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    m_gameLevelnum = 8;
    m_levelContainer = engine::Node::create();
    addChild(m_levelContainer, 0);
    createUIScene();
    createLevel(m_gameLevelnum);
    return true;
}

void ProgrammingChooseScene::createUIScene() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    if (engine::Sprite* background = engine::Sprite::create(skin("bg_mainscne_rockerscene.png"))) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(background, -100);
        AdaptUIManager::getInstance()->setFillScreen(background);
    }
    if (engine::Sprite* line = engine::Sprite::create(skin("ui_line_setscene.png"))) {
        line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        line->setScaleX(2);
        line->setPosition(origin + engine::Vec2(visible.width / 2, visible.height - 107));
        addChild(line, -100);
    }
    engine::ui::Button* back =
        engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"));
    back->setName("backButton");
    back->setPosition(origin + engine::Vec2(55, visible.height - 55));
    // menuButtonCallback compares this tag; a node with another tag would play the sound but not
    // leave the screen.
    back->setTag(kBackTag);
    back->addClickEventListener([this](engine::Ref* sender) { menuButtonCallback(sender); });
    addChild(back, 10);
}

// Places the levels four to a row and gives each a lock or a number. A count of zero or less
// leaves an empty menu and does not touch the stored level.
void ProgrammingChooseScene::createLevel(int count) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float centreX = director->getVisibleSize().width / 2;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(origin);
    m_levelContainer->addChild(menu);
    if (count <= 0) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    int unlocked = settings->getIntegerForKey(kLockLevel, 0);
    // A missing or zero value is raised to 1 and stored, so level 1 can be clicked from the start.
    if (unlocked < 1) {
        unlocked = 1;
        settings->setIntegerForKey(kLockLevel, unlocked);
    }
    // Offsets from the screen centre in button widths, 1.5 apart. Levels 4 and 8 leave remainder
    // 0, which is why the rightmost column comes first in the table: level 1 stands 2.25 widths
    // left of the centre, level 4 the same distance right.
    static const float kColumns[4] = {2.25f, -2.25f, -0.75f, 0.75f};  // by level modulo 4
    for (int e = 1; e <= count; ++e) {
        // The level is captured by value, so the button keeps its own number after the loop has
        // moved on.
        engine::MenuItemImage* item = engine::MenuItemImage::create(
            skin("button_Choose_normal.png"), skin("button_Choose_selected.png"),
            [this, e](engine::Ref* sender) { levelButtonCallback(sender, e); });
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setName("level" + std::to_string(e));
        const engine::Size size = item->getContentSize();
        // Rows are 1.5 button heights apart, the first at 300. The division already counts level 4
        // into the second row, so multiples of four are lifted back by one row. With a height of
        // 100, level 5 gets 300 - 150 = 150 and level 8 gets 0 + 150 = 150.
        int y = static_cast<int>(300 - 1.5f * size.height * static_cast<float>(e / 4));
        if (e % 4 == 0) y = static_cast<int>(static_cast<float>(y) + 1.5f * size.height);
        const float x = centreX + kColumns[e % 4] * size.width;
        item->setPosition(engine::Vec2(x, static_cast<float>(y)));
        menu->addChild(item);
        // Locks and numbers hang on the container and not on the menu, so the menu's offset must
        // be added to the item's own position.
        const engine::Vec2 at = menu->getPosition() + item->getPosition();
        if (e > unlocked) {
            item->setEnabled(false);
            if (engine::Sprite* lock = engine::Sprite::create(skin("icon_lock_001.png"))) {
                lock->setName("lock" + std::to_string(e));
                lock->setPosition(at);
                m_levelContainer->addChild(lock);
            }
        } else {
            engine::Label* number =
                engine::Label::createWithTTF(std::to_string(e), "fonts/DIN Alternate Bold.ttf", 40);
            number->setName("number" + std::to_string(e));
            number->setHorizontalAlignment(engine::TextHAlignment::CENTER);
            number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            number->setPosition(at - engine::Vec2(e == 1 ? 5.0f : 2.0f, 0));
            m_levelContainer->addChild(number);
        }
    }
}

void ProgrammingChooseScene::levelButtonCallback(engine::Ref* sender, int level) {
    ProgrammingData::getInstance()->deleteVarJsonFile();
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    GameSceneManager* scenes = GameSceneManager::getInstance();
    if (scenes->changeCurScene(StateProgrammingTeachingScene, GameSceneManager::kTransitionMoveIn)) {
        if (engine::Scene* scene = scenes->curScene) {
            // The lesson layer belongs to the scene just made current, so it can be given its
            // level only after the change succeeded. Without a layer of this tag and type, no
            // level is set.
            if (auto* lesson = dynamic_cast<ProgrammingTeachingScene*>(
                    scene->getChildByTag(ProgrammingTeachingScene::kLayerTag))) {
                lesson->initByLevel(level);
            }
        }
    }
    // A disabled item takes no more clicks, so a second tap cannot ask for the scene change again.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
}

void ProgrammingChooseScene::menuButtonCallback(engine::Ref* sender) {
    AudioCache::getInstance()->playEffect("backbtn.wav");
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node != nullptr && node->getTag() == kBackTag) {
        GameSceneManager::getInstance()->changeCurScene(StateStartProgrammingScene,
                                                        GameSceneManager::kTransitionSlideIn);
    }
}

void ProgrammingChooseScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void ProgrammingChooseScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag uses up one key release: it is cleared and the screen stays, and the next release
    // leaves.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->changeCurScene(StateStartProgrammingScene,
                                                    GameSceneManager::kTransitionSlideIn);
}

/*
 * Builds one tile from the hall's data by its index and turns a tap on it into a visit to the
 * program's page. init fills the layout, adds the picture and hooks up a touch listener; the touch
 * methods then share m_start and m_armed to tell a tap from a scroll. When a tap ends, the scene
 * manager changes the scene and the service id read in init is handed to the new page.
 */
#include "screens/hall/HallNode.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AudioCache.h"
#include "app/FitText.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/HallDataManager.h"
#include "net/LoginService.h"
#include "screens/hall/OnlineImageSprite.h"
#include "screens/hall/ProgramDownloadScene.h"
#include "screens/hall/ProgramHallScene.h"

namespace {
// The tile picture's width, less a little at its ends: a name wider than it
// would run into the next tile.
constexpr float kNameWidth = 150.0f - 10.0f;
}  // namespace

HallNode* HallNode::create(int index) {
    auto* tile = new HallNode();
    if (tile->init(index)) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

bool HallNode::init(int index) {
    if (!engine::Layer::init()) return false;
    HallDataManager* hall = HallDataManager::getInstance();
    // Checked before the record is read; a false here makes create delete the tile and return
    // null.
    if (index < 0 || index >= hall->getDetailHallSize()) return false;
    const pallDetail program = hall->getDetailOfHallIndex(index);
    m_index = index;
    m_serviceId = std::atoi(program.serviceID.c_str());
    // In the tile's own coordinates x runs from -75 to 75 and y from -100 to 90. Tiles stand 197
    // apart in a row, so a strip of 47 between two areas belongs to neither.
    m_touchArea = engine::Rect(-75.0f, -100.0f, 150.0f, 190.0f);

    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Node* root = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!root) root = engine::Node::create();
    addChild(root);
    if (auto* name = dynamic_cast<engine::ui::Text*>(root->getChildByName("Text_1"))) {
        name->setString(program.programName);
        fittext::fitText(name, kNameWidth);
    }
    if (auto* box = dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_1"))) {
        // Index 0 loads hallbox_normal_001.png; from index 4 on the button keeps the pictures of
        // the layout.
        if (index < 4) {
            char normal[40];
            char selected[40];
            std::snprintf(normal, sizeof normal, "hallbox_normal_%03d.png", index + 1);
            std::snprintf(selected, sizeof selected, "hallbox_selected_%03d.png", index + 1);
            box->loadTextures(config->fullPathForSkin(normal), config->fullPathForSkin(selected), "");
        }
        box->setSwallowTouches(false);
    }
    const std::string standBy = config->fullPathForSkin(kStandBy);
    if (OnlineImageSprite* picture =
            OnlineImageSprite::create(standBy.c_str(), program.thumbailImage.c_str())) {
        picture->setPosition(engine::Vec2(0.0f, 15.0f));
        root->addChild(picture);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool HallNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Kept as the touch reports it, because onTouchMoved measures against it; only the hit test
    // needs the tile's own coordinates.
    m_start = touch->getLocation();
    if (!m_touchArea.containsPoint(convertToNodeSpace(m_start))) return false;
    m_armed = true;
    return true;
}

void HallNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // A drag disarms the tile until the next touch: moving 12 units away and back is no tap, while
    // a distance of exactly 10 still is.
    if (touch->getLocation().distance(m_start) > kSlop) m_armed = false;
}

void HallNode::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!m_armed) return;
    m_armed = false;
    AudioCache::getInstance()->playEffect(ProgramHallScene::kClickSound);
    if (!LoginService::getInstance()->getNetRequestStateOfNode(this)) return;
    GameSceneManager* manager = GameSceneManager::getInstance();
    if (!manager->changeCurScene(StateProgramDownloadScene, GameSceneManager::kTransitionMoveIn)) return;
    if (!manager->curScene) return;
    // The page is looked up by tag in the scene just made current, so kPageLayerTag has to equal
    // ProgramDownloadScene::kLayerTag, both 100.
    if (auto* page = dynamic_cast<ProgramDownloadScene*>(manager->curScene->getChildByTag(kPageLayerTag)))
        page->initByControlData(m_serviceId);
}

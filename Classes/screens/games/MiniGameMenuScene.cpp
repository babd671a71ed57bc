/*
 * Shows a strip of game entries that slides sideways and comes to rest on one of them. A touch on
 * the panel sets m_busy and halts the slide and the icon animation; dragging shifts the strip
 * between m_minX and m_maxX; lifting calls moveToFix, which slides to the nearest entry. When the
 * slide ends, its callback enables that entry's button, stores it in m_selected and starts its
 * animation. stopMenuAction must come between two runs of playMenuAction, since it removes one
 * sprite by name.
 */
#include "screens/games/MiniGameMenuScene.h"

#include <cmath>
#include <cstdio>

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Widget.h"
#include "screens/games/MinGameBombScene.h"

namespace {

constexpr const char* kActionSprite = "sp_action";

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

engine::ui::Widget* buttonOf(engine::Node* entry) {
    return entry ? dynamic_cast<engine::ui::Widget*>(entry->getChildByName("btn_kuang")) : nullptr;
}

}  // namespace

MiniGameMenuScene* MiniGameMenuScene::createScene() { return MiniGameMenuScene::create(); }

MiniGameMenuScene::~MiniGameMenuScene() {
    // The listener is null when the layout or its strip was missing. Otherwise it has a fixed
    // priority and an extra retain, so it must be removed from the dispatcher before that
    // reference is released.
    if (m_listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
    }
}

bool MiniGameMenuScene::init() {
    if (!engine::Scene::init()) return false;
    initResources();
    return true;
}

int MiniGameMenuScene::snapIndex(float maxX, float x, float entryWidth) {
    if (entryWidth <= 0.0f) return 0;
    // Rounds to the nearest entry, halves away from zero. With maxX 400 and a width of 200, x = 90
    // gives 1.55 and index 2, while x = 110 gives 1.45 and index 1.
    const float j = (maxX - x) / entryWidth;
    return static_cast<int>(j > 0 ? std::floor(j + 0.5f) : std::ceil(j - 0.5f));
}

void MiniGameMenuScene::initResources() {
    if (m_built) return;
    m_built = true;
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(CultrureService::getInstance()->getString("MiniGameMode"));
        addChild(bar, 20);
    }
    engine::Node* root = engine::LayoutLoader::createNode(skin(kLayout));
    if (!root) return;
    m_panel = root->getChildByName("Panel_menu");
    m_strip = m_panel ? m_panel->getChildByName("Node_move") : nullptr;
    // The call to front() below needs at least one entry, so an empty strip leaves here.
    if (!m_strip || m_strip->getChildren().empty()) {
        addChild(root);
        return;
    }
    m_maxX = m_panel->getPositionX();
    m_count = static_cast<int>(m_strip->getChildren().size());
    m_entryWidth = m_strip->getChildren().front()->getContentSize().width;
    // The strip moves left to reach later entries, so the last one has the smallest x: 3 entries
    // of 200 with maxX 400 give 400 - 200 * 2 = 0.
    m_minX = m_maxX - m_entryWidth * (m_count - 1);
    for (engine::Node* entry : m_strip->getChildren()) {
        if (engine::ui::Widget* button = buttonOf(entry)) {
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                    onMenuTouchEvent(sender, static_cast<int>(type));
                });
        }
    }
    if (auto* back = dynamic_cast<engine::ui::Widget*>(root->getChildByName("btn_return"))) {
        back->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType) {
            GameSceneManager::getInstance()->changeCurScene(StateMainScene,
                                                            GameSceneManager::kTransitionMoveIn);
        });
    }
    m_listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so the entry buttons can receive the same touch that drags the
    // strip.
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->retain();
    getEventDispatcher()->addEventListenerWithFixedPriority(m_listener, -1);
    addChild(root);
    // The first snap does not wait for a touch; it selects an entry and starts its animation.
    moveToFix();
}

bool MiniGameMenuScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_busy || !m_panel || !m_panel->getParent()) return false;
    const engine::Vec2 at = m_panel->getParent()->convertToNodeSpace(touch->getLocation());
    if (!m_panel->getBoundingBox().containsPoint(at)) return false;
    m_busy = true;
    // Stopping the strip's actions also drops the pending callback of a slide still under way, so
    // no button gets selected in the middle of the new drag.
    m_strip->stopAllActions();
    stopMenuAction();
    return true;
}

void MiniGameMenuScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const float x = m_strip->getPositionX() + touch->getDelta().x;
    m_strip->setPositionX(std::min(std::max(x, m_minX), m_maxX));
}

void MiniGameMenuScene::onTouchEnded(engine::Touch*, engine::Event*) { moveToFix(); }

void MiniGameMenuScene::moveToFix() {
    // Released before the slide finishes, so the user can catch the strip while it is still
    // moving.
    m_busy = false;
    if (!m_strip) return;
    const float x = m_strip->getPositionX();
    const int j = snapIndex(m_maxX, x, m_entryWidth);
    char name[16];
    // Names count from 1 while the index counts from 0: index 2 looks up Panel_3.
    std::snprintf(name, sizeof name, "Panel_%d", j + 1);
    engine::Node* target = m_strip->getChildByName(name);
    const float targetX = m_maxX - m_entryWidth * j;
    auto done = engine::CallFunc::create([this, target]() {
        // The buttons are disabled first, which leaves the centred one as the only one that takes
        // a tap.
        setAllBtnInitial();
        if (engine::ui::Widget* button = buttonOf(target)) {
            button->setTouchEnabled(true);
            m_selected = button;
        }
        playMenuAction();
    });
    // The duration is distance over speed, so long and short slides run equally fast: from 90 to 0
    // at 1000 units a second takes 0.09 s. The callback comes last in the sequence, so the
    // selection changes only once the strip has arrived.
    m_strip->runAction(
        engine::Sequence::create({engine::MoveTo::create(std::abs(targetX - x) / kSnapSpeed,
                                                         engine::Vec2(targetX, m_strip->getPositionY())),
                                  done}));
}

void MiniGameMenuScene::setAllBtnInitial() {
    for (engine::Node* entry : m_strip->getChildren()) {
        if (engine::ui::Widget* button = buttonOf(entry)) button->setTouchEnabled(false);
    }
}

void MiniGameMenuScene::playMenuAction() {
    if (!m_selected) return;
    engine::Node* icon = m_selected->getChildByName("Image_icon");
    if (icon) icon->setVisible(false);
    engine::Sprite* sprite = nullptr;
    engine::Action* action = nullptr;
    switch (m_selected->getTag()) {
        case GameBottle:
            sprite = engine::Sprite::create(skin("miniGame/bottle.png"));
            // The bottle swings to 30, 0, -30 and 0 degrees in 0.15 s each, a cycle of 0.6 s, and
            // is paler at both ends of the swing.
            action = engine::RepeatForever::create(
                engine::Sequence::create({engine::Spawn::create({engine::RotateTo::create(0.15f, 30.0f),
                                                                 engine::FadeTo::create(0.15f, 100)}),
                                          engine::Spawn::create({engine::RotateTo::create(0.15f, 0.0f),
                                                                 engine::FadeTo::create(0.15f, 255)}),
                                          engine::Spawn::create({engine::RotateTo::create(0.15f, -30.0f),
                                                                 engine::FadeTo::create(0.15f, 100)}),
                                          engine::Spawn::create({engine::RotateTo::create(0.15f, 0.0f),
                                                                 engine::FadeTo::create(0.15f, 255)})}));
            break;
        case GameDice:
            sprite = engine::Sprite::create(skin("miniGame/dice.png"));
            action = engine::RepeatForever::create(engine::RotateBy::create(0.5f, 360.0f));
            break;
        case GameBomb: {
            sprite = engine::Sprite::create(skin("miniGame/bomb_1.png"));
            engine::Animation* animation = engine::Animation::create();
            animation->addSpriteFrameWithFile(skin("miniGame/bomb_1.png"));
            animation->addSpriteFrameWithFile(skin("miniGame/bomb_2.png"));
            animation->setDelayPerUnit(0.2f);
            animation->setLoops(static_cast<unsigned int>(-1));  // without end
            action = engine::Animate::create(animation);
            break;
        }
        default:
            return;
    }
    // An empty sprite stands in for a missing picture, so the steps below need no null check.
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setName(kActionSprite);
    if (icon) {
        sprite->setAnchorPoint(icon->getAnchorPoint());
        sprite->setPosition(icon->getPosition());
    }
    m_selected->addChild(sprite);
    if (action) sprite->runAction(action);
}

void MiniGameMenuScene::stopMenuAction() {
    if (!m_selected) return;
    if (engine::Node* icon = m_selected->getChildByName("Image_icon")) icon->setVisible(true);
    if (engine::Node* sprite = m_selected->getChildByName(kActionSprite)) sprite->removeFromParent();
}

void MiniGameMenuScene::onMenuTouchEvent(engine::Ref* sender, int type) {
    if (static_cast<engine::ui::Widget::TouchEventType>(type) != engine::ui::Widget::TouchEventType::ENDED)
        return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    engine::log("tag = %d", button->getTag());
    // The bomb scene is pushed, so the menu stays beneath it on the stack and comes back when that
    // scene pops itself.
    if (button->getTag() == GameBomb)
        engine::Director::getInstance()->pushScene(MinGameBombScene::createScene());
}

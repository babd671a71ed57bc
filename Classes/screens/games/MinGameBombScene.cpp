/*
 * Runs a short game in which a dragged match lights a fuse. initResources reads the fuse points
 * from the layout, hides their markers and draws the fuse in the same coordinates. The touch
 * handlers move the match until isFire finds its upper half over the first point; the match and
 * the listener then go away and startPlay schedules burnTick. That moves the flame point by point
 * and redraws what is left, with m_burnIndex as the progress.
 */
#include "screens/games/MinGameBombScene.h"

#include "app/base/CultrureService.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystem.h"
#include "engine/Touch.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kPlayKey = "play";
const engine::Color4F kFuseGrey(99.0f / 255.0f, 99.0f / 255.0f, 99.0f / 255.0f, 1.0f);

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// The effect inside a batch node of its texture, as the game shows its flames.
engine::ParticleSystem* flameIn(engine::Node* parent, const char* file, const engine::Vec2& at) {
    engine::ParticleSystem* flame = engine::ParticleSystem::create(skin(file));
    // A null result is passed on: startPlay stores it and burnTick checks for it, so the fuse
    // still burns down without a flame.
    if (!flame) return nullptr;
    engine::ParticleBatchNode* batch = engine::ParticleBatchNode::create(flame->getTextureFile(), 500);
    // The position goes to the system, not to the batch node, so it stays in the parent's
    // coordinates and burnTick can move it straight to a fuse point.
    flame->setPosition(at);
    if (batch) {
        batch->addChild(flame);
        parent->addChild(batch);
    } else {
        parent->addChild(flame);
    }
    return flame;
}

}  // namespace

MinGameBombScene* MinGameBombScene::createScene() { return MinGameBombScene::create(); }

bool MinGameBombScene::init() {
    if (!engine::Scene::init()) return false;
    m_burnIndex = 0;
    m_points.clear();
    initResources();
    return true;
}

void MinGameBombScene::initResources() {
    if (m_built) return;
    m_built = true;
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(CultrureService::getInstance()->getString("MiniGameMode"));
        addChild(bar, 20);
    }
    engine::Node* root = engine::LayoutLoader::createNode(skin(kLayout));
    if (!root) return;
    addChild(root);
    if (auto* back = dynamic_cast<engine::ui::Widget*>(root->getChildByName("btn_return"))) {
        // One tap is a down and an up: only the lift leaves, and only once, or a second
        // pop would take the menu below too and empty the scene stack.
        back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED || m_leaving) return;
            m_leaving = true;
            engine::Director::getInstance()->popScene();
        });
    }
    m_match = root->getChildByName("Image_match");
    if (m_match) {
        m_home = m_match->getPosition();
        const engine::Size size = m_match->getContentSize();
        flameIn(m_match, "miniGame/matchFire.plist", engine::Vec2(0.5f * size.width, 0.4f * size.height));
    }
    engine::Node* bottom = root->getChildByName("Image_bottom");
    engine::Node* bomb = bottom ? bottom->getChildByName("Image_bomb") : nullptr;
    engine::Node* line = bomb ? bomb->getChildByName("Image_line") : nullptr;
    if (!line) return;
    // The points must be read before m_draw becomes a child of the same node, or its position
    // would count as a fuse point.
    for (engine::Node* point : line->getChildren()) m_points.push_back(point->getPosition());
    // The fuse picture and its point markers are hidden, each on its own: a cascade from the
    // picture would fade the drawn fuse with them.
    line->setCascadeOpacityEnabled(false);
    line->setOpacity(0);
    for (engine::Node* point : line->getChildren()) point->setOpacity(0);
    m_draw = engine::DrawNode::create();
    // At the zero point of the fuse picture the draw node shares the markers' coordinates, so
    // m_points needs no conversion.
    m_draw->setPosition(engine::Vec2::ZERO);
    line->addChild(m_draw);
    drawFuseFrom(0);

    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void MinGameBombScene::drawFuseFrom(int first) {
    if (!m_draw) return;
    // This draws one segment fewer than there are points, and none for an empty list or a start at
    // the last point.
    for (std::size_t i = static_cast<std::size_t>(first); i + 1 < m_points.size(); ++i)
        m_draw->drawSegment(m_points[i], m_points[i + 1], kFuseRadius, kFuseGrey);
}

bool MinGameBombScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_match || !m_match->getParent()) return false;
    const engine::Vec2 at = m_match->getParent()->convertToNodeSpace(touch->getLocation());
    const engine::Rect box = m_match->getBoundingBox();
    // Only the lower part can be grabbed, with some margin. A match box of 100 by 200 at (0, 0)
    // gives x from -30 to 130 and y from -40 to 60.
    const engine::Rect band(box.origin.x - 0.3f * box.size.width, box.origin.y - 0.2f * box.size.height,
                            1.6f * box.size.width, 0.5f * box.size.height);
    return band.containsPoint(at);
}

void MinGameBombScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_match) return;
    m_match->setPosition(m_match->getPosition() + touch->getDelta());
    if (!isFire()) return;
    // The match's own flame is its child and goes with it. The pointer is cleared because
    // onTouchEnded tests it before moving the match home.
    m_match->removeFromParent();
    m_match = nullptr;
    startPlay();
    if (m_listener) {
        getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
}

void MinGameBombScene::onTouchEnded(engine::Touch*, engine::Event*) {
    if (m_match) m_match->setPosition(m_home);
}

bool MinGameBombScene::isFire() {
    if (!m_match || !m_draw || m_points.empty() || !m_match->getParent()) return false;
    // The fuse point and the match live under different parents, so the point goes through world
    // space into the coordinates of the match's box.
    const engine::Vec2 world = m_draw->convertToWorldSpace(m_points.front());
    const engine::Vec2 at = m_match->getParent()->convertToNodeSpace(world);
    const engine::Rect box = m_match->getBoundingBox();
    const engine::Rect head(box.origin.x, box.origin.y + 0.5f * box.size.height, box.size.width,
                            0.5f * box.size.height);
    return head.containsPoint(at);
}

void MinGameBombScene::startPlay() {
    if (!m_draw || m_points.empty()) return;
    m_burning = true;
    m_flame = flameIn(m_draw, "miniGame/lineFire.plist", m_points.front());
    // The delay, equal to the interval, lets the flame rest on the first point before burnTick
    // moves it.
    schedule([this](float dt) { burnTick(dt); }, kBurnTick, engine::Node::REPEAT_FOREVER, kBurnTick,
             kPlayKey);
}

void MinGameBombScene::burnTick(float) {
    m_draw->clear();
    // With 4 points, three ticks move the flame to points 1, 2 and 3, and the fourth finds index 3
    // and stops the schedule. A single point stops on the first tick.
    if (m_burnIndex >= static_cast<int>(m_points.size()) - 1) {
        unschedule(kPlayKey);
        m_burning = false;
        return;
    }
    if (m_flame) m_flame->setPosition(m_points[m_burnIndex + 1]);
    drawFuseFrom(m_burnIndex + 1);
    ++m_burnIndex;
}

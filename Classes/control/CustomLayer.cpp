/*
 * Covers the visible area with a dark layer and takes all touches that reach it, so nothing
 * beneath reacts. A touch starts as a tap, loses that status once it strays too far, and on
 * release a surviving tap hides the help mask of the current voice screen.
 */
#include "control/CustomLayer.h"

#include "control/VoiceControlScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/Touch.h"
#include "net/LoginService.h"

CustomLayer* CustomLayer::create() { return engine::createAndInit<CustomLayer>(); }

bool CustomLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    addChild(
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), visible.width, visible.height));
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

bool CustomLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    m_isTap = true;
    // Claiming the touch is what brings the later move and end calls to this layer.
    return true;
}

void CustomLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // The flag is never set back during a touch: a finger that strays 20 and returns to its start
    // is no longer a tap.
    if (touch->getStartLocation().distance(touch->getLocation()) > kTapSlop) m_isTap = false;
}

void CustomLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!m_isTap) return;
    // The cast gives null when there is no current voice screen or it is of another type, and the
    // tap then does nothing.
    auto* screen = dynamic_cast<VoiceControlScene*>(LoginService::getInstance()->getCurVoConScene());
    if (screen && screen->isShowMask()) screen->hideHelpMask();
}

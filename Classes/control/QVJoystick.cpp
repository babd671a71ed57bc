/*
 * Turns a finger's drag on one on-screen rocker into values for two control channels. initialize
 * supplies the pictures, touchBegan decides whether a touch counts, and touchMoved then slides the
 * knob along the rocker's own y axis and sets the direction flags. The knob's position is the
 * state that getANum and getBNum read: its sign selects a control slot, and the codes in that slot
 * decide which channel gets a value and with which sign. Releasing the touch puts the knob back to
 * 0, which makes both channels 0.
 */
#include "control/QVJoystick.h"

#include <cmath>
#include <cstdlib>

#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "app/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "control/records/JoystickData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

// A picture that cannot be loaded leaves an empty sprite, so the rocker still works.
engine::Sprite* spriteOrEmpty(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (sprite == nullptr) {
        engine::log("QVJoystick: picture %s is missing", image.c_str());
        sprite = engine::Sprite::create();
    }
    return sprite;
}

bool withinAcceptRadius(const engine::Vec2& point, double cx, double cy) {
    const float x = static_cast<float>(cx);
    const float y = static_cast<float>(cy);
    // The distance must be strictly below the radius; a point right on the edge is refused.
    return point.distance(engine::Vec2(x, y)) < QVJoystick::kAcceptRadius;
}

}  // namespace

QVJoystick* QVJoystick::create() {
    // The constructor clears the second-rocker flag and the centre before init.
    return engine::createAndInit<QVJoystick>();
}

bool QVJoystick::init() {
    if (!engine::Node::init()) return false;
    m_isLeft = m_isRight = m_isUp = m_isDown = false;
    m_isHorizontal = false;
    m_moveForwardSound = ForwardSoundRest;
    m_TurningSound = TurningSoundRest;
    return true;
}

void QVJoystick::onEnter() { engine::Node::onEnter(); }

void QVJoystick::onExit() { engine::Node::onExit(); }

void QVJoystick::setOpacity(std::uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    // The sprites exist only after initialize, hence the tests. The highlight keeps its own
    // opacity.
    if (m_base != nullptr) m_base->setOpacity(opacity);
    if (m_knob != nullptr) m_knob->setOpacity(opacity);
}

void QVJoystick::initialize(std::string knobImage, std::string baseImage, std::string highlightImage) {
    if (m_knob != nullptr) return;  // the sprites exist once
    m_knob = spriteOrEmpty(knobImage);
    m_base = spriteOrEmpty(baseImage);
    m_highlight = spriteOrEmpty(highlightImage);
    // Dimmed at rest; touchBegan raises it to 255 and touchEnded brings it back.
    m_knob->setOpacity(150);
    m_highlight->setVisible(false);
    // Anchored at the middle of its lower edge, so updateSoundState can swing it around the
    // rocker's centre to either side.
    m_highlight->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // Highlight under the base, knob on top.
    addChild(m_highlight);
    addChild(m_base);
    addChild(m_knob);
    m_touchRect = engine::Rect(0.0f, 0.0f, 500.0f, 500.0f);
}

bool QVJoystick::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 point = touch->getLocation();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const double w = visible.width;
    const double h = visible.height;
    // Accepts a touch near either of two fixed points, whichever rocker this is. On a screen of
    // 1000 by 500 they are (220, 190) and (780, 190).
    if (!withinAcceptRadius(point, 0.22 * w, 0.38 * h) && !withinAcceptRadius(point, 0.78 * w, 0.38 * h)) {
        m_isActive = false;
        return false;
    }
    // Prompts when no controller is linked; the rocker moves either way.
    if (QVBaseLayer* bar = GameSceneManager::getInstance()->getCurBaseLayer()) bar->toConnect();
    m_isActive = true;
    // Reference point for the direction flags in touchMoved.
    m_centerPos = getPosition();
    if (m_knob != nullptr) m_knob->setOpacity(255);
    return true;
}

void QVJoystick::touchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (!m_isActive || m_knob == nullptr) return;
    m_knob->setOpacity(255);
    m_highlight->setVisible(true);

    const engine::Vec2 delta = touch->getDelta();
    const float y = m_knob->getPositionY();
    float candidate;
    if (m_isHorizontal) {
        // The knob moves only along its local y, so the sign follows the rocker's rotation. The
        // first rocker lies at -90 degrees with its y axis pointing left, the second at 90 with it
        // pointing right; upright, the second stands at 180, upside down.
        candidate = m_isSecond ? y + delta.x : y - delta.x;
    } else {
        candidate = m_isSecond ? y - delta.y : y + delta.y;
    }
    // Past the limit the knob stays where it is, it is not pinned to the limit.
    const float limit = m_isHorizontal ? kHorizontalLimit : kVerticalLimit;
    if (std::fabs(candidate) < limit) m_knob->setPositionY(candidate);

    const engine::Vec2 point = touch->getLocation();
    const float finger = m_isHorizontal ? point.x : point.y;
    const float centre = m_isHorizontal ? m_centerPos.x : m_centerPos.y;
    // A finger exactly level with the centre has no side, so the flags and the sound keep their
    // last state.
    if (finger == centre) return;
    updateSoundState(candidate);
    const bool positiveSide = finger > centre;
    if (m_isHorizontal) {
        m_isRight = positiveSide;
        m_isLeft = !positiveSide;
    } else {
        m_isUp = positiveSide;
        m_isDown = !positiveSide;
    }
}

void QVJoystick::updateSoundState(float candidate) {
    // A candidate of 0 counts as not positive.
    const bool positive = candidate > 0.0f;
    m_highlight->setRotation(positive ? 0.0f : (m_isHorizontal ? 180.0f : -180.0f));
    int& stored = m_isHorizontal ? m_TurningSound : m_moveForwardSound;
    const int state = m_isHorizontal
                          ? static_cast<int>(positive ? TurningSoundPositive : TurningSoundNotPositive)
                          : static_cast<int>(positive ? ForwardSoundPositive : ForwardSoundNotPositive);
    // Sounds only when the side changes or the knob leaves rest, not on each move.
    if (state != stored) AudioCache::getInstance()->playEffect(kMoveSound);
    stored = state;
}

void QVJoystick::returnToCentre() {
    if (m_knob == nullptr) return;
    m_highlight->setVisible(false);
    m_knob->setPosition(engine::Vec2(0.0f, 0.0f));
    m_base->setPosition(engine::Vec2(0.0f, 0.0f));
    m_highlight->setPosition(engine::Vec2(0.0f, 0.0f));
}

void QVJoystick::touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // A refused touch never became active, so there is nothing to undo.
    if (!m_isActive || m_knob == nullptr) return;
    m_knob->setOpacity(150);
    returnToCentre();
    m_base->stopAllActions();
    m_isLeft = m_isRight = m_isUp = m_isDown = false;
    m_moveForwardSound = ForwardSoundRest;
    m_TurningSound = TurningSoundRest;
}

void QVJoystick::touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) { returnToCentre(); }

std::vector<int32_t> QVJoystick::getControl(int slot) {
    JoystickData* data = ConfigDataManager::getInstance()->getJoystickData();
    // Slots count from 1. A missing record, a slot out of range or a list that is too short gives
    // no codes, and the channel then stays at 0.
    if (data == nullptr || slot < 1 || slot > JoystickData::kSlotCount) return {};
    const JoystickData::ControlList lists = data->getControl(ConfigDataManager::getInstance()->getModeType());
    if (static_cast<size_t>(slot) > lists.size()) return {};
    return lists[static_cast<size_t>(slot - 1)];
}

int QVJoystick::valueFor(float y, const std::vector<int32_t>& codes, int oddCode) {
    for (int32_t code : codes) {
        // A channel owns two neighbouring codes, the odd one for negative and the next for
        // positive values. The first match in the list wins.
        if (code != oddCode && code != oddCode + 1) continue;
        const float scaled = y * 42.0f;
        // y = 40 gives 1680 / 24 = 70. The sign comes from the code alone, since the slot already
        // stands for the knob's side. Knob offsets below about 0.57 give 0.
        const int m = std::abs(static_cast<int>(std::trunc(scaled / 24.0f)));
        return code == oddCode ? -m : m;
    }
    return 0;
}

int QVJoystick::pairValue(int oddCode) {
    if (m_knob == nullptr) return 0;
    const float y = m_knob->getPositionY();
    if (y == 0.0f) return 0;
    // The first rocker uses slot 1 above the centre and 2 below, the second 4 above and 3 below,
    // each in its own rotated frame.
    const int slot = y > 0.0f ? (m_isSecond ? 4 : 1) : (m_isSecond ? 3 : 2);
    return valueFor(y, getControl(slot), oddCode);
}

// Codes 1 and 2 belong to this channel, 3 and 4 to the one below.
int QVJoystick::getANum() { return pairValue(1); }

int QVJoystick::getBNum() { return pairValue(3); }

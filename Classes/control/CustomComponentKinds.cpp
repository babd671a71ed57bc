/*
 * Turns touches on a custom joystick's pads and sliders into changes of the held motor and servo
 * bindings, which the base class sends as commands. A pad follows one finger: its listener finds
 * the button under the touch, and press() and release() add or remove that direction's bindings. A
 * slider maps its percentage onto the binding's angle range, makes that binding the current servo
 * while it moves, and on letting go clears it and may record a return to centre. Both kinds follow
 * mRow: a car row picks one binding by group, a controller row uses a direction's whole list or
 * the single servo. init() has to succeed before any touch is handled, since it looks up the
 * widgets and creates the default bindings.
 */
#include "control/CustomComponentKinds.h"

#include <algorithm>
#include <cmath>

#include "app/AudioCache.h"
#include "control/ComponentSetLayer.h"
#include "control/WirelessCarComponentSetLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace gf {

namespace {

// The four-direction pad's frame: 300 units, centre 150, the ball kept 20 inside.
constexpr float kPadCentre = 150.0f;
constexpr float kBallNear = 20.0f;
constexpr float kBallFar = 280.0f;
// Radians to degrees, for the atan2 result in getTouchDirButton().
constexpr float kDegrees = 57.29578f;

void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

// Does nothing when the popup could not be created or no scene is running.
void addToRunningScene(engine::Node* popup) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (popup && scene) scene->addChild(popup, 10);
}

}  // namespace

// ----- pads

bool ComponentPad::init() {
    if (!CustomComponentBase::init() || !loadRoot()) return false;
    for (const char* name : mRow->buttons) {
        auto* button = mRootNode->getChildByName<engine::ui::Button*>(name);
        if (!button) return false;
        const std::string n(name);
        // The tag is the button's direction. It serves as the key into the binding and group maps
        // and is cast back to ComponentType in press() and release(). Any name other than the
        // three tested counts as Bottom.
        button->setTag(n == "Button_left"    ? Left
                       : n == "Button_right" ? Right
                       : n == "Button_top"   ? Top
                                             : Bottom);
        // The button does not handle the touch itself: the listener registered below finds it by
        // its bounding box, and press() sets its highlight.
        button->setEnabled(false);
        mDirButtonVec.push_back(button);
    }
    if (isFourDir()) {
        // May be null if the layout lacks the image; resetBallPos() then does nothing.
        mBall = mRootNode->getChildByName("Image_2");
        for (const char* image : {"Image_1", "Image_2", "Image_3"})
            if (auto* widget = mRootNode->getChildByName<engine::ui::Widget*>(image))
                widget->setEnabled(false);
    }
    // A car pad gets bindings with IDs 1 to 6 for each direction from Left to Bottom, with or
    // without a button, because the ID is the group that selects it. A controller pad gets IDs 0
    // to 3 for its own buttons only; sendSuvCarWen() uses those as motor positions.
    if (mRow->car) {
        for (int dir = Left; dir <= Bottom; ++dir)
            for (int id = 1; id <= 6; ++id) mElectricMachineMap[dir].push_back(new ElectricMachineData(id));
        for (engine::ui::Button* button : mDirButtonVec) mGroupIndexMap[button->getTag()] = 1;
    } else {
        for (engine::ui::Button* button : mDirButtonVec)
            for (int id = 0; id < 4; ++id)
                mElectricMachineMap[button->getTag()].push_back(new ElectricMachineData(id));
    }
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    mTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    mTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch takes the same path as a lifted finger, so the motors are let go in both
    // cases.
    mTouchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener, mRootNode);
    return true;
}

void ComponentPad::openSettings() {
    if (mRow->car)
        addToRunningScene(WirelessCarComponentSetLayer::create(this));
    else
        addToRunningScene(ComponentSetLayer::create(this));
}

// Scans in list order, so with duplicate IDs the first binding wins.
ElectricMachineData* ComponentPad::getElectricMachineData(ComponentType dir, int id) {
    for (ElectricMachineData* data : electricList(dir))
        if (data->ID == id) return data;
    return nullptr;
}

// Not a plain getter: a direction without an entry is stored as group 1, so it is written out with
// the rest on the next save.
int ComponentPad::getGroupIndex(ComponentType dir) {
    auto found = mGroupIndexMap.find(dir);
    if (found != mGroupIndexMap.end()) return found->second;
    mGroupIndexMap[dir] = 1;
    return 1;
}

// Works because a car binding's ID is its group number.
ElectricMachineData* ComponentPad::getElectricMachineDataByGroupIndex(ComponentType dir, int group) {
    return getElectricMachineData(dir, group);
}

// Null when the list has no binding for the group, for instance after loading a shorter one; the
// add and remove calls accept that and still send.
ElectricMachineData* ComponentPad::groupBinding(ComponentType dir) {
    return getElectricMachineDataByGroupIndex(dir, getGroupIndex(dir));
}

// The touch in the root's space, tested against the root's box as its parent sees it.
engine::Vec2 ComponentPad::pointOf(engine::Touch* touch) const {
    return mRootNode->convertTouchToNodeSpaceAR(touch);
}

bool ComponentPad::insideArea(const engine::Vec2& point) const {
    return mRootNode->getBoundingBox().containsPoint(point);
}

engine::ui::Button* ComponentPad::firstButtonAt(const engine::Vec2& point) const {
    for (engine::ui::Button* button : mDirButtonVec)
        if (button->getBoundingBox().containsPoint(point)) return button;
    return nullptr;
}

// The angle from the root's centre picks the direction first, and only that direction's button is
// then tested, so overlapping corners cannot match two buttons. In a 300 by 300 root, (150, 250)
// lies at 90 degrees and gives Top; the diagonal (200, 200) lies at 45 and also gives Top. A point
// in the sector but off the button gives null.
engine::ui::Button* ComponentPad::getTouchDirButton(const engine::Vec2& point) const {
    const engine::Size size = mRootNode->getContentSize();
    const float angle = std::atan2(point.y - size.height / 2.0f, point.x - size.width / 2.0f) * kDegrees;
    ComponentType dir = Right;
    if (angle >= 45.0f && angle < 135.0f)
        dir = Top;
    else if (angle >= -45.0f && angle < 45.0f)
        dir = Right;
    else if (angle >= -135.0f && angle < -45.0f)
        dir = Bottom;
    else if ((angle >= 135.0f && angle < 180.0f) || (angle >= -180.0f && angle < -135.0f))
        dir = Left;
    for (engine::ui::Button* button : mDirButtonVec)
        if (button->getTag() == dir && button->getBoundingBox().containsPoint(point)) return button;
    return nullptr;
}

// The ball follows the finger along the held direction's axis and stays centred on the other;
// without a button it returns to the centre. Half the ball's size is part of the limit, so its
// edge stops at the margin: a ball 60 wide gets no further than x = 50 on the left and x = 250 on
// the right.
void ComponentPad::resetBallPos(engine::ui::Button* button, const engine::Vec2& point) {
    if (!mBall) return;
    const engine::Size ball = mBall->getContentSize();
    engine::Vec2 at(kPadCentre, kPadCentre);
    if (button) {
        switch (button->getTag()) {
            case Bottom:
                at.y = std::max(point.y, ball.height / 2.0f + kBallNear);
                break;
            case Top:
                at.y = std::min(point.y, kBallFar - ball.height / 2.0f);
                break;
            case Left:
                at.x = std::max(point.x, ball.width / 2.0f + kBallNear);
                break;
            case Right:
                at.x = std::min(point.x, kBallFar - ball.width / 2.0f);
                break;
            default:
                break;
        }
    }
    mBall->setPosition(at);
}

// addTouchBtn() resets the speeds of a newly held direction, so it comes before the add calls,
// which send at once. The highlight matters beyond its looks: resendTick() drops a direction whose
// button is not highlighted.
void ComponentPad::press(engine::ui::Button* button) {
    const auto dir = static_cast<ComponentType>(button->getTag());
    addBtnToMap(dir, button);
    button->setHighlighted(true);
    button->setBrightStyle(engine::ui::Widget::BrightStyle::HIGHLIGHT);
    addTouchBtn(dir);
    if (mRow->car)
        allTouchElectricVecAddSingleData(groupBinding(dir));
    else
        allTouchElectricVecAddData(electricList(dir));
}

// Can be called repeatedly: without a held button it returns without sending. mCurTouchBtn is
// cleared last, after its direction has been used to find the bindings to remove.
void ComponentPad::release() {
    if (!mCurTouchBtn) return;
    engine::ui::Button* button = mCurTouchBtn;
    const auto dir = static_cast<ComponentType>(button->getTag());
    deleteBtnToMap(dir, button);
    button->setBrightStyle(engine::ui::Widget::BrightStyle::NORMAL);
    button->setHighlighted(false);
    removeTouchBtn(dir);
    if (mRow->car)
        allTouchElectricVecRemoveSingleData(groupBinding(dir));
    else
        allTouchElectricVecRemoveData(electricList(dir));
    mCurTouchBtn = nullptr;
}

bool ComponentPad::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A car pad uses the flag its base class shares with car sliders, a controller pad its own.
    // Either way a second finger is refused while one is held.
    bool& touching = mRow->car ? mIsOnTouch : mIsTouching;
    if (touching) return false;
    const engine::Vec2 point = pointOf(touch);
    // The connection is checked only for a touch inside the pad, since the check can bring up a
    // prompt.
    if (!insideArea(point) || !checkBlueToothConnect()) return false;
    touching = true;
    mTouchId = touch->getId();
    mCurTouchBtn = isFourDir() ? getTouchDirButton(point) : firstButtonAt(point);
    if (mCurTouchBtn) {
        play(kPadSound);
        press(mCurTouchBtn);
    }
    if (isFourDir()) resetBallPos(mCurTouchBtn, point);
    // The touch is kept even if it hit no button, so the finger can slide onto one later.
    return true;
}

void ComponentPad::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != mTouchId) return;  // a finger let go of, still on the glass
    const engine::Vec2 point = pointOf(touch);
    engine::ui::Button* button = nullptr;
    if (isFourDir())
        button = insideArea(point) ? getTouchDirButton(point) : nullptr;
    else
        button = firstButtonAt(point);
    // Sliding off the buttons stops the motors but keeps following the finger; sliding back on
    // presses again.
    if (!button) {
        release();
    } else if (button != mCurTouchBtn) {
        play(kPadSound);
        // Must run before mCurTouchBtn changes, because release() works on the button stored
        // there.
        release();
        mCurTouchBtn = button;
        press(button);
    }
    if (isFourDir()) resetBallPos(mCurTouchBtn, point);
}

void ComponentPad::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->getId() == mTouchId) letGo();
}

void ComponentPad::letGo() {
    release();
    mIsTouching = false;
    mIsOnTouch = false;
    // With no finger recorded, further moves of one still on the glass fail the ID test in
    // onTouchMoved().
    mTouchId = kNoTouch;
    if (isFourDir()) resetBallPos(nullptr, engine::Vec2());
}

// ----- sliders

bool ComponentSlider::init() {
    if (!CustomComponentBase::init() || !loadRoot()) return false;
    mSlider = mRootNode->getChildByName<engine::ui::Slider*>("slider");
    if (!mSlider) return false;
    mSlider->setCapInsets(engine::Rect(0, 0, 25, 25));
    mSlider->setScale9Enabled(true);
    mSlider->addEventListener(
        [this](engine::Ref*, engine::ui::Slider::EventType type) { sliderEvent(static_cast<int>(type)); });
    // The car map owns the six bindings and mRudderData only points at the current one. A
    // controller slider has just the one binding, held by mRudderData itself.
    if (mRow->car) {
        for (int group = 1; group <= 6; ++group) {
            auto* data = new RudderData();
            data->rudder_id = group;
            mRudderDataMap[group] = data;
        }
        mGroupIndex = 1;
        mRudderData = mRudderDataMap[1];
    } else {
        mRudderData = new RudderData();
    }
    return true;
}

void ComponentSlider::openSettings() {
    if (mRow->car) {
        addToRunningScene(WirelessCarComponentSetLayer::create(this));
        return;
    }
    if (mComponentType == HorRudder) refreshDuojiVec();
    addToRunningScene(ComponentSetLayer::create(this));
}

void ComponentSlider::setGroupIndex(int group) {
    group = std::min(std::max(group, 1), 6);
    mGroupIndex = group;
    mRudderData = getRudderDataByroupIndex(group);
    // sendWirelessCarBaoWen() addresses the servo by rudder_id, so it must match the selected
    // group.
    if (mRudderData) mRudderData->rudder_id = group;
}

void ComponentSlider::sliderEvent(int event) {
    using Event = engine::ui::Slider::EventType;
    const auto type = static_cast<Event>(event);
    RudderData* data = mRudderData;
    if (!data) return;
    const int min = data->rudder_auto_minspeed;
    const int max = data->rudder_auto_manspeed;
    // Linear map of 0 to 100 percent onto the range: with limits 30 and 150, 25 percent gives 60.
    const float angle = static_cast<float>(mSlider->getPercent()) / 100.0f * static_cast<float>(max - min) +
                        static_cast<float>(min);
    switch (type) {
        case Event::ON_PERCENTAGE_CHANGED:
            // A car servo takes its angle as an offset from kCentreAngle with the direction
            // reversed: a larger slider value gives a smaller angle.
            data->curAngle = mRow->car ? static_cast<float>(kCentreAngle) - angle : angle;
            setCurRudderData(data);
            sendBaoWen();
            break;
        case Event::ON_SLIDEBALL_DOWN:
            if (mRow->car) mIsOnTouch = true;
            if (checkBlueToothConnect()) AudioCache::getInstance()->playEffect(kClickSound, false, false);
            break;
        // A cancelled touch (the app going to the background) lets go as a lifted finger does;
        // the servo would otherwise stay held and keep the screen's buttons locked.
        case Event::ON_SLIDEBALL_UP:
        case Event::ON_SLIDEBALL_CANCEL:
            if (mRow->car) mIsOnTouch = false;
            if (data->rudder_auto_back) {
                // Integer midpoint of the range: limits 30 and 150 give 90, 0 and 45 give 22.
                const int centre = min + (max - min) / 2;
                // Only the ball goes back: the centre is recorded for the next frames, not sent now.
                mSlider->setPercent(50);
                data->curAngle = static_cast<float>(mRow->car ? kCentreAngle - centre : centre);
                if (mRow->car)
                    sAutoBackDuojiAddNumVecAddData(data->rudder_id, kCentreAngle);
                else
                    sAutoBackDuojiRegidterNumVecAddData(data->getIntRegisterNum(), 0);
            } else if (mRow->car) {
                sAutoBackDuojiAddNumVecDeleteData(data->rudder_id, kCentreAngle);
            } else {
                sAutoBackDuojiRegidterNumVecDeleteData(data->getIntRegisterNum(), 0);
            }
            // With no current servo, the send functions look at the auto-back maps instead. Those
            // are updated above first, because this call sends.
            setCurRudderData(nullptr);
            break;
        default:
            break;
    }
}

}  // namespace gf

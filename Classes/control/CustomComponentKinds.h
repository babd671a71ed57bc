#pragma once
// The ten kinds of custom-joystick control. A pad and a slider are each written once; the
// kind table (CustomComponentBase.cpp) gives every kind its layout, cells and buttons, and a
// car kind differs from a controller kind only where its row says `car`.
#include <vector>

#include "control/CustomComponentBase.h"

namespace engine {
class Event;
class Touch;
namespace ui {
class ImageView;
class Slider;
}  // namespace ui
}  // namespace engine

namespace gf {

// A direction pad: four, left/right or up/down buttons, held by one finger at a time.
class ComponentPad : public CustomComponentBase {
public:
    bool init() override;

    // Controller pads: the binding of the direction with this ID, or null.
    ElectricMachineData* getElectricMachineData(ComponentType dir, int id);
    // Car pads: the direction's group; an absent direction gets group 1.
    int getGroupIndex(ComponentType dir);
    void setGroupIndex(ComponentType dir, int group) { mGroupIndexMap[dir] = group; }
    // Car pads: the first binding of the direction whose ID is the group, or null.
    ElectricMachineData* getElectricMachineDataByGroupIndex(ComponentType dir, int group);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Lets go of the held button as a cancelled touch does (its motors stop, one send) and stops
    // following the finger: only a new press drives again.
    void letGo();
    // Four-direction pad: the button of the point's sector, when the point is on it.
    engine::ui::Button* getTouchDirButton(const engine::Vec2& point) const;
    void resetBallPos(engine::ui::Button* button, const engine::Vec2& point);

    engine::ui::Button* getCurTouchBtn() const { return mCurTouchBtn; }
    engine::Node* getBall() const { return mBall; }
    const std::vector<engine::ui::Button*>& getDirButtonVec() const { return mDirButtonVec; }
    bool isFourDir() const { return mRow->buttons.size() == 4; }

protected:
    using CustomComponentBase::CustomComponentBase;
    void openSettings() override;

private:
    engine::Vec2 pointOf(engine::Touch* touch) const;
    bool insideArea(const engine::Vec2& point) const;
    engine::ui::Button* firstButtonAt(const engine::Vec2& point) const;
    void press(engine::ui::Button* button);
    void release();
    ElectricMachineData* groupBinding(ComponentType dir);

    std::vector<engine::ui::Button*> mDirButtonVec;
    engine::ui::Button* mCurTouchBtn = nullptr;
    bool mIsTouching = false;
    int mTouchId = kNoTouch;  // the finger the pad follows
    static constexpr int kNoTouch = -1;
    engine::Node* mBall = nullptr;
};

// A servo slider.
class ComponentSlider : public CustomComponentBase {
public:
    bool init() override;
    // Car sliders: the group, clamped to 1..6, and its binding made current.
    void setGroupIndex(int group);
    engine::ui::Slider* getSlider() const { return mSlider; }
    void sliderEvent(int event);

protected:
    using CustomComponentBase::CustomComponentBase;
    void openSettings() override;

private:
    engine::ui::Slider* mSlider = nullptr;
};

#define GF_COMPONENT_KIND(Name, Base, Type) \
    class Name : public Base {              \
    public:                                 \
        Name() : Base(Type) {}              \
    };

GF_COMPONENT_KIND(ComponentFourDir, ComponentPad, FourDir)
GF_COMPONENT_KIND(ComponentHorDir, ComponentPad, HorDir)
GF_COMPONENT_KIND(ComponentVerDir, ComponentPad, VerDir)
GF_COMPONENT_KIND(ComponentHorRudder, ComponentSlider, HorRudder)
GF_COMPONENT_KIND(ComponentVerRudder, ComponentSlider, VerRudder)
GF_COMPONENT_KIND(WirelessCarComponentFourDir, ComponentPad, WirelessCarFourDir)
GF_COMPONENT_KIND(WirelessCarComponentHorDir, ComponentPad, WirelessCarHorDir)
GF_COMPONENT_KIND(WirelessCarComponentVerDir, ComponentPad, WirelessCarVerDir)
GF_COMPONENT_KIND(WirelessCarComponentHorRudder, ComponentSlider, WirelessCarHorRudder)
GF_COMPONENT_KIND(WirelessCarComponentVerRudder, ComponentSlider, WirelessCarVerRudder)

#undef GF_COMPONENT_KIND

}  // namespace gf

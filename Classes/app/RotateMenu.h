#pragma once
// A menu of menu items turned by dragging sideways: an angle spreads the items over a
// circle, sets their brightness and decides the current item; after a drag the items
// glide to rest and the current one shows selected; a short tap on it activates it.
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class MenuItem;
class Touch;
}  // namespace engine

class RotateMenu : public engine::Layer {
public:
    static constexpr float kListenDelay = 0.3f;
    static constexpr float kItemSpacing = 210.0f;
    static constexpr const char* kTurnSound = "Switch-interface.wav";

    ENGINE_CREATE_FUNC(RotateMenu)
    ~RotateMenu() override;
    bool init() override;
    void functionTest();

    void addMenuItem(engine::MenuItem* item);
    void setUnitAngle(float angle) { m_unitAngle = angle; }
    float getUnitAngle() const { return m_unitAngle; }
    void setAngle(float angle) { m_angle = angle; }
    float getAngle() const { return m_angle; }
    void reset() { m_angle = 0.0f; }
    void setAnimationDuration(float seconds) { m_animationDuration = seconds; }

    void updatePosition();
    void updatePositionWithAnimation();
    void actionEndCallBack(float dt);
    engine::MenuItem* getCurrentItem() const;
    // Half the menu's width is one item step.
    float disToAngle(float dx) const;
    void rectify(bool forward);
    void rotateAngle(float da);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::MenuItem* getSelectedItem() const { return m_selectedItem; }
    const engine::Rect& getTouchArea() const { return m_touchArea; }
    std::string getDescription() const override { return "RotateMenu"; }

private:
    float itemAngle(std::size_t i) const { return m_unitAngle * static_cast<float>(i) + m_angle; }
    void stopItems();

    engine::Rect m_touchArea;
    float m_angle = 0.0f;
    std::vector<engine::MenuItem*> m_items;  // held
    float m_unitAngle = 0.0f;
    engine::MenuItem* m_selectedItem = nullptr;
    float m_animationDuration = 0.3f;
};

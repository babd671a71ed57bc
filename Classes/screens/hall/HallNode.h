#pragma once
// One program tile of the program hall: the program's picture and name; a tap opens the
// program page. The tile never swallows a touch, so the program area still scrolls.
#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class HallNode : public engine::Layer {
public:
    static constexpr const char* kLayout = "ProgramhallNode";
    static constexpr const char* kStandBy = "hall_NotConnect.png";
    static constexpr float kSlop = 10.0f;
    static constexpr int kPageLayerTag = 100;

    // Null when init fails.
    static HallNode* create(int index);
    HallNode() = default;
    ~HallNode() override = default;

    virtual bool init(int index);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getIndex() const { return m_index; }
    int getServiceId() const { return m_serviceId; }
    const engine::Rect& getTouchArea() const { return m_touchArea; }

private:
    int m_index = 0;
    int m_serviceId = 0;
    bool m_armed = false;
    engine::Rect m_touchArea;
    engine::Vec2 m_start;
};

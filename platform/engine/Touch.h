#pragma once
// One finger on the screen, in GL coordinates (design points, origin at the
// lower left).
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return id_; }
    Vec2 getLocation() const { return point_; }
    Vec2 getPreviousLocation() const { return previousPoint_; }
    Vec2 getStartLocation() const { return startPoint_; }
    Vec2 getDelta() const { return point_ - previousPoint_; }

    // The first call sets the start point; later calls move the touch.
    void setTouchInfo(int id, float x, float y);

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 point_;
    Vec2 previousPoint_;
    Vec2 startPoint_;
};

}  // namespace engine

/*
 * Keeps a touch's points; the first call sets all three alike, so getDelta starts at zero.
 */
#include "engine/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    Vec2 point(x, y);
    if (!started_) {
        started_ = true;
        startPoint_ = previousPoint_ = point_ = point;
        return;
    }
    previousPoint_ = point_;
    point_ = point;
}

}  // namespace engine

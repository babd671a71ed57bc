#pragma once
// The geometry of path mode: a finished route becomes the turn values sent to the
// controller, and the robot marker's rotation on a segment. All angles in degrees; points
// in layer coordinates with y growing upwards. Depends only on its arguments.
#include <utility>
#include <vector>

#include "engine/Geometry.h"

class PathGeometry {
public:
    using Segment = std::pair<engine::Vec2, engine::Vec2>;

    // Values for a route point list, one to five copies per point, and the marker steps
    // (true on the last copy of each point).
    struct Values {
        std::vector<int> values;
        std::vector<bool> markerSteps;
    };
    static Values routeToValues(const std::vector<engine::Vec2>& points);
    // How many times a turn value is sent.
    static int copiesOf(int value);

    // The turn value at p2 (0 to 360): straight on about 180, a bend to the right 180
    // minus the bend, to the left 180 plus the bend. p4 is not used.
    static int getAngleByRobot(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3,
                               const engine::Vec2& p4);
    // The three-point variant, offset by 90 from the turn value.
    static int getAngleByRobot(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
    // The marker's rotation on the step from -> to, clockwise on screen.
    static float getRobotRotation(const engine::Vec2& from, const engine::Vec2& to);

    static int getCurAngle(const engine::Vec2& a, const engine::Vec2& b);
    static int getAngleCos(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
    static int getAngleCos(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3,
                           const engine::Vec2& p4);
    static float getAngleCosRotation(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
    static double getLineFunc(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
    static double getLineFunc(const engine::Vec2& p, double k, const engine::Vec2& q);

    // The angle at p2 of the triangle p1 p2 p3 (0 to 180); NaN when p1 or p3 is p2.
    static double angleAt(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
    // The same truncated to an int, 0 for NaN.
    static int truncatedAngleAt(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3);
};

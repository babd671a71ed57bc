/*
 * Turns routes drawn as points into turn angles, and computes rotations and line sides for them.
 * angleAt gives the plain angle at the middle point, and most of the other functions fold it or
 * place it on a wider scale. routeToValues walks a route, gets a turn value per point from the
 * four-point getAngleByRobot and repeats it more often the sharper the bend. The functions keep no
 * state.
 */
#include "screens/PathGeometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The order matters: the first four values pick the rows of the kSign tables. None has no row, so
// it must be handled before a table is read.
enum class Quadrant { RightUp, LeftUp, LeftDown, RightDown, None };

Quadrant quadrantOf(float dx, float dy) {
    if (dx > 0 && dy > 0) return Quadrant::RightUp;
    if (dx < 0 && dy > 0) return Quadrant::LeftUp;
    if (dx < 0 && dy < 0) return Quadrant::LeftDown;
    if (dx > 0 && dy < 0) return Quadrant::RightDown;
    return Quadrant::None;
}

int foldedAngle(int r0) { return r0 <= 90 ? r0 : 180 - r0; }

// Side of the line through p with slope k that q lies on, the line's own precision.
double sideOf(const engine::Vec2& p, float k, const engine::Vec2& q) {
    // The line's height at q.x minus q.y: positive when q lies below the line, 0 when on it. For
    // slope 1 through (1, 1), the point (3, 2) gives 3 - 2 = 1.
    return static_cast<double>(q.x) * static_cast<double>(k) +
           (static_cast<double>(p.y) - static_cast<double>(p.x) * static_cast<double>(k)) -
           static_cast<double>(q.y);
}

// The turn value from the direction of the bend alone: used where the side tests cannot
// tell (a step along an axis, a point exactly on the line). Straight on stays 180 and an
// exact reversal 0.
int turnByBend(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3, int r0) {
    if (p3 == p2) return 180;
    const double cross = (static_cast<double>(p2.x) - p1.x) * (static_cast<double>(p3.y) - p2.y) -
                         (static_cast<double>(p2.y) - p1.y) * (static_cast<double>(p3.x) - p2.x);
    // A positive cross product is a left turn with y pointing up. For (0, 0), (1, 0), (2, 2) it is
    // 2 and r0 is 116, giving 244; with (2, -2) as the last point the value stays 116.
    if (cross > 0) return 360 - r0;
    return r0;
}

}  // namespace

double PathGeometry::angleAt(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3) {
    const float a = p1.distance(p2);
    const float c = p2.distance(p3);
    const float b = p1.distance(p3);
    const double da = a, db = b, dc = c;
    // Law of cosines for the angle at p2: straight on gives 180, a reversal 0. If p2 equals a
    // neighbour this is 0 / 0, caught below as NaN. Rounding can push x slightly past 1 or -1,
    // where acos would fail, hence the clamps.
    double x = (da * da + dc * dc - db * db) / (2.0 * da * dc);
    if (std::isnan(x) || std::isinf(x)) return std::nan("");
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    return std::acos(x) * 180.0 / kPi;
}

int PathGeometry::truncatedAngleAt(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3) {
    const double angle = angleAt(p1, p2, p3);
    // Converting NaN to int is undefined, so coinciding points give 0 here.
    if (std::isnan(angle)) return 0;
    return static_cast<int>(angle);
}

int PathGeometry::copiesOf(int a) {
    // The limits mirror each other around 180: up to 89 or from 271 gives 5, up to 134 or from 226
    // gives 4, up to 154 or from 206 gives 3, and 155 to 205 counts as straight with 1.
    if (a > 270 || 180 - a >= 91) return 5;
    if (a > 225 || 180 - a >= 46) return 4;
    if (a > 205 || 180 - a >= 26) return 3;
    return 1;
}

PathGeometry::Values PathGeometry::routeToValues(const std::vector<engine::Vec2>& points) {
    Values out;
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        // The last three points get 180, so a route of three points or fewer holds only straight
        // values. The fourth argument merely selects the overload on which straight is 180.
        const int a =
            i < n - 3 ? getAngleByRobot(points[i], points[i + 1], points[i + 2], points[i + 2]) : 180;
        const int k = copiesOf(a);
        for (int copy = 0; copy < k; ++copy) {
            out.values.push_back(a);
            // Marks the last copy of each point, so the number of true entries equals the number
            // of points.
            out.markerSteps.push_back(copy == k - 1);
        }
    }
    return out;
}

int PathGeometry::getAngleByRobot(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3,
                                  const engine::Vec2&) {
    const int r0 = truncatedAngleAt(p1, p2, p3);
    const int r = foldedAngle(r0);
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    const Quadrant quadrant = quadrantOf(dx, dy);
    if (quadrant == Quadrant::None) {
        // A step along an axis has no quadrant; the bend still has a side.
        if (dx == 0 && dy == 0) return 180;
        return turnByBend(p1, p2, p3, r0);
    }
    const float k = dy / dx;
    const double d = sideOf(p2, k, p3);
    const float kPerpendicular = -dx / dy;
    const double e = sideOf(p2, kPerpendicular, p3);
    // Exactly on the line or on its perpendicular the sides cannot tell the bend's way.
    if (d == 0 || e == 0) return turnByBend(p1, p2, p3, r0);
    // Each side test picks half of the columns. For (0, 0), (1, 1), (3, 2), r0 is 161 and r is 19;
    // d = 1 and e = -3 give column 1, so 180 - 19 = 161, a right turn. With (2, 3) as the last
    // point d is -1, and column 3 gives 180 + 19 = 199, a left turn.
    const int column = (d > 0 ? 0 : 2) + (e > 0 ? 0 : 1);
    static const int kSign[4][4][2] = {
        // {base, sign of r}: value = base + sign * r
        {{0, 1}, {180, -1}, {360, -1}, {180, 1}},  // right-up
        {{360, -1}, {180, 1}, {0, 1}, {180, -1}},  // left-up
        {{180, 1}, {360, -1}, {180, -1}, {0, 1}},  // left-down
        {{180, -1}, {0, 1}, {180, 1}, {360, -1}},  // right-down
    };
    const int* cell = kSign[static_cast<int>(quadrant)][column];
    return cell[0] + cell[1] * r;
}

// Uses another scale than the four-point overload, so their results must not be mixed. Off the
// axes, a bend that still leads forward counts from 90: (0, 0), (1, 1), (3, 2) gives 90 - 19 = 71,
// and (2, 3) as the last point gives 109.
int PathGeometry::getAngleByRobot(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3) {
    const int r0 = truncatedAngleAt(p1, p2, p3);
    const int r = r0 < 91 ? r0 : 180 - r0;
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    const Quadrant quadrant = quadrantOf(dx, dy);
    if (quadrant == Quadrant::None) return 90;
    const double d = sideOf(p2, dy / dx, p3);
    const double e = sideOf(p2, -dx / dy, p3);
    if (d == 0 || e == 0) return r;
    const int column = (d > 0 ? 0 : 2) + (e > 0 ? 0 : 1);
    static const int kSign[4][4][2] = {
        {{270, 1}, {90, -1}, {180, 1}, {90, 1}},
        {{180, 1}, {90, 1}, {270, 1}, {90, -1}},
        {{90, 1}, {180, 1}, {90, -1}, {270, 1}},
        {{90, -1}, {270, 1}, {90, 1}, {180, 1}},
    };
    const int* cell = kSign[static_cast<int>(quadrant)][column];
    return cell[0] + cell[1] * r;
}

float PathGeometry::getRobotRotation(const engine::Vec2& from, const engine::Vec2& to) {
    const double c = angleAt(to, from, from + engine::Vec2(1.0f, 0.0f));
    // Folds the angle to the x axis into 0 to 90; the branches below restore the quadrant. A
    // heading of 45 degrees gives about -90, the opposite one about 90, so values grow clockwise.
    const double a = c > 90 ? 180 - c : c;
    double result = 0;
    if (to.x > from.x && to.y > from.y) {
        result = -45 - a;
    } else if (to.x < from.x && to.y > from.y) {
        result = a + 135;
    } else if (to.x < from.x && to.y < from.y) {
        result = 135 - a;
    } else if (to.x > from.x && to.y < from.y) {
        result = a - 45;
    }
    return static_cast<float>(result);
}

int PathGeometry::getCurAngle(const engine::Vec2& a, const engine::Vec2& b) {
    const float t = std::atan((b.y - a.y) / (b.x - a.x));
    const float degrees = static_cast<float>(t * 180.0 / kPi);
    const float result = t > 0 ? degrees : degrees + 180.0f;
    if (std::isnan(result)) return 0;
    return static_cast<int>(result);
}

int PathGeometry::getAngleCos(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3) {
    const int g = truncatedAngleAt(p1, p2, p3);
    // Folds after truncating, so 116.57 becomes 116 and then 64. The four-point overload returns
    // the unfolded 116.
    return g > 90 ? 180 - g : g;
}

int PathGeometry::getAngleCos(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3,
                              const engine::Vec2&) {
    return truncatedAngleAt(p1, p2, p3);
}

float PathGeometry::getAngleCosRotation(const engine::Vec2& p1, const engine::Vec2& p2,
                                        const engine::Vec2& p3) {
    const double g = angleAt(p1, p2, p3);
    // Folds without truncating: 116.57 gives 63.43. Coinciding points come out as NaN here, not as
    // the 0 of the int versions.
    return static_cast<float>(g > 90 ? 180 - g : g);
}

double PathGeometry::getLineFunc(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3) {
    // Needs p1.x and p2.x to differ, since a vertical line has no finite slope.
    const double k = (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
    return getLineFunc(p2, k, p3);
}

double PathGeometry::getLineFunc(const engine::Vec2& p, double k, const engine::Vec2& q) {
    // Same sign rule as sideOf: positive means q lies below the line.
    return q.x * k + (p.y - p.x * k) - q.y;
}

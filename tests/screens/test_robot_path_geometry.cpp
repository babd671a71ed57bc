// Turn values, their copies and the marker rotation of path mode, from hand-worked
// triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "screens/PathGeometry.h"

namespace {

using engine::Vec2;

// A point `length` away from p in the direction `degrees` (counter-clockwise from +x).
Vec2 towards(Vec2 p, double degrees, double length) {
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    return Vec2(static_cast<float>(p.x + length * std::cos(rad)),
                static_cast<float>(p.y + length * std::sin(rad)));
}

TEST(PathTurnValue, BendsToEitherSideInEveryQuadrant) {
    struct Case {
        double heading, turn;  // turn > 0 bends left
        int low, high;         // the truncated value lies in [low, high]
        int copies;
    };
    const Case cases[] = {
        {45, -30, 149, 150, 3},  {45, -100, 79, 80, 5},   {45, 30, 210, 211, 3},  {45, 100, 280, 281, 5},
        {135, -30, 149, 150, 3}, {135, 100, 280, 281, 5}, {225, 30, 210, 211, 3}, {225, -100, 79, 80, 5},
        {300, -30, 149, 150, 3}, {300, 30, 210, 211, 3},  {20, -60, 119, 120, 4}, {200, 60, 240, 241, 4},
        {60, -5, 174, 175, 1},   {60, 5, 185, 186, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " turn " << c.turn);
        const Vec2 p1(100.0f, 200.0f);
        const Vec2 p2 = towards(p1, c.heading, 50);
        const Vec2 p3 = towards(p2, c.heading + c.turn, 50);
        const int value = PathGeometry::getAngleByRobot(p1, p2, p3, Vec2());
        EXPECT_GE(value, c.low);
        EXPECT_LE(value, c.high);
        EXPECT_EQ(PathGeometry::copiesOf(value), c.copies);
    }
}

TEST(PathTurnValue, ExactCasesFollowTheMeaningOfTheValue) {
    struct Case {
        Vec2 p1, p2, p3;
        int value;
    };
    const Case cases[] = {
        // three points exactly in line: straight on, and an exact reversal
        {{0, 0}, {10, 10}, {20, 20}, 180},
        {{0, 0}, {10, 10}, {0, 0}, 0},
        {{30, 10}, {20, 5}, {10, 0}, 180},
        // a step along an axis still tells right from left (the float distances put these
        // 45-degree bends just past 45, so the angle truncates to 134)
        {{0, 0}, {10, 0}, {20, 0}, 180},
        {{0, 0}, {10, 0}, {20, 10}, 226},
        {{0, 0}, {10, 0}, {20, -10}, 134},
        {{0, 0}, {0, 10}, {0, 20}, 180},
        {{0, 0}, {0, 10}, {10, 20}, 134},
        {{0, 10}, {0, 0}, {10, -10}, 226},
        // a bend of exactly 90 degrees
        {{0, 0}, {10, 10}, {20, 0}, 90},
        {{0, 0}, {10, 10}, {0, 20}, 270},
        // the third point on the second: no bend
        {{0, 0}, {10, 10}, {10, 10}, 180},
        // the first point on the second: no direction
        {{5, 5}, {5, 5}, {10, 20}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y << " "
                                        << c.p3.x << "," << c.p3.y);
        EXPECT_EQ(PathGeometry::getAngleByRobot(c.p1, c.p2, c.p3, Vec2()), c.value);
    }
}

TEST(PathTurnValue, CopiesTableAtItsEdges) {
    const std::pair<int, int> cases[] = {{0, 5},   {89, 5},  {90, 4},  {134, 4}, {135, 3},
                                         {154, 3}, {155, 1}, {180, 1}, {205, 1}, {206, 3},
                                         {225, 3}, {226, 4}, {270, 4}, {271, 5}, {360, 5}};
    for (const auto& [value, copies] : cases) EXPECT_EQ(PathGeometry::copiesOf(value), copies) << value;
}

TEST(PathTurnValue, RouteValuesAndMarkerSteps) {
    // A right bend of 100 degrees at the second point, then straight on.
    std::vector<Vec2> points = {{0, 0}, {10, 10}};
    points.push_back(towards(points[1], 45 - 100, 14.142));
    points.push_back(points.back());  // the final zero-length segment's point
    const PathGeometry::Values out = PathGeometry::routeToValues(points);
    ASSERT_EQ(out.values.size(), 8u);
    const int first = out.values[0];
    EXPECT_TRUE(first == 79 || first == 80) << first;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out.values[i], first);
    EXPECT_EQ(std::vector<int>(out.values.begin() + 5, out.values.end()), (std::vector<int>{180, 180, 180}));
    EXPECT_EQ(out.markerSteps, (std::vector<bool>{false, false, false, false, true, true, true, true}));
    EXPECT_TRUE(PathGeometry::routeToValues({}).values.empty());
    EXPECT_EQ(PathGeometry::routeToValues({{0, 0}, {1, 1}, {2, 2}}).values,
              (std::vector<int>{180, 180, 180}));
}

// The third-last point of a route goes straight even when the two points after it bend: its
// value is 180, sent once, like the last two.
TEST(PathTurnValue, TheLastThreePointsGoStraightWhateverFollows) {
    struct Case {
        int straightSteps;  // steps of 9 to the right before the last point
        double lastBend;    // the bend of the last step, degrees to the left
    };
    const Case cases[] = {{2, -100}, {2, 100}, {3, -100}, {4, 30}, {5, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.straightSteps) + " " + std::to_string(c.lastBend));
        std::vector<Vec2> points = {{100, 100}};
        for (int i = 0; i < c.straightSteps; ++i) points.push_back(points.back() + Vec2(9, 0));
        points.push_back(towards(points.back(), c.lastBend, 9));
        const PathGeometry::Values out = PathGeometry::routeToValues(points);
        EXPECT_EQ(out.values, std::vector<int>(points.size(), 180));
        EXPECT_EQ(out.markerSteps, std::vector<bool>(points.size(), true));
    }
}

TEST(PathMarker, RotationIsMinus45MinusTheHeading) {
    struct Case {
        Vec2 to;
        float rotation;
    };
    const Case cases[] = {
        {{10, 0}, 0.0f},    {{0, 10}, 0.0f},     {{-10, 0}, 0.0f},    {{0, -10}, 0.0f},
        {{10, 10}, -90.0f}, {{-10, 10}, 180.0f}, {{-10, -10}, 90.0f}, {{10, -10}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PathGeometry::getRobotRotation(Vec2(0, 0), c.to), c.rotation, 1e-3f)
            << c.to.x << "," << c.to.y;
    }
    EXPECT_NEAR(PathGeometry::getRobotRotation(Vec2(0, 0), Vec2(100, 1)), -45.57f, 0.05f);  // float distances
    EXPECT_NEAR(PathGeometry::getRobotRotation(Vec2(5, 5), towards(Vec2(5, 5), 120, 20)), 195.0f,
                0.01f);  // -45 - 120, modulo 360
}

TEST(PathGeometryHelpers, AnglesAndLineSides) {
    EXPECT_EQ(PathGeometry::getCurAngle(Vec2(0, 0), Vec2(10, 10)), 45);
    EXPECT_EQ(PathGeometry::getCurAngle(Vec2(0, 0), Vec2(-10, 10)), 135);
    EXPECT_EQ(PathGeometry::getAngleCos(Vec2(0, 0), Vec2(10, 0), Vec2(20, 3)), 17);  // 180 - int(163.3)
    EXPECT_EQ(PathGeometry::getAngleCos(Vec2(0, 0), Vec2(10, 0), Vec2(20, 3), Vec2()), 163);
    EXPECT_NEAR(PathGeometry::getAngleCosRotation(Vec2(0, 0), Vec2(10, 0), Vec2(20, 10)), 45.0f, 1e-4f);
    EXPECT_EQ(PathGeometry::getAngleCos(Vec2(0, 0), Vec2(0, 0), Vec2(20, 10), Vec2()), 0);
    EXPECT_DOUBLE_EQ(PathGeometry::getLineFunc(Vec2(0, 0), Vec2(10, 10), Vec2(20, 0)), 20.0);
    EXPECT_DOUBLE_EQ(PathGeometry::getLineFunc(Vec2(0, 0), Vec2(10, 10), Vec2(0, 20)), -20.0);
    EXPECT_DOUBLE_EQ(PathGeometry::getLineFunc(Vec2(10, 10), -1.0, Vec2(20, 0)), 0.0);
    // the three-point variant sits 90 below the turn value's table
    EXPECT_EQ(PathGeometry::getAngleByRobot(Vec2(0, 0), Vec2(10, 0), Vec2(20, 10)), 90);
    const Vec2 p2 = towards(Vec2(0, 0), 45, 50);
    const int v3 = PathGeometry::getAngleByRobot(Vec2(0, 0), p2, towards(p2, 15, 50));
    EXPECT_TRUE(v3 == 59 || v3 == 60) << v3;  // 90 - r for a right bend of 30
}

}  // namespace

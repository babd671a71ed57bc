/*
 * Supplies the fire panel's lines as a static table, with value names for directions and the key;
 * the base class does the rest.
 */
#include "sensors/FireSensorLayer.h"

namespace {

std::map<int, const char*> directions() {
    return {{0, "Null"}, {1, "Left1"}, {2, "Left2"}, {3, "Center"}, {4, "Right1"}, {5, "Right2"}};
}

std::map<int, const char*> keys() { return {{0, "Release"}, {1, "PressDown"}}; }

}  // namespace

const InstructionSensorLayer::Table& FireSensorLayer::data() {
    // The order is the value index: a reading with index 3 and value 3 shows the ball direction
    // "Center".
    static const Table table = {"Scene/sensorScene/fireSensorLayer",
                                280.0f,
                                {
                                    {"DistinguishFire", "", directions()},
                                    {"FlameIntensity", "", {}},
                                    {"KeyState", "", keys()},
                                    {"BallSensorDirection", "", directions()},
                                }};
    return table;
}

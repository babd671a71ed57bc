/*
 * Supplies the attitude panel's data, a static table of titled lines which the base class
 * translates, lays out and fills from incoming readings.
 */
#include "sensors/AttitudeSensorLayer.h"

namespace {

std::map<int, const char*> keys() { return {{0, "Release"}, {1, "PressDown"}}; }

}  // namespace

const InstructionSensorLayer::Table& AttitudeSensorLayer::data() {
    // A line's position is the value index it shows, so the order matters: a reading with index 5
    // lands on the Gyroscope X line.
    static const Table table = {"Scene/sensorScene/AttitudeSensorLayer",
                                168.0f,
                                {
                                    {"DicePoints", "", {}},
                                    {"KeyState", "", keys()},
                                    {"Acceleration", "X", {}},
                                    {"Acceleration", "Y", {}},
                                    {"Acceleration", "Z", {}},
                                    {"Gyroscope", "X", {}},
                                    {"Gyroscope", "Y", {}},
                                    {"Gyroscope", "Z", {}},
                                }};
    return table;
}

/*
 * Supplies the steering panel's layout name, width and single angle field as one table, built on
 * first use.
 */
#include "sensors/SteeringSensorLayer.h"

const InstructionSensorLayer::Table& SteeringSensorLayer::data() {
    static const Table table = {"Scene/sensorScene/SteeringSensorLayer",
                                280.0f,
                                {
                                    {"AngleReading", "", {}},
                                }};
    return table;
}

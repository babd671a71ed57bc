/*
 * Supplies one constant description of a panel: a layout path, a size of 260 and a single field,
 * AttackedAngle.
 */
#include "sensors/PKSensorLayer.h"

const InstructionSensorLayer::Table& PKSensorLayer::data() {
    // Built on the first call and shared by reference afterwards; values 0 to 8 each have a name,
    // so 5 gives PKSType5 and 0 gives Null.
    static const Table table = {"Scene/sensorScene/PKSensorLayer",
                                260.0f,
                                {
                                    {"AttackedAngle",
                                     "",
                                     {{0, "Null"},
                                      {1, "PKSType1"},
                                      {2, "PKSType2"},
                                      {3, "PKSType3"},
                                      {4, "PKSType4"},
                                      {5, "PKSType5"},
                                      {6, "PKSType6"},
                                      {7, "PKSType7"},
                                      {8, "PKSType8"}}},
                                }};
    return table;
}

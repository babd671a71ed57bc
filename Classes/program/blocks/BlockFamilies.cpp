// The block families the factory knows: one line per family.
#include "program/blocks/BlockRow.h"

// These are declared here rather than taken from a header, so a new family needs both a
// declaration here and an entry in the list below.
const BlockRows& flowBlockRows();
const BlockRows& logicBlockRows();
const BlockRows& motorBlockRows();
const BlockRows& encoderBlockRows();
const BlockRows& servoBlockRows();
const BlockRows& musicBlockRows();
const BlockRows& hidBlockRows();
const BlockRows& sensorBlockRows();
const BlockRows& colourLightBlockRows();
const BlockRows& timerSlaveBlockRows();
const BlockRows& phoneBlockRows();
const BlockRows& controlBlockRows();
const BlockRows& boardBlockRows();

const std::vector<const BlockRows*>& blockFamilies() {
    // Filled once, on the first call, which runs each family function. Only addresses are kept, so
    // the rows behind each reference must live as long as this list.
    static const std::vector<const BlockRows*> families = {
        &flowBlockRows(),        &logicBlockRows(),      &motorBlockRows(), &encoderBlockRows(),
        &servoBlockRows(),       &musicBlockRows(),      &hidBlockRows(),   &sensorBlockRows(),
        &colourLightBlockRows(), &timerSlaveBlockRows(), &phoneBlockRows(), &controlBlockRows(),
        &boardBlockRows(),
    };
    return families;
}

#pragma once

#include <string>

// What a card's dial position stands for. The dial runs from 0 to 1: below 0.38 one
// direction (full at 0), 0.38 to 0.62 standing still, above 0.62 the other direction
// (full at 1). Worked in single precision, every conversion truncating toward zero,
// so the edge positions come out as the cards have always shown them.
namespace carddials {

struct SpeedReading {
    int percent;      // the percent the title shows, 0 when still
    int speed;        // 0-255, 128 still
    int speedValue;   // 1000 + percent, 2000 still, 3000 + percent
    const char* key;  // the text key of the title, formatted with the percent
};

// The reading of a speed dial of card `index`. Cards 2, 30 and 31 work the speed from
// the whole percent; the single-motor cards (20, 27, 28, 29) from the exact one.
SpeedReading speedOf(int index, float value);
// Degrees of an angle dial: card 31 spans 90, the others 360.
int angleOf(int index, float value);

}  // namespace carddials

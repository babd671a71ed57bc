/*
 * Converts dial positions to speeds, percents and angles by plain arithmetic, without any state.
 */
#include "cards/CardDials.h"

namespace carddials {

namespace {

constexpr float kStillLow = 0.38f;
constexpr float kStillHigh = 0.62f;

struct Keys {
    const char* first;
    const char* second;
};

Keys keysOf(int index) {
    switch (index) {
        case 2:
            return {"Backward", "forward"};
        case 30:
        case 31:
            return {"turn Right", "turn Left"};
        default:
            return {"reverse", "positive"};
    }
}

}  // namespace

SpeedReading speedOf(int index, float value) {
    const Keys keys = keysOf(index);
    const bool wholePercent = index == 2 || index == 30 || index == 31;
    if (value < kStillLow) {
        const float p = (kStillLow - value) * 100.0f / kStillLow;
        const int m = static_cast<int>(p);
        const float used = wholePercent ? static_cast<float>(m) : p;
        const int speed = static_cast<int>((used / -100.0f + 1.0f) * 128.0f);
        return {m, speed, 1000 + m, keys.first};
    }
    if (value <= kStillHigh) {
        return {0, 128, 2000, "Stop running"};
    }
    // The upper range is as wide as the lower one (1 - 0.62 = 0.38), hence the same divisor. The
    // factor 127 puts the full position at 128 + 127 = 255.
    const float p = (value - kStillHigh) * 100.0f / kStillLow;
    const int m = static_cast<int>(p);
    // At p = 50.5 the whole percent gives 63.5 + 128, cut to 191, while the exact one gives 64.1 +
    // 128, cut to 192.
    const int speed = wholePercent ? static_cast<int>(static_cast<float>(m * 127) / 100.0f + 128.0f)
                                   : static_cast<int>(p * 127.0f / 100.0f + 128.0f);
    return {m, speed, 3000 + m, keys.second};
}

// Half way is 45 degrees on card 31 and 180 on the others.
int angleOf(int index, float value) { return static_cast<int>(value * (index == 31 ? 90.0f : 360.0f)); }

}  // namespace carddials

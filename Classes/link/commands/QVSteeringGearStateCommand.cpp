#include "link/commands/QVSteeringGearStateCommand.h"

#include <climits>
#include <cmath>

namespace {

// 2^31 as a float; float-to-int conversion is only defined below it.
constexpr float kIntLimit = 2147483648.0f;

}  // namespace

int QVSteeringGearStateCommand::wholeOf(float angle) {
    if (std::isnan(angle)) return 0;
    if (angle >= kIntLimit) return INT_MAX;
    if (angle <= -kIntLimit) return INT_MIN;
    return static_cast<int>(angle);
}

int QVSteeringGearStateCommand::hundredthsOf(float angle) {
    if (!std::isfinite(angle) || std::fabs(angle) >= kIntLimit) return 0;
    // Single precision on purpose: 12.07 gives 6, as the controller expects.
    const float fraction = angle - static_cast<float>(static_cast<int>(angle));
    return static_cast<int>(fraction * 100.0f);
}

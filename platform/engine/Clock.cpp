/*
 * Answers time queries from a replaceable source if one is set, else from the standard clocks.
 * Both sources sit in one shared, unlocked struct, so setters and readers must stay on the same
 * thread.
 */
#include "engine/Clock.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {
struct Sources {
    Clock::SecondsSource seconds;
    Clock::MillisSource millis;
};

Sources& sources() {
    static Sources s;
    return s;
}

// The static is set by the first call, so kStartAnchor makes that call during static
// initialization; otherwise the zero point would be the first time query.
std::chrono::steady_clock::time_point processStart() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

// Fix the start as early as possible.
const auto kStartAnchor = processStart();
}  // namespace

double Clock::secondsSinceStart() {
    // An empty std::function tests false, which is how a null source selects the steady clock.
    if (sources().seconds) return sources().seconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart()).count();
}

std::int64_t Clock::wallClockMillis() {
    if (sources().millis) return sources().millis();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Clock::setSecondsSource(SecondsSource source) { sources().seconds = std::move(source); }

void Clock::setMillisSource(MillisSource source) { sources().millis = std::move(source); }

Clock::SecondsSource Clock::secondsSource() { return sources().seconds; }

Clock::MillisSource Clock::millisSource() { return sources().millis; }

void Clock::useSystemClock() {
    sources().seconds = nullptr;
    sources().millis = nullptr;
}

}  // namespace engine

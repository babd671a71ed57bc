#pragma once
// The engine's clock. Tests replace its sources so timers and time stamps
// are reproducible; without a replacement it reads the system clocks.
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    using SecondsSource = std::function<double()>;
    using MillisSource = std::function<std::int64_t()>;

    // Monotonic seconds since the process started (or as the source says).
    static double secondsSinceStart();
    // Milliseconds since 1970-01-01 UTC (or as the source says).
    static std::int64_t wallClockMillis();

    // A null source goes back to the system clock. Engine thread only.
    static void setSecondsSource(SecondsSource source);
    static void setMillisSource(MillisSource source);
    static void useSystemClock();
    // The sources in use (null: the system clock's), to put back later.
    static SecondsSource secondsSource();
    static MillisSource millisSource();
};

}  // namespace engine

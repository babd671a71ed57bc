#pragma once
// The engine's source of chance. Seeded from the system by default; tests
// set a seed or a source of their own for reproducible results.
#include <cstdint>
#include <functional>

namespace engine {

class Random {
public:
    // Uniform in [0, 1).
    static double uniform01();
    // Uniform in [low, high], both included; low and high may come in either order.
    static int integer(int low, int high);

    static void setSeed(std::uint32_t seed);
    // Replaces uniform01 (and through it integer); values are clamped into
    // [0, 1). A null source goes back to the seeded generator.
    static void setSource(std::function<double()> source);
};

}  // namespace engine

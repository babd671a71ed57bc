/*
 * Draws numbers from one shared state: a generator seeded from the system, or an installed source
 * that replaces it while set. integer scales uniform01, so it follows whichever is in use.
 */
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace engine {

namespace {
struct State {
    std::mt19937 generator{std::random_device{}()};
    std::function<double()> source;
};

State& state() {
    static State s;
    return s;
}

constexpr double kBelowOne = 0.99999999999999989;  // largest double below 1
}  // namespace

double Random::uniform01() {
    State& s = state();
    if (s.source) {
        double v = s.source();
        if (!(v >= 0.0)) v = 0.0;  // also NaN
        return std::min(v, kBelowOne);
    }
    return std::generate_canonical<double, 53>(s.generator) * kBelowOne;
}

int Random::integer(int low, int high) {
    if (low > high) std::swap(low, high);
    // Computed in double because high - low can overflow int. For 1 to 6 the span is 6, and a draw
    // of 0.5 gives offset 3, so 4.
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    const double offset = std::floor(uniform01() * span);
    return static_cast<int>(static_cast<double>(low) + std::min(offset, span - 1.0));
}

void Random::setSeed(std::uint32_t seed) { state().generator.seed(seed); }

// An empty function brings the generator back.
void Random::setSource(std::function<double()> source) { state().source = std::move(source); }

}  // namespace engine

// SPDX-License-Identifier: MIT
#include "banners/RandomSource.h"

#include <chrono>
#include <memory>
#include <random>

namespace kalvor::banners {

TRandomInt seededRandom(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    // The lambda holds the engine through a shared pointer, so copies of the returned function
    // draw from one sequence; bound − 1 requires bound ≥ 1.
    return [engine](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(*engine);
    };
}

TRandomInt clockRandom() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Folds the tick count's high 32 bits into its low ones before truncating.
    return seededRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

} // namespace kalvor::banners

// SPDX-License-Identifier: MIT
#pragma once
// The random numbers of the banners (the splash arrangement, the block banner's shuffle, the
// rotator's random order), injected so that tests and kalvor-cli repeat a seed.
#include <cstdint>
#include <functional>

namespace kalvor::banners {

// Returns a uniform integer in 0 .. bound − 1; bound is at least 1.
using TRandomInt = std::function<std::uint32_t(std::uint32_t bound)>;

// A generator of its own, started from `seed`: the same seed gives the same numbers.
TRandomInt seededRandom(std::uint32_t seed);
// A generator started from the clock (what the program uses).
TRandomInt clockRandom();

} // namespace kalvor::banners

// SPDX-License-Identifier: MIT
#pragma once
// The synthetic city every file of a demo edition is written from.
#include <cstdint>
#include <string>

namespace kalvor::edition {

enum class Preset { Tiny, Demo, Large };

struct City {
    Preset preset = Preset::Demo;
    std::uint32_t seed = 1;
};

// Builds the city of a preset deterministically from the seed.
City buildCity(Preset preset, std::uint32_t seed);

} // namespace kalvor::edition

// SPDX-License-Identifier: MIT
#include "City.h"

namespace kalvor::edition {

City buildCity(Preset preset, std::uint32_t seed) {
    City city;
    city.preset = preset;
    city.seed = seed;
    return city;
}

} // namespace kalvor::edition

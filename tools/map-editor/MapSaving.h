// SPDX-License-Identifier: MIT
#pragma once
// Saving an edited map as a new scrambled map file (version 14, XOR `key`). The editor never
// writes over the file it opened, nor a "Data.kdb" that has a "Houses.kdb" beside it: the
// side files of a data set hold object indices that an edited map no longer matches.
// The file is written beside the target first and renamed over it once complete.
#include "mapengine/model/MapData.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>

namespace kalvor::mapedit {

// Error code 1: the target is refused (the message says why); 2: it could not be written.
Status SaveMapAs(const map::TMapData& map, const std::filesystem::path& target,
                 const std::filesystem::path& opened, std::uint8_t key);

} // namespace kalvor::mapedit

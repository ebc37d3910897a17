// SPDX-License-Identifier: MIT
#pragma once
// The map view of the picture commands (measure, minimap): the edition's map loaded as the
// map window loads it and shown at the view the arguments name, with the drawing flags:
//   --width W --height H (--center X,Y | --street S --house H) --scale S
//   [--aa 0|1|2] [--3d] [--numbers] [--edition DIR]
#include "CommandRegistry.h" // makeGuiApplication
#include "mapengine/render/MapView.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kalvor::cli {

// Loads the map into `view` and shows the named view; an error text when the arguments or
// the map are wrong (empty when all went well). Map problems are printed to stderr.
std::string loadMapView(const std::vector<std::string>& args, render::TMapView& view);
// The same for a map file of its own, read with `key`; `wholeOnly` refuses a file with
// problems (a part that could not be read) instead of showing what could be read.
std::string loadMapView(const std::vector<std::string>& args, render::TMapView& view,
                        const std::filesystem::path& file, std::uint8_t key,
                        bool wholeOnly = false);

} // namespace kalvor::cli

// SPDX-License-Identifier: MIT
#pragma once
// How the main window sets up its map: the options of the main window's map, the user's
// settings ("3DVIEW_USE", "AA", "SHOW_NUMBERS", "DETAIL_LEVEL", "SCROLL_SKIP", "MOUSE_ZOOM",
// "SCROLL_INVERT", "KEYBOARD_ZOOM") and loading the edition's map file.
#include "mapengine/ui/DataMap.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>

namespace kalvor::mapui {

// The settings that reach the map, with the settings store's defaults.
struct TMapSettings {
    bool View3D = true;        // "3DVIEW_USE"
    int AntiAliasing = 0;      // "AA": 0 none, 1 text only, 2 full
    bool ShowNumbers = true;   // "SHOW_NUMBERS"
    int DetailLevel = 4;       // "DETAIL_LEVEL" (1..8): ObjectView
    int ScrollSkip = 5;        // "SCROLL_SKIP" (1..8): wheel notches per zoom step
    double MouseZoom = 1.2;    // "MOUSE_ZOOM": factor of one wheel step
    bool ScrollInvert = false; // "SCROLL_INVERT": wheel up zooms out
    double KeyboardZoom = 1.5; // "KEYBOARD_ZOOM": factor of one "+"/"−" step
    double MinScale = 1.86;    // the edition's zoom limits
    double MaxScale = 400;
};

// The main window's map options (before the settings): 3D at 90° from scale 15, house
// numbers above scale 65 in 7 pt without box or halo, both faces "Arial Cyr", no guide
// lines, no selection frame, view locked near the map, no editing.
void ApplyMainWindowOptions(map::tOrxMapOptions& options);

// Applies the settings to the map's options and wheel rules and redraws. Values out of range
// are brought to the nearer bound (the skip and detail sliders run 1..8).
void ApplyMapSettings(TDataMap& map, const TMapSettings& settings);

// Everything the main window does to show its map: main-window options, the settings, then
// the map file "Data.kdb" of the data set's database folder (found without regard to case,
// scrambled with `scrambleKey`) shown at its saved view. Fails with a message (UTF-8) when
// the file is missing or cannot be opened; the map then stays empty.
Status SetUpMainMap(TDataMap& map, const std::filesystem::path& databaseFolder,
                    std::uint8_t scrambleKey, const TMapSettings& settings);

} // namespace kalvor::mapui

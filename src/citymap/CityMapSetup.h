// SPDX-License-Identifier: MIT
#pragma once
// How the program sets up and loads its city map: the options of the main window's map, the
// user's settings ("3DVIEW_USE", "AA", "SHOW_NUMBERS", "DETAIL_LEVEL"; the wheel settings are
// the widget's), then the gazetteer side files, the edition's map file and the pass that ties
// them together. The program window and kalvor-cli load through the same code.
#include "citymap/CityMap.h"
#include "gazetteer/Gazetteer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kalvor::citymap {

// The settings that reach the map, with the settings store's defaults.
struct TMapSettings {
    bool View3D = true;        // "3DVIEW_USE"
    int AntiAliasing = 0;      // "AA": 0 none, 1 text only, 2 full
    bool ShowNumbers = true;   // "SHOW_NUMBERS"
    int DetailLevel = 4;       // "DETAIL_LEVEL" (1..8): ObjectView
    int ScrollSkip = 5;        // "SCROLL_SKIP" (1..8): wheel notches per zoom step
    double MouseZoom = 1.2;    // "MOUSE_ZOOM": factor of one wheel step in
    double MouseZoomOut = 1.2; // "MOUSE_ZOOM" for a step out (its own fallback: 1.5)
    bool ScrollInvert = false; // "SCROLL_INVERT": wheel up zooms out
    double KeyboardZoom = 1.5; // "KEYBOARD_ZOOM": factor of one "+"/"−" step
    double MinScale = 1.86;    // the edition's zoom limits
    double MaxScale = 400;
};

// The main window's map options (before the settings): 3D at 90° from scale 15, house
// numbers above scale 65 in 7 pt without box or halo, both faces "Arial Cyr", no guide
// lines, no selection frame, view locked near the map, no editing, no undo journal.
void ApplyMainWindowOptions(map::tOrxMapOptions& options);

// Applies the drawing settings to the options (values out of range go to the nearer bound;
// the detail slider runs 1..8) and redraws.
void ApplyMapSettings(render::TMapView& view, const TMapSettings& settings);

// Where the city map's files are.
struct TCityMapSources {
    std::filesystem::path database;    // the data set's Database folder (Data.kdb, side files)
    std::filesystem::path programData; // the program's Data folder (Markers.kimg)
    std::uint8_t scrambleKey = 0;      // the edition's map scramble key
};

struct TCityMapLoad {
    bool mapLoaded = false;
    std::vector<std::string> problems; // UTF-8, for people; the first is the map's when it failed
};

// Everything the program does to show its map: the gazetteer's side files (replacing what
// `gazetteer` held), the main window's options and the settings, the map file "Data.kdb"
// (found without regard to case) shown at its saved view with the scale kept within the
// settings' limits, then the map pass; the marker icons "Markers.kimg" of the program's Data
// folder go into the city map's icon set, which the map then draws from. The gazetteer's
// object lists follow the map's list changes from then on (it must outlive the city map or
// be detached with SetGazetteer(nullptr)). Problems of the side files, the pass and the
// icons do not stop the loading; a missing or unreadable map file leaves the map empty.
TCityMapLoad LoadCityMap(TtrCityMap& map, gazetteer::TGazetteer& gazetteer,
                         const TCityMapSources& sources, const TMapSettings& settings);

} // namespace kalvor::citymap

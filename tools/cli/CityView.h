// SPDX-License-Identifier: MIT
#pragma once
// The edition's city map drawn for a view named by arguments, exactly as the map window draws
// it (loaded by the same code): what "render" writes and "print" prints.
//   --width W --height H (--center X,Y | --street S --house H | --rubric NAME) [--scale S]
//   [--aa 0|1|2] [--detail N] [--3d] [--numbers] [--highlight] [--light] [--edition DIR]
// --aa: 0 no smoothing, 1 smoothed text, 2 smoothed shapes and text. --detail: the detail level
// 1..8 (default 4; objects whose box is at most N pixels wide and high are left out). --3d raises the blocks,
// --numbers draws house numbers. --highlight (with --street/--house) shows the house in its
// inverted blink colours; --light also puts a house light on it. --rubric runs the exact
// rubric search of the directory, which marks the rubric's buildings; without --center or
// --street the view shows the markers as the map shows found objects (--scale optional).
// Needs a QGuiApplication.
#include "CommandRegistry.h"

#include "citymap/CityMap.h"
#include "citymap/CityMapSetup.h"
#include "directory/DataBase.h"
#include "gazetteer/Gazetteer.h"
#include "mapengine/render/MapView.h"

#include <string>
#include <vector>

namespace kalvor::cli {

// Loads the edition's map into `city` as the program loads it: side files, options, map file,
// map pass, marker icons. Map problems go to stderr; an error text when no map could be
// loaded (empty when it was).
std::string loadEditionMap(citymap::TtrCityMap& city, gazetteer::TGazetteer& gazetteer,
                           const EditionPaths& paths, const citymap::TMapSettings& settings);

struct TCityView {
    // The gazetteer follows the map's list changes until the city map is gone (its lights
    // leave the map as it goes), so it is made first and destroyed last.
    gazetteer::TGazetteer gazetteer;
    render::TMapView mapView;
    citymap::TtrCityMap city{mapView};
    directory::TDataBase db;
    float cx = 0; // the view's centre, world units
    float cy = 0;

    // Loads the map and draws the view into the back buffer; an error text when the arguments
    // or the edition are wrong (empty when all went well). Map problems go to stderr.
    std::string Draw(const std::vector<std::string>& args);
};

} // namespace kalvor::cli

// SPDX-License-Identifier: MIT
#include "CityView.h"

#include "app/EditionInfo.h"
#include "directory/OrgSearch.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <iostream>

namespace kalvor::cli {

// Draws the edition's city map into the view's back buffer for the command line, loading it with
// the same loader as the map window. loadEditionMap gives the loader the database, the program's
// Data directory and the edition's map key, and reports only a failure to load. Draw checks every
// argument before loading anything, then sizes the view and runs the rubric search when asked. It
// works out the centre from --center or a building's corners, then either fits the marked
// buildings or places the view by scale, and marks the house. Drawing stays suspended through all
// of this and is resumed only at the end.
std::string loadEditionMap(citymap::TtrCityMap& city, gazetteer::TGazetteer& gazetteer,
                           const EditionPaths& paths, const citymap::TMapSettings& settings) {
    const auto loaded = citymap::LoadCityMap(
        city, gazetteer, {paths.database, paths.program / "Data", editionInfo().mapScrambleKey},
        settings);
    // Without a map, the first problem becomes the error; with a map, problems are only printed
    // and the load counts as done.
    if (!loaded.mapLoaded)
        return loaded.problems.empty() ? "the map could not be loaded" : loaded.problems.front();
    for (const auto& p : loaded.problems)
        std::cerr << "map problem: " << p << "\n";
    return {};
}

std::string TCityView::Draw(const std::vector<std::string>& args) {
    const auto width = parseNumber(optionValue(args, "--width"));
    const auto height = parseNumber(optionValue(args, "--height"));
    const std::string scaleText = optionValue(args, "--scale");
    const auto scale = parseNumber(scaleText);
    const std::string aaText = optionValue(args, "--aa");
    // An absent --aa or --detail takes its default, 0 or 4; a value that does not parse fails the
    // checks below.
    const auto aa = aaText.empty() ? std::optional<double>(0) : parseNumber(aaText);
    const std::string detailText = optionValue(args, "--detail");
    const auto detail = detailText.empty() ? std::optional<double>(4) : parseNumber(detailText);
    const std::string center = optionValue(args, "--center");
    const std::string street = optionValue(args, "--street");
    const std::string house = optionValue(args, "--house");
    const std::string rubric = optionValue(args, "--rubric");
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
        return "--width and --height must be whole pixels from 1 to 16384";
    const bool fitMarkers = center.empty() && street.empty() && !rubric.empty();
    // Only a rubric alone, with no centre or street, may leave out --scale: "--rubric NAME" passes
    // without it, "--center 1,2" does not. A --scale that is given must still be positive.
    if (!(fitMarkers && scaleText.empty()) && (!scale || *scale <= 0))
        return "--scale must be a positive number";
    if (!aa || (*aa != 0 && *aa != 1 && *aa != 2)) return "--aa must be 0, 1 or 2";
    // Comparing with its int cast rejects a fractional level: 2.5 differs from 2.
    if (!detail || *detail != static_cast<int>(*detail) || *detail < 1 || *detail > 8)
        return "--detail must be a whole number from 1 to 8";
    // Outside the rubric-only case, exactly one of --center and --street must be given.
    if (!fitMarkers && center.empty() == street.empty())
        return "give either --center X,Y, --street S --house H or --rubric NAME";
    if (hasFlag(args, "--light") && street.empty()) return "--light needs --street S --house H";

    citymap::TMapSettings settings;
    settings.View3D = hasFlag(args, "--3d");
    settings.ShowNumbers = hasFlag(args, "--numbers");
    settings.AntiAliasing = static_cast<int>(*aa);
    settings.DetailLevel = static_cast<int>(*detail);
    settings.MinScale = editionInfo().minScale;
    settings.MaxScale = editionInfo().maxScale;
    const EditionPaths paths = editionPaths(args);
    if (std::string error = loadEditionMap(city, gazetteer, paths, settings); !error.empty())
        return error;
    auto& renderer = mapView.Renderer();
    renderer.SuspendDrawing();
    mapView.Resize(static_cast<int>(*width), static_cast<int>(*height));

    if (!rubric.empty()) {
        // The directory is opened only for a rubric, and City.kmap is looked up in the data set
        // without regard to case.
        if (auto opened = db.open(resolveNoCase(paths.dataSet, "City.kmap"), {}); !opened)
            return "cannot open the directory: " + opened.error().message;
        directory::TOrgSearch search(db, nullptr, &city.Markers());
        if (auto s = search.searchByRubric(cp1251::fromUtf8(rubric), directory::MatchMode::Exact);
            !s)
            return "the rubric search failed: " + s.error().message;
        renderer.SuspendDrawing(); // the markers' own redraw resumed it
    }

    int found = -1;
    if (!center.empty()) {
        // With no comma the whole text is X and Y is missing, so "5" is refused.
        const auto comma = center.find(',');
        const auto x = parseNumber(center.substr(0, comma));
        const auto y =
            comma == std::string::npos ? std::nullopt : parseNumber(center.substr(comma + 1));
        if (!x || !y) return "--center must be X,Y in world units";
        cx = static_cast<float>(*x);
        cy = static_cast<float>(*y);
    } else if (!street.empty()) {
        found = city.FindHouse(cp1251::fromUtf8(street), cp1251::fromUtf8(house));
        if (found < 0) return "no building at " + street + ", " + house;
        // The centre is the midpoint of corners 0 and 2 of the building's quad: corners at (10,
        // 20) and (30, 40) give (20, 30).
        const auto& q = mapView.Map().Objects[static_cast<std::size_t>(found)].Quad;
        cx = (q[0].X + q[2].X) / 2;
        cy = (q[0].Y + q[2].Y) / 2;
    }
    if (fitMarkers) {
        // The markers' objects, shown as the map shows found objects.
        std::vector<int> objects;
        citymap::TtrLightManager& markers = city.RubricMarkerLights();
        // Each marker light that owns a map object adds that object's index; lights with none give
        // a negative index and are skipped.
        for (int k = 0; k < markers.Count(); ++k)
            if (const int i = markers.Items(k).FindOwnObject(); i >= 0) objects.push_back(i);
        if (scale) mapView.View().SetScale(*scale);
        city.ShowObjects(objects);
        renderer.SuspendDrawing();
        mapView.View().ViewCentre(cx, cy);
    } else {
        // The view is given by its top-left corner: half the size in pixels, at scale/100 pixels
        // per world unit, is taken off the centre. Width 800 at scale 200 with cx 1000 puts the
        // left edge at 800.
        mapView.View().RestoreView(*scale, cx - static_cast<float>(*width * 50.0 / *scale),
                                   cy - static_cast<float>(*height * 50.0 / *scale));
    }
    const bool light = hasFlag(args, "--light");
    // --light also highlights the house, so the house shows in its blink colours as well as
    // getting the light.
    if (found >= 0 && (light || hasFlag(args, "--highlight"))) {
        const int one[] = {found};
        city.HighlightObjects(one);
        renderer.SuspendDrawing();
    }
    if (found >= 0 && light)
        city.HouseLights().AddAddressLight(cp1251::fromUtf8(street), cp1251::fromUtf8(house),
                                           "DEFAULT", "DEFAULT", "1", 30, 1, found);
    renderer.ResumeDrawing();
    renderer.OptionsChanged();
    if (!renderer.FoundObjects().empty()) renderer.BlinkTick(); // the inverted phase shows it
    return {};
}

} // namespace kalvor::cli

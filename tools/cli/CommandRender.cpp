// SPDX-License-Identifier: MIT
// kalvor-cli render: a picture of any view of the edition's map, drawn exactly as the map
// window draws it (loaded by the same code), written as PNG.
//   render --out FILE.png --width W --height H
//          (--center X,Y | --street S --house H | --rubric NAME) [--scale S]
//          [--aa 0|1|2] [--3d] [--numbers] [--highlight] [--light] [--picture] [--json]
//          [--edition DIR]
// --picture writes the map picture the program saves: the view framed with the edition's
// header band and caption (W × (H + caption + 69) pixels).
// --aa: 0 no smoothing, 1 smoothed text, 2 smoothed shapes and text. --3d raises the blocks,
// --numbers draws house numbers. --highlight (with --street/--house) shows the house in its
// inverted blink colours; --light also puts a house light on it. --rubric runs the exact
// rubric search of the directory, which marks the rubric's buildings; without --center or
// --street the view shows the markers as the map shows found objects (--scale optional).
// --json prints {"scale", "centre", "markers", "lights", "missingIcons"} instead of the text
// line: markers and lights as {"key", "contactId", "x", "y"} (the icon's anchor),
// missingIcons as {"library", "icon"} for notes in the picture drawn as the error bitmap.
// Names are UTF-8.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "citymap/CityMap.h"
#include "citymap/CityMapSetup.h"
#include "citymap/MapPictureParts.h"
#include "directory/OrgSearch.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace kalvor::cli {
namespace {

int fail(const std::string& message) {
    std::cerr << "render: " << message << "\n";
    return 2;
}

// The lights of a manager as JSON: key, organisation and the icon's anchor.
std::string lightsJson(citymap::TtrLightManager& lights) {
    std::ostringstream out;
    out << std::setprecision(9) << "[";
    for (int k = 0; k < lights.Count(); ++k) {
        const citymap::TtrLight& l = lights.Items(k);
        out << (k ? ", " : "") << "{\"key\": " << jsonString(cp1251::toUtf8(l.KeyText))
            << ", \"contactId\": " << l.HostData << ", \"x\": " << l.Note.X
            << ", \"y\": " << l.Note.Y << "}";
    }
    out << "]";
    return out.str();
}

// Notes in the view whose icon the map's icon set lacks (drawn as the error bitmap).
std::string missingIconsJson(render::TMapView& view) {
    std::set<std::pair<std::string, std::string>> missing;
    const map::TWorldRect r = view.View().ViewRect();
    if (view.View().Scale() >= view.Options().MinScaleIcon)
        for (const auto& o : view.Map().Objects) {
            const map::TORXMapZametka* note = o.zametka();
            if (!note || note->X < r.Left || note->X > r.Right || note->Y < r.Top ||
                note->Y > r.Bottom)
                continue;
            if (view.IconSet().IconIndex(note->Library.view(), note->Icon.view()) < 0)
                missing.insert({note->Library.str(), note->Icon.str()});
        }
    std::ostringstream out;
    out << "[";
    bool first = true;
    for (const auto& [library, icon] : missing) {
        out << (first ? "" : ", ") << "{\"library\": " << jsonString(cp1251::toUtf8(library))
            << ", \"icon\": " << jsonString(cp1251::toUtf8(icon)) << "}";
        first = false;
    }
    out << "]";
    return out.str();
}

int runRender(const std::vector<std::string>& args) {
    const std::string out = optionValue(args, "--out");
    const auto width = parseNumber(optionValue(args, "--width"));
    const auto height = parseNumber(optionValue(args, "--height"));
    const std::string scaleText = optionValue(args, "--scale");
    const auto scale = parseNumber(scaleText);
    const std::string aaText = optionValue(args, "--aa");
    const auto aa = aaText.empty() ? std::optional<double>(0) : parseNumber(aaText);
    const std::string center = optionValue(args, "--center");
    const std::string street = optionValue(args, "--street");
    const std::string house = optionValue(args, "--house");
    const std::string rubric = optionValue(args, "--rubric");
    const bool json = hasFlag(args, "--json");
    if (out.empty()) return fail("--out FILE.png is required");
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
        return fail("--width and --height must be whole pixels from 1 to 16384");
    const bool fitMarkers = center.empty() && street.empty() && !rubric.empty();
    if (!(fitMarkers && scaleText.empty()) && (!scale || *scale <= 0))
        return fail("--scale must be a positive number");
    if (!aa || (*aa != 0 && *aa != 1 && *aa != 2)) return fail("--aa must be 0, 1 or 2");
    if (!fitMarkers && center.empty() == street.empty())
        return fail("give either --center X,Y, --street S --house H or --rubric NAME");
    if (hasFlag(args, "--light") && street.empty())
        return fail("--light needs --street S --house H");

    auto app = makeGuiApplication();
    // The gazetteer follows the map's list changes until the city map is gone (its lights
    // leave the map as it goes), so it is made first and destroyed last.
    gazetteer::TGazetteer gazetteer;
    render::TMapView mapView;
    citymap::TtrCityMap city(mapView);
    citymap::TMapSettings settings;
    settings.View3D = hasFlag(args, "--3d");
    settings.ShowNumbers = hasFlag(args, "--numbers");
    settings.AntiAliasing = static_cast<int>(*aa);
    settings.MinScale = editionInfo().minScale;
    settings.MaxScale = editionInfo().maxScale;
    const EditionPaths paths = editionPaths(args);
    // The map is loaded as the program loads it: side files, options, map file, map pass,
    // marker icons.
    const auto loaded = citymap::LoadCityMap(
        city, gazetteer, {paths.database, paths.program / "Data", editionInfo().mapScrambleKey},
        settings);
    if (!loaded.mapLoaded)
        return fail(loaded.problems.empty() ? "the map could not be loaded"
                                            : loaded.problems.front());
    for (const auto& p : loaded.problems)
        std::cerr << "map problem: " << p << "\n";
    auto& renderer = mapView.Renderer();
    renderer.SuspendDrawing();
    mapView.Resize(static_cast<int>(*width), static_cast<int>(*height));

    directory::TDataBase db;
    if (!rubric.empty()) {
        if (auto opened = db.open(resolveNoCase(paths.dataSet, "City.kmap"), {}); !opened)
            return fail("cannot open the directory: " + opened.error().message);
        directory::TOrgSearch search(db, nullptr, &city.Markers());
        if (auto s = search.searchByRubric(cp1251::fromUtf8(rubric), directory::MatchMode::Exact);
            !s)
            return fail("the rubric search failed: " + s.error().message);
        renderer.SuspendDrawing(); // the markers' own redraw resumed it
    }

    float cx = 0, cy = 0;
    int found = -1;
    if (!center.empty()) {
        const auto comma = center.find(',');
        const auto x = parseNumber(center.substr(0, comma));
        const auto y =
            comma == std::string::npos ? std::nullopt : parseNumber(center.substr(comma + 1));
        if (!x || !y) return fail("--center must be X,Y in world units");
        cx = static_cast<float>(*x);
        cy = static_cast<float>(*y);
    } else if (!street.empty()) {
        found = city.FindHouse(cp1251::fromUtf8(street), cp1251::fromUtf8(house));
        if (found < 0) return fail("no building at " + street + ", " + house);
        const auto& q = mapView.Map().Objects[static_cast<std::size_t>(found)].Quad;
        cx = (q[0].X + q[2].X) / 2;
        cy = (q[0].Y + q[2].Y) / 2;
    }
    if (fitMarkers) {
        // The markers' objects, shown as the map shows found objects.
        std::vector<int> objects;
        citymap::TtrLightManager& markers = city.RubricMarkerLights();
        for (int k = 0; k < markers.Count(); ++k)
            if (const int i = markers.Items(k).FindOwnObject(); i >= 0) objects.push_back(i);
        if (scale) mapView.View().SetScale(*scale);
        city.ShowObjects(objects);
        renderer.SuspendDrawing();
        mapView.View().ViewCentre(cx, cy);
    } else {
        mapView.View().RestoreView(*scale, cx - static_cast<float>(*width * 50.0 / *scale),
                                   cy - static_cast<float>(*height * 50.0 / *scale));
    }
    const bool light = hasFlag(args, "--light");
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
    QImage image = renderer.BackBuffer();
    if (hasFlag(args, "--picture")) {
        const auto parts = citymap::EditionPictureParts(paths.dataSet);
        if (!parts.Problem.empty()) std::cerr << "edition source: " << parts.Problem << "\n";
        image = render::ComposeMapPicture(image, parts.Parts);
    }
    if (!image.save(QString::fromStdString(out), "PNG")) return fail("cannot write " + out);
    if (json) {
        std::cout << std::setprecision(9) << "{\"scale\": " << mapView.View().Scale()
                  << ", \"centre\": [" << cx << ", " << cy
                  << "], \"markers\": " << lightsJson(city.RubricMarkerLights())
                  << ", \"lights\": " << lightsJson(city.HouseLights())
                  << ", \"missingIcons\": " << missingIconsJson(mapView) << "}\n";
    } else {
        std::cout << out << ": " << image.width() << "x" << image.height() << " at scale "
                  << mapView.View().Scale() << ", centre " << cx << "," << cy << "\n";
    }
    return 0;
}

const bool registered = registerCommand(
    {"render",
     "render --out FILE.png --width W --height H\n"
     "       (--center X,Y | --street S --house H | --rubric NAME) [--scale S]\n"
     "       [--aa 0|1|2] [--3d] [--numbers] [--highlight] [--light] [--picture] [--json]\n"
     "       [--edition DIR]\n"
     "  draws a view of the map as the map window does and writes it as PNG; --picture frames\n"
     "  it as the program's saved map picture",
     &runRender});

} // namespace
} // namespace kalvor::cli

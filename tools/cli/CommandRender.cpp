// SPDX-License-Identifier: MIT
// kalvor-cli render: a picture of any view of the edition's map, drawn exactly as the map
// window draws it, written as PNG.
//   render --out FILE.png --width W --height H (--center X,Y | --street S --house H)
//          --scale S [--aa 0|1|2] [--3d] [--numbers] [--highlight] [--edition DIR]
// --aa: 0 no smoothing, 1 smoothed text, 2 smoothed shapes and text. --3d raises the blocks,
// --numbers draws house numbers; --highlight (with --street/--house) shows the house in its
// inverted blink colours. Street names are UTF-8.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/render/MapView.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

namespace kalvor::cli {
namespace {

int fail(const std::string& message) {
    std::cerr << "render: " << message << "\n";
    return 2;
}

int runRender(const std::vector<std::string>& args) {
    const std::string out = optionValue(args, "--out");
    const auto width = parseNumber(optionValue(args, "--width"));
    const auto height = parseNumber(optionValue(args, "--height"));
    const auto scale = parseNumber(optionValue(args, "--scale"));
    const std::string aaText = optionValue(args, "--aa");
    const auto aa = aaText.empty() ? std::optional<double>(0) : parseNumber(aaText);
    if (out.empty()) return fail("--out FILE.png is required");
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
        return fail("--width and --height must be whole pixels from 1 to 16384");
    if (!scale || *scale <= 0) return fail("--scale must be a positive number");
    if (!aa || (*aa != 0 && *aa != 1 && *aa != 2)) return fail("--aa must be 0, 1 or 2");
    const std::string center = optionValue(args, "--center");
    const std::string street = optionValue(args, "--street");
    const std::string house = optionValue(args, "--house");
    if (center.empty() == street.empty())
        return fail("give either --center X,Y or --street S --house H");

    auto app = makeGuiApplication();
    render::TMapView mapView;
    map::tOrxMapOptions& options = mapView.Options();
    options.FontSystem1 = "Arial Cyr";
    options.ObjectView = 4;
    options.View3D = hasFlag(args, "--3d");
    options.View3DAngle = 90;
    options.MinScale3D = 15;
    options.mpNumberDom = hasFlag(args, "--numbers");
    options.MinScaleAddress = 65;
    options.mpNumberDomSizeFont = 7;
    options.mpNumberDomFill = false;
    options.mpNumberDomBorder = false;
    render::ApplyAntiAliasing(options, static_cast<int>(*aa));

    const EditionPaths paths = editionPaths(args);
    const auto file = findNoCase(paths.database, "Data.kdb");
    if (!file)
        return fail("map file " + resolveNoCase(paths.database, "Data.kdb").string() +
                    " is missing");
    auto report = mapView.LoadFile(*file, editionInfo().mapScrambleKey);
    if (!report) return fail("cannot open the map file: " + report.error().message);
    for (const auto& p : report->Problems)
        std::cerr << "map problem: " << p << "\n";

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
    } else {
        map::TMapLookup lookup(mapView.Map(), mapView.View(), options, mapView.Index());
        found = lookup.FindByAddress(1, "", cp1251::fromUtf8(house), cp1251::fromUtf8(street));
        if (found < 0) return fail("no building at " + street + ", " + house);
        const auto& q = mapView.Map().Objects[static_cast<std::size_t>(found)].Quad;
        cx = (q[0].X + q[2].X) / 2;
        cy = (q[0].Y + q[2].Y) / 2;
    }

    auto& renderer = mapView.Renderer();
    renderer.SuspendDrawing();
    mapView.Resize(static_cast<int>(*width), static_cast<int>(*height));
    mapView.View().RestoreView(*scale, cx - static_cast<float>(*width * 50.0 / *scale),
                               cy - static_cast<float>(*height * 50.0 / *scale));
    if (found >= 0 && hasFlag(args, "--highlight")) renderer.SetFoundObjects({found});
    renderer.ResumeDrawing();
    renderer.OptionsChanged();
    if (!renderer.FoundObjects().empty()) renderer.BlinkTick(); // the inverted phase shows it
    if (!renderer.BackBuffer().save(QString::fromStdString(out), "PNG"))
        return fail("cannot write " + out);
    std::cout << out << ": " << static_cast<int>(*width) << "x" << static_cast<int>(*height)
              << " at scale " << *scale << ", centre " << cx << "," << cy << "\n";
    return 0;
}

const bool registered = registerCommand(
    {"render",
     "render --out FILE.png --width W --height H (--center X,Y | --street S --house H) --scale S\n"
     "       [--aa 0|1|2] [--3d] [--numbers] [--highlight] [--edition DIR]\n"
     "  draws a view of the map as the map window does and writes it as PNG",
     &runRender});

} // namespace
} // namespace kalvor::cli

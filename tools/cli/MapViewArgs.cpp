// SPDX-License-Identifier: MIT
#include "MapViewArgs.h"

#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "mapengine/geometry/MapLookup.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace kalvor::cli {

// Finds Data.kdb in the edition's database folder whatever the case of its name, and reads it with
// the edition's scramble key. It leaves wholeOnly false, so a map that loads with problems is
// still shown.
std::string loadMapView(const std::vector<std::string>& args, render::TMapView& view) {
    const EditionPaths paths = editionPaths(args);
    const auto file = findNoCase(paths.database, "Data.kdb");
    if (!file)
        return "map file " + resolveNoCase(paths.database, "Data.kdb").string() + " is missing";
    return loadMapView(args, view, *file, editionInfo().mapScrambleKey);
}

std::string loadMapView(const std::vector<std::string>& args, render::TMapView& view,
                        const std::filesystem::path& file, std::uint8_t key, bool wholeOnly) {
    // Width, height and scale must parse as numbers. --aa is 0 when it is absent, but a value that
    // is given and does not parse is refused.
    const auto width = parseNumber(optionValue(args, "--width"));
    const auto height = parseNumber(optionValue(args, "--height"));
    const auto scale = parseNumber(optionValue(args, "--scale"));
    const std::string aaText = optionValue(args, "--aa");
    const auto aa = aaText.empty() ? std::optional<double>(0) : parseNumber(aaText);
    if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384)
        return "--width and --height must be whole pixels from 1 to 16384";
    if (!scale || *scale <= 0) return "--scale must be a positive number";
    if (!aa || (*aa != 0 && *aa != 1 && *aa != 2)) return "--aa must be 0, 1 or 2";
    const std::string center = optionValue(args, "--center");
    const std::string street = optionValue(args, "--street");
    const std::string house = optionValue(args, "--house");
    // Exactly one way of centring is accepted. Giving both, or neither, makes the two empty()
    // results equal and is refused.
    if (center.empty() == street.empty()) return "give either --center X,Y or --street S --house H";

    // The drawing options are set before LoadFile, and ApplyAntiAliasing comes after the fixed
    // values so it works on top of them.
    map::tOrxMapOptions& options = view.Options();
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
    options.BorderSelectedObject = false;
    options.mpGuideLines = false;
    render::ApplyAntiAliasing(options, static_cast<int>(*aa));

    auto report = view.LoadFile(file, key);
    if (!report) return "cannot open the map file: " + report.error().message;
    // With wholeOnly, the first problem is quoted in the error. Otherwise every problem goes to
    // stderr and the map is shown anyway.
    if (wholeOnly && !report->Clean())
        return "the map file " + file.string() + " is damaged: " + report->Problems.front();
    for (const auto& p : report->Problems)
        std::cerr << "map problem: " << p << "\n";

    float cx = 0, cy = 0;
    // The text before the first comma is X and the text after it is Y. Without a comma Y stays
    // empty, so "5200,4100" gives (5200, 4100) and "5200" is refused.
    if (!center.empty()) {
        const auto comma = center.find(',');
        const auto x = parseNumber(center.substr(0, comma));
        const auto y =
            comma == std::string::npos ? std::nullopt : parseNumber(center.substr(comma + 1));
        if (!x || !y) return "--center must be X,Y in world units";
        cx = static_cast<float>(*x);
        cy = static_cast<float>(*y);
    } else {
        // The street and house are converted to CP1251 before the lookup. The result indexes
        // Map().Objects, and the centre is the midpoint of the Quad's corners 0 and 2.
        map::TMapLookup lookup(view.Map(), view.View(), options, view.Index());
        const int found =
            lookup.FindByAddress(1, "", cp1251::fromUtf8(house), cp1251::fromUtf8(street));
        if (found < 0) return "no building at " + street + ", " + house;
        const auto& q = view.Map().Objects[static_cast<std::size_t>(found)].Quad;
        cx = (q[0].X + q[2].X) / 2;
        cy = (q[0].Y + q[2].Y) / 2;
    }
    auto& renderer = view.Renderer();
    renderer.SuspendDrawing();
    view.Resize(static_cast<int>(*width), static_cast<int>(*height));
    // The top-left corner is the centre minus half the window, and width*50/scale is width/2
    // pixels at 100/scale world units per pixel. With width 800, scale 100 and cx 5000 the left
    // edge is 4600.
    view.View().RestoreView(*scale, cx - static_cast<float>(*width * 50.0 / *scale),
                            cy - static_cast<float>(*height * 50.0 / *scale));
    renderer.ResumeDrawing();
    renderer.OptionsChanged();
    // An empty text means success.
    return {};
}

} // namespace kalvor::cli

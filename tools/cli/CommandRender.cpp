// SPDX-License-Identifier: MIT
// kalvor-cli render: a picture of any view of the edition's map, drawn exactly as the map
// window draws it (loaded by the same code), written as PNG.
//   render --out FILE.png --width W --height H
//          (--center X,Y | --street S --house H | --rubric NAME) [--scale S]
//          [--aa 0|1|2] [--detail N] [--3d] [--numbers] [--highlight] [--light] [--picture]
//          [--json] [--edition DIR]
// --picture writes the map picture the program saves: the view framed with the edition's
// header band and caption (W × (H + caption + 69) pixels). The view and the drawing flags are
// those of CityView.h.
// --json prints {"scale", "centre", "markers", "lights", "missingIcons"} instead of the text
// line: markers and lights as {"key", "contactId", "x", "y"} (the icon's anchor),
// missingIcons as {"library", "icon"} for notes in the picture drawn as the error bitmap.
// Names are UTF-8.
#include "CityView.h"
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
    if (out.empty()) return fail("--out FILE.png is required");
    auto app = makeGuiApplication();
    TCityView v;
    if (const std::string error = v.Draw(args); !error.empty()) return fail(error);
    render::TMapView& mapView = v.mapView;
    QImage image = mapView.Renderer().BackBuffer();
    if (hasFlag(args, "--picture")) {
        const auto parts = citymap::EditionPictureParts(editionPaths(args).dataSet);
        if (!parts.Problem.empty()) std::cerr << "edition source: " << parts.Problem << "\n";
        image = render::ComposeMapPicture(image, parts.Parts);
    }
    if (!image.save(QString::fromStdString(out), "PNG")) return fail("cannot write " + out);
    if (hasFlag(args, "--json")) {
        std::cout << std::setprecision(9) << "{\"scale\": " << mapView.View().Scale()
                  << ", \"centre\": [" << v.cx << ", " << v.cy
                  << "], \"markers\": " << lightsJson(v.city.RubricMarkerLights())
                  << ", \"lights\": " << lightsJson(v.city.HouseLights())
                  << ", \"missingIcons\": " << missingIconsJson(mapView) << "}\n";
    } else {
        std::cout << out << ": " << image.width() << "x" << image.height() << " at scale "
                  << mapView.View().Scale() << ", centre " << v.cx << "," << v.cy << "\n";
    }
    return 0;
}

const bool registered = registerCommand(
    {"render",
     "render --out FILE.png --width W --height H\n"
     "       (--center X,Y | --street S --house H | --rubric NAME) [--scale S]\n"
     "       [--aa 0|1|2] [--detail N] [--3d] [--numbers] [--highlight] [--light] [--picture]\n"
     "       [--json] [--edition DIR]\n"
     "  draws a view of the map as the map window does and writes it as PNG; --picture frames\n"
     "  it as the program's saved map picture",
     &runRender});

} // namespace
} // namespace kalvor::cli

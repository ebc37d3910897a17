// SPDX-License-Identifier: MIT
// kalvor-cli measure and minimap: the measuring instrument and the mini-map on a view of the
// edition's map, as the map window shows them.
//   measure --clicks "X1,Y1 X2,Y2 …" [--all] [--out F.png] [--json] + the view (MapViewArgs.h)
//     The clicks are window pixels as a user measures: a press at the first, then a move to
//     each next one and a press at every one but the last (the moving end rests there). The
//     instruments work with the main window's options; lengths use the map's Mashtab. --all
//     labels the whole length instead of the last segment. Prints the world points, the
//     lengths in metres of the last report and the label; --out writes the window's picture
//     (the map with the measure line and its label).
//   minimap --out F.png --size WxH [--json] + the view: the mini-map's picture of the map with
//     the frame of that view; prints the preview's scale and the frame (preview pixels).
#include "CommandRegistry.h"
#include "MapViewArgs.h"

#include "mapengine/geometry/MapLookup.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/instruments/MapOverlays.h"
#include "mapengine/render/PreviewImage.h"

#include <iostream>
#include <sstream>

namespace kalvor::cli {
namespace {

int fail(const char* command, const std::string& message) {
    std::cerr << command << ": " << message << "\n";
    return 2;
}

// "X1,Y1 X2,Y2 …": window pixels.
std::optional<std::vector<QPoint>> parseClicks(const std::string& text) {
    std::vector<QPoint> clicks;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        const auto comma = pair.find(',');
        if (comma == std::string::npos) return std::nullopt;
        const auto x = parseNumber(pair.substr(0, comma));
        const auto y = parseNumber(pair.substr(comma + 1));
        if (!x || !y || std::abs(*x) > 1e6 || std::abs(*y) > 1e6) return std::nullopt;
        clicks.emplace_back(static_cast<int>(std::lround(*x)), static_cast<int>(std::lround(*y)));
    }
    if (clicks.empty()) return std::nullopt;
    return clicks;
}

// The measuring options of the main window's map.
void mainWindowInstrumentOptions(map::tOrxMapOptions& o) {
    o.ZoneScroll = 20;
    o.DelayScroll = 20;
    o.LockScrollOutMap = true;
    o.StepLinza = 40;
    o.CancelAction = map::orxDblClick;
}

int runMeasure(const std::vector<std::string>& args) {
    const auto clicks = parseClicks(optionValue(args, "--clicks"));
    if (!clicks) return fail("measure", "--clicks must be \"X1,Y1 X2,Y2 ...\" in window pixels");
    auto app = makeGuiApplication();
    render::TMapView view;
    if (const std::string error = loadMapView(args, view); !error.empty())
        return fail("measure", error);
    map::tOrxMapOptions& o = view.Options();
    mainWindowInstrumentOptions(o);
    o.MeasureType =
        hasFlag(args, "--all") ? map::orxMeasureAllSegments : map::orxMeasureLastSegment;
    map::TMapLookup lookup(view.Map(), view.View(), o, view.Index());
    instruments::TMapInstruments tools(view, lookup, nullptr);
    tools.SetInstrument(instruments::iMeasure);
    for (std::size_t i = 0; i < clicks->size(); ++i) {
        if (i > 0) tools.Move((*clicks)[i], 0);
        if (i + 1 < clicks->size() || i == 0) {
            tools.Press((*clicks)[i], instruments::mbLeft, 0);
            tools.Release((*clicks)[i], instruments::mbLeft, 0);
        }
    }
    const instruments::TMeasureLabel label = tools.MeasureLabel();
    const std::string labelText = label.Visible ? label.Text.toStdString() : std::string();
    const std::string out = optionValue(args, "--out");
    if (!out.empty()) {
        const instruments::TMapOverlays overlays(view, lookup, tools);
        if (!overlays.WindowImage().save(QString::fromStdString(out), "PNG"))
            return fail("measure", "cannot write " + out);
    }
    if (hasFlag(args, "--json")) {
        std::cout << "{\"points\": [";
        const auto& points = tools.MeasurePoints();
        for (std::size_t i = 0; i < points.size(); ++i)
            std::cout << (i ? ", " : "") << "[" << numberText(points[i].X) << ", "
                      << numberText(points[i].Y) << "]";
        std::cout << "], \"dlina\": " << numberText(tools.Dlina())
                  << ", \"lastSegment\": " << numberText(tools.LastSegment())
                  << ", \"label\": " << jsonString(labelText) << "}\n";
    } else {
        std::cout << "points:";
        for (const auto& p : tools.MeasurePoints())
            std::cout << " " << numberText(p.X) << "," << numberText(p.Y);
        std::cout << "\nlength " << numberText(tools.Dlina()) << " m, last segment "
                  << numberText(tools.LastSegment()) << " m\nlabel: " << labelText << "\n";
    }
    return 0;
}

int runMiniMap(const std::vector<std::string>& args) {
    const std::string out = optionValue(args, "--out");
    const std::string size = optionValue(args, "--size");
    const auto x = size.find('x');
    const auto w = parseNumber(size.substr(0, x));
    std::optional<double> h;
    if (x != std::string::npos) h = parseNumber(size.substr(x + 1));
    if (out.empty()) return fail("minimap", "--out FILE.png is required");
    if (!w || !h || *w < 1 || *h < 1 || *w > 4096 || *h > 4096)
        return fail("minimap", "--size must be WxH, whole pixels from 1 to 4096");
    auto app = makeGuiApplication();
    render::TMapView view;
    if (const std::string error = loadMapView(args, view); !error.empty())
        return fail("minimap", error);
    render::TPreviewImage preview;
    if (!preview.MakeBase(view, QSize(static_cast<int>(*w), static_cast<int>(*h))))
        return fail("minimap", "the map has no extent to show");
    if (!preview.Compose(view.View().ViewRect()).save(QString::fromStdString(out), "PNG"))
        return fail("minimap", "cannot write " + out);
    const QRectF f = preview.ToPreview(view.View().ViewRect());
    if (hasFlag(args, "--json")) {
        std::cout << "{\"scale\": " << numberText(preview.Scale()) << ", \"frame\": ["
                  << numberText(f.left()) << ", " << numberText(f.top()) << ", "
                  << numberText(f.right()) << ", " << numberText(f.bottom()) << "]}\n";
    } else {
        std::cout << out << ": scale " << numberText(preview.Scale()) << ", frame "
                  << numberText(f.left()) << "," << numberText(f.top()) << " - "
                  << numberText(f.right()) << "," << numberText(f.bottom()) << "\n";
    }
    return 0;
}

const bool registered =
    registerCommand({"measure",
                     "measure --clicks \"X1,Y1 X2,Y2 ...\" [--all] [--out F.png] [--json]\n"
                     "        --width W --height H (--center X,Y | --street S --house H)\n"
                     "        --scale S [--aa 0|1|2] [--3d] [--numbers] [--edition DIR]\n"
                     "  measures along window pixels as the map window's measuring tool does",
                     &runMeasure}) &&
    registerCommand({"minimap",
                     "minimap --out F.png --size WxH [--json] --width W --height H\n"
                     "        (--center X,Y | --street S --house H) --scale S [--edition DIR]\n"
                     "  draws the mini-map of the map with the frame of that view",
                     &runMiniMap});

} // namespace
} // namespace kalvor::cli

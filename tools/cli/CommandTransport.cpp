// SPDX-License-Identifier: MIT
// kalvor-cli transport commands, through the same code as the map window's transport search
// and crossroads window (they work whatever the edition's transport switch says):
//   crossings (STREET | --all) [--json] [--edition DIR]
//     {"street", "crossings": [{"street", "x", "y"}]} in the search's order; x and y are
//     printed with nine significant digits, so they read back as the same single values.
//     --all: a JSON array of these for every street of Segments.kdb, in key order.
//   nearest-stop --street S --house H [--json] [--edition DIR]
//     {"building", "object", "stop", "routes", "lines", "message"}: object indices and the
//     stop's line of Stations.kdb (-1 for none), the route names of the balloon, the balloon's
//     lines split at line breaks, the message (null when none was shown).
//   transport (--stop TEXT | --route TEXT) [--json] [--edition DIR]
//     the transport page after TEXT was typed into its box: {"stops", "routes", "stopLabel",
//     "routeLabel", "showStop", "showRoute", "allStops", "allRoutes"}.
// Texts are UTF-8.
#include "CityView.h"
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "citymap/LocateMapAdapter.h"
#include "gazetteer/Crossings.h"
#include "gazetteer/TransportLocator.h"
#include "gazetteer/TransportPage.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace kalvor::cli {
namespace {

std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}

std::string jsonList(const gazetteer::StringList& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + jsonString(u8(items[i]));
    return out + "]";
}

// Nine significant digits give back the same single-precision value.
std::string singleText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

int fail(const char* command, const std::string& message) {
    std::cerr << command << ": " << message << "\n";
    return 2;
}

// The edition's map with its gazetteer, drawing suspended (only what the searches do counts).
struct LoadedCity {
    gazetteer::TGazetteer gazetteer;
    render::TMapView view;
    citymap::TtrCityMap city{view};
    std::string Load(const std::vector<std::string>& args) {
        citymap::TMapSettings settings;
        settings.MinScale = editionInfo().minScale;
        settings.MaxScale = editionInfo().maxScale;
        std::string error = loadEditionMap(city, gazetteer, editionPaths(args), settings);
        view.Renderer().SuspendDrawing();
        view.Resize(1000, 800);
        return error;
    }
};

std::string crossingsJson(const gazetteer::TGazetteer& g, const map::TOrxMapList& objects,
                          const std::string& street) {
    const auto found = gazetteer::crossingsOf(g, objects, street);
    const int own = g.segments().indexOf(street);
    const std::string shown = own < 0 ? street : g.segments().keys()[static_cast<std::size_t>(own)];
    std::ostringstream json;
    json << "{\"street\": " << jsonString(u8(shown)) << ", \"crossings\": [";
    for (std::size_t k = 0; k < found.size(); ++k)
        json << (k ? ", " : "") << "{\"street\": " << jsonString(u8(found[k].street))
             << ", \"x\": " << singleText(found[k].point.X)
             << ", \"y\": " << singleText(found[k].point.Y) << "}";
    json << "]}";
    return json.str();
}

int runCrossings(const std::vector<std::string>& args) {
    const auto names = positional(args, {"--edition"});
    const bool all = hasFlag(args, "--all");
    if (names.size() != (all ? 0u : 1u))
        return fail("crossings", "usage: crossings (STREET | --all) [--json]");
    auto app = makeGuiApplication();
    LoadedCity c;
    if (std::string error = c.Load(args); !error.empty()) return fail("crossings", error);
    const map::TOrxMapList& objects = c.view.Map().Objects;
    if (all) {
        std::cout << "[";
        const auto& keys = c.gazetteer.segments().keys();
        for (std::size_t k = 0; k < keys.size(); ++k)
            std::cout << (k ? ",\n " : "") << crossingsJson(c.gazetteer, objects, keys[k]);
        std::cout << "]\n";
        return 0;
    }
    const std::string street = cp1251::fromUtf8(names[0]);
    if (hasFlag(args, "--json")) {
        std::cout << crossingsJson(c.gazetteer, objects, street) << "\n";
        return 0;
    }
    const auto found = gazetteer::crossingsOf(c.gazetteer, objects, street);
    std::cout << names[0] << ": " << found.size() << "\n";
    for (const auto& x : found)
        std::cout << u8(x.street) << "\t" << singleText(x.point.X) << "\t" << singleText(x.point.Y)
                  << "\n";
    return 0;
}

gazetteer::StringList splitLines(const gazetteer::TBalloon& balloon) {
    gazetteer::StringList out;
    for (const std::string& line : balloon.lines) {
        std::size_t from = 0;
        for (std::size_t at; (at = line.find('\n', from)) != std::string::npos; from = at + 1)
            out.push_back(line.substr(from, at - from));
        out.push_back(line.substr(from));
    }
    return out;
}

int runNearestStop(const std::vector<std::string>& args) {
    const std::string street = optionValue(args, "--street");
    const std::string house = optionValue(args, "--house");
    if (street.empty()) return fail("nearest-stop", "--street S --house H are required");
    auto app = makeGuiApplication();
    LoadedCity c;
    if (std::string error = c.Load(args); !error.empty()) return fail("nearest-stop", error);
    citymap::TLocateMapAdapter adapter(c.city);
    gazetteer::TSelection selection;
    gazetteer::TTransportLocator transport(c.gazetteer, adapter, selection);
    const auto found =
        transport.ShowNearestStop(cp1251::fromUtf8(street), cp1251::fromUtf8(house), true);
    const gazetteer::StringList lines = splitLines(found.balloon);
    if (hasFlag(args, "--json")) {
        std::cout << "{\"building\": " << found.building << ", \"object\": " << found.object
                  << ", \"stop\": " << found.stop << ", \"routes\": " << jsonList(found.routes)
                  << ", \"lines\": " << jsonList(lines) << ", \"message\": "
                  << (found.message.empty() ? "null" : jsonString(found.message)) << "}\n";
        return 0;
    }
    if (!found.message.empty()) std::cout << found.message << "\n";
    if (found.object >= 0) std::cout << "object " << found.object << "\n";
    for (const auto& line : lines)
        std::cout << u8(line) << "\n";
    return 0;
}

int runTransport(const std::vector<std::string>& args) {
    const std::string stop = optionValue(args, "--stop");
    const std::string route = optionValue(args, "--route");
    if (stop.empty() == route.empty())
        return fail("transport", "one of --stop TEXT or --route TEXT is required");
    gazetteer::TGazetteer g;
    for (const auto& p :
         g.load(gazetteer::gazetteerPaths(editionPaths(args).database, &resolveNoCase)))
        std::cerr << "transport: " << p.message << "\n";
    gazetteer::TTransportPage page(g);
    page.Fill();
    if (!stop.empty())
        page.StopTyped(cp1251::fromUtf8(stop));
    else
        page.RouteTyped(cp1251::fromUtf8(route));
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    if (hasFlag(args, "--json")) {
        std::cout << "{\"stops\": " << jsonList(page.stops)
                  << ", \"routes\": " << jsonList(page.routes)
                  << ", \"stopLabel\": " << jsonString(u8(page.stopLabel))
                  << ", \"routeLabel\": " << jsonString(u8(page.routeLabel))
                  << ", \"showStop\": " << flag(page.showStopEnabled)
                  << ", \"showRoute\": " << flag(page.showRouteEnabled)
                  << ", \"allStops\": " << flag(page.allStopsEnabled)
                  << ", \"allRoutes\": " << flag(page.allRoutesEnabled) << "}\n";
        return 0;
    }
    std::cout << u8(page.stopLabel) << "\n";
    for (const auto& s : page.stops)
        std::cout << "  " << u8(s) << "\n";
    std::cout << u8(page.routeLabel) << "\n";
    for (const auto& r : page.routes)
        std::cout << "  " << u8(r) << "\n";
    return 0;
}

const bool registered =
    registerCommand({"crossings",
                     "crossings (STREET | --all) [--json] [--edition DIR]\n"
                     "  where the street crosses the other streets of the map",
                     &runCrossings}) &&
    registerCommand({"nearest-stop",
                     "nearest-stop --street S --house H [--json] [--edition DIR]\n"
                     "  the stop point nearest to the building at the address, with its balloon",
                     &runNearestStop}) &&
    registerCommand({"transport",
                     "transport (--stop TEXT | --route TEXT) [--json] [--edition DIR]\n"
                     "  the transport page after typing TEXT into its stop or route box",
                     &runTransport});

} // namespace
} // namespace kalvor::cli

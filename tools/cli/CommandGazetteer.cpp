// SPDX-License-Identifier: MIT
// kalvor-cli gazetteer commands: streets, houses STREET, areas, stops, routes, route ROUTE,
// stop STOP, each with [--json] [--edition DIR]; stops and areas also take --sorted. They
// read the six side files of the edition's database folder. Names are matched without
// regard to letter case; unreadable or damaged files are reported on stderr.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/MapPass.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kalvor::cli {
namespace {

using gazetteer::StringList;
using gazetteer::TGazetteer;

// The gazetteer keeps its names in CP1251; every text printed goes through this conversion to
// UTF-8.
std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}
// Quotes a CP1251 name as a JSON string, converting it to UTF-8 first.
std::string js(const std::string& cp) {
    return jsonString(u8(cp));
}

// An empty list gives "[]"; items are separated by ", ".
std::string jsonList(const StringList& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + js(items[i]);
    return out + "]";
}

std::string jsonInts(const std::vector<std::int32_t>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + std::to_string(items[i]);
    return out + "]";
}

void printLines(const StringList& items) {
    for (const auto& s : items)
        std::printf("%s\n", u8(s).c_str());
}

// Loads the edition's gazetteer; problems go to stderr and do not stop the command.
TGazetteer load(const std::vector<std::string>& args) {
    TGazetteer g;
    const auto database = editionPaths(args).database;
    // Each problem reported by the load is printed, and the gazetteer is returned anyway, so the
    // commands work on whatever could be read.
    for (const auto& p : g.load(gazetteer::gazetteerPaths(database, &resolveNoCase)))
        std::fprintf(stderr, "kalvor-cli: %s\n", p.message.c_str());
    return g;
}

// Loads the edition's map, when there is one, and runs the map pass: stops get their map
// objects and indices outside the map are dropped. Problems go to stderr.
void attachMap(const std::vector<std::string>& args, TGazetteer& g) {
    // The map file is looked up without regard to case; when there is none the map pass is skipped
    // silently and stops keep no map objects.
    auto found = findNoCase(editionPaths(args).database, "Data.kdb");
    if (!found) return;
    // The file is opened with the edition's scramble key; a failure to open is reported and the
    // gazetteer stays as loaded.
    auto stream =
        map::TtrXorStream::Open(*found, map::TOpenMode::Read, editionInfo().mapScrambleKey);
    if (!stream) {
        std::fprintf(stderr, "kalvor-cli: %s\n", stream.error().message.c_str());
        return;
    }
    map::TMapData data;
    // Load problems are printed but do not stop the map pass, which then runs over the objects
    // that were read.
    const map::TLoadReport loaded = data.LoadFromStream(*stream, false, 0);
    for (const auto& p : loaded.Problems)
        std::fprintf(stderr, "kalvor-cli: map: %s\n", p.c_str());
    for (const auto& p : gazetteer::applyMapPass(g, data.Objects).problems)
        std::fprintf(stderr, "kalvor-cli: %s\n", p.message.c_str());
}

// The one name argument of a command, converted to CP1251; empty when missing.
bool nameArgument(const std::vector<std::string>& args, const char* command, std::string& name) {
    // Values of --edition are not taken as names; a street name with spaces given unquoted counts
    // as several names and is refused.
    auto names = positional(args, {"--edition"});
    if (names.size() != 1) {
        std::fprintf(stderr, "kalvor-cli %s: give exactly one name (quote names with spaces)\n",
                     command);
        return false;
    }
    // The name is converted to CP1251 so that it can be compared with the gazetteer's own text.
    name = cp1251::fromUtf8(names[0]);
    return true;
}

int unknown(const char* what, const std::string& name) {
    // The name is converted back to UTF-8 for the message; exit code 1 keeps an unknown name apart
    // from the usage error 2 returned for a bad argument list.
    std::fprintf(stderr, "kalvor-cli: no %s \"%s\" in the gazetteer\n", what, u8(name).c_str());
    return 1;
}

int runStreets(const std::vector<std::string>& args) {
    TGazetteer g = load(args);
    // The JSON count and the list both come from the same sorted street list, so they always
    // agree.
    if (hasFlag(args, "--json"))
        std::printf("{\"count\": %zu, \"streets\": %s}\n", g.streetList().size(),
                    jsonList(g.streetList()).c_str());
    else
        printLines(g.streetList());
    return 0;
}

int runHouses(const std::vector<std::string>& args) {
    std::string street;
    if (!nameArgument(args, "houses", street)) return 2;
    TGazetteer g = load(args);
    StringList houses;
    // housesOf reports false for a street the gazetteer does not know; otherwise the typed name is
    // replaced by the gazetteer's own spelling, since matching ignores letter case.
    if (!g.houses().housesOf(street, houses)) return unknown("street", street);
    street = g.canonicalStreet(street);
    if (hasFlag(args, "--json"))
        std::printf("{\"street\": %s, \"houses\": %s}\n", js(street).c_str(),
                    jsonList(houses).c_str());
    else
        printLines(houses);
    return 0;
}

// Areas and stops: file order (the line number is the area's or stop's number) or sorted.
int runNumberedList(const std::vector<std::string>& args, const StringList& inFileOrder,
                    const StringList& sorted, const char* member, const TGazetteer& g,
                    bool withRoutes) {
    // The number printed for each entry is found by name, not by position in the shown list, so
    // the sorted output still carries each entry's file-order number.
    const StringList& shown = hasFlag(args, "--sorted") ? sorted : inFileOrder;
    if (!hasFlag(args, "--json")) {
        // The text form prints only the names, one a line.
        printLines(shown);
        return 0;
    }
    std::printf("{\"count\": %zu, \"%s\": [", shown.size(), member);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        int number = withRoutes ? g.stopIndex(shown[i]) : g.areaIndex(shown[i]);
        // Each entry starts on its own line, with a comma ahead of every entry but the first.
        std::printf("%s\n  {\"number\": %d, \"name\": %s", i ? "," : "", number,
                    js(shown[i]).c_str());
        if (withRoutes) {
            StringList routes;
            // Only stops get a routes array; areas have none.
            g.stations().routesOf(shown[i], routes);
            std::printf(", \"routes\": %s", jsonList(routes).c_str());
        }
        std::printf("}");
    }
    std::printf("\n]}\n");
    return 0;
}

int runAreas(const std::vector<std::string>& args) {
    TGazetteer g = load(args);
    return runNumberedList(args, g.areaList(), g.sortedAreas(), "areas", g, false);
}

int runStops(const std::vector<std::string>& args) {
    TGazetteer g = load(args);
    StringList names;
    for (const auto& s : g.stopList())
        names.push_back(s.name);
    return runNumberedList(args, names, g.sortedStops(), "stops", g, true);
}

int runRoutes(const std::vector<std::string>& args) {
    TGazetteer g = load(args);
    // The map is read only for the JSON form, the only one that prints the route objects.
    if (hasFlag(args, "--json")) attachMap(args, g);
    if (!hasFlag(args, "--json")) {
        printLines(g.routeList());
        return 0;
    }
    std::printf("{\"count\": %zu, \"routes\": [", g.routeList().size());
    // The i-th route name is printed with the object indices held in the i-th route payload.
    for (int i = 0; i < g.routes().count(); ++i)
        std::printf("%s\n  {\"name\": %s, \"objects\": %s}", i ? "," : "",
                    js(g.routeList()[static_cast<std::size_t>(i)]).c_str(),
                    jsonInts(g.routes().payloadAt(i).values()).c_str());
    std::printf("\n]}\n");
    return 0;
}

int runRoute(const std::vector<std::string>& args) {
    std::string route;
    if (!nameArgument(args, "route", route)) return 2;
    TGazetteer g = load(args);
    if (hasFlag(args, "--json")) attachMap(args, g);
    // A route counts as known when either the route list has it or the stations file lists stops
    // for it; it is unknown only when both fail.
    const int index = g.routes().indexOf(route);
    StringList stops;
    g.stations().stopsOf(route, stops);
    if (index < 0 && stops.empty()) return unknown("route", route);
    // A route found in the route list is printed under the list's spelling, and one known only to
    // the stations keeps the typed name and gets an empty objects array.
    if (index >= 0) route = g.routeList()[static_cast<std::size_t>(index)];
    if (hasFlag(args, "--json")) {
        const std::vector<std::int32_t> none;
        std::printf("{\"route\": %s, \"stops\": %s, \"objects\": %s}\n", js(route).c_str(),
                    jsonList(stops).c_str(),
                    jsonInts(index >= 0 ? g.routes().payloadAt(index).values() : none).c_str());
    } else {
        printLines(stops);
    }
    return 0;
}

int runStop(const std::vector<std::string>& args) {
    std::string stop;
    if (!nameArgument(args, "stop", stop)) return 2;
    TGazetteer g = load(args);
    if (hasFlag(args, "--json")) attachMap(args, g);
    // Like a route, a stop is known through the stop list or through the stations file; one known
    // only to the stations prints number -1 and no objects.
    const int number = g.stopIndex(stop);
    StringList routes;
    const bool known = g.stations().routesOf(stop, routes);
    if (number < 0 && !known) return unknown("stop", stop);
    // A found stop is printed under the stop list's spelling rather than the typed one.
    if (number >= 0) stop = g.stopList()[static_cast<std::size_t>(number)].name;
    if (hasFlag(args, "--json"))
        std::printf("{\"stop\": %s, \"number\": %d, \"routes\": %s, \"objects\": %s}\n",
                    js(stop).c_str(), number, jsonList(routes).c_str(),
                    jsonInts(number >= 0
                                 ? g.stopList()[static_cast<std::size_t>(number)].objects.values()
                                 : std::vector<std::int32_t>{})
                        .c_str());
    else
        printLines(routes);
    return 0;
}

// The registrations are chained with &&, so a registration that returns false stops the ones after
// it from running.
const bool registered =
    registerCommand(
        {"streets", "streets [--json] [--edition DIR]   all streets, sorted", &runStreets}) &&
    registerCommand({"houses",
                     "houses STREET [--json] [--edition DIR]   the street's houses in file order",
                     &runHouses}) &&
    registerCommand({"areas",
                     "areas [--sorted] [--json] [--edition DIR]   areas in file order (line n is "
                     "map object n)",
                     &runAreas}) &&
    registerCommand({"stops",
                     "stops [--sorted] [--json] [--edition DIR]   stops in file order (line n is "
                     "stop number n)",
                     &runStops}) &&
    registerCommand(
        {"routes", "routes [--json] [--edition DIR]   routes in file order", &runRoutes}) &&
    registerCommand({"route",
                     "route ROUTE [--json] [--edition DIR]   the stops served by the route",
                     &runRoute}) &&
    registerCommand(
        {"stop", "stop STOP [--json] [--edition DIR]   the routes serving the stop", &runStop});

// The info section loads the gazetteer anew from the paths it is given, without the map pass, and
// fills both a text line and a JSON object with the same counts.
const bool infoRegistered = registerInfoSection(
    {40, "gazetteer", [](const EditionPaths& paths, InfoOutput& out) {
         TGazetteer g;
         const auto problems = g.load(gazetteer::gazetteerPaths(paths.database, &resolveNoCase));
         std::size_t houses = 0;
         // The house total is the sum over all streets of each street's house list: streets with 3
         // and 5 houses give 8.
         for (int i = 0; i < g.houses().count(); ++i)
             houses += g.houses().payloadAt(i).size();
         char line[256];
         // The summary is formatted into a 256-byte buffer, which snprintf cuts short rather than
         // overrun; "(with problems)" is added when the load reported any.
         std::snprintf(line, sizeof line,
                       "gazetteer:       %zu streets, %zu houses, %zu areas, %zu stops, %zu "
                       "routes%s\n",
                       g.streetList().size(), houses, g.areaList().size(), g.stopList().size(),
                       g.routeList().size(), problems.empty() ? "" : " (with problems)");
         out.text = line;
         // In the text form each problem is listed, indented, under the summary; the JSON form
         // only counts them.
         for (const auto& p : problems)
             out.text += "  " + p.message + "\n";
         std::snprintf(line, sizeof line,
                       "{\"streets\": %zu, \"houses\": %zu, \"areas\": %zu, \"stops\": %zu, "
                       "\"routes\": %zu, \"problems\": %zu}",
                       g.streetList().size(), houses, g.areaList().size(), g.stopList().size(),
                       g.routeList().size(), problems.size());
         out.json = line;
     }});

} // namespace
} // namespace kalvor::cli

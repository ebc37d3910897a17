// SPDX-License-Identifier: MIT
// kalvor-cli locate and pick: the map's address lookup and click resolution on an edition's
// map file, as the map control does them.
//   locate --street S --house H [--town T] [--json]: the building (class 1) of that coded
//     address: its list index, ID, quad and the centre of its box.
//   pick --x X --y Y [--scale S] [--no-index] [--3d] [--json]: the object a click at that
//     world point chooses at that scale, and every object hit, topmost first.
// Names are given and printed in UTF-8; the map holds CP1251.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

namespace kalvor::cli {
namespace {

// Formats with "%.9g", so at most nine significant digits and no trailing zeros: 1234.5 prints as
// "1234.5", 20.0 as "20", 0.1 as "0.1".
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Loads the edition's map; prints the reason and returns false when it cannot.
bool loadMap(const std::vector<std::string>& args, map::TMapData& data) {
    // Data.kdb is looked up in the edition's database folder with a name match that ignores case.
    // When it is absent, resolveNoCase supplies the path for the message, so the user sees where
    // the file was expected.
    const EditionPaths paths = editionPaths(args);
    auto found = findNoCase(paths.database, "Data.kdb");
    if (!found) {
        std::cerr << "map file " << resolveNoCase(paths.database, "Data.kdb").string()
                  << " is missing\n";
        return false;
    }
    // The stream is read-only and gets the edition's mapScrambleKey. LoadFromStream below reads
    // the map through this stream.
    auto stream =
        map::TtrXorStream::Open(*found, map::TOpenMode::Read, editionInfo().mapScrambleKey);
    if (!stream) {
        std::cerr << "cannot open the map file: " << stream.error().message << "\n";
        return false;
    }
    // The problems in the load report are only printed. The load still counts as a success, and
    // the command goes on with whatever the map holds.
    const map::TLoadReport report = data.LoadFromStream(*stream, false, 0);
    for (const auto& p : report.Problems)
        std::cerr << "map problem: " << p << "\n";
    return true;
}

// Only an object whose HasAddress is exactly 1 gets text; any other value gives an empty string.
// objectLine then leaves the address out, and JSON prints "". A second street is added after "; "
// only when Street2 is non-empty, e.g. "Main, 5; Side, 2". Names are converted from CP1251 to
// UTF-8.
std::string addressText(const map::TMapData& data, const map::TORXMapObjectMem& o) {
    if (o.HasAddress != 1) return {};
    const map::TAdres a = data.ObjectAddress(o);
    std::string t = cp1251::toUtf8(a.Street) + ", " + cp1251::toUtf8(a.House);
    if (!a.Street2.empty()) t += "; " + cp1251::toUtf8(a.Street2) + ", " + cp1251::toUtf8(a.House2);
    return t;
}

// Gives the corners as [x, y] pairs in Quad order, e.g. two corners give "[[0, 0], [10, 5]]". An
// empty quad gives "[]".
std::string quadJson(const map::TORXMapObjectMem& o) {
    std::string j = "[";
    for (std::size_t i = 0; i < o.Quad.size(); ++i)
        j += (i ? ", [" : "[") + number(o.Quad[i].X) + ", " + number(o.Quad[i].Y) + "]";
    return j + "]";
}

// Each corner starts with a space, as " (x, y)", so the text can follow the "quad:" label
// directly.
std::string quadText(const map::TORXMapObjectMem& o) {
    std::string t;
    for (const auto& p : o.Quad)
        t += " (" + number(p.X) + ", " + number(p.Y) + ")";
    return t;
}

// The index must be valid for data.Objects. Callers pass only indices that the lookup returned.
std::string objectJson(const map::TMapData& data, int index) {
    const auto& o = data.Objects[static_cast<std::size_t>(index)];
    return "{\"index\": " + std::to_string(index) + ", \"id\": " + std::to_string(o.ID) +
           ", \"class\": " + std::to_string(o.Class) +
           ", \"type\": " + jsonString(map::ObjTypeName(o.ObjType)) +
           ", \"plane\": " + std::to_string(o.Plane) +
           ", \"address\": " + jsonString(addressText(data, o)) + "}";
}

std::string objectLine(const map::TMapData& data, int index) {
    const auto& o = data.Objects[static_cast<std::size_t>(index)];
    std::string t = "index " + std::to_string(index) + ", ID " + std::to_string(o.ID) + ", class " +
                    std::to_string(o.Class) + ", " + map::ObjTypeName(o.ObjType) + ", plane " +
                    std::to_string(o.Plane);
    const std::string address = addressText(data, o);
    return address.empty() ? t : t + ", " + address;
}

// Only --street is checked. An empty house or town is passed to the lookup as an empty string.
// Exit 2 is a usage error, 1 means no map or no building, 0 means found.
int runLocate(const std::vector<std::string>& args) {
    const std::string street = optionValue(args, "--street"), house = optionValue(args, "--house");
    const std::string town = optionValue(args, "--town");
    const bool json = hasFlag(args, "--json");
    if (street.empty()) {
        std::cerr << "usage: kalvor-cli locate --street S --house H [--town T] [--json]\n";
        return 2;
    }
    map::TMapData data;
    if (!loadMap(args, data)) return 1;
    map::TViewGeometry view;
    map::tOrxMapOptions options;
    // A default view and default options are enough for the address lookup. FindByAddress gets
    // class 1 and then town, house and street, each converted to CP1251 in that order.
    map::TMapLookup lookup(data, view, options);
    const int found = lookup.FindByAddress(1, cp1251::fromUtf8(town), cp1251::fromUtf8(house),
                                           cp1251::fromUtf8(street));
    // Even when nothing is found, --json still writes {"found": false} to stdout. In both modes
    // the message goes to stderr and the exit code is 1.
    if (found < 0) {
        if (json) std::cout << "{\"found\": false}\n";
        std::cerr << "no building at " << street << ", " << house << "\n";
        return 1;
    }
    const auto& o = data.Objects[static_cast<std::size_t>(found)];
    const map::TWorldRect b = map::QuadBounds(o);
    // The centre is the midpoint of the quad's bounding box. For example, Left 100, Right 140, Top
    // 20 and Bottom 60 give (120, 40).
    const double cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    if (json) {
        std::string j = "{\"found\": true, \"index\": " + std::to_string(found) +
                        ", \"id\": " + std::to_string(o.ID) +
                        ", \"address\": " + jsonString(addressText(data, o)) +
                        ", \"quad\": " + quadJson(o) + ", \"centre\": [" + number(cx) + ", " +
                        number(cy) + "], \"candidates\": [";
        // JSON lists every candidate index. The text output at 175 starts from the second
        // candidate, treating the first as the building already printed.
        for (std::size_t i = 0; i < lookup.Candidates().size(); ++i)
            j += (i ? ", " : "") + std::to_string(lookup.Candidates()[i]);
        std::cout << j << "]}\n";
        return 0;
    }
    std::cout << "building: " << objectLine(data, found) << "\n";
    std::cout << "quad:    " << quadText(o) << "\n";
    std::cout << "centre:   " << number(cx) << ", " << number(cy) << "\n";
    if (lookup.Candidates().size() > 1) {
        std::cout << "also:    ";
        for (std::size_t i = 1; i < lookup.Candidates().size(); ++i)
            std::cout << " " << lookup.Candidates()[i];
        std::cout << "\n";
    }
    return 0;
}

// Without --scale the scale is 100. A given scale that fails to parse, or is zero or negative, is
// a usage error with exit 2, as is a missing or unparsable --x or --y.
int runPick(const std::vector<std::string>& args) {
    const auto x = parseNumber(optionValue(args, "--x")), y = parseNumber(optionValue(args, "--y"));
    const std::string scaleText = optionValue(args, "--scale");
    const auto scale = scaleText.empty() ? std::optional<double>(100) : parseNumber(scaleText);
    if (!x || !y || !scale || *scale <= 0) {
        std::cerr << "usage: kalvor-cli pick --x X --y Y [--scale S] [--no-index] [--3d] [--json]"
                     " (world units; S > 0, pixels per 100 world units)\n";
        return 2;
    }
    map::TMapData data;
    if (!loadMap(args, data)) return 1;
    map::TViewGeometry view;
    view.SetScale(*scale);
    map::tOrxMapOptions options;
    if (hasFlag(args, "--3d")) { // as the main window's map shows raised blocks
        options.View3D = true;
        options.View3DAngle = 90;
        options.MinScale3D = 15;
    }
    map::TMapLookup lookup(data, view, options);
    // The lookup uses its index unless --no-index is given, so a pick can be compared with and
    // without it.
    lookup.SetUseIndex(!hasFlag(args, "--no-index"));
    const int picked = lookup.FindObjectAt(*x, *y);
    // The candidates are walked from back to front in both outputs. That gives the topmost-first
    // order the output promises.
    const auto& hits = lookup.Candidates();
    if (hasFlag(args, "--json")) {
        std::string j = "{\"picked\": " + std::to_string(picked) + ", \"candidates\": [";
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            j += (it == hits.rbegin() ? "" : ", ") + objectJson(data, *it);
        std::cout << j << "]}\n";
        return 0;
    }
    // A negative result prints "nothing" in text mode, while JSON prints the raw number.
    if (picked < 0)
        std::cout << "picked: nothing\n";
    else
        std::cout << "picked: " << objectLine(data, picked) << "\n";
    if (!hits.empty()) std::cout << "hits, topmost first:\n";
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        std::cout << "  " << objectLine(data, *it) << "\n";
    return 0;
}

// Registration runs during static initialisation of this file. The bool only holds the result so
// that the call happens.
const bool registeredLocate = registerCommand({"locate",
                                               "locate --street S --house H [--town T] [--json] "
                                               "[--edition DIR]: the building of a coded address",
                                               &runLocate});
const bool registeredPick = registerCommand({"pick",
                                             "pick --x X --y Y [--scale S] [--no-index] [--3d] "
                                             "[--json] [--edition DIR]: the object a click picks",
                                             &runPick});

} // namespace
} // namespace kalvor::cli

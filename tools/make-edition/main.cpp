// SPDX-License-Identifier: MIT
// make-edition: writes a complete, deterministic edition of the directory, either of the
// synthetic demo town or of a real city compiled from an OpenStreetMap file.
//   make-edition [--preset tiny|demo|large] [--seed N] --out PROGRAM_FOLDER
//   make-edition --from-osm FILE [--area-code DIGITS] [--city NAME] --out PROGRAM_FOLDER
#include "EditionStep.h"
#include "app/EditionInfo.h"
#include "osm/OsmImport.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kalvor;
using namespace kalvor::edition;

namespace {

// Printed on any unrecognised argument and, after a specific message, when --out is missing.
constexpr const char* kUsage =
    "usage: make-edition [--preset tiny|demo|large] [--seed N] --out FOLDER\n"
    "       make-edition --from-osm FILE [--area-code DIGITS] [--city NAME] --out FOLDER\n";

// The real city of an OSM file, with what was left out reported on stderr.
std::optional<City> compileOsm(const std::filesystem::path& file, osm::OsmImportOptions options) {
    // Reading and importing are separate stages; a read error's own message is printed as it
    // stands, while an import error is prefixed with the file's path.
    auto data = osm::readOsmFile(file);
    if (!data) {
        std::fprintf(stderr, "make-edition: %s\n", data.error().message.c_str());
        return std::nullopt;
    }
    // The options arrive by value, so setting the file name here leaves the caller's copy
    // untouched.
    options.fileName = file.filename().string();
    auto imported = osm::importOsm(*data, options);
    if (!imported) {
        std::fprintf(stderr, "make-edition: %s: %s\n", file.c_str(),
                     imported.error().message.c_str());
        return std::nullopt;
    }
    // Notes and left-out counts go to stderr, while the one summary line goes to stdout.
    const auto& r = imported->report;
    for (const auto& note : r.notes)
        std::fprintf(stderr, "make-edition: %s\n", note.c_str());
    for (const auto& [reason, count] : r.dropped)
        std::fprintf(stderr, "make-edition: left out: %s %d\n", reason.c_str(), count);
    const City& city = imported->city;
    std::printf("make-edition: %s: %zu streets, %zu buildings (%d of %d with a house number "
                "addressed), %zu areas, %zu stops, %zu routes, %d organisations\n",
                file.filename().c_str(), city.streets.size(), city.buildings.size(),
                r.addressedBuildingsKept, r.addressedBuildings, city.areas.size(),
                city.stops.size(), city.routes.size(), r.organisationsKept);
    // An edition built for this data (its place in the same UTM zone) has its GPS offsets
    // compiled in: they must be the data's. Another edition's place (the demo town's) is not.
    const EditionInfo& e = editionInfo();
    const auto& source = *city.source;
    // Checked only when the edition is in the data's UTM zone and has non-zero offsets; a
    // difference over half a metre on either axis refuses the data. Example: compiled (412000,
    // 6124000) against the data's (413000, 6124000) differs by 1000 m on X, so nothing is built.
    if (e.utmZone == source.utmZone && (e.gpsOffsetX != 0 || e.gpsOffsetY != 0) &&
        (std::abs(e.gpsOffsetX - source.offsetEasting) > 0.5 ||
         std::abs(e.gpsOffsetY - source.offsetNorthing) > 0.5)) {
        std::fprintf(stderr,
                     "make-edition: the edition's GPS offsets (%.0f, %.0f) are not the data's "
                     "(%.0f, %.0f); GPS fixes would land beside the map\n",
                     double(e.gpsOffsetX), double(e.gpsOffsetY), source.offsetEasting,
                     source.offsetNorthing);
        return std::nullopt;
    }
    // The city is moved out of the import result rather than copied.
    return std::move(imported->city);
}

} // namespace

// Exit codes: 2 for a bad command line, 1 for a failed import, folder or step, 0 when every step
// has written its part.
int main(int argc, char** argv) {
    Preset preset = Preset::Demo;
    // The seed used when --seed is not given; it only matters for a preset city.
    std::uint32_t seed = 20261214;
    std::filesystem::path out, osmFile;
    osm::OsmImportOptions osmOptions;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An empty string stands in when a flag is the last argument, so a trailing "--out" leaves
        // the folder empty (rejected below) and a trailing "--preset" is reported as unknown
        // preset ''.
        std::string next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--preset") {
            // Each flag skips its value, so that value is never read as a flag itself.
            ++i;
            if (next == "tiny")
                preset = Preset::Tiny;
            else if (next == "demo")
                preset = Preset::Demo;
            else if (next == "large")
                preset = Preset::Large;
            else {
                std::fprintf(stderr, "make-edition: unknown preset '%s'\n", next.c_str());
                return 2;
            }
        } else if (a == "--seed") {
            ++i;
            // strtoul takes the leading digits, so a non-number gives seed 0 and larger values are
            // cut to 32 bits.
            seed = static_cast<std::uint32_t>(std::strtoul(next.c_str(), nullptr, 10));
        } else if (a == "--out") {
            ++i;
            out = next;
        } else if (a == "--from-osm") {
            ++i;
            osmFile = next;
        } else if (a == "--area-code") {
            ++i;
            osmOptions.areaCode = next;
        } else if (a == "--city") {
            ++i;
            osmOptions.townName = next;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // Only --out is required; --from-osm switches to the OSM city and then --preset and --seed
    // have no effect.
    if (out.empty()) {
        std::fprintf(stderr, "make-edition: --out FOLDER is required\n%s", kUsage);
        return 2;
    }
    // The reported time covers both building the city and writing every step.
    auto started = std::chrono::steady_clock::now();
    City city;
    if (osmFile.empty()) {
        city = buildCity(preset, seed);
    } else {
        auto compiled = compileOsm(osmFile, osmOptions);
        if (!compiled) return 1;
        city = std::move(*compiled);
    }
    // The layout is fixed: Data beside the program, and the edition's data-set folder holding
    // Database.
    EditionFolders folders;
    folders.program = out;
    folders.programData = out / "Data";
    folders.dataSet = out / std::string(editionInfo().dataSetFolderName);
    folders.database = folders.dataSet / "Database";
    // With an error_code, create_directories does not throw, and folders that already exist are
    // not an error.
    std::error_code ec;
    for (const auto& f :
         {folders.program, folders.programData, folders.dataSet, folders.database}) {
        std::filesystem::create_directories(f, ec);
        if (ec) {
            std::fprintf(stderr, "make-edition: cannot create %s: %s\n", f.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    // Steps run in the order steps() gives them; the first failure stops the run, and what earlier
    // steps wrote stays on disk.
    for (const auto& step : steps()) {
        auto status = step.write(city, folders);
        if (!status) {
            std::fprintf(stderr, "make-edition: step '%s' failed: %s\n", step.name.c_str(),
                         status.error().message.c_str());
            return 1;
        }
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("make-edition: wrote %s in %lld ms\n", out.c_str(),
                static_cast<long long>(ms.count()));
    return 0;
}

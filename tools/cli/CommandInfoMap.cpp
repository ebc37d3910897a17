// SPDX-License-Identifier: MIT
// The "map" section of kalvor-cli info: the map file's header, its objects counted by type
// and by class, the dictionary sizes, the extents and any problem the loader reported.
#include "CommandRegistry.h"
#include "app/EditionInfo.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <cstdio>
#include <map>

namespace kalvor::cli {
namespace {

// Recurses depth-first, counting each object and all of its descendants. An object without
// children adds exactly 1.
void countRecords(const map::TOrxMapList& list, std::int64_t& records) {
    for (const auto& o : list) {
        ++records;
        if (const auto* kids = o.children()) countRecords(*kids, records);
    }
}

// The lookup of Data.kdb in the database folder ignores letter case, and the file is opened
// through a stream using the edition's scramble key. A missing or unopenable file returns early
// with a short JSON object that has present set.
void fillMapInfo(const EditionPaths& paths, InfoOutput& out) {
    auto found = findNoCase(paths.database, "Data.kdb");
    if (!found) {
        out.text = "map: " + resolveNoCase(paths.database, "Data.kdb").string() + " is missing\n";
        out.json = "{\"present\": false}";
        return;
    }
    auto stream =
        map::TtrXorStream::Open(*found, map::TOpenMode::Read, editionInfo().mapScrambleKey);
    if (!stream) {
        out.text = "map: " + stream.error().message + "\n";
        out.json = "{\"present\": true, \"error\": " + jsonString(stream.error().message) + "}";
        return;
    }
    // The size is taken from the stream before loading starts.
    const std::int64_t fileSize = stream->Size();
    map::TMapData data;
    map::TLoadReport report = data.LoadFromStream(*stream, false, 0);

    // Ordered maps keep the keys sorted, so the type and class lists come out in a stable order.
    std::map<std::string, int> byType;
    std::map<std::int32_t, int> byClass;
    // Only top-level objects are counted by type and class; nested records appear only in the
    // total from countRecords.
    for (const auto& o : data.Objects) {
        const char* name = map::ObjTypeName(o.ObjType);
        // Every type without a name shares the single key "unknown".
        ++byType[*name ? name : "unknown"];
        ++byClass[o.Class];
    }
    std::int64_t records = 0;
    countRecords(data.Objects, records);
    const auto& h = data.Header;
    const auto& e = data.Extents();
    const std::string nameMap = cp1251::toUtf8(h.NameMap);

    // Text is appended here, while the JSON below is assigned afresh.
    std::string& t = out.text;
    t += "map file:        " + found->string() + " (" + std::to_string(fileSize) + " bytes)\n";
    t += "map header:      version " + std::to_string(report.Version) + ", \"" + nameMap +
         "\", Mashtab " + std::to_string(h.Mashtab) + ", scale " + numberText(h.Scale) +
         ", next ID " + std::to_string(h.NextID) + "\n";
    t += "map objects:     " + std::to_string(data.Objects.size()) + " top-level, " +
         std::to_string(records) + " records in all, " + std::to_string(report.ObjectsDropped) +
         " dropped\n";
    t += "  by type:";
    for (const auto& [name, n] : byType)
        t += " " + name + "=" + std::to_string(n);
    t += "\n  by class:";
    for (const auto& [code, n] : byClass)
        t += " " + std::to_string(code) + "=" + std::to_string(n);
    t += "\nmap dictionaries: " + std::to_string(data.Streets.Size()) + " streets, " +
         std::to_string(data.Towns.Size()) + " towns\n";
    t += "map extents:     " + numberText(e.Left) + ", " + numberText(e.Top) + " - " +
         numberText(e.Right) + ", " + numberText(e.Bottom) + "\n";
    for (const auto& p : report.Problems)
        t += "map problem:     " + p + "\n";

    std::string& j = out.json;
    j = "{\"present\": true, \"file\": " + jsonString(found->string()) +
        ", \"fileSize\": " + std::to_string(fileSize);
    j += ", \"version\": " + std::to_string(report.Version) + ", \"name\": " + jsonString(nameMap);
    j += ", \"createdBy\": " + jsonString(cp1251::toUtf8(h.CreatedBy)) +
         ", \"mashtab\": " + std::to_string(h.Mashtab);
    j += ", \"scale\": " + numberText(h.Scale) + ", \"nextId\": " + std::to_string(h.NextID);
    j += ", \"objects\": " + std::to_string(data.Objects.size()) +
         ", \"records\": " + std::to_string(records);
    j += ", \"dropped\": " + std::to_string(report.ObjectsDropped);
    j += ", \"byType\": {";
    bool first = true;
    for (const auto& [name, n] : byType) {
        j += (first ? "" : ", ") + jsonString(name) + ": " + std::to_string(n);
        first = false;
    }
    j += "}, \"byClass\": {";
    first = true;
    for (const auto& [code, n] : byClass) {
        // Class codes are numbers, but they are quoted here because JSON object keys must be
        // strings.
        j += (first ? "\"" : ", \"") + std::to_string(code) + "\": " + std::to_string(n);
        first = false;
    }
    j += "}, \"streets\": " + std::to_string(data.Streets.Size()) +
         ", \"towns\": " + std::to_string(data.Towns.Size());
    j += ", \"extents\": {\"left\": " + numberText(e.Left) + ", \"top\": " + numberText(e.Top) +
         ", \"right\": " + numberText(e.Right) + ", \"bottom\": " + numberText(e.Bottom) + "}";
    j += ", \"problems\": [";
    for (std::size_t i = 0; i < report.Problems.size(); ++i)
        j += (i ? ", " : "") + jsonString(report.Problems[i]);
    j += "]}";
}

const bool registered = registerInfoSection({200, "map", &fillMapInfo});

} // namespace
} // namespace kalvor::cli

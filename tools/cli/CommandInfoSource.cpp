// SPDX-License-Identifier: MIT
// The "source" section of kalvor-cli info: where the data of an edition compiled from
// outside data came from (Source.ini), and the attribution it must show. An edition without
// a source (the demo town) prints nothing here.
#include "CommandRegistry.h"
#include "app/EditionSource.h"

#include <cstdio>

namespace kalvor::cli {
namespace {

void fillSourceInfo(const EditionPaths& paths, InfoOutput& out) {
    auto read = readEditionSource(paths.dataSet);
    if (!read) {
        out.text = "source:          " + read.error().message + "\n";
        out.json = "{\"error\": " + jsonString(read.error().message) + "}";
        return;
    }
    if (!read->has_value()) return;
    const EditionSource& s = **read;
    std::string dropped, droppedText;
    for (const auto& [reason, count] : s.dropped) {
        dropped +=
            (dropped.empty() ? "" : ", ") + jsonString(reason) + ": " + std::to_string(count);
        droppedText += "  left out: " + reason + " " + std::to_string(count) + "\n";
    }
    out.json = "{\"kind\": " + jsonString(s.kind) + ", \"file\": " + jsonString(s.file) +
               ", \"date\": " + jsonString(s.date) +
               ", \"attribution\": " + jsonString(s.attribution) +
               ", \"utmZone\": " + std::to_string(s.utmZone) + ", \"offsets\": [" +
               numberText(s.offsetEasting) + ", " + numberText(s.offsetNorthing) +
               "], \"dropped\": {" + dropped + "}}";
    out.text = "source:          " + s.kind + " " + s.file + " of " + s.date + ", " +
               s.attribution + "\n" + "  map: UTM zone " + std::to_string(s.utmZone) +
               ", X = E - " + numberText(s.offsetEasting) + ", Y = -(N - " +
               numberText(s.offsetNorthing) + ")\n" + droppedText;
}

const bool registered = registerInfoSection({5, "source", &fillSourceInfo});

} // namespace
} // namespace kalvor::cli

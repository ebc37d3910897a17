// SPDX-License-Identifier: MIT
#pragma once
// Where an edition's data came from, for an edition compiled from outside data (the demo
// city has none). The generator writes it as "Source.ini" into the data-set folder
// (docs/edition-source.md); the about box, the map pictures and kalvor-cli read it.
// Texts in this struct are UTF-8; the file holds CP1251.
#include "platform/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvor {

inline constexpr std::string_view kEditionSourceFile = "Source.ini";

struct EditionSource {
    std::string kind;           // "osm"
    std::string file;           // the input's file name, without its folders
    std::string date;           // "YYYY-MM-DD" of the data; empty when the input gave none
    std::string attribution;    // what every use must show: "© OpenStreetMap contributors, ODbL"
    std::string attributionUrl; // where the terms are explained
    int utmZone = 0;            // the UTM zone the map is projected in
    double offsetEasting = 0;   // a, metres: map X = easting - a
    double offsetNorthing = 0;  // b, metres: map Y = -(northing - b)
    // What the compiler left out, by reason, in the order it counted them.
    std::vector<std::pair<std::string, int>> dropped;
};

// Reads the source of the data set in `dataSetFolder` (file name matched without regard to
// case). No file: an empty optional. A file that cannot be read or lacks kind or
// attribution: an Error naming the path.
Result<std::optional<EditionSource>> readEditionSource(const std::filesystem::path& dataSetFolder);

// Writes "Source.ini" into `dataSetFolder`, replacing any earlier one as a whole.
Status writeEditionSource(const std::filesystem::path& dataSetFolder, const EditionSource& source);

// The texts an edition shows about its data (UTF-8). `line` is empty for an edition without
// a source; otherwise it names the data's makers and terms, as the about box shows it and
// as every map picture of the edition (saved, copied, mailed or printed) carries it below
// the usage note. `usageNote` is the edition's usage note (EditionInfo), for every edition.
struct EditionAttribution {
    std::string line;
    std::string usageNote;
};
EditionAttribution editionAttribution(const EditionSource* source);

} // namespace kalvor

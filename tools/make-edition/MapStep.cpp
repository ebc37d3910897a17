// SPDX-License-Identifier: MIT
// The map file Database/Data.kdb: the city's objects as a scrambled version-14 map.
#include "EditionStep.h"
#include "app/EditionInfo.h"
#include "city/MapObjects.h"
#include "mapengine/model/XorStream.h"

namespace kalvor::edition {
namespace {

Status writeMap(const City& city, const EditionFolders& folders) {
    map::TMapData data;
    fillMapData(city, data);
    auto path = folders.database / "Data.kdb";
    auto stream =
        map::TtrXorStream::Open(path, map::TOpenMode::Create, editionInfo().mapScrambleKey);
    if (!stream) return stream.error();
    auto saved = data.SaveToStream(*stream);
    if (!saved) return Error{saved.error().code, path.string() + ": " + saved.error().message};
    if (!stream->Flush()) return Error{1, "cannot write " + path.string()};
    return Ok{};
}

const bool registered = registerStep({200, "map", &writeMap});

} // namespace
} // namespace kalvor::edition

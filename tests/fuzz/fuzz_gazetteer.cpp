// SPDX-License-Identifier: MIT
// The gazetteer side files. The first byte picks the kind of the rest:
//   0  a keyed file of text lists (Houses.kdb, StationsSt.kdb) through the two storages;
//   1  a keyed file of integer lists (Segments.kdb, Routes.kdb) through the segment storage;
//   2  a name file (Stations.kdb, Areas.kdb): its lines, written and read again;
//   3  the map pass over a small map built once: a 32-bit length and that many bytes of
//      Stations.kdb, then the same for Segments.kdb, then Routes.kdb.
#include "FuzzSupport.h"
#include "gazetteer/MapPass.h"
#include "gazetteer/TextLines.h"

using namespace kalvor;
using namespace kalvor::gazetteer;

namespace {

void textLists(std::string_view bytes) {
    THouseStorage houses;
    const LoadReport report = houses.loadBytes(bytes, "Houses.kdb");
    FUZZ_CHECK(report.stored == houses.count());
    StringList lines;
    for (const auto& key : houses.keys())
        FUZZ_CHECK(houses.housesOf(key, lines));
    TStationsStorage stations;
    (void)stations.loadBytes(bytes, "StationsSt.kdb");
    if (stations.count() > 0 && !stations.payloadAt(0).empty()) {
        StringList stops;
        stations.stopsOf(stations.payloadAt(0).front(), stops);
        FUZZ_CHECK(!stops.empty());
    }
}

void integerLists(std::string_view bytes) {
    TSegmentStorage segments;
    const LoadReport report = segments.loadBytes(bytes, "Segments.kdb");
    FUZZ_CHECK(report.stored == segments.count());
    for (int i = 0; i < segments.count(); ++i) {
        const TIntegerList& list = segments.payloadAt(i);
        std::string streamed;
        if (list.writeTo(streamed).ok()) {
            TIntegerList back;
            FUZZ_CHECK(back.readFrom(streamed).ok());
            FUZZ_CHECK(back.values() == list.values());
        }
        const bool found = segments.lookUp(segments.keys()[static_cast<std::size_t>(i)]);
        FUZZ_CHECK(found == !segments.result().empty());
    }
}

void nameFile(std::string_view bytes) {
    const std::vector<std::string> lines = splitLines(bytes);
    if (auto joined = joinLines(lines)) FUZZ_CHECK(splitLines(*joined) == lines);
}

map::TORXMapObjectMem object(std::int32_t cls, std::vector<std::uint8_t> extra) {
    map::TORXMapObjectMem o;
    o.Class = cls;
    o.SetPoints(map::cPolygon, {{0, 0}, {10, 0}, {10, 10}});
    if (!extra.empty()) o.SetExtra(std::move(extra));
    return o;
}

// Stops numbered 0, 1, 7 and 65535, areas with and without their colour byte, the two
// recoloured kinds, and records whose extension is missing or short.
const map::TOrxMapList& smallMap() {
    static const map::TOrxMapList objects = [] {
        map::TOrxMapList list;
        for (int n : {0, 1, 7, 0xFFFF})
            list.push_back(object(
                2, {0, 0, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0}));
        list.push_back(object(2, {}));
        list.push_back(object(2, {1, 2}));
        list.push_back(object(8, {10}));
        list.push_back(object(8, {11}));
        list.push_back(object(8, {}));
        list.push_back(object(22, {}));
        list.push_back(object(92, {}));
        list.push_back(object(93, {}));
        list.push_back(object(1, {}));
        return list;
    }();
    return objects;
}

void mapPass(fuzz::TFuzzInput& in) {
    TGazetteer gazetteer;
    for (auto& line : splitLines(in.sized()))
        gazetteer.stopList().push_back({std::move(line), {}});
    (void)gazetteer.segments().loadBytes(in.sized(), "Segments.kdb");
    (void)gazetteer.routes().loadBytes(in.rest(), "Routes.kdb");
    map::TOrxMapList objects = smallMap();
    const MapPassReport report = applyMapPass(gazetteer, objects);
    const auto count = static_cast<std::int32_t>(objects.size());
    int linked = 0;
    for (const auto& stop : gazetteer.stopList()) {
        for (std::int32_t index : stop.objects.values()) {
            FUZZ_CHECK(index >= 0 && index < count);
            FUZZ_CHECK(objects[static_cast<std::size_t>(index)].Class == 2);
            ++linked;
        }
    }
    FUZZ_CHECK(linked == report.stopObjects);
    for (const TSegmentStorage* storage : {&gazetteer.segments(), &gazetteer.routes()})
        for (int r = 0; r < storage->count(); ++r)
            for (std::int32_t index : storage->payloadAt(r).values())
                FUZZ_CHECK(index >= 0 && index < count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    fuzz::TFuzzInput in(data, size);
    switch (in.byte() % 4) {
    case 0:
        textLists(in.rest());
        break;
    case 1:
        integerLists(in.rest());
        break;
    case 2:
        nameFile(in.rest());
        break;
    default:
        mapPass(in);
        break;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
#include "osm/OsmImport.h"

#include "osm/OsmCityBuilder.h"
#include "platform/Cp1251.h"

#include <chrono>
#include <cstdio>

namespace kalvor::osm {
namespace {

constexpr std::size_t kMaxStreetBytes = 40; // a name of the map's street dictionary

// Order follows the unordered_map's iteration and is unspecified.
std::vector<LonLat> allPositions(const OsmData& data) {
    std::vector<LonLat> out;
    out.reserve(data.positions.size());
    for (const auto& [id, at] : data.positions)
        out.push_back(at);
    return out;
}

// Days since 30 December 1899 of a "YYYY-MM-DD" date; nothing when it is not one.
std::optional<double> mapDateOf(const std::string& date) {
    int y = 0, m = 0, d = 0;
    // Text after the day is ignored. A field that does not parse, or a day that does not exist
    // such as month 13, gives nothing. The epoch day itself counts 0, and each later day one more.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month(unsigned(m)),
                                          std::chrono::day(unsigned(d))};
    if (!day.ok()) return std::nullopt;
    const std::chrono::sys_days epoch = std::chrono::year{1899} / 12 / 30;
    return static_cast<double>((std::chrono::sys_days{day} - epoch).count());
}

std::string townNameOf(const OsmData& data) {
    // Votes come from nodes and ways only. The map iterates in byte order and only a strictly
    // higher count replaces the leader, so a tie goes to the byte-wise smallest name. With no
    // votes, a fixed default name is used.
    std::map<std::string, int> votes;
    auto vote = [&](const Tags& t) {
        if (auto city = t.get("addr:city"); !city.empty()) ++votes[std::string(city)];
    };
    for (const auto& n : data.taggedNodes)
        vote(n.tags);
    for (const auto& w : data.ways)
        vote(w.tags);
    std::string best;
    int most = 0;
    for (const auto& [name, count] : votes)
        if (count > most) best = name, most = count;
    return best.empty() ? "Город" : best;
}

} // namespace

// Trims spaces at both ends and then cuts to maxBytes; one CP1251 byte is one character. Spaces
// exposed by the cut are trimmed too. A text of only spaces gives an empty string.
std::string cp1251Text(std::string_view utf8, std::size_t maxBytes) {
    std::string s = cp1251::fromUtf8(utf8);
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    if (s.size() > maxBytes) {
        s.resize(maxBytes);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    }
    return s;
}

OsmCityBuilder::OsmCityBuilder(const OsmData& d, const OsmImportOptions& o, const GeoBox& b)
    : data(d), options(o), box(b), placement(b, allPositions(d)) {
    // Nodes that placement cannot map get no point, which is how they go unresolved later.
    for (const auto& [id, at] : data.positions)
        if (auto p = placement.toMap(at)) points[id] = *p;
    for (const auto& w : data.ways)
        waysById[w.id] = &w;
    for (LonLat corner : {LonLat{box.minLon, box.maxLat}, LonLat{box.maxLon, box.maxLat},
                          LonLat{box.maxLon, box.minLat}, LonLat{box.minLon, box.minLat}})
        if (auto p = placement.toMap(corner)) boxOutline.push_back(*p);
    city.preset = edition::Preset::Demo;
    city.seed = 0;
    const std::string town = options.townName.empty() ? townNameOf(data) : options.townName;
    city.townName = cp1251Text(town);
    city.townDictName = cp1251::toUpper(city.townName);
    city.mashtab = 1000;
    // With an empty or invalid date, mapDate keeps its default.
    if (auto date = mapDateOf(data.date)) city.mapDate = *date;
}

void OsmCityBuilder::drop(const char* reason, int count) {
    // A count of zero or less records nothing, so such reasons never reach the report.
    if (count > 0) dropCounts[reason] += count;
}

int OsmCityBuilder::streetOf(std::string_view osmName) {
    const std::string full = cp1251Text(osmName);
    if (full.empty()) return -1;
    const std::string name = cp1251Text(osmName, kMaxStreetBytes);
    const std::string key = cp1251::toUpper(name);
    // The key is the upper-cased cut name. Names that differ only in case, or only beyond the
    // 40-byte cut, become one street. The cut note is therefore written once, when that street is
    // first made.
    if (auto it = streetByKey.find(key); it != streetByKey.end()) return it->second;
    if (name.size() < full.size())
        report.notes.push_back("street name cut to " + std::to_string(kMaxStreetBytes) +
                               " bytes: " + std::string(osmName) + " -> " + cp1251::toUtf8(name));
    edition::Street s;
    s.name = name;
    s.dictName = key;
    // The code equals the index. The 32,767 limit that importOsm checks keeps this cast in range.
    s.code = static_cast<std::int16_t>(city.streets.size());
    city.streets.push_back(std::move(s));
    const int index = static_cast<int>(city.streets.size()) - 1;
    streetByKey[key] = index;
    return index;
}

std::optional<std::vector<edition::Point>> OsmCityBuilder::outlineOf(const OsmWay& way) const {
    return closedOutline(way, points);
}

std::optional<std::vector<edition::Point>>
OsmCityBuilder::outlineOf(const OsmRelation& relation) const {
    return relationOutline(relation, waysById, points);
}

bool OsmCityBuilder::insideBox(edition::Point p) const {
    // Half a metre of slack for the rounding of single-precision map coordinates.
    if (insidePolygon(p, boxOutline)) return true;
    // The four diagonal offsets of half a metre catch points rounded just past an edge or corner.
    for (float dx : {-0.5f, 0.5f})
        for (float dy : {-0.5f, 0.5f})
            if (insidePolygon({p.x + dx, p.y + dy}, boxOutline)) return true;
    return false;
}

void OsmCityBuilder::finish() {
    // Indices are assigned before the report and source are written, once nothing more is added to
    // the city.
    edition::assignObjectIndices(city);
    static const char* const kOrder[] = {drop::StreetWayUnresolved,
                                         drop::StreetPieceShort,
                                         drop::AddressedBuildingIncomplete,
                                         drop::BuildingIncomplete,
                                         drop::HouseNumberWithoutStreet,
                                         drop::HouseNumberUnusable,
                                         drop::HouseNumberLeftOut,
                                         drop::AreaIncomplete,
                                         drop::WaterIncomplete,
                                         drop::ParkIncomplete,
                                         drop::StopUnnamed,
                                         drop::StopOutsideBox,
                                         drop::RouteEmpty};
    // kOrder fixes the order of the report; a reason with no count is left out.
    for (const char* reason : kOrder)
        if (auto it = dropCounts.find(reason); it != dropCounts.end())
            report.dropped.push_back({reason, it->second});

    EditionSource s;
    s.kind = "osm";
    s.file = options.fileName;
    s.date = data.date;
    s.attribution = "© OpenStreetMap contributors, ODbL";
    s.attributionUrl = "https://www.openstreetmap.org/copyright";
    s.utmZone = placement.zone();
    s.offsetEasting = placement.offsetEasting();
    s.offsetNorthing = placement.offsetNorthing();
    s.dropped = report.dropped;
    city.source = std::move(s);
}

Result<OsmImport> importOsm(const OsmData& data, const OsmImportOptions& options) {
    if (data.positions.empty()) return Error{1, "the OSM data holds no node with a position"};
    // Without bounds from the file, the box comes from all node positions.
    const GeoBox box = data.box ? *data.box : boxOf(allPositions(data));
    try {
        OsmCityBuilder b(data, options, box);
        if (b.boxOutline.size() != 4)
            return Error{1, "the extract's box lies outside its UTM zone"};
        // composeDirectory comes after the buildings and streets it reads.
        b.layAreas();
        b.layWaterAndParks();
        b.layStreets();
        b.layBuildings();
        b.layTransport();
        b.layLabels();
        b.composeDirectory();
        // Street codes are 16-bit signed in coded addresses; stop and area numbers 16-bit
        // unsigned in extension records.
        if (b.city.streets.size() > 32767 || b.city.stops.size() > 65535 ||
            b.city.areas.size() > 65535)
            return Error{1, "the OSM data holds more streets, stops or areas than a map can "
                            "number; cut a smaller extract"};
        b.finish();
        return OsmImport{std::move(b.city), std::move(b.report)};
    } catch (const std::exception& e) {
        // Exceptions thrown while building the city, for example by the placement, become error 1.
        return Error{1, std::string("cannot place the OSM data on a map: ") + e.what()};
    }
}

} // namespace kalvor::osm

// SPDX-License-Identifier: MIT
#pragma once
// An OpenStreetMap file held in memory as plain records: node positions, and the tagged
// nodes, ways and relations. Read with libosmium from XML (plain, gzip or bzip2) or PBF.
// Texts are UTF-8 as in the file. Ways and relations keep every reference, also those the
// file does not resolve (an extract clipped at its edge lists nodes it leaves out).
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kalvor::osm {

using OsmId = std::int64_t;

// Tags in file order; a key appears at most once.
class Tags {
public:
    void add(std::string key, std::string value);
    // The value of `key`, empty when the key is absent.
    std::string_view get(std::string_view key) const;
    bool has(std::string_view key) const;
    bool empty() const { return tags_.empty(); }
    const std::vector<std::pair<std::string, std::string>>& all() const { return tags_; }

private:
    std::vector<std::pair<std::string, std::string>> tags_;
};

struct LonLat {
    double lon = 0; // degrees east
    double lat = 0; // degrees north
};

// A box in degrees.
struct GeoBox {
    double minLon = 0, minLat = 0, maxLon = 0, maxLat = 0;
    bool contains(LonLat p) const {
        return p.lon >= minLon && p.lon <= maxLon && p.lat >= minLat && p.lat <= maxLat;
    }
};

struct OsmNode {
    OsmId id = 0;
    LonLat at;
    Tags tags;
};

struct OsmWay {
    OsmId id = 0;
    std::vector<OsmId> nodes;
    Tags tags;
};

struct OsmMember {
    char type = 'n'; // 'n' node, 'w' way, 'r' relation
    OsmId ref = 0;
    std::string role;
};

struct OsmRelation {
    OsmId id = 0;
    std::vector<OsmMember> members;
    Tags tags;
};

struct OsmData {
    std::unordered_map<OsmId, LonLat> positions; // every node of the file
    std::vector<OsmNode> taggedNodes;            // nodes with tags, in file order
    std::vector<OsmWay> ways;                    // every way, in file order
    std::vector<OsmRelation> relations;          // every relation, in file order
    // The area the extract covers: the file's bounds, else the box in its leading comment
    // (an Overpass download made by a web wizard writes it there), else none.
    std::optional<GeoBox> box;
    // "YYYY-MM-DD" of the data: the file's replication time stamp, else the database state
    // an Overpass file names (<meta osm_base>), else the newest object's time stamp; empty
    // when the file gives none of these.
    std::string date;

    const LonLat* position(OsmId id) const {
        auto it = positions.find(id);
        return it == positions.end() ? nullptr : &it->second;
    }
};

// Reads a file; the format comes from its name (".osm", ".osm.gz", ".osm.bz2", ".pbf").
// Error code 1 with the path and the reader's reason when it cannot be read.
Result<OsmData> readOsmFile(const std::filesystem::path& path);

// Reads OSM XML held in memory (tests).
Result<OsmData> readOsmXml(const std::string& xml);

// What the first bytes of an XML file say about it (they come before any element libosmium
// reports): the box of a leading "<bbox value="lon,lat,lon,lat"/>" comment and the date of
// a "<meta osm_base="..."/>" element. Either may be absent.
struct OsmFileHead {
    std::optional<GeoBox> box;
    std::string date; // "YYYY-MM-DD"
};
OsmFileHead scanOsmHead(std::string_view text);

} // namespace kalvor::osm

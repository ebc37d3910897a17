// SPDX-License-Identifier: MIT
#include "osm/OsmData.h"

#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>

namespace kalvor::osm {

// Looks the key up by a linear scan, so each add costs one pass over the tags. On a repeated key
// the later value replaces the earlier one and the key keeps its first position. Only new keys are
// appended.
void Tags::add(std::string key, std::string value) {
    for (auto& [k, v] : tags_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    tags_.emplace_back(std::move(key), std::move(value));
}

// Returns a view into the stored string, valid until the next add. An absent key and a key with an
// empty value both give an empty view, so only `has` tells them apart.
std::string_view Tags::get(std::string_view key) const {
    for (const auto& [k, v] : tags_)
        if (k == key) return v;
    return {};
}

bool Tags::has(std::string_view key) const {
    return std::any_of(tags_.begin(), tags_.end(), [&](const auto& t) { return t.first == key; });
}

namespace {

// Copies each tag into strings the Tags own, so the result refers nothing back into the reader's
// buffers.
Tags tagsOf(const osmium::TagList& list) {
    Tags t;
    for (const auto& tag : list)
        t.add(tag.key(), tag.value());
    return t;
}

// Formats the UTC calendar day of a Unix time. For example, 86400 seconds gives 1970-01-02. The
// 40-byte buffer leaves room for any int year.
std::string dayOf(std::time_t seconds) {
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

// osmium::apply hands each object of the file to node, way or relation below. Those fill the
// referenced OsmData and track the newest time stamp seen among all three kinds.
class Collector : public osmium::handler::Handler {
public:
    explicit Collector(OsmData& data) : data_(data) {}

    void node(const osmium::Node& n) {
        // Counted before the location test, so even a node without a valid location can set the
        // newest date.
        see(n);
        if (!n.location().valid()) return; // a deleted or broken node resolves nothing
        const LonLat at{n.location().lon(), n.location().lat()};
        // A repeated node id overwrites the earlier position. Untagged nodes live only in this
        // map.
        data_.positions[n.id()] = at;
        if (!n.tags().empty()) data_.taggedNodes.push_back({n.id(), at, tagsOf(n.tags())});
    }

    void way(const osmium::Way& w) {
        see(w);
        OsmWay way{w.id(), {}, tagsOf(w.tags())};
        way.nodes.reserve(w.nodes().size());
        // Every reference is kept, including those no node of the file resolves.
        for (const auto& ref : w.nodes())
            way.nodes.push_back(ref.ref());
        data_.ways.push_back(std::move(way));
    }

    void relation(const osmium::Relation& r) {
        see(r);
        OsmRelation rel{r.id(), {}, tagsOf(r.tags())};
        for (const auto& m : r.members()) {
            // Any member type other than node or way, relation included, becomes 'r'.
            const char type = m.type() == osmium::item_type::node  ? 'n'
                              : m.type() == osmium::item_type::way ? 'w'
                                                                   : 'r';
            rel.members.push_back({type, m.ref(), m.role()});
        }
        data_.relations.push_back(std::move(rel));
    }

    std::time_t newest() const { return newest_; }

private:
    void see(const osmium::OSMObject& o) {
        // Objects without a valid time stamp are skipped. When none has one, newest_ stays 0,
        // which read treats as no date.
        if (o.timestamp().valid())
            newest_ =
                std::max(newest_, static_cast<std::time_t>(o.timestamp().seconds_since_epoch()));
    }

    OsmData& data_;
    std::time_t newest_ = 0;
};

// The header is taken before apply consumes the reader. Any exception thrown while reading becomes
// error 1, prefixed with `where`, and the partly filled data is discarded.
Result<OsmData> read(const osmium::io::File& file, const OsmFileHead& head,
                     const std::string& where) {
    OsmData data;
    try {
        osmium::io::Reader reader{file};
        const osmium::io::Header header = reader.header();
        Collector collector(data);
        osmium::apply(reader, collector);
        reader.close();
        // The file's own bounds win over the box scanned from its head.
        if (header.box().valid()) {
            const auto& b = header.box();
            data.box = GeoBox{b.bottom_left().lon(), b.bottom_left().lat(), b.top_right().lon(),
                              b.top_right().lat()};
        } else {
            data.box = head.box;
        }
        const std::string stamp = header.get("osmosis_replication_timestamp");
        // Date priority: the first ten characters (the YYYY-MM-DD part) of the replication stamp,
        // then the head's osm_base date, then the newest object's day. Otherwise the date stays
        // empty.
        if (stamp.size() >= 10)
            data.date = stamp.substr(0, 10);
        else if (!head.date.empty())
            data.date = head.date;
        else if (collector.newest() > 0)
            data.date = dayOf(collector.newest());
    } catch (const std::exception& e) {
        return Error{1, where + ": " + e.what()};
    }
    return data;
}

bool isXml(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // A case-sensitive suffix match on the file name. A name that matches none of these suffixes,
    // such as "x.osm.bz2", gets no head scan.
    for (const char* ext : {".osm", ".osm.gz", ".xml", ".xml.gz"})
        if (name.size() >= std::char_traits<char>::length(ext) &&
            name.compare(name.size() - std::char_traits<char>::length(ext), std::string::npos,
                         ext) == 0)
            return true;
    return false;
}

// The first bytes of a plain or gzip-compressed file, unpacked.
std::string firstBytes(const std::filesystem::path& path, int count) {
    std::string out;
    // zlib's gzopen also reads uncompressed files as they are, so one path serves plain and gzip
    // input.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return out;
    out.resize(static_cast<std::size_t>(count));
    const int got = gzread(f, out.data(), static_cast<unsigned>(count));
    gzclose(f);
    // gzread returns -1 on error, which leaves an empty string, as a failed open does.
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
}

// Finds the first occurrence of `element`, then `name="` only up to that element's first '>'. The
// result runs to the next quote. For example, `<bbox value="1,2,3,4"/>` with "<bbox" and "value"
// gives "1,2,3,4". The view points into `text`.
std::optional<std::string_view> attribute(std::string_view text, std::string_view element,
                                          std::string_view name) {
    const auto at = text.find(element);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string key = std::string(name) + "=\"";
    const auto end = text.find('>', at);
    const auto v = text.find(key, at);
    if (v == std::string_view::npos || v > end) return std::nullopt;
    const auto start = v + key.size();
    const auto close = text.find('"', start);
    if (close == std::string_view::npos) return std::nullopt;
    return text.substr(start, close - start);
}

} // namespace

OsmFileHead scanOsmHead(std::string_view text) {
    OsmFileHead head;
    // Only the part before the first node, way or relation: later text is data.
    for (const char* element : {"<node", "<way", "<relation"}) {
        // Each cut only shortens the text, so after the loop it ends before the earliest of the
        // three elements.
        const auto at = text.find(element);
        if (at != std::string_view::npos) text = text.substr(0, at);
    }
    if (auto box = attribute(text, "<bbox", "value")) {
        double v[4];
        // The four numbers must parse and each minimum must be below its maximum. A reversed or
        // flat box is ignored.
        if (std::sscanf(std::string(*box).c_str(), "%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]) ==
                4 &&
            v[0] < v[2] && v[1] < v[3])
            head.box = GeoBox{v[0], v[1], v[2], v[3]};
    }
    if (auto base = attribute(text, "<meta", "osm_base"); base && base->size() >= 10)
        head.date = std::string(base->substr(0, 10));
    return head;
}

Result<OsmData> readOsmFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload keeps a failed status query from throwing; it then reports the same
    // "no such file" error.
    if (!std::filesystem::is_regular_file(path, ec))
        return Error{1, path.string() + ": no such file"};
    // Only XML names are scanned, and only their first 64 KiB after unpacking.
    const OsmFileHead head = isXml(path) ? scanOsmHead(firstBytes(path, 64 * 1024)) : OsmFileHead{};
    return read(osmium::io::File{path.string()}, head, path.string());
}

Result<OsmData> readOsmXml(const std::string& xml) {
    // The "osm" format is given explicitly because an in-memory buffer has no name to infer it
    // from.
    return read(osmium::io::File{xml.data(), xml.size(), "osm"}, scanOsmHead(xml), "OSM XML");
}

} // namespace kalvor::osm

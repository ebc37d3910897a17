// SPDX-License-Identifier: MIT
// Loading a map file of any version 1–14.
#include "mapengine/model/MapData.h"

#include "mapengine/model/MapBytes.h"
#include "mapengine/model/MapObjectReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace kalvor::map {

using detail::TByteReader;
using detail::TReadError;

namespace {

// An inverted rectangle. Every coordinate lies below 1e30 and above -1e30, so the first point
// grown into it replaces all four sides.
constexpr TWorldRect kNoExtents{1e30f, 1e30f, -1e30f, -1e30f};

// Widens r so that it holds every corner of the object's Quad.
void growRect(TWorldRect& r, const TORXMapObjectMem& o) {
    for (const auto& p : o.Quad) {
        r.Left = std::min<double>(r.Left, p.X), r.Right = std::max<double>(r.Right, p.X);
        r.Top = std::min<double>(r.Top, p.Y), r.Bottom = std::max<double>(r.Bottom, p.Y);
    }
}

// Used when no measurer has been set; built once and shared.
const TApproxTextMeasurer& approxMeasurer() {
    static const TApproxTextMeasurer m;
    return m;
}

// memcpy reads fields at offsets that need not be aligned, such as the int32 at 41.
template <class T> T field(const std::uint8_t* bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof(T));
    return v;
}

// A short string of the header: a length byte above the field is cut to the field.
std::string headerString(const std::uint8_t* bytes, std::size_t offset, std::size_t n) {
    // The length byte sits at the offset and the text follows it. For example, a length byte of 50
    // in a 40-byte field yields 40 characters.
    std::size_t len = std::min<std::size_t>(bytes[offset], n);
    return std::string(reinterpret_cast<const char*>(bytes + offset + 1), len);
}

// Offsets are fixed positions in the header buffer. From version 10, a Scale double sits at 582
// and the view fields start at 590; older files read them from 586 and get Scale 100. Among the
// older versions, only version 9 carries the town fields; the others keep their defaults.
TMapHeader parseHeader(const std::uint8_t* b, std::int32_t version) {
    TMapHeader h;
    h.HeaderText = headerString(b, 0, 40);
    h.Version = version;
    h.NameMap = headerString(b, 45, 255);
    h.CreatedBy = headerString(b, 301, 255);
    h.Reserved557 = field<std::int32_t>(b, 557);
    h.Mashtab = field<std::int32_t>(b, 562);
    h.Date = field<double>(b, 566);
    h.ObjectCount = field<std::int32_t>(b, 574);
    h.NextID = field<std::int32_t>(b, 578);
    if (version >= 10) {
        h.Reserved561 = b[561];
        h.Scale = field<double>(b, 582);
        h.XWind = field<float>(b, 590);
        h.YWind = field<float>(b, 594);
        h.StreetCount = field<std::int32_t>(b, 598);
        h.NextStreetCode = field<std::int32_t>(b, 602);
        h.TownCount = field<std::int32_t>(b, 606);
        h.NextTownCode = field<std::int32_t>(b, 610);
        h.Reserved614 = b[614];
    } else {
        h.Scale = 100.0;
        h.XWind = field<float>(b, 586);
        h.YWind = field<float>(b, 590);
        h.StreetCount = field<std::int32_t>(b, 594);
        h.NextStreetCode = field<std::int32_t>(b, 598);
        if (version == 9) {
            h.TownCount = field<std::int32_t>(b, 602);
            h.NextTownCode = field<std::int32_t>(b, 606);
        }
    }
    return h;
}

// Reads `count` entries of 43 bytes. An entry whose name is longer than its field is
// dropped with a problem line; the others load.
void readDictionary(TByteReader& in, std::int32_t count, TNameDictionary& dict, const char* what,
                    const std::function<void(std::string)>& problem) {
    // A negative count throws, so the caller treats the dictionaries as damaged.
    if (count < 0) throw TReadError(std::string("a negative ") + what + " count");
    // Checks all count × 43 bytes (a 2-byte code plus a 41-byte SS[40]) before reserving. A count
    // too large for the file therefore throws without allocating. The 64-bit product cannot
    // overflow.
    in.Require(static_cast<std::int64_t>(count) * 43, what);
    dict.Reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int16_t code = in.I16();
        if (const auto name = in.SSView(40))
            dict.Insert(*name, code);
        else
            problem(std::string(what) + " entry " + std::to_string(i) +
                    " is damaged (a name longer than its field of 40) and was dropped");
    }
}

} // namespace

// A new map can pick every class except 0.
TMapData::TMapData() : PickableSet(PickableDefault()) {}

const ITextMeasurer& TMapData::TextMeasurer() const {
    return measurer_ ? *measurer_ : approxMeasurer();
}

// shrink_to_fit frees the memory of a large previous map, not just its records. Scale 100 matches
// the value that files before version 10 are given.
void TMapData::Clear() {
    Objects.clear();
    Objects.shrink_to_fit();
    Streets.Clear();
    Towns.Clear();
    Header = TMapHeader{};
    Header.Scale = 100.0;
    extents_ = {};
}

TLoadReport TMapData::LoadFromStream(TStream& stream, bool validate, std::int32_t maxObjects) {
    TLoadReport report;
    // Each problem reaches OnLoadProblem at once and is also kept in the report.
    const std::function<void(std::string)> problem = [&](std::string text) {
        if (OnLoadProblem) OnLoadProblem(text);
        report.Problems.push_back(std::move(text));
    };
    if (OnBeforeLoad) OnBeforeLoad();
    // Clear runs after OnBeforeLoad, so that handler still sees the previous map.
    Clear();

    std::int32_t progress = 0; // top-level objects taken from the file, dropped ones included
    std::int32_t dropped = 0;
    // The extents grow while the objects are read (they are at hand in the cache then).
    TWorldRect grown = kNoExtents;
    auto growExtents = [&grown](const TORXMapObjectMem& o) { growRect(grown, o); };
    {
        // The block scope makes the reader's destructor seek the stream to just after the consumed
        // bytes before the report is finished.
        TByteReader in(stream);
        std::uint8_t head[615] = {};
        // The first 45 bytes hold the header text and the version at offset 41. A shorter file
        // leaves the version zeroed.
        std::int64_t got = in.BytesOrZero(head, 45);
        std::int32_t version = field<std::int32_t>(head, 41);
        report.Version = version;
        // A size of 0 marks a version that HeaderSize does not know. The rest of the header, up to
        // that size, is read next.
        int headerSize = HeaderSize(version);
        if (got < 45) {
            problem("the map file is shorter than its header (" + std::to_string(got) + " bytes)");
        } else if (headerSize == 0) {
            problem("unknown map file version " + std::to_string(version) +
                    " (not a map file, or scrambled with another key)");
        } else {
            got += in.BytesOrZero(head + 45, headerSize - 45);
            Header = parseHeader(head, version);
            if (got < headerSize) {
                problem("the map file is shorter than its header (" + std::to_string(got) + " of " +
                        std::to_string(headerSize) + " bytes)");
                // The parsed fields are discarded. With ObjectCount back at 0, neither
                // dictionaries nor objects are read.
                Header = TMapHeader{}; // an empty map with the default view
                Header.Version = version;
            }
            Streets.NextCode = Header.NextStreetCode;
            Towns.NextCode = Header.NextTownCode;
            // A negative count is only reported. Version 4 and later then read no objects, because
            // progress starts at 0. Versions 1–3 read to the end regardless.
            if (Header.ObjectCount < 0)
                problem("a negative object count " + std::to_string(Header.ObjectCount));
            // A count of zero skips the dictionaries as well.
            if (Header.ObjectCount != 0) {
                bool dictionariesRead = false;
                try {
                    readDictionary(in, Header.StreetCount, Streets, "street dictionary", problem);
                    readDictionary(in, Header.TownCount, Towns, "town dictionary", problem);
                    dictionariesRead = true;
                } catch (const TReadError& e) {
                    problem(std::string("damaged dictionaries: ") + e.what());
                    Streets.Clear();
                    Towns.Clear();
                    // Every announced object counts as dropped for counted versions; versions 1–3
                    // have no count to go by.
                    if (version >= 4) dropped = std::max(0, Header.ObjectCount);
                }
                if (dictionariesRead) {
                    // Never trust the announced count for memory: a record takes 51 bytes at least.
                    std::int64_t plausible = std::min<std::int64_t>(std::max(0, Header.ObjectCount),
                                                                    in.Remaining() / 51);
                    Objects.reserve(static_cast<std::size_t>(plausible) + 100);
                    detail::TMapObjectReader reader(in, version, TextMeasurer());
                    const bool toEnd = version <= 3; // these know no object count
                    // The limit applies only to version 14 files with maxObjects of at least 1; -1
                    // means no limit.
                    const std::int32_t limit = version == 14 && maxObjects >= 1 ? maxObjects : -1;
                    // Versions 1–3 read until the stream is exhausted; the others read the
                    // announced count.
                    while (toEnd ? in.Remaining() > 0 : progress < Header.ObjectCount) {
                        if (limit >= 0 && progress >= limit) break;
                        std::optional<std::string> damage;
                        try {
                            // The record is built in place at the end of Objects. A returned
                            // message means the record is damaged, but its end is known.
                            damage = reader.ReadObject(Objects.emplace_back());
                        } catch (const TReadError& e) {
                            Objects.pop_back();
                            // Where this record ends is unknown, and parsing on from its middle
                            // would read garbage as objects: keep what came before and stop.
                            problem("object " + std::to_string(progress) + " is damaged (" +
                                    e.what() + "); loading stopped there");
                            // For counted versions, every object from this one up to the announced
                            // count is dropped. For example, a count of 500 failing at object 120
                            // drops 380.
                            dropped += toEnd ? 1 : Header.ObjectCount - progress;
                            break;
                        }
                        if (damage) {
                            Objects.pop_back(); // the reader stands after its frame
                            ++dropped;
                            problem("object " + std::to_string(progress) + " is damaged (" +
                                    *damage + ") and was dropped");
                        } else {
                            // Only kept objects widen the extents.
                            growExtents(Objects.back());
                        }
                        ++progress;
                        // Progress is reported every 100 objects as a percentage of the announced
                        // count; for example, 300 of 1,200 gives 25. A count that is not positive
                        // reports 100, and the clamp handles files that go on past their count.
                        if (progress % 100 == 0 && OnProgress) {
                            int pos = Header.ObjectCount <= 0
                                          ? 100
                                          : static_cast<int>(std::nearbyint(100.0 * progress /
                                                                            Header.ObjectCount));
                            OnProgress(std::clamp(pos, 0, 100));
                        }
                    }
                }
            }
        }
    }
    report.ObjectsRead = static_cast<std::int32_t>(Objects.size());
    report.ObjectsDropped = dropped;
    // Set to the kept count before validation and set again after it, because validation can
    // delete objects.
    Header.ObjectCount = static_cast<std::int32_t>(Objects.size());
    if (OnProgress) OnProgress(100);
    if (validate) runValidation(report);
    Header.ObjectCount = static_cast<std::int32_t>(Objects.size());
    // When validation deleted objects, the rectangle grown during reading may be too large, so it
    // is rebuilt from the remaining objects. An empty map gets the default rectangle.
    if (report.ObjectsDeleted > 0 || Objects.empty())
        RecomputeExtents();
    else
        extents_ = grown;
    // Both handlers fire only after the extents are final.
    if (OnChangeScale) OnChangeScale();
    if (OnAfterLoad) OnAfterLoad();
    return report;
}

TAdres TMapData::ObjectAddress(const TORXMapObjectMem& object) const {
    const TORXMapAddress* a = object.address();
    // An object without an address gives an empty TAdres. Otherwise town and street codes are
    // turned into names through the dictionaries.
    if (!a) return {};
    return {TownName(a->TownCode), StreetName(a->StreetCode), a->House.str(),
            StreetName(a->Street2Code), a->House2.str()};
}

void TMapData::RecomputeExtents() {
    if (Objects.empty()) {
        // An empty map gets a default rectangle rather than the inverted kNoExtents.
        extents_ = {};
        return;
    }
    TWorldRect r = kNoExtents;
    for (const auto& o : Objects)
        growRect(r, o);
    extents_ = r;
}

} // namespace kalvor::map

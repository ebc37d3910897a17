// SPDX-License-Identifier: MIT
// Map files of versions 1–13, built byte by byte, and how each loads in the current form.
#include "map/MapFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kalvor::map {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a file image by appending each value's raw bytes in host byte order. Every method returns
// the writer, so calls chain.
struct Writer {
    Bytes b;
    template <class T> Writer& put(T v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        b.insert(b.end(), p, p + sizeof(T));
        return *this;
    }
    Writer& u8(int v) { return put(static_cast<std::uint8_t>(v)); }
    Writer& i16(int v) { return put(static_cast<std::int16_t>(v)); }
    Writer& i32(std::int32_t v) { return put(v); }
    Writer& f32(float v) { return put(v); }
    Writer& f64(double v) { return put(v); }
    // Writes a short string as a length byte, the text and padding up to n, n + 1 bytes in all:
    // ss("12a", 6) gives 7 bytes. The text must be no longer than n and no longer than 255.
    Writer& ss(const std::string& text, std::size_t n) {
        u8(static_cast<int>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        b.insert(b.end(), n - text.size(), 0xEE); // padding of any value
        return *this;
    }
    Writer& zeros(std::size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

// These are the header fields the tests vary; the rest of the header is fixed in header().
struct HeaderValues {
    std::int32_t objects = 1, streets = 0, nextStreet = 0, towns = 0, nextTown = 0;
    float xWind = 12.5f, yWind = -3;
    double scale = 42;
};

// Writes the header in the layout of the given version. After the 41-byte title, the version and
// two 256-byte strings, the byte 77 lands at offset 557, the byte 5 at 561 and the object count at
// 574. A header of version 10 or later ends at 615 bytes, a version-8 header at 602, and a
// version-9 header, which adds the town fields, at 610.
void header(Writer& w, int version, const HeaderValues& h) {
    w.ss("old map", 40)
        .i32(version)
        .ss("NAME", 255)
        .ss("AUTHOR", 255)
        .i32(77)
        .u8(5)
        .i32(1500)
        .f64(40000.5);
    w.i32(h.objects).i32(900);
    if (version >= 10) {
        w.f64(h.scale)
            .f32(h.xWind)
            .f32(h.yWind)
            .i32(h.streets)
            .i32(h.nextStreet)
            .i32(h.towns)
            .i32(h.nextTown)
            .u8(9);
    } else {
        // Before version 10 an integer comes first instead of the double scale. Versions 8 and 9
        // are expected to load with Scale 100.
        w.i32(123456).f32(h.xWind).f32(h.yWind).i32(h.streets).i32(h.nextStreet);
        if (version == 9) w.i32(h.towns).i32(h.nextTown);
    }
}

// These are the per-record values the tests change. The default shape is a cLine with two points
// and no address or extension.
struct Fields {
    std::uint32_t id = 41;
    std::int32_t plane = 3, cls = 1;
    std::uint8_t type = cLine;
    std::int32_t count = 2;
    std::int32_t penWidth = 3;
    int hasAddress = 0, hasExtra = 0;
};

// The fixed record of a version, the quad (versions 1–7) being (1,2)-(5,2)-(5,6)-(1,6).
void record(Writer& w, int v, const Fields& f) {
    // In version 14 the record is 56 bytes. It holds the ID, reserved 4 + 1 bytes, the centre, the
    // plane at offset 17, then class, locked and type bytes and Count at offset 27, followed by
    // alpha, pen, brush, the address and extension flags and the 4-byte height.
    w.put(f.id);
    // The reserved fields appear from version 4. Version 1–3 files lack them and are expected to
    // load as 0xFFFFFFFF and 0.
    if (v >= 4) w.put(std::uint32_t{0xABCD}).u8(6);
    // Versions up to 7 store the quad, but only versions 1–3 keep it on load.
    if (v <= 7)
        for (float q : {1.f, 2.f, 5.f, 2.f, 5.f, 6.f, 1.f, 6.f})
            w.f32(q);
    if (v >= 4) w.f32(100).f32(200);
    w.i32(f.plane).i32(f.cls).u8(1).u8(f.type).i32(f.count);
    // Alpha is stored from version 12; older files load as 255.
    if (v >= 12) w.u8(99);
    w.put(std::uint32_t{0x112233}).u8(2);
    // Pen width is a float from version 13 and an integer before it.
    if (v >= 13)
        w.f32(static_cast<float>(f.penWidth));
    else
        w.i32(f.penWidth);
    w.put(std::uint32_t{1}).put(std::uint32_t{0x445566}).u8(4).u8(f.hasAddress).u8(f.hasExtra);
    // Height is stored from version 11; older files load with height 0.
    if (v >= 11) w.f32(6.4f);
}

// Writes an address block: a town code from version 9, the street code, the house in a field of 4,
// 6 or 12 bytes by version, and from version 7 a second street code (1) and house.
void address(Writer& w, int v) {
    if (v >= 9) w.i16(0);
    w.i16(0);
    std::size_t n = v <= 3 ? 4 : v <= 13 ? 6 : 12;
    w.ss("12a", n);
    if (v >= 7) w.i16(1).ss("7", n);
}

// Loads with validation off, after setting the fixture's text measurer.
TLoadReport load(TMapData& map, const Bytes& bytes, std::int32_t maxObjects = 0) {
    map.SetTextMeasurer(&test::MapFixture::measurer());
    TMemoryStream in(bytes);
    return map.LoadFromStream(in, false, maxObjects);
}

// Two points, (10,20) and (30,40), as four floats. These 16 bytes are the shape of a default
// two-point record.
Bytes twoPoints() {
    Writer w;
    w.f32(10).f32(20).f32(30).f32(40);
    return w.b;
}

// For each version from 1 to 14, builds one addressed line with a 51-byte extension and checks
// every field against what the current form holds.
TEST(LegacyVersions, EveryVersionsRecordAndAddressLoadInTheCurrentForm) {
    for (int v = 1; v <= 14; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        Writer w;
        HeaderValues h;
        h.streets = 2, h.nextStreet = 2;
        h.towns = v >= 9 ? 1 : 0;
        header(w, v, h);
        // Each dictionary entry is a 16-bit code and a name in a 40-byte field, 43 bytes in all.
        w.i16(0).ss("LENINA", 40).i16(1).ss("MIRA", 40);
        if (v >= 9) w.i16(0).ss("TOWN", 40);
        Fields f;
        f.hasAddress = 1, f.hasExtra = 1;
        record(w, v, f);
        address(w, v);
        // The extension holds bytes 0 to 50, so its last byte is 50.
        for (int i = 0; i < 51; ++i)
            w.u8(i);
        Bytes pts = twoPoints();
        w.b.insert(w.b.end(), pts.begin(), pts.end());

        TMapData map;
        TLoadReport report = load(map, w.b);
        EXPECT_TRUE(report.Clean());
        ASSERT_EQ(map.Objects.size(), 1u);
        const TORXMapObjectMem& o = map.Objects[0];
        EXPECT_EQ(o.ID, 41u);
        EXPECT_EQ(o.Reserved1, v <= 3 ? 0xFFFFFFFFu : 0xABCDu);
        EXPECT_EQ(o.Reserved2, v <= 3 ? 0 : 6);
        EXPECT_EQ(o.Plane, 3);
        EXPECT_EQ(o.Class, 1);
        EXPECT_EQ(o.Locked, 1);
        EXPECT_EQ(o.Pen.Color, 0x112233u);
        EXPECT_EQ(o.Pen.Width, 3.0f);
        EXPECT_EQ(o.Pen.Flags, 1u);
        EXPECT_EQ(o.Brush.Color, 0x445566u);
        EXPECT_EQ(o.Brush.Style, 4);
        EXPECT_EQ(o.Alpha, v >= 12 ? 99 : 255);
        EXPECT_EQ(o.Height, v >= 11 ? 6.4f : 0.0f);
        ASSERT_EQ(o.Points.size(), 2u);
        EXPECT_EQ(o.Points[1], (TMapPoint{30, 40}));
        // The stored quad (1,2)-(5,6) gives the centre (3,4).
        if (v <= 3) {
            // The stored quad is kept and the centre comes from it.
            EXPECT_EQ(o.Quad[0], (TMapPoint{1, 2}));
            EXPECT_EQ(o.Quad[2], (TMapPoint{5, 6}));
            EXPECT_EQ(o.CentreX, 3);
            EXPECT_EQ(o.CentreY, 4);
        } else {
            EXPECT_EQ(o.Quad[0], (TMapPoint{8.5f, 18.5f}));
            EXPECT_EQ(o.Quad[2], (TMapPoint{31.5f, 41.5f}));
            EXPECT_EQ(o.CentreX, 100);
            EXPECT_EQ(o.CentreY, 200);
        }
        ASSERT_NE(o.address(), nullptr);
        TAdres a = map.ObjectAddress(o);
        EXPECT_EQ(a.Street, "LENINA");
        EXPECT_EQ(a.House, "12a");
        // Towns exist from version 9 and second addresses from version 7.
        EXPECT_EQ(a.Town, v >= 9 ? "TOWN" : "");
        EXPECT_EQ(a.Street2, v >= 7 ? "MIRA" : "");
        EXPECT_EQ(a.House2, v >= 7 ? "7" : "");
        ASSERT_EQ(o.Extra.size(), 51u);
        EXPECT_EQ(o.Extra[50], 50);
    }
}

// Each case gives the header size the writer must produce and what loading keeps. Versions 8 and 9
// load Scale 100 and version 10 loads the stored 42; a town loads only where the header has town
// fields.
TEST(LegacyVersions, HeadersConvertWithTheirOwnSizesAndCounts) {
    struct Case {
        int version;
        std::size_t size;
        double scale;
        std::int32_t towns;
    } cases[] = {{8, 602, 100.0, 0}, {9, 610, 100.0, 1}, {10, 615, 42.0, 1}};
    for (const auto& c : cases) {
        Writer w;
        HeaderValues h;
        h.towns = 1, h.nextTown = 4, h.streets = 0, h.nextStreet = 3;
        header(w, c.version, h);
        ASSERT_EQ(w.b.size(), c.size);
        // The single announced town is written with code 2.
        if (c.version >= 9) w.i16(2).ss("TOWN", 40);
        record(w, c.version, {});
        Bytes pts = twoPoints();
        w.b.insert(w.b.end(), pts.begin(), pts.end());
        TMapData map;
        EXPECT_TRUE(load(map, w.b).Clean()) << c.version;
        EXPECT_EQ(map.Header.Scale, c.scale) << c.version;
        EXPECT_EQ(map.Header.TownCount, c.towns) << c.version;
        EXPECT_EQ(map.Towns.Size(), static_cast<std::size_t>(c.towns)) << c.version;
        EXPECT_EQ(map.Header.XWind, 12.5f) << c.version;
        EXPECT_EQ(map.Header.YWind, -3.0f) << c.version;
        EXPECT_EQ(map.Header.NextStreetCode, 3) << c.version;
        EXPECT_EQ(map.Header.Mashtab, 1500) << c.version;
        EXPECT_EQ(map.Header.Reserved557, 77) << c.version;
        // The byte at offset 561 loads as 5 only from version 10; earlier versions give 0.
        EXPECT_EQ(map.Header.Reserved561, c.version >= 10 ? 5 : 0) << c.version;
        EXPECT_EQ(map.Header.NameMap, "NAME") << c.version;
        EXPECT_EQ(map.Objects.size(), 1u) << c.version;
    }
}

Bytes oneObject(int v, const Fields& f, const Bytes& shape, HeaderValues h = {}) {
    Writer w;
    header(w, v, h);
    record(w, v, f);
    w.b.insert(w.b.end(), shape.begin(), shape.end());
    return w.b;
}

// An old text block of 88 bytes: position, angle, a font byte, the size as an integer, and the
// text in a 70-byte field.
Bytes oldText(float size, std::int32_t angle, const std::string& text) {
    Writer w;
    w.f32(5).f32(6).i32(angle).u8(1).i32(static_cast<std::int32_t>(size)).ss(text, 70);
    return w.b;
}

// Versions up to 5 load the stored angle 45 as 450, while versions 6 and 7 keep 45. Versions 1–4
// and 7 trim the blanks around the text; versions 5 and 6 keep them.
TEST(LegacyVersions, OldTextsConvertAngleAndBlanksByVersion) {
    struct Case {
        int version;
        std::int32_t angle;
        const char* text;
    } cases[] = {
        {1, 450, "abc"}, {4, 450, "abc"}, {5, 450, "  abc  "}, {6, 45, "  abc  "}, {7, 45, "abc"}};
    for (const auto& c : cases) {
        Fields f;
        f.type = cText;
        f.count = 88;
        TMapData map;
        EXPECT_TRUE(load(map, oneObject(c.version, f, oldText(12, 45, "  abc  "))).Clean());
        ASSERT_EQ(map.Objects.size(), 1u) << c.version;
        const TORXMapText* t = map.Objects[0].text();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Angle, c.angle) << c.version;
        EXPECT_EQ(t->Text, c.text) << c.version;
        EXPECT_EQ(t->Size, 12.0f);
        EXPECT_EQ(t->FontIndex, 1);
        // Count becomes the block's new size, 22 bytes plus the text: 25 for "abc" and 29 for "
        // abc  ".
        EXPECT_EQ(map.Objects[0].Count, static_cast<std::int32_t>(std::strlen(c.text)) + 22)
            << c.version;
    }
    // Versions 8–12: the block form with an integer size.
    Writer block;
    // The block form is position, angle 900, a font byte, integer size 14, text length 3, and the
    // text with a zero byte: 25 bytes in all, which is given as Count.
    block.f32(5).f32(6).i32(900).u8(0).i32(14).i32(3);
    block.b.insert(block.b.end(), {'x', 'y', 'z', 0});
    Fields f;
    f.type = cText;
    f.count = 25;
    TMapData map;
    EXPECT_TRUE(load(map, oneObject(10, f, block.b)).Clean());
    ASSERT_EQ(map.Objects.size(), 1u);
    EXPECT_EQ(map.Objects[0].text()->Text, "xyz");
    EXPECT_EQ(map.Objects[0].text()->Size, 14.0f);
    EXPECT_EQ(map.Objects[0].text()->Angle, 900);
}

// Three note layouts, each with its own Count. Version 3 stores an icon number and no library:
// 4+4+4+4+256 = 272 bytes. Version 6 stores library and icon names: 8+31+31+4+256 = 330. Version 8
// stores a length-prefixed text: 8+31+31+4+6 = 80. All of them load as a block of 80, which is 75
// bytes plus "hello".
TEST(LegacyVersions, OldNotesTakeTheDefaultLibraryOrTheirOwn) {
    Writer v3;
    v3.f32(1).f32(2).i32(17).zeros(4).ss("hello", 255);
    Writer v6;
    v6.f32(1).f32(2).ss("LIB", 30).ss("ICON", 30).zeros(4).ss("hello", 255);
    Writer v8;
    v8.f32(1).f32(2).ss("LIB", 30).ss("ICON", 30).i32(5);
    v8.b.insert(v8.b.end(), {'h', 'e', 'l', 'l', 'o', 0});
    struct Case {
        int version;
        const Bytes& shape;
        std::int32_t count;
        const char* library;
        const char* icon;
    } cases[] = {{3, v3.b, 272, "DEFAULT", "17"},
                 {6, v6.b, 330, "LIB", "ICON"},
                 {8, v8.b, 80, "LIB", "ICON"}};
    for (const auto& c : cases) {
        Fields f;
        f.type = cZametka;
        f.count = c.count;
        TMapData map;
        EXPECT_TRUE(load(map, oneObject(c.version, f, c.shape)).Clean()) << c.version;
        ASSERT_EQ(map.Objects.size(), 1u) << c.version;
        const TORXMapZametka* n = map.Objects[0].zametka();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Library.str(), c.library) << c.version;
        EXPECT_EQ(n->Icon.str(), c.icon) << c.version;
        EXPECT_EQ(n->Text, "hello") << c.version;
        EXPECT_EQ(map.Objects[0].Count, 80) << c.version;
        if (c.version >= 4) {
            EXPECT_EQ(map.Objects[0].Quad[0], (TMapPoint{1, 2})); // recomputed: the anchor
        }
    }
}

// Up to version 11, an ellipse of the two points (10,20) and (30,40) becomes the four corners
// (10,20), (30,20), (30,40) and (10,40), and its Count becomes 4. From version 12 the two points
// are kept.
TEST(LegacyVersions, TwoPointEllipsesWidenToFourCornersUpToVersion11) {
    for (int v : {3, 11, 12}) {
        Fields f;
        f.type = cEllipse;
        f.penWidth = 0;
        TMapData map;
        EXPECT_TRUE(load(map, oneObject(v, f, twoPoints())).Clean());
        ASSERT_EQ(map.Objects.size(), 1u);
        const auto& p = map.Objects[0].Points;
        if (v <= 11) {
            ASSERT_EQ(p.size(), 4u) << v;
            EXPECT_EQ(p[1], (TMapPoint{30, 20}));
            EXPECT_EQ(p[3], (TMapPoint{10, 40}));
            EXPECT_EQ(map.Objects[0].Count, 4);
        } else {
            EXPECT_EQ(p.size(), 2u);
        }
    }
}

// A version-12 picture has four corners, a transparency byte, a data size of 3 and the data.
// TransparentColor is expected to load as 0xFFFFFF.
TEST(LegacyVersions, Version12PicturesHaveTheShortHeader) {
    Writer pic;
    for (float c : {0.f, 0.f, 8.f, 0.f, 8.f, 4.f, 0.f, 4.f})
        pic.f32(c);
    pic.u8(0).i32(3).u8('B').u8('M').u8(0);
    Fields f;
    f.type = cBitmap;
    f.count = 0;
    TMapData map;
    EXPECT_TRUE(load(map, oneObject(12, f, pic.b)).Clean());
    ASSERT_EQ(map.Objects.size(), 1u);
    const TORXMapPicture* p = map.Objects[0].picture();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Transparent);
    EXPECT_EQ(p->TransparentColor, 0xFFFFFFu);
    EXPECT_EQ(p->Data, (std::vector<std::uint8_t>{'B', 'M', 0}));
    EXPECT_EQ(map.Objects[0].Quad[2], (TMapPoint{8, 4}));
}

// Versions 1–3 read records until the stream ends, whatever the header count says. A group record
// there takes no children: the group with Count 5 loads empty, and ObjectCount becomes the 4
// records read.
TEST(LegacyVersions, Versions1To3ReadToTheEndAndKnowNoGroups) {
    HeaderValues h;
    h.objects = 1; // not a count for these versions, only "not empty"
    Writer w;
    header(w, 2, h);
    for (int i = 0; i < 3; ++i) {
        Fields f;
        f.id = static_cast<std::uint32_t>(i);
        record(w, 2, f);
        Bytes pts = twoPoints();
        w.b.insert(w.b.end(), pts.begin(), pts.end());
    }
    Fields g;
    g.type = cGroup;
    g.count = 5;
    record(w, 2, g);
    TMapData map;
    EXPECT_TRUE(load(map, w.b, 1).Clean()); // maxObjects applies to version 14 only
    ASSERT_EQ(map.Objects.size(), 4u);
    EXPECT_EQ(map.Header.ObjectCount, 4);
    ASSERT_NE(map.Objects[3].children(), nullptr);
    EXPECT_TRUE(map.Objects[3].children()->empty());
}

// In every version: a dictionary name longer than its field costs that entry, a house
// number longer than its field costs that object, and a negative point count stops the load.
TEST(LegacyVersions, EveryVersionDropsWhatIsDamagedInsideItsFrameAndStopsAtAnImpossibleOne) {
    // For each version, the second street entry has a length byte of 41 in a 40-byte field and is
    // dropped, while the first survives. Object 2's house length byte is one above its field, so
    // object 2 is dropped and object 3 loads. When object 2 also has Count -1, loading stops and
    // keeps only object 1.
    for (int v = 1; v <= 14; ++v) {
        for (const bool impossible : {false, true}) {
            SCOPED_TRACE("version " + std::to_string(v) + (impossible ? ", impossible" : ""));
            Writer w;
            HeaderValues h;
            h.objects = 3, h.streets = 2, h.nextStreet = 2;
            header(w, v, h);
            w.i16(0).ss("LENINA", 40).i16(1).u8(41).zeros(40); // the second name is damaged
            for (std::uint32_t id = 1; id <= 3; ++id) {
                Fields f;
                f.id = id;
                f.hasAddress = id == 2;
                if (id == 2 && impossible) f.count = -1;
                record(w, v, f);
                if (id == 2) { // the house's length byte is one above its field
                    const std::size_t n = v <= 3 ? 4 : v <= 13 ? 6 : 12;
                    if (v >= 9) w.i16(0);
                    w.i16(0).u8(static_cast<int>(n + 1)).zeros(n);
                    if (v >= 7) w.i16(1).ss("7", n);
                }
                Bytes pts = twoPoints();
                w.b.insert(w.b.end(), pts.begin(), pts.end());
            }
            TMapData map;
            TLoadReport report = load(map, w.b);
            std::vector<std::uint32_t> ids;
            for (const auto& o : map.Objects)
                ids.push_back(o.ID);
            const std::vector<std::uint32_t> kept =
                impossible ? std::vector<std::uint32_t>{1} : std::vector<std::uint32_t>{1, 3};
            EXPECT_EQ(ids, kept);
            EXPECT_EQ(map.Streets.Size(), 1u);
            EXPECT_EQ(map.StreetName(0), "LENINA");
            EXPECT_EQ(report.Problems.size(), 2u); // the entry and the object
            // Versions 1–3 announce no count: only the record where loading stopped counts.
            EXPECT_EQ(report.ObjectsDropped, impossible && v >= 4 ? 2 : 1);
        }
    }
}

// A version-5 text whose length byte says 71 in a 70-byte field costs that object alone. The block
// keeps its 4+4+4+1+4+1+70 = 88-byte frame, so the third record is read from where it starts.
TEST(LegacyVersions, AnOldTextLongerThanItsFieldIsDroppedAndLoadingGoesOn) {
    HeaderValues h;
    h.objects = 3;
    Writer w;
    header(w, 5, h);
    auto lineRecord = [&](std::uint32_t id) {
        Fields f;
        f.id = id;
        record(w, 5, f);
        Bytes pts = twoPoints();
        w.b.insert(w.b.end(), pts.begin(), pts.end());
    };
    lineRecord(1);
    Fields text;
    text.type = cText;
    record(w, 5, text);
    w.f32(1).f32(2).i32(0).u8(0).i32(10).u8(71); // a 71-byte text in a 70-byte field
    w.zeros(70);
    lineRecord(3);
    TMapData map;
    TLoadReport report = load(map, w.b);
    ASSERT_EQ(map.Objects.size(), 2u);
    EXPECT_EQ(map.Objects[1].ID, 3u);
    EXPECT_EQ(report.ObjectsDropped, 1);
    EXPECT_EQ(report.Problems.size(), 1u);
}

// A version-5 group of Count 2 holds two groups, each of Count 2 holding two default lines, and
// the tree is rebuilt two levels deep. With one top-level object, only the final progress of 100
// is reported.
TEST(LegacyVersions, GroupsOfVersion5AndLaterReadTheirChildren) {
    HeaderValues h;
    h.objects = 1;
    Writer w;
    header(w, 5, h);
    Fields outer;
    outer.type = cGroup;
    outer.count = 2;
    record(w, 5, outer);
    for (int i = 0; i < 2; ++i) {
        // inner copies outer, so it is also a group with Count 2.
        Fields inner = outer;
        record(w, 5, inner);
        for (int k = 0; k < 2; ++k) {
            record(w, 5, {});
            Bytes pts = twoPoints();
            w.b.insert(w.b.end(), pts.begin(), pts.end());
        }
    }
    std::vector<int> progress;
    TMapData map;
    map.OnProgress = [&](int p) { progress.push_back(p); };
    EXPECT_TRUE(load(map, w.b).Clean());
    ASSERT_EQ(map.Objects.size(), 1u);
    ASSERT_EQ(map.Objects[0].children()->size(), 2u);
    EXPECT_EQ((*map.Objects[0].children())[1].children()->size(), 2u);
    EXPECT_EQ(progress, std::vector<int>{100});
}

} // namespace
} // namespace kalvor::map

// SPDX-License-Identifier: MIT
// The version-14 map file: round trip of every object type, the load events, maxObjects,
// and damaged files with the exact outcome of each.
#include "TempDir.h"
#include "map/MapFixture.h"
#include "mapengine/model/ObjectShape.h"
#include "mapengine/model/Quad.h"
#include "mapengine/model/XorStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/Cp1251.h"

namespace kalvor::map {
namespace {

using test::cp;
using test::MapFixture;
using Bytes = std::vector<std::uint8_t>;

// kHeader is the size of the version-14 header, where the dictionary entries or the objects begin.
// kEntry is the size of one dictionary entry: a 2-byte code and a name in a 40-byte field with its
// length byte.
constexpr std::size_t kHeader = 615;
constexpr std::size_t kEntry = 43;

// Overwrites sizeof(T) bytes at offset in host byte order; offset + sizeof(T) must lie within b.
template <class T> void poke(Bytes& b, std::size_t offset, T value) {
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

// Loads with the fixture's measurer, with validation off and no object limit unless they are
// given.
TLoadReport load(TMapData& map, const Bytes& bytes, bool validate = false,
                 std::int32_t maxObjects = 0) {
    map.SetTextMeasurer(&MapFixture::measurer());
    TMemoryStream in(bytes);
    return map.LoadFromStream(in, validate, maxObjects);
}

// A line from (x,0) to (x+1,1); with the default record it takes 72 bytes in the file.
TORXMapObjectMem line(float x) {
    TORXMapObjectMem o;
    o.SetPoints(cLine, {{x, 0}, {x + 1, 1}});
    return o;
}
TORXMapObjectMem line0() {
    return line(0);
}

// A fixture without towns or streets: objects start right after the header, and a line of
// two points without address or extension takes 56 + 16 bytes.
MapFixture bareMap(int lines) {
    MapFixture m;
    m.data().Towns.Clear();
    for (int i = 0; i < lines; ++i)
        m.add(line(float(i)));
    return m;
}
// 56 bytes of record and 16 bytes for the two points.
constexpr std::size_t kLineSize = 72;

// Builds one object of each kind, 11 top-level objects in all. They are an addressed building with
// every record field and a full extension set away from the defaults, a street, pixels, a text, a
// picture, a Bézier, an ellipse, a note, a group nested two deep, a filled Bézier, and an object
// of raw type 12 with Count 5. Header fields get distinct values, so any swapped field shows up.
MapFixture everyType() {
    MapFixture m;
    auto& b = m.building("Ленина ул.", "12 к2", {0, 0, 30, 20}, "Мира пр-т", "1/3");
    b.Reserved1 = 0xDEADBEEF;
    b.Reserved2 = 7;
    b.Plane = -12;
    b.Locked = 1;
    b.Alpha = 128;
    b.Pen = {0x123456, 3, 1.5f, 0xFFFFFFFF};
    b.Brush = {0x654321, 6};
    // The extension bytes are 0, 5, 10 and so on, so an offset slip shows as a wrong value.
    std::vector<std::uint8_t> extra(kExtraSize);
    for (std::size_t i = 0; i < extra.size(); ++i)
        extra[i] = static_cast<std::uint8_t>(i * 5);
    b.SetExtra(extra);
    ComputeQuad(b, MapFixture::measurer()); // the wider pen widens the quad
    m.street("Ленина ул.", {{-10, -5}, {100, -5}, {100, 50}});
    TORXMapObjectMem pixel;
    pixel.SetPoints(cPixel, {{1, 2}, {3, 4}, {5, 6}});
    m.add(std::move(pixel));
    m.text("Ленина ул.", 10, 20, 450, 12.5f);
    TORXMapObjectMem pic;
    TORXMapPicture p;
    p.Corners = {TMapPoint{0, 0}, TMapPoint{20, 0}, TMapPoint{20, 10}, TMapPoint{0, 10}};
    p.Kind = 1;
    p.Transparent = true;
    p.TransparentColor = 0x00FF00;
    p.Data = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    pic.SetPicture(p);
    m.add(std::move(pic));
    TORXMapObjectMem bezier;
    bezier.SetPoints(cBezier, {{0, 0}, {1, 5}, {2, 5}, {3, 0}});
    m.add(std::move(bezier));
    TORXMapObjectMem ellipse;
    ellipse.SetPoints(cEllipse, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    m.add(std::move(ellipse));
    TORXMapObjectMem note;
    TORXMapZametka z;
    z.X = 5, z.Y = 6, z.Library = "DEFAULT", z.Icon = "3", z.Text = cp("Вокзал");
    note.SetZametka(z);
    m.add(std::move(note));
    TOrxMapList inner;
    inner.push_back(line(1));
    inner.push_back(line(2));
    TORXMapObjectMem innerGroup;
    // IDs 900–903 tell the group's members apart after the round trip.
    innerGroup.ID = 900;
    innerGroup.SetChildren(std::move(inner));
    TOrxMapList outer;
    outer.push_back(std::move(innerGroup));
    outer.push_back(line(3));
    outer.back().ID = 901;
    (*outer[0].children())[0].ID = 902;
    (*outer[0].children())[1].ID = 903;
    TORXMapObjectMem group;
    group.SetChildren(std::move(outer));
    m.add(std::move(group));
    TORXMapObjectMem fill;
    fill.SetPoints(cBezierFill, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {2, -1}, {1, -1}, {0, 0}});
    m.add(std::move(fill));
    TORXMapObjectMem unknown;
    unknown.ObjType = 12;
    unknown.Count = 5;
    m.add(std::move(unknown));
    m.data().Header.Mashtab = 2500;
    m.data().Header.Date = 46357.25;
    m.data().Header.Scale = 37.5;
    m.data().Header.XWind = -100;
    m.data().Header.YWind = 250.5f;
    m.data().Header.Reserved557 = 11;
    m.data().Header.Reserved561 = 12;
    m.data().Header.Reserved614 = 13;
    return m;
}

// Each loaded object must equal the saved one field by field, and the header fields set in
// everyType must come back.
TEST(MapFile, EveryObjectTypeSurvivesARoundTripFieldByField) {
    MapFixture m = everyType();
    TMapData loaded;
    TLoadReport report = load(loaded, m.fileBytes());
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(report.Version, 14);
    const TMapData& original = m.data();
    ASSERT_EQ(loaded.Objects.size(), original.Objects.size());
    for (std::size_t i = 0; i < original.Objects.size(); ++i)
        EXPECT_TRUE(loaded.Objects[i] == original.Objects[i])
            << "object " << i << " type " << int(original.Objects[i].ObjType);
    EXPECT_EQ(loaded.Header.ObjectCount, static_cast<std::int32_t>(original.Objects.size()));
    EXPECT_EQ(loaded.Header.NameMap, original.Header.NameMap);
    EXPECT_EQ(loaded.Header.HeaderText, "test map");
    EXPECT_EQ(loaded.Header.Mashtab, 2500);
    EXPECT_EQ(loaded.Header.Date, 46357.25);
    EXPECT_EQ(loaded.Header.Scale, 37.5);
    EXPECT_EQ(loaded.Header.XWind, -100);
    EXPECT_EQ(loaded.Header.YWind, 250.5f);
    EXPECT_EQ(loaded.Header.NextID, original.Header.NextID);
    EXPECT_EQ(loaded.Header.Reserved557, 11);
    EXPECT_EQ(loaded.Header.Reserved561, 12);
    EXPECT_EQ(loaded.Header.Reserved614, 13);
    // There are two street names: the building's street, which the street object reuses, and the
    // second address's street; NextCode follows them.
    EXPECT_EQ(loaded.Streets.Size(), 2u);
    EXPECT_EQ(loaded.Streets.NextCode, 2);
    EXPECT_EQ(loaded.Towns.Size(), 1u);
    // Names come back from the dictionary in capitals.
    EXPECT_EQ(loaded.ObjectAddress(loaded.Objects[0]).Street2, cp("МИРА ПР-Т"));
    // The extents cover every quad.
    EXPECT_LE(loaded.Extents().Left, -10 - 5);
    EXPECT_GE(loaded.Extents().Right, 100 + 5);
}

// The stored quad is ignored: line(0) loads with the box of its points, (0,0) to (1,1).
TEST(MapFile, QuadsAreRecomputedOnLoadNotTakenFromTheWriter) {
    MapFixture m = bareMap(1);
    m.data().Objects[0].Quad.fill({999, 999}); // a stale quad is not stored
    TMapData loaded;
    load(loaded, m.fileBytes());
    EXPECT_EQ(loaded.Objects[0].Quad[0], (TMapPoint{0, 0}));
    EXPECT_EQ(loaded.Objects[0].Quad[2], (TMapPoint{1, 1}));
}

// The map is written and read back through TtrXorStream with the same key. The inner block closes
// the writer before the file is read.
TEST(MapFile, ScrambledFileLoadsThroughTheXorStream) {
    test::TempDir dir;
    MapFixture m = test::oneBuildingOneStreet();
    {
        auto out = TtrXorStream::Open(dir / "Data.kdb", TOpenMode::Create, 0xA7);
        ASSERT_TRUE(out);
        ASSERT_TRUE(m.data().SaveToStream(*out));
    }
    auto in = TtrXorStream::Open(dir / "Data.kdb", TOpenMode::Read, 0xA7);
    ASSERT_TRUE(in);
    TMapData loaded;
    loaded.SetTextMeasurer(&MapFixture::measurer());
    EXPECT_TRUE(loaded.LoadFromStream(*in, false, 0).Clean());
    ASSERT_EQ(loaded.Objects.size(), 2u);
    EXPECT_EQ(loaded.ObjectAddress(loaded.Objects[1]).House, "12");

    // The wrong key gives a version outside 1…14: reported, not a silent empty map.
    auto wrong = TtrXorStream::Open(dir / "Data.kdb", TOpenMode::Read, 0x11);
    ASSERT_TRUE(wrong);
    std::vector<std::string> problems;
    loaded.OnLoadProblem = [&](const std::string& p) { problems.push_back(p); };
    TLoadReport report = loaded.LoadFromStream(*wrong, false, 0);
    EXPECT_TRUE(loaded.Objects.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("unknown map file version"), std::string::npos);
    // The report's problems must match what OnLoadProblem received, one for one.
    EXPECT_EQ(report.Problems, problems);
}

// 250 top-level lines report progress at each hundredth object: 100/250 gives 40 and 200/250 gives
// 80. Then 100 is reported at the end, before the scale and after-load events.
TEST(MapFile, EventsComeInOrderWithProgressEveryHundredTopLevelObjects) {
    MapFixture m = bareMap(250);
    std::vector<std::string> events;
    TMapData loaded;
    loaded.OnBeforeLoad = [&] { events.push_back("before"); };
    loaded.OnProgress = [&](int p) { events.push_back("progress " + std::to_string(p)); };
    loaded.OnChangeScale = [&] { events.push_back("scale"); };
    loaded.OnAfterLoad = [&] { events.push_back("after"); };
    load(loaded, m.fileBytes());
    EXPECT_EQ(events, (std::vector<std::string>{"before", "progress 40", "progress 80",
                                                "progress 100", "scale", "after"}));
}

// 99 groups of two lines each make 297 records but only 99 top-level objects, so the first step,
// at 100 objects, is never reached.
TEST(MapFile, OnlyTopLevelObjectsAdvanceTheProgressCounter) {
    MapFixture m = bareMap(0);
    for (int i = 0; i < 99; ++i) {
        TOrxMapList kids;
        kids.push_back(line(0));
        kids.push_back(line(1));
        TORXMapObjectMem g;
        g.SetChildren(std::move(kids));
        m.add(std::move(g));
    }
    std::vector<int> progress;
    TMapData loaded;
    loaded.OnProgress = [&](int p) { progress.push_back(p); };
    load(loaded, m.fileBytes());
    EXPECT_EQ(progress, std::vector<int>{100}); // 99 groups of 297 records: no step reached
}

// A limit of 10 stops the load after ten objects and sets ObjectCount to 10. Stopping at the limit
// counts neither as a drop nor as a problem.
TEST(MapFile, MaxObjectsStopsAVersion14FileAndSetsTheCount) {
    MapFixture m = bareMap(1000);
    TMapData loaded;
    TLoadReport report = load(loaded, m.fileBytes(), false, 10);
    EXPECT_EQ(loaded.Objects.size(), 10u);
    EXPECT_EQ(loaded.Header.ObjectCount, 10);
    EXPECT_EQ(report.ObjectsDropped, 0);
    EXPECT_TRUE(report.Clean());
}

// The data holds two street names, but with no objects the writer emits only the 615-byte header
// and announces 0 streets at offset 598. Patching that count to 2 still reads no entries, though
// StreetCount keeps the 2.
TEST(MapFile, AnEmptyMapReadsNoDictionaryEntriesWhateverTheHeaderSays) {
    MapFixture m;
    m.data().GetOrAddStreetCode("A");
    m.data().GetOrAddStreetCode("B");
    Bytes bytes = m.fileBytes();
    ASSERT_EQ(bytes.size(), kHeader); // nothing follows the header of an empty map
    std::int32_t announced = -1;
    std::memcpy(&announced, bytes.data() + 598, 4);
    EXPECT_EQ(announced, 0); // and the writer announces no entries
    poke<std::int32_t>(bytes, 598, 2);
    TMapData loaded;
    load(loaded, bytes);
    EXPECT_EQ(loaded.Streets.Size(), 0u);
    EXPECT_EQ(loaded.Towns.Size(), 0u);
    EXPECT_EQ(loaded.Header.StreetCount, 2);
}

// Cutting 500 bytes from a 1000-byte picture loses the third object only. Problems name objects by
// zero-based index, so "object 2" is the picture.
TEST(MapFile, ATruncatedLastPictureIsDroppedAndEverythingBeforeItKept) {
    MapFixture m = bareMap(2);
    TORXMapObjectMem pic;
    TORXMapPicture p;
    p.Data.assign(1000, 0x42);
    pic.SetPicture(p);
    m.add(std::move(pic));
    Bytes bytes = m.fileBytes();
    bytes.resize(bytes.size() - 500);
    TMapData loaded;
    TLoadReport report = load(loaded, bytes);
    EXPECT_EQ(loaded.Objects.size(), 2u);
    EXPECT_EQ(loaded.Header.ObjectCount, 2);
    EXPECT_EQ(report.ObjectsRead, 2);
    EXPECT_EQ(report.ObjectsDropped, 1);
    ASSERT_EQ(report.Problems.size(), 1u);
    EXPECT_NE(report.Problems[0].find("object 2"), std::string::npos);
}

// The middle objects the damage cases below are made in.
TORXMapObjectMem building() {
    // A polygon of four points addressed to street 0, house "12", and to street 1, house "3". It
    // takes 56 bytes of record, 32 of address and 32 of points.
    TORXMapObjectMem o;
    o.SetPoints(cPolygon, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    // In version 14 the address block holds the town code at 0, the street code at 2, the house
    // length byte at 4, the second street code at 17 and the second house's length byte at 19.
    TORXMapAddress a;
    a.StreetCode = 0;
    a.House = "12";
    a.Street2Code = 1;
    a.House2 = "3";
    o.SetAddress(a);
    return o;
}
TORXMapObjectMem textObject() {
    TORXMapObjectMem o;
    TORXMapText t;
    t.Text = "abc";
    o.SetText(t);
    return o;
}
TORXMapObjectMem noteObject() {
    TORXMapObjectMem o;
    TORXMapZametka z;
    z.Library = "DEFAULT";
    z.Icon = "3";
    z.Text = "xyz";
    o.SetZametka(z);
    return o;
}
TORXMapObjectMem pictureObject() {
    TORXMapObjectMem o;
    TORXMapPicture p;
    p.Data = {1, 2, 3};
    o.SetPicture(p);
    return o;
}
TORXMapObjectMem groupWithBuilding() { // a line of 72 bytes, then the building
    TOrxMapList kids;
    kids.push_back(line(5));
    kids.push_back(building());
    TORXMapObjectMem g;
    g.SetChildren(std::move(kids));
    return g;
}

// Lines with IDs 1 and 3 around `middle` (ID 2), which starts right after the first line.
Bytes aroundLines(TORXMapObjectMem middle) {
    // bareMap(0) has no towns or streets, so the first line starts right at offset 615.
    MapFixture m = bareMap(0);
    m.add(line(0)).ID = 1;
    middle.ID = 2;
    m.add(std::move(middle));
    m.add(line(2)).ID = 3;
    return m.fileBytes();
}
// The middle record starts at 615 + 72 = 687.
constexpr std::size_t kMiddle = kHeader + kLineSize;

// Damage to the middle object of three. Inside a sound frame it costs that object alone;
// a frame that cannot be made out stops the load after the first.
TEST(MapFile, DamageInsideAFrameDropsOneObjectAndAnImpossibleFrameStopsTheLoad) {
    // Sound means all three objects load cleanly. Dropped means the middle one is lost with one
    // problem. Stopped means only the first is kept and the two after it count as dropped.
    enum Outcome { Sound, Dropped, Stopped };
    struct Case {
        const char* name;
        TORXMapObjectMem (*middle)();
        std::function<void(Bytes&)> damage; // offsets from the middle record's start
        Outcome outcome;
    };
    auto u8At = [](std::size_t at, std::uint8_t v) {
        return [=](Bytes& b) { b[kMiddle + at] = v; };
    };
    auto i32At = [](std::size_t at, std::int32_t v) {
        return [=](Bytes& b) { poke<std::int32_t>(b, kMiddle + at, v); };
    };
    // Count sits at offset 27 of a record, and the address or shape block starts at 56.
    constexpr std::size_t count = 27, block = 56; // Count; the address or shape block
    // A note's library length byte is at block + 8, after the 8-byte position; its icon length is
    // at block + 39 = 8 + 31, and its text length at block + 70 = 8 + 31 + 31. A Count below the
    // 22-byte text frame or the 75-byte note frame is expected to stop the load, unlike a bad
    // length inside a sound frame.
    const Case cases[] = {
        {"house length byte 13 in SS[12]", building, u8At(block + 4, 13), Dropped},
        {"second house length byte 255", building, u8At(block + 19, 255), Dropped},
        {"text length beyond Count - 22", textObject, i32At(block + 17, 4), Dropped},
        {"negative text length", textObject, i32At(block + 17, -1), Dropped},
        {"text length short of its block", textObject, i32At(block + 17, 2), Sound},
        {"icon library length byte 31 in SS[30]", noteObject, u8At(block + 8, 31), Dropped},
        {"icon name length byte 200", noteObject, u8At(block + 39, 200), Dropped},
        {"note length beyond Count - 75", noteObject, i32At(block + 70, 4), Dropped},
        {"house of a group's second child", groupWithBuilding, u8At(block + kLineSize + 56 + 4, 13),
         Dropped},
        {"point count past the end", line0, i32At(count, 0x7FFFFFFF), Stopped},
        {"negative point count", line0, i32At(count, -2), Stopped},
        {"text block under 22 bytes", textObject, i32At(count, 21), Stopped},
        {"note block under 75 bytes", noteObject, i32At(count, 74), Stopped},
        {"negative picture size", pictureObject, i32At(block + 38, -1), Stopped},
        {"picture size past the end", pictureObject, i32At(block + 38, 1 << 30), Stopped},
        {"group children past the end", groupWithBuilding, i32At(count, 1000000), Stopped},
        {"address cut by the end of the file", building,
         [](Bytes& b) { b.resize(kMiddle + 56 + 10); }, Stopped},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh file, so damage from one case never carries into the next.
        Bytes bytes = aroundLines(c.middle());
        c.damage(bytes);
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        std::vector<std::uint32_t> ids;
        for (const auto& o : loaded.Objects)
            ids.push_back(o.ID);
        // Whatever the outcome, ObjectCount must match the number of objects kept.
        EXPECT_EQ(loaded.Header.ObjectCount, static_cast<std::int32_t>(ids.size())) << c.name;
        switch (c.outcome) {
        case Sound:
            EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3})) << c.name;
            EXPECT_TRUE(report.Clean()) << c.name;
            break;
        case Dropped:
            EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 3})) << c.name;
            EXPECT_EQ(report.ObjectsDropped, 1) << c.name;
            ASSERT_EQ(report.Problems.size(), 1u) << c.name;
            // The middle object appears as index 1 in the problem text.
            EXPECT_NE(report.Problems[0].find("object 1 is damaged"), std::string::npos) << c.name;
            EXPECT_NE(report.Problems[0].find("dropped"), std::string::npos) << c.name;
            break;
        case Stopped:
            EXPECT_EQ(ids, (std::vector<std::uint32_t>{1})) << c.name;
            EXPECT_EQ(report.ObjectsDropped, 2) << c.name;
            ASSERT_EQ(report.Problems.size(), 1u) << c.name;
            EXPECT_NE(report.Problems[0].find("stopped"), std::string::npos) << c.name;
            break;
        }
    }
}

// Five buildings of 120 bytes each. Damaging the house length byte of the second and fourth
// (indices 1 and 3) drops IDs 2 and 4 and keeps 1, 3 and 5, with one problem line per dropped
// object naming its index.
TEST(MapFile, EachDamagedObjectHasItsOwnProblemLine) {
    MapFixture m = bareMap(0);
    for (std::uint32_t id = 1; id <= 5; ++id)
        m.add(building()).ID = id;
    Bytes bytes = m.fileBytes();
    constexpr std::size_t kBuilding = 56 + 32 + 32; // record, address, four points
    bytes[kHeader + 1 * kBuilding + 56 + 4] = 13;
    bytes[kHeader + 3 * kBuilding + 56 + 4] = 13;
    TMapData loaded;
    TLoadReport report = load(loaded, bytes);
    ASSERT_EQ(loaded.Objects.size(), 3u);
    EXPECT_EQ(loaded.Objects[1].ID, 3u);
    EXPECT_EQ(loaded.Objects[2].ID, 5u);
    EXPECT_EQ(report.ObjectsDropped, 2);
    ASSERT_EQ(report.Problems.size(), 2u);
    EXPECT_NE(report.Problems[1].find("object 3"), std::string::npos);
}

// With no towns, the street entries begin at offset 615. Entry 1 ("B") starts 43 bytes later, and
// its length byte follows the 2-byte code. Setting that byte to 41 drops only that entry: the
// building keeps its first street, and its second street code 1 now resolves to an empty name.
TEST(MapFile, ADictionaryNameLongerThanItsFieldDropsOnlyThatEntry) {
    MapFixture m = bareMap(0);
    m.data().Streets.Insert("A", 0);
    m.data().Streets.Insert("B", 1);
    m.data().Streets.Insert("C", 2);
    m.add(building()); // street 0, second street 1
    m.add(line(0));
    Bytes bytes = m.fileBytes();
    bytes[kHeader + kEntry + 2] = 41; // the entry of "B"
    TMapData loaded;
    TLoadReport report = load(loaded, bytes);
    EXPECT_EQ(loaded.Objects.size(), 2u);
    EXPECT_EQ(report.ObjectsDropped, 0);
    ASSERT_EQ(report.Problems.size(), 1u);
    EXPECT_NE(report.Problems[0].find("street dictionary entry 1"), std::string::npos);
    EXPECT_EQ(loaded.Streets.Size(), 2u);
    const TAdres a = loaded.ObjectAddress(loaded.Objects[0]);
    EXPECT_EQ(a.Street, "A");
    EXPECT_EQ(a.Street2, ""); // its name is gone with its entry
    EXPECT_EQ(loaded.StreetName(2), "C");
}

// Wraps one line in depth groups. 32 levels load. At 33 the nested object is refused with one
// problem, and only the plain line before it remains.
TEST(MapFile, GroupNestingIsCapped) {
    auto nested = [](int depth) {
        TORXMapObjectMem o = line(0);
        for (int i = 0; i < depth; ++i) {
            TOrxMapList kids;
            kids.push_back(std::move(o));
            TORXMapObjectMem g;
            g.SetChildren(std::move(kids));
            o = std::move(g);
        }
        MapFixture m = bareMap(1);
        m.add(std::move(o));
        return m.fileBytes();
    };
    TMapData ok, deep;
    EXPECT_TRUE(load(ok, nested(32)).Clean());
    EXPECT_EQ(ok.Objects.size(), 2u);
    TLoadReport report = load(deep, nested(33));
    EXPECT_EQ(deep.Objects.size(), 1u);
    ASSERT_EQ(report.Problems.size(), 1u);
    EXPECT_NE(report.Problems[0].find("nested too deeply"), std::string::npos);
}

// The plane sits at offset 17 of a record, and values beyond ±64 are clamped: 1000 becomes 64 and
// -65 becomes -64.
TEST(MapFile, PlaneOutsideItsRangeIsBroughtToTheLimit) {
    Bytes bytes = bareMap(2).fileBytes();
    poke<std::int32_t>(bytes, kHeader + 17, 1000);
    poke<std::int32_t>(bytes, kHeader + kLineSize + 17, -65);
    TMapData loaded;
    load(loaded, bytes);
    ASSERT_EQ(loaded.Objects.size(), 2u);
    EXPECT_EQ(loaded.Objects[0].Plane, 64);
    EXPECT_EQ(loaded.Objects[1].Plane, -64);
}

// Header counts are patched at their offsets: the object count at 574, the street count at 598 and
// the town count at 606. A huge object count still yields the three lines the file holds. A
// negative object count or an impossible dictionary count keeps nothing. Every case must be
// reported.
TEST(MapFile, ImpossibleHeaderCountsAreReportedWithoutHugeAllocations) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::int32_t value;
        std::size_t kept;
    } cases[] = {
        {"object count far beyond the file", 574, 0x7FFFFFFF, 3},
        {"negative object count", 574, -5, 0},
        {"street count beyond the file", 598, 0x10000000, 0},
        {"negative town count", 606, -1, 0},
    };
    for (const auto& c : cases) {
        Bytes bytes = bareMap(3).fileBytes();
        poke<std::int32_t>(bytes, c.offset, c.value);
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        EXPECT_EQ(loaded.Objects.size(), c.kept) << c.name;
        EXPECT_EQ(loaded.Header.ObjectCount, static_cast<std::int32_t>(c.kept)) << c.name;
        EXPECT_FALSE(report.Clean()) << c.name;
    }
}

// The streams are cut before the header ends: empty, 44 bytes (inside the version field), 45 (just
// after it), 300, and one byte short of the header. Each gives an empty map with the default Scale
// of 100 and a problem.
TEST(MapFile, ShortStreamsGiveAnEmptyMap) {
    Bytes full = bareMap(3).fileBytes();
    for (std::size_t size :
         {std::size_t{0}, std::size_t{44}, std::size_t{45}, std::size_t{300}, kHeader - 1}) {
        Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        EXPECT_TRUE(loaded.Objects.empty()) << size;
        EXPECT_EQ(loaded.Header.ObjectCount, 0) << size;
        EXPECT_FALSE(report.Clean()) << size;
        EXPECT_EQ(loaded.Header.Scale, 100.0) << size;
    }
}

// Three bytes come before the map and one after it. Loading from position 3 must stop exactly at
// the map's end, leaving the trailing byte unread.
TEST(MapFile, LoadingStartsAtTheStreamPositionAndLeavesItAfterTheMap) {
    Bytes map = bareMap(2).fileBytes();
    Bytes bytes = {9, 9, 9};
    bytes.insert(bytes.end(), map.begin(), map.end());
    bytes.push_back(0x55);
    TMemoryStream in(bytes);
    in.Seek(3);
    TMapData loaded;
    EXPECT_TRUE(loaded.LoadFromStream(in, false, 0).Clean());
    EXPECT_EQ(loaded.Objects.size(), 2u);
    EXPECT_EQ(in.Position(), static_cast<std::int64_t>(3 + map.size()));
}

TEST(MapFile, ValidationLogsAndDeletesObjectsThatCannotBeDrawn) {
    test::TempDir dir;
    MapFixture m = bareMap(0);
    m.data().Towns.GetOrAdd(cp("Заречинск"));
    auto bad = [&](std::uint32_t id) {
        TORXMapObjectMem o = line(1);
        o.ID = id;
        o.Class = 99;
        return o;
    };
    m.add(bad(10));
    m.add(bad(11));
    m.building("Ленина ул.", "7", {0, 0, 1, 1}).Class = 99;
    m.add(line(5)).ID = 12;

    TMapData loaded;
    loaded.Validation.LogFolder = dir.path();
    std::vector<std::uint32_t> drawn;
    loaded.Validation.DrawObject = [&](const TORXMapObjectMem& o) {
        drawn.push_back(o.ID);
        if (o.ID == 11) throw std::runtime_error("cannot draw");
        return o.Class != 99;
    };
    TLoadReport report = load(loaded, m.fileBytes(), true);
    ASSERT_EQ(loaded.Objects.size(), 1u);
    EXPECT_EQ(loaded.Objects[0].ID, 12u);
    EXPECT_EQ(loaded.Header.ObjectCount, 1);
    EXPECT_EQ(report.ObjectsDeleted, 3);
    EXPECT_EQ(drawn.size(), 4u); // each deleted object's successor is drawn next

    // The log is written in CP1251 and converted to UTF-8 before it is searched.
    std::string log = cp1251::toUtf8(test::readFile(dir / "errors.log"));
    EXPECT_NE(log.find("ДАТА КОРРЕКЦИИ:"), std::string::npos);
    EXPECT_NE(log.find("порядковый # объекта:0\r\nID объекта:10\r\n"), std::string::npos);
    EXPECT_NE(log.find("порядковый # объекта:0\r\nID объекта:11\r\n"), std::string::npos);
    EXPECT_NE(
        log.find(
            "Размер информации о форме объекта:2\r\nНаличие адреса:FALSE\r\nТип объекта:cLine\r\n"
            "-> Координаты объекта <-\r\nX=1.000000000000 Y=0.000000000000\r\n"
            "X=2.000000000000 Y=1.000000000000\r\n------------------------------\r\n\r\n\r\n"),
        std::string::npos);
    // Address names in the log come from the dictionaries in capitals, including the town.
    EXPECT_NE(
        log.find("Наличие адреса:TRUE\r\nTown=\"ЗАРЕЧИНСК\" Street=\"ЛЕНИНА УЛ.\" House=\"7\"\r\n"
                 "Street1=\"\" House1=\"\"\r\nТип объекта:cPolygon\r\n"),
        std::string::npos);
}

// Without a LogFolder, validation must not write its log into the working directory. The working
// directory is switched to a temporary folder for the load and restored before the checks, and
// errors.log must not appear there.
TEST(MapFile, ValidationWithoutALogFolderWritesNoLogAnywhere) {
    test::TempDir dir;
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    TMapData loaded;
    loaded.Validation.DrawObject = [](const TORXMapObjectMem&) { return false; };
    TLoadReport report = load(loaded, bareMap(2).fileBytes(), true);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(report.ObjectsDeleted, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "errors.log"));
}

TEST(MapFile, FileDictionaryDuplicatesByCaseKeepTheFirstEntry) {
    MapFixture m = bareMap(1);
    m.data().Streets.Insert(cp("Мира ул."), 0);
    m.data().Streets.Insert(cp("Абрикосовая ул."), 1);
    Bytes bytes = m.fileBytes();
    // The file lists "Абрикосовая ул." (code 1) first; rename it to "МИРА УЛ." so that the
    // second entry, "Мира ул." (code 0), differs from it only in case.
    const std::string upper = cp("МИРА УЛ.");
    // The first entry's name length byte is at 615 + 2, after its 2-byte code, and the name starts
    // at 615 + 3. The new name must fit in the 40-byte field.
    bytes[kHeader + 2] = static_cast<std::uint8_t>(upper.size());
    std::memcpy(bytes.data() + kHeader + 3, upper.data(), upper.size());
    TMapData loaded;
    load(loaded, bytes);
    // On load, the second entry, which differs from the first only in case, is discarded, so code
    // 0 has no name.
    EXPECT_EQ(loaded.Streets.Size(), 1u);
    EXPECT_EQ(loaded.FindStreetCode(cp("мира ул.")), 1); // the first entry of that name won
    EXPECT_EQ(loaded.StreetName(1), upper);
    EXPECT_EQ(loaded.StreetName(0), "");
}

} // namespace
} // namespace kalvor::map

namespace kalvor::map {
namespace {

// Every single byte of a small map of every type flipped in turn: the load never fails
// outright, never keeps more objects than it counts, and never keeps more than the file has.
TEST(MapFile, EveryFlippedByteGivesAConsistentMap) {
    // Loads the file once per byte, each time with that single byte inverted.
    Bytes good = everyType().fileBytes();
    for (std::size_t at = 0; at < good.size(); ++at) {
        Bytes bytes = good;
        bytes[at] ^= 0xFF;
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        ASSERT_EQ(loaded.Header.ObjectCount, static_cast<std::int32_t>(loaded.Objects.size()))
            << at;
        // everyType has 11 top-level objects, the most a damaged copy may keep.
        ASSERT_LE(loaded.Objects.size(), 11u) << at;
        for (const auto& o : loaded.Objects)
            ASSERT_TRUE(o.Plane >= -64 && o.Plane <= 64) << at;
        // In a file read as version 14, the loss of any object must show in the report.
        if (loaded.Objects.size() < 11 && report.Version == 14) {
            ASSERT_FALSE(report.Clean()) << at;
        }
    }
}

} // namespace
} // namespace kalvor::map

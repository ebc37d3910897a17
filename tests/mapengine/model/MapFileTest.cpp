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

constexpr std::size_t kHeader = 615;
constexpr std::size_t kEntry = 43;

template <class T> void poke(Bytes& b, std::size_t offset, T value) {
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

TLoadReport load(TMapData& map, const Bytes& bytes, bool validate = false,
                 std::int32_t maxObjects = 0) {
    map.SetTextMeasurer(&MapFixture::measurer());
    TMemoryStream in(bytes);
    return map.LoadFromStream(in, validate, maxObjects);
}

TORXMapObjectMem line(float x) {
    TORXMapObjectMem o;
    o.SetPoints(cLine, {{x, 0}, {x + 1, 1}});
    return o;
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
constexpr std::size_t kLineSize = 72;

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
    EXPECT_EQ(loaded.Streets.Size(), 2u);
    EXPECT_EQ(loaded.Streets.NextCode, 2);
    EXPECT_EQ(loaded.Towns.Size(), 1u);
    EXPECT_EQ(loaded.ObjectAddress(loaded.Objects[0]).Street2, cp("МИРА ПР-Т"));
    // The extents cover every quad.
    EXPECT_LE(loaded.Extents().Left, -10 - 5);
    EXPECT_GE(loaded.Extents().Right, 100 + 5);
}

TEST(MapFile, QuadsAreRecomputedOnLoadNotTakenFromTheWriter) {
    MapFixture m = bareMap(1);
    m.data().Objects[0].Quad.fill({999, 999}); // a stale quad is not stored
    TMapData loaded;
    load(loaded, m.fileBytes());
    EXPECT_EQ(loaded.Objects[0].Quad[0], (TMapPoint{0, 0}));
    EXPECT_EQ(loaded.Objects[0].Quad[2], (TMapPoint{1, 1}));
}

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
    EXPECT_EQ(report.Problems, problems);
}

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

TEST(MapFile, MaxObjectsStopsAVersion14FileAndSetsTheCount) {
    MapFixture m = bareMap(1000);
    TMapData loaded;
    TLoadReport report = load(loaded, m.fileBytes(), false, 10);
    EXPECT_EQ(loaded.Objects.size(), 10u);
    EXPECT_EQ(loaded.Header.ObjectCount, 10);
    EXPECT_EQ(report.ObjectsDropped, 0);
    EXPECT_TRUE(report.Clean());
}

TEST(MapFile, AnEmptyMapReadsNoDictionaryEntriesWhateverTheHeaderSays) {
    MapFixture m;
    m.data().GetOrAddStreetCode("A");
    m.data().GetOrAddStreetCode("B");
    Bytes bytes = m.fileBytes();
    ASSERT_EQ(bytes.size(), kHeader); // nothing follows the header of an empty map
    TMapData loaded;
    load(loaded, bytes);
    EXPECT_EQ(loaded.Streets.Size(), 0u);
    EXPECT_EQ(loaded.Towns.Size(), 0u);
    EXPECT_EQ(loaded.Header.StreetCount, 2);
}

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

// Damage inside the second of three lines, and what is left of the map.
struct Damage {
    const char* name;
    std::function<void(Bytes&, std::size_t second)> apply;
    std::size_t kept;
};

TEST(MapFile, DamagedRecordsStopTheLoadAndKeepWhatCameBefore) {
    auto countAt = [](std::size_t record) { return record + 27; };
    const Damage cases[] = {
        {"point count past the end",
         [&](Bytes& b, std::size_t r) { poke<std::int32_t>(b, countAt(r), 0x7FFFFFFF); }, 1},
        {"negative point count",
         [&](Bytes& b, std::size_t r) { poke<std::int32_t>(b, countAt(r), -2); }, 1},
        {"huge group",
         [&](Bytes& b, std::size_t r) {
             b[r + 26] = cGroup;
             poke<std::int32_t>(b, countAt(r), 1000000);
         },
         1},
        {"text shorter than its fields", [&](Bytes& b, std::size_t r) { b[r + 26] = cText; }, 1},
        {"note shorter than its fields", [&](Bytes& b, std::size_t r) { b[r + 26] = cZametka; }, 1},
        {"address cut by the end",
         [&](Bytes& b, std::size_t r) {
             b[r + 50] = 1; // an address of 32 bytes that the record does not have
             b.resize(r + 56 + 10);
         },
         1},
    };
    for (const auto& c : cases) {
        Bytes bytes = bareMap(3).fileBytes();
        c.apply(bytes, kHeader + kLineSize);
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        EXPECT_EQ(loaded.Objects.size(), c.kept) << c.name;
        EXPECT_EQ(loaded.Header.ObjectCount, static_cast<std::int32_t>(loaded.Objects.size()))
            << c.name;
        EXPECT_EQ(report.ObjectsDropped, 3 - static_cast<std::int32_t>(c.kept)) << c.name;
        EXPECT_FALSE(report.Clean()) << c.name;
    }
}

TEST(MapFile, TextAndNoteLengthsAreCheckedAgainstTheirRecords) {
    MapFixture m = bareMap(0);
    m.text("abc", 0, 0);
    TORXMapObjectMem note;
    TORXMapZametka z;
    z.Text = "xyz";
    note.SetZametka(z);
    m.add(std::move(note));
    m.add(line(0));
    const std::size_t text = kHeader, note2 = text + 56 + 25, last = note2 + 56 + 78;
    Bytes good = m.fileBytes();
    ASSERT_EQ(good.size(), last + kLineSize);

    struct Case {
        const char* name;
        std::size_t offset;
        std::int32_t value;
        std::size_t kept;
    } cases[] = {
        {"text length beyond Count - 22", text + 56 + 17, 4, 0},
        {"negative text length", text + 56 + 17, -1, 0},
        {"text length that fits", text + 56 + 17, 2, 3}, // the rest of the block is skipped
        {"note length beyond Count - 75", note2 + 56 + 70, 4, 1},
        {"note library longer than 30", note2 + 56 + 8, 31, 1},
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        if (std::string(c.name) == "note library longer than 30")
            bytes[c.offset] = static_cast<std::uint8_t>(c.value);
        else
            poke<std::int32_t>(bytes, c.offset, c.value);
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        EXPECT_EQ(loaded.Objects.size(), c.kept) << c.name;
        EXPECT_EQ(report.Clean(), c.kept == 3) << c.name;
    }
}

TEST(MapFile, HouseLongerThanItsFieldAndPictureSizesAreDamage) {
    MapFixture m = bareMap(0);
    m.data().Towns.GetOrAdd("T");
    m.building("Ленина ул.", "1", {0, 0, 1, 1});
    Bytes bytes = m.fileBytes();
    const std::size_t record = kHeader + 2 * kEntry;
    bytes[record + 56 + 4] = 13; // House is SS[12]
    TMapData loaded;
    EXPECT_FALSE(load(loaded, bytes).Clean());
    EXPECT_TRUE(loaded.Objects.empty());

    for (std::int32_t size : {-1, 1 << 30}) {
        MapFixture p = bareMap(0);
        TORXMapObjectMem pic;
        TORXMapPicture picture;
        picture.Data = {1, 2, 3};
        pic.SetPicture(picture);
        p.add(std::move(pic));
        p.add(line(0));
        Bytes pb = p.fileBytes();
        poke<std::int32_t>(pb, kHeader + 56 + 38, size);
        TMapData l2;
        EXPECT_FALSE(load(l2, pb).Clean()) << size;
        EXPECT_TRUE(l2.Objects.empty()) << size;
    }
}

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
    EXPECT_NE(
        log.find("Наличие адреса:TRUE\r\nTown=\"ЗАРЕЧИНСК\" Street=\"ЛЕНИНА УЛ.\" House=\"7\"\r\n"
                 "Street1=\"\" House1=\"\"\r\nТип объекта:cPolygon\r\n"),
        std::string::npos);
}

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
    bytes[kHeader + 2] = static_cast<std::uint8_t>(upper.size());
    std::memcpy(bytes.data() + kHeader + 3, upper.data(), upper.size());
    TMapData loaded;
    load(loaded, bytes);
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
    Bytes good = everyType().fileBytes();
    for (std::size_t at = 0; at < good.size(); ++at) {
        Bytes bytes = good;
        bytes[at] ^= 0xFF;
        TMapData loaded;
        TLoadReport report = load(loaded, bytes);
        ASSERT_EQ(loaded.Header.ObjectCount, static_cast<std::int32_t>(loaded.Objects.size()))
            << at;
        ASSERT_LE(loaded.Objects.size(), 11u) << at;
        for (const auto& o : loaded.Objects)
            ASSERT_TRUE(o.Plane >= -64 && o.Plane <= 64) << at;
        if (loaded.Objects.size() < 11 && report.Version == 14) {
            ASSERT_FALSE(report.Clean()) << at;
        }
    }
}

} // namespace
} // namespace kalvor::map

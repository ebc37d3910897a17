// SPDX-License-Identifier: MIT
#include "TempDir.h"
#include "gazetteer/GazetteerError.h"
#include "gazetteer/HouseStorage.h"
#include "gazetteer/KeyedFile.h"
#include "gazetteer/SegmentStorage.h"
#include "gazetteer/SideFileWriter.h"
#include "gazetteer/StationsStorage.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using test::cp;

// Each test gets a fresh temporary directory holding the small gazetteer. raw() writes records
// through writeKeyedFile, which takes the case-duplicate keys that the side-file writers refuse,
// as the tests below show.
class Storages : public ::testing::Test {
protected:
    test::TempDir dir;
    GazetteerPaths paths = test::writeSmallGazetteer(dir.path());

    // Writes raw records (key, payload) as a keyed file and returns its path.
    std::filesystem::path raw(const std::string& name, const std::vector<KeyedRecord>& records) {
        EXPECT_TRUE(writeKeyedFile(dir / name, records));
        return dir / name;
    }
};

// Keys match in any letter case, and housesOf replaces the list's contents rather than appending.
// An unknown street returns false and still empties the list. A street that is known but has an
// empty payload returns true with an empty list.
TEST_F(Storages, HousesAreFoundInAnyLetterCaseAndInFileOrder) {
    THouseStorage houses;
    auto report = houses.load(paths.houses);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->stored, 3);
    EXPECT_TRUE(report->problems.empty());
    StringList list{"stale"};
    EXPECT_TRUE(houses.housesOf(cp("ЛЕНИНА УЛ."), list));
    EXPECT_EQ(list, test::cp1251List({"1", "3", "5а"}));
    EXPECT_TRUE(houses.housesOf(cp("садовая ул."), list)); // known, with no houses
    EXPECT_TRUE(list.empty());
    list = {"stale"};
    EXPECT_FALSE(houses.housesOf(cp("Нет такой"), list));
    EXPECT_TRUE(list.empty());
}

TEST_F(Storages, AKeyDifferingOnlyInCaseIsDroppedEvenWithAnEmptyPayload) {
    // The duplicates come with an empty payload and with a payload, and the record after
    // each must still read correctly.
    auto path = raw("Houses.kdb", {{cp("Мира пр-т"), "1\r\n2"},
                                   {cp("МИРА ПР-Т"), ""},
                                   {cp("Ёлочная ул."), "7"},
                                   {cp("мира пр-т"), "99\r\n"},
                                   {cp("Луговая ул."), cp("3а\r\n4")}});
    // The first spelling of a key is kept, and each later case variant counts as a duplicate. That
    // gives 3 stored keys (Мира, Ёлочная, Луговая) and 2 duplicates. The dropped "99" payload must
    // not appear under "мира пр-т", which keeps the houses "1" and "2".
    THouseStorage houses;
    auto report = houses.load(path);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->stored, 3);
    EXPECT_EQ(report->duplicates, 2);
    EXPECT_EQ(houses.keys(), test::cp1251List({"Мира пр-т", "Ёлочная ул.", "Луговая ул."}));
    StringList list;
    houses.housesOf(cp("мира пр-т"), list);
    EXPECT_EQ(list, (StringList{"1", "2"}));
    houses.housesOf(cp("Луговая ул."), list);
    EXPECT_EQ(list, test::cp1251List({"3а", "4"}));
}

TEST_F(Storages, ADamagedFileKeepsTheRecordsBeforeTheDamage) {
    // Cutting the last byte leaves record B's payload short. B is lost, A is kept, and load still
    // succeeds with one kShortFile problem.
    auto bytes = buildTextListFile({{"A", {"1"}}, {"B", {"2"}}});
    ASSERT_TRUE(bytes);
    bytes->resize(bytes->size() - 1); // the last payload loses its byte
    auto path = dir.write("Houses.kdb", *bytes);
    THouseStorage houses;
    auto report = houses.load(path);
    ASSERT_TRUE(report);
    EXPECT_EQ(houses.keys(), StringList{"A"});
    ASSERT_EQ(report->problems.size(), 1u);
    EXPECT_EQ(report->problems[0].code, kShortFile);
}

// A hit fills result() with the key's integer list, and a miss leaves result() empty.
TEST_F(Storages, SegmentLookUpFillsTheResultArray) {
    TSegmentStorage segments;
    ASSERT_TRUE(segments.load(paths.segments));
    EXPECT_TRUE(segments.lookUp(cp("ленина УЛ.")));
    EXPECT_EQ(segments.result().values(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_FALSE(segments.lookUp(cp("Нет такой")));
    EXPECT_TRUE(segments.result().empty());
}

TEST_F(Storages, AnEmptyOrShortIntegerPayloadGivesWhatIsThere) {
    // As these payloads show, an integer list is a 2-byte little-endian count followed by 4-byte
    // little-endian values. "zero" (count 0) and "none" (no bytes) are stored but not found.
    // "short" announces 2 values but carries only 5, so it yields {5} and one kIntListShort naming
    // the key. "after" still reads 8, so the short record does not shift the next one.
    auto path = raw("Segments.kdb", {{"zero", std::string("\0\0", 2)},
                                     {"none", ""},
                                     {"short", std::string("\x02\x00\x05\x00\x00\x00", 6)},
                                     {"after", std::string("\x01\x00\x08\x00\x00\x00", 6)}});
    TSegmentStorage segments;
    auto report = segments.load(path);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->stored, 4);
    ASSERT_EQ(report->problems.size(), 1u);
    EXPECT_EQ(report->problems[0].code, kIntListShort);
    EXPECT_NE(report->problems[0].message.find("«short»"), std::string::npos);
    EXPECT_FALSE(segments.lookUp("zero"));
    EXPECT_FALSE(segments.lookUp("none"));
    EXPECT_TRUE(segments.lookUp("short"));
    EXPECT_EQ(segments.result().values(), std::vector<std::int32_t>{5});
    EXPECT_TRUE(segments.lookUp("after"));
    EXPECT_EQ(segments.result().values(), std::vector<std::int32_t>{8});
}

TEST_F(Storages, IndicesOutsideTheMapAreDroppedAndReportedOnce) {
    // dropIndicesOutside(10) keeps indices 0 to 9. r1 {0, -1, 9, 10} becomes {0, 9}, r3 {1000, 4}
    // becomes {4}, and r2 is untouched. All drops go into one problem whose message names a key
    // and its first bad index. A second call finds nothing and returns an empty result.
    ASSERT_TRUE(writeIntListFile(dir / "Routes.kdb",
                                 {{"r1", {0, -1, 9, 10}}, {"r2", {2}}, {"r3", {1000, 4}}}));
    TSegmentStorage routes;
    ASSERT_TRUE(routes.load(dir / "Routes.kdb"));
    auto report = routes.dropIndicesOutside(10, "Routes.kdb");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->code, kIndexOutOfMap);
    EXPECT_NE(report->message.find("«r1»: -1"), std::string::npos);
    routes.lookUp("r1");
    EXPECT_EQ(routes.result().values(), (std::vector<std::int32_t>{0, 9}));
    routes.lookUp("r3");
    EXPECT_EQ(routes.result().values(), std::vector<std::int32_t>{4});
    EXPECT_FALSE(routes.dropIndicesOutside(10, "Routes.kdb")); // nothing left to drop
}

// routesOf looks up a stop's own record, in any letter case. Школа is known but has no routes, so
// the call returns true with an empty list. stopsOf goes the other way, collecting every stop
// whose list names the route; an unknown route gives an empty list.
TEST_F(Storages, RoutesOfAStopAndStopsOfARoute) {
    TStationsStorage stations;
    ASSERT_TRUE(stations.load(paths.stationsSt));
    StringList list;
    EXPECT_TRUE(stations.routesOf(cp("вокзал"), list));
    EXPECT_EQ(list, test::cp1251List({"Автобус № 1", "Трамвай № 2"}));
    EXPECT_TRUE(stations.routesOf(cp("Школа"), list));
    EXPECT_TRUE(list.empty());

    stations.stopsOf(cp("автобус № 1"), list);
    EXPECT_EQ(list, test::cp1251List({"Вокзал", "Рынок"}));
    stations.stopsOf(cp("Трамвай № 2"), list);
    EXPECT_EQ(list, test::cp1251List({"Вокзал"}));
    stations.stopsOf(cp("Автобус № 99"), list);
    EXPECT_TRUE(list.empty());
}

// C names R twice in different cases but is listed once. The case-duplicate stop c is dropped at
// load, so only C and B remain, in file order.
TEST_F(Storages, StopsOfARouteKeepFileOrderWithoutDuplicates) {
    // A route named twice in one stop's list, and a case-duplicate stop that is dropped.
    auto path =
        raw("StationsSt.kdb", {{"C", "R\r\nr\r\n"}, {"A", "X"}, {"c", "R"}, {"B", "Y\r\nR"}});
    TStationsStorage stations;
    ASSERT_TRUE(stations.load(path));
    StringList list;
    stations.stopsOf("R", list);
    EXPECT_EQ(list, (StringList{"C", "B"}));
}

TEST(SideFileWriter, RefusesWhatWouldNotReadBackUnchanged) {
    // Each build is refused when the result would not read back as written. Keys differing only in
    // case give kDuplicateKey, and a text item containing a line end gives kBadLine. 70000
    // integers do not fit the 2-byte count, which gives kIntListTooLong.
    auto dup = buildIntListFile({{cp("Мира"), {}}, {cp("МИРА"), {}}});
    ASSERT_FALSE(dup);
    EXPECT_EQ(dup.error().code, kDuplicateKey);
    auto line = buildTextListFile({{"k", {"1\r\n2"}}});
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error().code, kBadLine);
    auto many = buildIntListFile({{"k", std::vector<std::int32_t>(70000, 1)}});
    ASSERT_FALSE(many);
    EXPECT_EQ(many.error().code, kIntListTooLong);
}

TEST(SideFileWriter, EmptyListsAreWrittenAsSmallPayloads) {
    // An empty text list becomes an empty payload, and an empty integer list becomes just the
    // 2-byte zero count.
    auto text = buildTextListFile({{"k", {}}});
    ASSERT_TRUE(text);
    EXPECT_EQ(parseKeyedFile(*text, "x").records.at(0).payload, "");
    auto ints = buildIntListFile({{"k", {}}});
    ASSERT_TRUE(ints);
    EXPECT_EQ(parseKeyedFile(*ints, "x").records.at(0).payload, std::string("\0\0", 2));
}

} // namespace
} // namespace kalvor::gazetteer

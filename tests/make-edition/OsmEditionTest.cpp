// SPDX-License-Identifier: MIT
// An edition compiled from the real OpenStreetMap extract (Volgograd, Sovetsky district),
// read back through the program's own readers and kalvor-cli.
#include "TempDir.h"
#include "TestData.h"
#include "app/EditionInfo.h"
#include "app/EditionSource.h"
#include "gazetteer/Gazetteer.h"
#include "geo/ProjectionUTM.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <set>

namespace kalvor {
namespace {

// The extract's box, from the leading comment of the file (lon, lat).
constexpr double kMinLon = 44.431174169235355, kMinLat = 48.64342384738701;
// The box corners in degrees. Every point read back from the map must fall inside them, give or
// take about a metre.
constexpr double kMaxLon = 44.46619309013362, kMaxLat = 48.68407693334492;
// Counted in the extract (its README): buildings with a house number, named organisations.
constexpr int kAddressedBuildings = 3423;
// The reference total that kept plus dropped organisations must reach.
constexpr int kOrganisations = 389;

// Runs a shell command and returns everything it printed to stdout. A failed `popen` leaves the
// pointer null, so the loop is skipped and the result is empty. `pclose` runs when `pipe` goes out
// of scope.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buf[4096];
    // `fgets` reads at most 4095 characters per call, so a long line arrives in pieces that are
    // simply appended.
    while (pipe && std::fgets(buf, sizeof buf, pipe.get()))
        out += buf;
    return out;
}

// The generator runs once for the whole suite, and the tests then only read its output in the
// shared `dir_`.
class OsmEdition : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto input = test::sharedTestData() / "osm" / "volgograd_sovetsky.osm.gz";
        // A missing extract leaves `dir_` null, and each test's `SetUp` then reports the missing
        // data instead of failing here.
        if (!std::filesystem::exists(input)) return;
        dir_ = new test::TempDir;
        const std::string command = std::string(MAKE_EDITION) + " --from-osm '" + input.string() +
                                    "' --area-code 8442 --out '" + dir_->path().string() +
                                    "' > /dev/null 2>&1";
        // The generator's output is discarded, so only a nonzero exit status shows up, together
        // with the command line.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!dir_) KALVOR_NEED_TESTDATA("osm/volgograd_sovetsky.osm.gz");
        ASSERT_NE(dir_, nullptr);
        // Two checks, two dereferences: the outer result must be valid, and it must also hold a
        // value.
        auto source = readEditionSource(dataSet());
        ASSERT_TRUE(source && source->has_value());
        source_ = **source;
    }

    // Every reader below resolves its files under this data-set folder of the edition's output.
    static std::filesystem::path dataSet() {
        return dir_->path() / std::string(editionInfo().dataSetFolderName);
    }

    map::TMapData loadMap() const {
        map::TMapData data;
        // The map file is read through the XOR stream with the edition's scramble key. A load that
        // reports any problem fails the test.
        auto stream = map::TtrXorStream::Open(dataSet() / "Database" / "Data.kdb",
                                              map::TOpenMode::Read, editionInfo().mapScrambleKey);
        EXPECT_TRUE(stream);
        const auto report = data.LoadFromStream(*stream, false, 0);
        EXPECT_TRUE(report.Problems.empty());
        return data;
    }

    // Rows of a one-column statement on the directory database.
    std::vector<std::string> directoryColumn(const char* sql) const {
        sqlite3* db = nullptr;
        std::vector<std::string> out;
        // The directory database is opened read-only, so the checks cannot change the generated
        // files.
        EXPECT_EQ(
            sqlite3_open_v2((dataSet() / "City.kmap").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
        // Only column 0 of each row is collected. The caller gets numbers such as COUNT(*) back as
        // text.
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // Returns the generator's drop count for `reason`, or 0 when that reason never occurred.
    int dropped(const char* reason) const {
        for (const auto& [name, count] : source_.dropped)
            if (name == reason) return count;
        return 0;
    }

    static test::TempDir* dir_;
    EditionSource source_;
};

// The single out-of-line definition of the static shared by all the tests of the suite.
test::TempDir* OsmEdition::dir_ = nullptr;

TEST_F(OsmEdition, EveryPointTakenBackThroughTheOffsetsLiesInTheExtractsBox) {
    const map::TMapData data = loadMap();
    geo::TkvProjectionUTM utm;
    utm.SetZone(source_.utmZone);
    // One metre of latitude is 1/111132 degree. For longitude it is divided by cos(latitude),
    // taken at the box's northern edge where the cosine is smallest, so the margin is widest
    // there. At about 48.684°, cos ≈ 0.660 gives about 1.36e-5 degrees.
    const double metreLat = 1 / 111132.0,
                 metreLon = metreLat / std::cos(kMaxLat * std::numbers::pi / 180);
    int checked = 0, outside = 0;
    auto check = [&](float x, float y) {
        // Map x counts east from the easting offset, and map y counts south from the northing
        // offset, hence the opposite signs. Inverse returns radians, which are converted to
        // degrees next.
        const auto g = utm.Inverse({x + source_.offsetEasting, source_.offsetNorthing - y, 0});
        const double lon = g.X * 180 / std::numbers::pi, lat = g.Y * 180 / std::numbers::pi;
        ++checked;
        if (lon < kMinLon - metreLon || lon > kMaxLon + metreLon || lat < kMinLat - metreLat ||
            lat > kMaxLat + metreLat)
            ++outside;
    };
    for (const auto& o : data.Objects) {
        for (const auto& p : o.Points)
            check(p.X, p.Y);
        if (const auto* t = o.text()) check(t->X, t->Y);
    }
    // The lower bound keeps the test from passing on an almost empty map.
    EXPECT_GT(checked, 20000);
    EXPECT_EQ(outside, 0);
}

TEST_F(OsmEdition, KeptAndDroppedAddUpToTheExtractsBuildingsAndOrganisations) {
    const map::TMapData data = loadMap();
    int kept = 0;
    for (const auto& o : data.Objects)
        if (o.Class == 1 && o.address()) ++kept;
    EXPECT_EQ(kept + dropped("addressed-building-outline-incomplete") +
                  dropped("house-number-without-street") + dropped("house-number-unusable"),
              kAddressedBuildings);
    EXPECT_EQ(directoryColumn("SELECT COUNT(*) FROM Contacts"),
              std::vector<std::string>{std::to_string(kOrganisations)});
}

TEST_F(OsmEdition, StreetsAreSpelledAlikeInDictionaryGazetteerAndDirectory) {
    const map::TMapData data = loadMap();
    gazetteer::TGazetteer g;
    EXPECT_TRUE(g.load(gazetteer::gazetteerPaths(dataSet() / "Database")).empty());
    // Gazetteer house keys and directory street names must be the same set of CP1251 strings.
    std::set<std::string> gazetteer(g.houses().keys().begin(), g.houses().keys().end());
    const auto names = directoryColumn("SELECT StreetName FROM Streets");
    const std::set<std::string> directory(names.begin(), names.end());
    EXPECT_EQ(gazetteer, directory);
    std::set<std::string> upper, dictionary;
    for (const auto& name : gazetteer)
        upper.insert(cp1251::toUpper(name));
    // Street codes run from 0 to `NextCode - 1`. The map dictionary holds the upper-cased
    // spelling, so the gazetteer names are upper-cased before the comparison.
    for (int code = 0; code < data.Streets.NextCode; ++code)
        dictionary.insert(data.StreetName(code));
    EXPECT_EQ(upper, dictionary);
    // The gazetteer stores CP1251, so the expected name is converted from UTF-8 first.
    EXPECT_TRUE(gazetteer.count(cp1251::fromUtf8("Университетский проспект")));
}

TEST_F(OsmEdition, TheCliNamesTheSourceAndTheLicenceItsAttribution) {
    const std::string json =
        run(std::string(KALVOR_CLI) + " info --json --edition '" + dir_->path().string() + "'");
    EXPECT_NE(json.find("\"source\": {\"kind\": \"osm\", \"file\": \"volgograd_sovetsky.osm.gz\", "
                        "\"date\": \"2024-06-14\", \"attribution\": \"© OpenStreetMap "
                        "contributors, ODbL\", \"utmZone\": 38, \"offsets\": [458000, 5393000]"),
              std::string::npos)
        << json;
    // License.txt is stored in CP1251 and is converted before the UTF-8 search.
    const std::string licence = cp1251::toUtf8(test::readFile(dir_->path() / "License.txt"));
    EXPECT_NE(licence.find("© OpenStreetMap contributors, ODbL"), std::string::npos);
    EXPECT_NE(licence.find("Open Database License"), std::string::npos);
}

} // namespace
} // namespace kalvor

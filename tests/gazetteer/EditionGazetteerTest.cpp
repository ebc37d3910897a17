// SPDX-License-Identifier: MIT
// The gazetteer of a generated edition, read the way the program reads it: the six side files
// and the scrambled map, then the map pass. Checks the rules every address look-up relies on.
#include "TempDir.h"
#include "app/EditionInfo.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/MapPass.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace kalvor::gazetteer {
namespace {

// The edition is generated once per suite into a shared temporary folder. Each test then reloads
// the gazetteer and the map from it and reruns the map pass.
class GeneratedEdition : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir;
        // The generator's path is fixed at build time. Its standard output is discarded, and the
        // test only requires the command to exit with status 0.
        const std::string command = std::string(MAKE_EDITION) + " --preset tiny --out '" +
                                    folder_->path().string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // The folder is owned through a raw static pointer, so it is freed here, after the last test
    // in the suite.
    static void TearDownTestSuite() { delete folder_; }

    void SetUp() override {
        const auto database =
            folder_->path() / std::string(editionInfo().dataSetFolderName) / "Database";
        // load returns the list of problems it met; any problem at all fails the setup.
        ASSERT_TRUE(gazetteer.load(gazetteerPaths(database)).empty());
        // The map file can only be read through the XOR stream with the edition's key.
        auto stream = map::TtrXorStream::Open(database / "Data.kdb", map::TOpenMode::Read,
                                              editionInfo().mapScrambleKey);
        ASSERT_TRUE(stream);
        ASSERT_TRUE(map.LoadFromStream(*stream, false, 0).Clean());
        // The pass fills in each stop's objects, which load leaves empty, and its report is kept
        // for the route test.
        pass = applyMapPass(gazetteer, map.Objects);
    }

    // Bytes 2 and 3 of the extension hold the little-endian street number; an object without an
    // extension gives -1.
    int streetNumber(const map::TORXMapObjectMem& o) const {
        const auto* e = o.extra();
        return e ? (*e)[2] | ((*e)[3] << 8) : -1;
    }

    static test::TempDir* folder_;
    TGazetteer gazetteer;
    map::TMapData map;
    MapPassReport pass;
};

test::TempDir* GeneratedEdition::folder_ = nullptr;

TEST_F(GeneratedEdition, SegmentsNameClassThreeObjectsOfTheirStreet) {
    ASSERT_GT(gazetteer.segments().count(), 0);
    for (int r = 0; r < gazetteer.segments().count(); ++r) {
        const auto& key = gazetteer.segments().keys()[static_cast<std::size_t>(r)];
        ASSERT_FALSE(gazetteer.segments().payloadAt(r).empty());
        // Every object index in a street's segment list must be a class 3 object whose street
        // number names that street, ignoring case.
        for (auto i : gazetteer.segments().payloadAt(r).values()) {
            const auto& o = map.Objects.at(static_cast<std::size_t>(i));
            EXPECT_EQ(o.Class, 3);
            EXPECT_TRUE(cp1251::equalsNoCase(map.StreetName(streetNumber(o)), key))
                << cp1251::toUtf8(key);
        }
    }
}

TEST_F(GeneratedEdition, RoutesNameLinesAndStopPointsAndEveryStopHasItsObjects) {
    for (int r = 0; r < gazetteer.routes().count(); ++r)
        for (auto i : gazetteer.routes().payloadAt(r).values()) {
            const auto c = map.Objects.at(static_cast<std::size_t>(i)).Class;
            // Route payloads may name only class 24 or class 2 objects.
            EXPECT_TRUE(c == 24 || c == 2) << "object " << i << " class " << c;
        }
    EXPECT_TRUE(pass.problems.empty());
    EXPECT_EQ(pass.stopsSkipped, 0);
    for (const auto& stop : gazetteer.stopList())
        EXPECT_FALSE(stop.objects.empty()) << cp1251::toUtf8(stop.name);
    // A route's stops (from StationsSt.kdb) all lie on that route's objects.
    for (const auto& route : gazetteer.routeList()) {
        StringList stops;
        gazetteer.stations().stopsOf(route, stops);
        // lookUp fills result(), which the contains check below reads for this route.
        ASSERT_TRUE(gazetteer.routes().lookUp(route));
        for (const auto& stop : stops) {
            const auto& objects =
                gazetteer.stopList()[static_cast<std::size_t>(gazetteer.stopIndex(stop))].objects;
            // A stop lies on a route when at least one of the stop's objects belongs to the
            // route's objects.
            EXPECT_TRUE(std::any_of(objects.values().begin(), objects.values().end(), [&](int o) {
                return gazetteer.routes().result().contains(o);
            }));
        }
    }
}

TEST_F(GeneratedEdition, AreaObjectsComeFirstInAreaOrder) {
    ASSERT_EQ(gazetteer.areaObjects().size(), gazetteer.areaList().size());
    for (std::size_t n = 0; n < gazetteer.areaObjects().size(); ++n) {
        // The nth area object is map object n, so area polygons come first in the map.
        EXPECT_EQ(gazetteer.areaObjects()[n].index, static_cast<int>(n));
        const auto& o = map.Objects[n];
        EXPECT_TRUE(o.Class == 8 || o.Class == 22);
        // The object's ID maps back to the area name at the same position.
        EXPECT_EQ(gazetteer.areaNameOf(static_cast<std::int32_t>(o.ID)), gazetteer.areaList()[n]);
        EXPECT_FALSE(gazetteer.areaList()[n].empty());
    }
}

TEST_F(GeneratedEdition, HousesAreExactlyTheBuildingsAddresses) {
    std::map<std::string, StringList> onMap; // canonical street -> houses
    for (const auto& o : map.Objects) {
        const auto* a = o.address();
        if (o.Class != 1 || !a) continue;
        // Streets are keyed by their canonical spelling, and a corner building adds its second
        // house too, when Street2Code is not negative.
        onMap[gazetteer.canonicalStreet(map.StreetName(a->StreetCode))].push_back(a->House.str());
        if (a->Street2Code >= 0)
            onMap[gazetteer.canonicalStreet(map.StreetName(a->Street2Code))].push_back(
                a->House2.str());
    }
    for (int r = 0; r < gazetteer.houses().count(); ++r) {
        StringList inFile = gazetteer.houses().payloadAt(r);
        // operator[] inserts an empty list for any street in the file that has no buildings on the
        // map. After the loop, onMap therefore holds the file's streets plus any map-only streets,
        // and the size check after this loop can hold only if there are none of the latter.
        StringList built = onMap[gazetteer.houses().keys()[static_cast<std::size_t>(r)]];
        std::sort(inFile.begin(), inFile.end());
        std::sort(built.begin(), built.end());
        EXPECT_EQ(inFile, built) << cp1251::toUtf8(
            gazetteer.houses().keys()[static_cast<std::size_t>(r)]);
    }
    // No building stands on a street that Houses.kdb lacks.
    EXPECT_EQ(onMap.size(), static_cast<std::size_t>(gazetteer.houses().count()));
}

} // namespace
} // namespace kalvor::gazetteer

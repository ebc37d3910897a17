// SPDX-License-Identifier: MIT
// The generator's city: the contract of City.h that the writers of every format rely on,
// and its map file.
#include "City.h"
#include "city/MapObjects.h"
#include "mapengine/model/MapData.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <set>

namespace kalvor::edition {
namespace {

// Reads bytes 2 and 3 of an object's extension as a little-endian 16-bit number: the bytes {_, _,
// 0x05, 0x01} give 0x0105 = 261. The extension must hold at least four bytes.
std::uint16_t number(const std::vector<std::uint8_t>& extra) {
    return static_cast<std::uint16_t>(extra[2] | extra[3] << 8);
}

// Two builds from seed 7 must give byte-identical map files. Seed 8 must change at least the names
// of the first two streets.
TEST(City, IsTheSameForTheSameSeed) {
    City a = buildCity(Preset::Tiny, 7), b = buildCity(Preset::Tiny, 7),
         c = buildCity(Preset::Tiny, 8);
    map::TMapData ma, mb;
    fillMapData(a, ma);
    fillMapData(b, mb);
    map::TMemoryStream sa, sb;
    ASSERT_TRUE(ma.SaveToStream(sa));
    ASSERT_TRUE(mb.SaveToStream(sb));
    EXPECT_EQ(sa.Bytes(), sb.Bytes());
    EXPECT_NE(a.streets[0].name + a.streets[1].name, c.streets[0].name + c.streets[1].name);
}

// The Demo preset is checked only against ranges, so a change to the generator may move the counts
// within them.
TEST(City, DemoHasTheSizeOfARealTown) {
    City city = buildCity(Preset::Demo, 20261214);
    EXPECT_GE(city.streets.size(), 350u);
    EXPECT_LE(city.streets.size(), 450u);
    EXPECT_GE(city.buildings.size(), 13500u);
    EXPECT_LE(city.buildings.size(), 16500u);
    EXPECT_GE(city.routes.size(), 20u);
}

// city is built by its member initializer before SetUp runs, and SetUp fills data from it, so each
// test finds both ready.
class TinyCity : public ::testing::Test {
protected:
    void SetUp() override { fillMapData(city, data); }
    City city = buildCity(Preset::Tiny, 20261214);
    map::TMapData data;
};

// Objects sit at the city's own ObjectIndex values. Areas take indices 0, 1 and so on, with area 0
// of class 22 and the rest of class 8. Each street segment, stop, route leg and building is then
// looked up through its stored index.
TEST_F(TinyCity, EveryFeatureSitsAtItsObjectIndexWithItsClass) {
    ASSERT_EQ(static_cast<std::int32_t>(data.Objects.size()), city.objectCount);
    for (std::size_t i = 0; i < city.areas.size(); ++i) {
        EXPECT_EQ(city.areas[i].object, static_cast<ObjectIndex>(i)); // areas come first
        EXPECT_EQ(data.Objects[i].Class, i == 0 ? 22 : 8);
    }
    for (std::size_t s = 0; s < city.streets.size(); ++s)
        for (const auto& seg : city.streets[s].segments) {
            const auto& o = data.Objects[static_cast<std::size_t>(seg.object)];
            EXPECT_EQ(o.Class, 3);
            EXPECT_EQ(number(o.Extra), s); // the street's position in Segments.kdb
        }
    for (std::size_t s = 0; s < city.stops.size(); ++s) {
        const auto& o = data.Objects[static_cast<std::size_t>(city.stops[s].object)];
        EXPECT_EQ(o.Class, 2);
        EXPECT_EQ(number(o.Extra), s); // the stop's line in Stations.kdb
    }
    for (const auto& r : city.routes) {
        // A route with n stops has n - 1 legs between them.
        ASSERT_EQ(r.legs.size() + 1, r.stops.size());
        for (const auto& leg : r.legs)
            EXPECT_EQ(data.Objects[static_cast<std::size_t>(leg.object)].Class, 24);
    }
    for (const auto& b : city.buildings) {
        const auto& o = data.Objects[static_cast<std::size_t>(b.object)];
        EXPECT_EQ(o.Class, 1);
        // The address is resolved through the dictionaries in data, so the street and town names
        // must match the dictionary names the city chose.
        map::TAdres a = data.ObjectAddress(o);
        EXPECT_EQ(a.Street, city.streets[static_cast<std::size_t>(b.address.street)].dictName);
        EXPECT_EQ(a.House, b.address.house);
        EXPECT_EQ(a.Town, city.townDictName);
        EXPECT_EQ(o.Extra, buildingExtra(b));
        EXPECT_GE(b.area, 1);
    }
}

// Each (street, house) pair may be used once across primary and second addresses. In a street's
// houses list, slot 0 refers to a building's primary address and any other slot to its second one.
TEST_F(TinyCity, HousesAreUniquePerStreetAndListedInOrder) {
    std::set<std::pair<int, std::string>> seen;
    for (const auto& b : city.buildings) {
        EXPECT_TRUE(seen.insert({b.address.street, b.address.house}).second) << b.address.house;
        if (b.second.street >= 0) {
            EXPECT_TRUE(seen.insert({b.second.street, b.second.house}).second);
        }
        // Twelve bytes is the house field of a version-14 map file.
        EXPECT_LE(b.address.house.size(), 12u);
    }
    std::size_t listed = 0;
    for (std::size_t s = 0; s < city.streets.size(); ++s)
        for (const auto& h : city.streets[s].houses) {
            const Building& b = city.buildings[static_cast<std::size_t>(h.building)];
            EXPECT_EQ((h.slot == 0 ? b.address : b.second).street, static_cast<int>(s));
            ++listed;
        }
    EXPECT_EQ(listed, seen.size());
}

// Saving and loading back must report no problem and keep each object equal. The map must also use
// ten distinct object types.
TEST_F(TinyCity, MapFileLoadsBackWithNothingDropped) {
    map::TMemoryStream stream;
    ASSERT_TRUE(data.SaveToStream(stream));
    // Loading reads from the stream's current position, so the written stream is rewound first.
    stream.Seek(0);
    map::TMapData loaded;
    map::TLoadReport report = loaded.LoadFromStream(stream, false, 0);
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(loaded.Objects.size(), data.Objects.size());
    EXPECT_EQ(loaded.Streets.Size(), city.streets.size());
    std::set<std::uint8_t> types;
    for (const auto& o : loaded.Objects)
        types.insert(o.ObjType);
    EXPECT_EQ(types.size(), 10u); // every object type is in the map
    for (std::size_t i = 0; i < data.Objects.size(); ++i)
        EXPECT_TRUE(loaded.Objects[i] == data.Objects[i]) << i;
}

} // namespace
} // namespace kalvor::edition

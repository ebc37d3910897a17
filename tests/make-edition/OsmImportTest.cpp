// SPDX-License-Identifier: MIT
// The OpenStreetMap front end of the generator on small inline OSM files.
#include "osm/OsmImport.h"
#include "geo/ProjectionUTM.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace kalvor::osm {
namespace {

using Tag = std::pair<const char*, const char*>;

// Node `id` sits on a grid near Volgograd: column id % 10, row id / 10, about 75 m apart.
LonLat gridPoint(int id) {
    // Worked example: id 23 is column 3, row 2, giving lon 44.453 and lat 48.6614.
    return {44.45 + 0.001 * (id % 10), 48.66 + 0.0007 * (id / 10)};
}

// Writes each pair as a `<tag>` element in the given order. Keys and values are inserted as they
// stand, so any XML escaping has to be in the strings already.
std::string tagsXml(std::initializer_list<Tag> tags) {
    std::string x;
    for (const auto& [k, v] : tags)
        x += std::string("<tag k=\"") + k + "\" v=\"" + v + "\"/>";
    return x;
}

std::string node(int id, std::initializer_list<Tag> tags = {}) {
    const LonLat p = gridPoint(id);
    char head[128];
    // The attributes are printed as lat before lon, with seven decimals, which is well under 1 cm.
    std::snprintf(head, sizeof head, "<node id=\"%d\" lat=\"%.7f\" lon=\"%.7f\">", id, p.lat,
                  p.lon);
    return head + tagsXml(tags) + "</node>";
}

// A node between grid points (for an organisation inside a building).
std::string nodeAt(int id, LonLat p, std::initializer_list<Tag> tags) {
    char head[128];
    // The same element format as `node`, but at a free position instead of a grid point.
    std::snprintf(head, sizeof head, "<node id=\"%d\" lat=\"%.7f\" lon=\"%.7f\">", id, p.lat,
                  p.lon);
    return head + tagsXml(tags) + "</node>";
}

std::string way(int id, std::initializer_list<int> refs, std::initializer_list<Tag> tags) {
    std::string x = "<way id=\"" + std::to_string(id) + "\">";
    // The references are written in order and are not checked against the file's nodes, so a test
    // can point a way at nodes that do not exist.
    for (int r : refs)
        x += "<nd ref=\"" + std::to_string(r) + "\"/>";
    return x + tagsXml(tags) + "</way>";
}

std::string osm(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">" + body + "</osm>";
}

// Parses and imports with the given area code. A failure at either step is reported with its
// message, so the test name shows which step went wrong.
OsmImport import(const std::string& body, const std::string& areaCode = "8442") {
    auto data = readOsmXml(osm(body));
    EXPECT_TRUE(data) << (data ? "" : data.error().message);
    auto imported = importOsm(*data, {"fixture.osm", areaCode, ""});
    EXPECT_TRUE(imported) << (imported ? "" : imported.error().message);
    return std::move(*imported);
}

int dropped(const OsmImport& r, const char* reason) {
    for (const auto& [name, count] : r.report.dropped)
        if (name == reason) return count;
    return 0;
}

std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}

const edition::Street& street(const edition::City& city, const char* utf8) {
    for (const auto& s : city.streets)
        if (s.name == cp1251::fromUtf8(utf8)) return s;
    // An unknown street records a failure and returns a static empty Street, so the caller's
    // checks can still run.
    ADD_FAILURE() << "no street " << utf8;
    static edition::Street none;
    return none;
}

// A square building on grid nodes a, a+1, a+11, a+10.
std::string building(int wayId, int a, std::initializer_list<Tag> tags) {
    // The ring is closed by repeating the first node. For a=11 it runs 11, 12, 22, 21, 11.
    return node(a) + node(a + 1) + node(a + 11) + node(a + 10) +
           way(wayId, {a, a + 1, a + 11, a + 10, a}, tags);
}

TEST(OsmImport, AStreetWaySplitsIntoTheRunsOfItsResolvedNodes) {
    // Nodes 3 and 6 are not in the file; 7 stands alone between two missing ones.
    const auto r = import(node(1) + node(2) + node(4) + node(5) + node(7) +
                          way(100, {1, 2, 3, 4, 5, 6, 7, 8},
                              {{"highway", "residential"}, {"name", "Садовая улица"}}) +
                          way(101, {30, 31}, {{"highway", "service"}, {"name", "Пустая улица"}}));
    const auto& s = street(r.city, "Садовая улица");
    ASSERT_EQ(s.segments.size(), 2u);
    EXPECT_EQ(s.segments[0].line.size(), 2u);
    EXPECT_EQ(s.segments[1].line.size(), 2u);
    EXPECT_EQ(dropped(r, drop::StreetPieceShort), 1);    // node 7 alone
    EXPECT_EQ(dropped(r, drop::StreetWayUnresolved), 1); // no node of way 101 at all
    EXPECT_EQ(r.city.streets.size(), 1u);                // a way with no point adds no street
    for (const auto& seg : s.segments)
        EXPECT_GE(seg.object, 0);
}

TEST(OsmImport, AnIncompleteOutlineDropsItsBuildingAndCountsItByReason) {
    // Way 200 is complete. Way 201 lacks node 41, so it is dropped as an incomplete addressed
    // building. Way 202 lacks nodes 61 and 62 and has no address, so it is dropped under the plain
    // building reason.
    const auto r = import(
        building(
            200, 11,
            {{"building", "yes"}, {"addr:street", "Садовая улица"}, {"addr:housenumber", "1"}}) +
        node(31) + node(32) + node(42) + // 41 is missing
        way(201, {31, 32, 42, 41, 31},
            {{"building", "yes"}, {"addr:street", "Садовая улица"}, {"addr:housenumber", "3"}}) +
        node(51) + node(52) + way(202, {51, 52, 62, 61, 51}, {{"building", "garages"}}));
    ASSERT_EQ(r.city.buildings.size(), 1u);
    EXPECT_EQ(u8(r.city.buildings[0].address.house), "1");
    EXPECT_EQ(r.report.addressedBuildings, 2);
    EXPECT_EQ(r.report.addressedBuildingsKept, 1);
    EXPECT_EQ(dropped(r, drop::AddressedBuildingIncomplete), 1);
    EXPECT_EQ(dropped(r, drop::BuildingIncomplete), 1);
    ASSERT_TRUE(r.city.source);
    EXPECT_EQ(r.city.source->dropped, r.report.dropped); // the provenance records the drops
}

TEST(OsmImport, AStreetKnownOnlyFromAddressesKeepsItsHousesWithoutSegments) {
    // "12;14" gives the building a first and a second address on the same street. The street gets
    // one house per number, even though no way names it.
    const auto r = import(building(200, 11,
                                   {{"building", "apartments"},
                                    {"addr:street", "Тихий переулок"},
                                    {"addr:housenumber", "12;14"},
                                    {"building:levels", "5"},
                                    {"addr:postcode", "400011"}}));
    const auto& s = street(r.city, "Тихий переулок");
    EXPECT_TRUE(s.segments.empty());
    ASSERT_EQ(s.houses.size(), 2u); // both numbers of the building, in order
    const auto& b = r.city.buildings[0];
    EXPECT_EQ(u8(b.address.house), "12");
    EXPECT_EQ(u8(b.second.house), "14");
    EXPECT_EQ(b.second.street, b.address.street);
    EXPECT_EQ(b.floors, 5);
    EXPECT_EQ(b.postcode, "400011");
    EXPECT_EQ(u8(b.purpose), "Ж");
    EXPECT_EQ(u8(b.description), "Жилой дом");
}

TEST(OsmImport, ALongStreetNameIsCutAndSpelledAlikeInMapGazetteerAndDirectory) {
    const char* name = "Улица имени Героев Сталинградской битвы и обороны"; // 49 bytes in CP1251
    const auto r = import(
        node(1) + node(2) + way(100, {1, 2}, {{"highway", "primary"}, {"name", name}}) +
        building(200, 11, {{"building", "yes"}, {"addr:street", name}, {"addr:housenumber", "7"}}) +
        nodeAt(300, {44.4505, 48.6604}, {{"shop", "bakery"}, {"name", "Каравай"}}));
    ASSERT_EQ(r.city.streets.size(), 1u); // the way and the address name one street
    const auto& s = r.city.streets[0];
    // Cut at 40 bytes, which ends in a blank here: the blank goes too.
    EXPECT_EQ(u8(s.name), "Улица имени Героев Сталинградской битвы");
    EXPECT_EQ(s.dictName, cp1251::toUpper(s.name));
    EXPECT_EQ(s.houses.size(), 1u);
    ASSERT_TRUE(r.city.directory);
    ASSERT_EQ(r.city.directory->streets.size(), 1u);
    EXPECT_EQ(r.city.directory->streets[0].name, s.name);
    ASSERT_EQ(r.report.notes.size(), 1u);
    // The note names the street as given in full, before the cut.
    EXPECT_NE(r.report.notes[0].find(name), std::string::npos);
}

TEST(OsmImport, AnOrganisationTakesItsOwnAddressElseTheBuildingsElseNone) {
    const auto r = import(
        building(200, 11,
                 {{"building", "retail"},
                  {"addr:street", "Садовая улица"},
                  {"addr:housenumber", "5А"}}) +
        nodeAt(300, {44.4515, 48.66105}, {{"shop", "florist"}, {"name", "Ромашка"}}) + // inside
        nodeAt(301, {44.4515, 48.66105},
               {{"amenity", "cafe"},
                {"name", "Уют"},
                {"addr:street", "Мирная улица"},
                {"addr:housenumber", "2к1"}}) +
        nodeAt(302, {44.4580, 48.6650}, {{"shop", "kiosk"}, {"name", "Пресса"}})); // in no building
    ASSERT_TRUE(r.city.directory);
    const auto& d = *r.city.directory;
    ASSERT_EQ(d.organisations.size(), 3u);
    ASSERT_EQ(d.addresses.size(), 3u);
    // Street ids are 1-based into the directory's streets; 0 means no street.
    auto streetName = [&](std::int64_t id) {
        return id > 0 ? u8(d.streets.at(static_cast<std::size_t>(id - 1)).name) : std::string();
    };
    EXPECT_EQ(streetName(d.addresses[0].streetId), "Садовая улица");
    EXPECT_EQ(u8(d.addresses[0].house), "5а"); // as the building's coded address writes it
    EXPECT_EQ(streetName(d.addresses[1].streetId), "Мирная улица");
    EXPECT_EQ(u8(d.addresses[1].house), "2 к1");
    // Node 302 lies in no building and has no address of its own, so its address row has street 0
    // and an empty house.
    EXPECT_EQ(d.addresses[2].streetId, 0);
    EXPECT_EQ(d.addresses[2].house, "");
    EXPECT_EQ(r.report.organisations, 3);
    EXPECT_EQ(r.report.organisationsKept, 3);
}

TEST(OsmImport, AnOrganisationCarriesItsPhonesSiteMailHoursAndRubric) {
    const auto r = import(nodeAt(300, {44.4515, 48.6604},
                                 {{"shop", "outpost"},
                                  {"name", "Пункт выдачи"},
                                  {"phone", "+7 (8442) 52-65-63; +7 800 2013612"},
                                  {"contact:phone", "+7 844 2526563"},
                                  {"contact:website", "https://example.ru"},
                                  {"email", "a@example.ru"},
                                  {"opening_hours", "Mo-Fr 09:00-18:00"}}) +
                          nodeAt(301, {44.4525, 48.6604}, {{"shop", "yes"}, {"name", "Лавка"}}));
    const auto& d = *r.city.directory;
    const auto& o = d.organisations[0];
    EXPECT_EQ(o.www, "https://example.ru");
    EXPECT_EQ(o.email, "a@example.ru");
    EXPECT_EQ(u8(o.note), "Часы работы: Mo-Fr 09:00-18:00");
    std::vector<std::string> phones;
    for (const auto& p : d.phones)
        if (p.contactId == o.id) phones.push_back(p.number);
    // "+7 (8442) 52-65-63" and "+7 844 2526563" both give the digits 78442526563, so they are kept
    // once. With area code 8442 that number is stored as the local 526563, while the other number
    // stays as written.
    EXPECT_EQ(phones, (std::vector<std::string>{"526563", "+7 800 2013612"})); // one of each
    // The unmapped "shop=yes" lands in the catch-all rubric, the tag among its key words.
    ASSERT_EQ(d.rubrics.size(), 2u);
    EXPECT_EQ(u8(d.rubrics[0].name), "Пункты выдачи заказов");
    EXPECT_EQ(u8(d.rubrics[1].name), "Прочие организации");
    EXPECT_NE(d.rubrics[1].keywords.find("shop=yes"), std::string::npos);
    // One rubric link for each of the two organisations.
    EXPECT_EQ(d.rubricLinks.size(), 2u);
}

TEST(OsmImport, PositionsLandWhereTheGpsModulePlacesAFixInTheZoneOfTheCentre) {
    const auto r =
        import(node(1) + node(2) + node(99) +
               way(100, {1, 2}, {{"highway", "residential"}, {"name", "Садовая улица"}}));
    ASSERT_TRUE(r.city.source);
    const auto& s = *r.city.source;
    // Zone from the data's centre longitude: floor((44.45 + 180) / 6) + 1 = floor(37.41) + 1 = 38.
    EXPECT_EQ(s.utmZone, 38);
    geo::TkvProjectionUTM utm;
    utm.SetZone(38);
    auto grid = [&](int id) {
        const LonLat p = gridPoint(id);
        return utm.Forward({p.lon * std::numbers::pi / 180, p.lat * std::numbers::pi / 180, 0});
    };
    // a and b: the least easting and the greatest northing of the data (its nodes and the
    // corners of its box, whose north-west corner is node 91's place), rounded outwards to a
    // kilometre.
    EXPECT_EQ(s.offsetEasting, std::floor(grid(1).X / 1000) * 1000);
    EXPECT_EQ(s.offsetNorthing, std::ceil(std::max(grid(91).Y, grid(99).Y) / 1000) * 1000);
    const auto& p = street(r.city, "Садовая улица").segments[0].line[1];
    // A position is (E − offsetEasting, offsetNorthing − N). The outward rounding to a kilometre
    // makes both values positive.
    EXPECT_NEAR(p.x, grid(2).X - s.offsetEasting, 1e-3);
    EXPECT_NEAR(p.y, -(grid(2).Y - s.offsetNorthing), 1e-3);
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
}

TEST(OsmImport, TheBoxIsTheWholeCityAndTheDataDateTheMapsDate) {
    const std::string file =
        "<?xml version=\"1.0\"?>\n<!-- <bbox value=\"44.449,48.659,44.461,48.668\"/> -->\n"
        "<osm version=\"0.6\"><meta osm_base=\"2024-06-14T13:07:54Z\"/>" +
        node(1, {{"addr:city", "Волгоград"}}) + node(2) + "</osm>";
    // The box comes from the commented bbox line, and the date is the day part of `osm_base`.
    auto data = readOsmXml(file);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->box);
    EXPECT_DOUBLE_EQ(data->box->minLon, 44.449);
    EXPECT_DOUBLE_EQ(data->box->maxLat, 48.668);
    EXPECT_EQ(data->date, "2024-06-14");
    // Empty options are accepted here: the import needs positions, not a file name or an area
    // code.
    auto r = importOsm(*data, {});
    ASSERT_TRUE(r);
    const auto& whole = r->city.areas.at(0);
    EXPECT_EQ(whole.classCode, 22);
    EXPECT_EQ(u8(whole.name), "Волгоград");
    // The whole-city area is the box's four corners, and its name is the `addr:city` value found
    // on node 1.
    EXPECT_EQ(whole.outline.size(), 4u);
    EXPECT_EQ(r->city.mapDate, 45457.0); // 14 June 2024 in days since 30 December 1899
    EXPECT_EQ(r->city.source->date, "2024-06-14");
}

TEST(OsmImport, StopsOfOneNameNearbyAreOneStopAndARouteKeepsItsResolvedLegs) {
    const auto r = import(
        node(1, {{"public_transport", "stop_position"}, {"name", "Ельшанка"}}) +
        node(2, {{"railway", "tram_stop"}, {"name", "Ельшанка"}}) + // 75 m away: the same
        node(9, {{"highway", "bus_stop"}, {"name", "Ельшанка"}}) +  // 600 m away: another
        node(5, {{"highway", "bus_stop"}}) +                        // no name
        node(3) + node(4) + way(100, {1, 3, 4, 6}, {{"railway", "rail"}}) +
        "<relation id=\"500\"><member type=\"node\" ref=\"2\" role=\"stop\"/>"
        "<member type=\"node\" ref=\"77\" role=\"stop\"/>"
        "<member type=\"way\" ref=\"100\" role=\"\"/><member type=\"way\" ref=\"101\" role=\"\"/>"
        "<tag k=\"type\" v=\"route\"/><tag k=\"route\" v=\"train\"/>"
        "<tag k=\"name\" v=\"Электропоезд: Южная =&gt; Волжский\"/></relation>");
    ASSERT_EQ(r.city.stops.size(), 2u);
    EXPECT_EQ(u8(r.city.stops[0].name), "Ельшанка");
    EXPECT_EQ(u8(r.city.stops[1].name), "Ельшанка (2)");
    EXPECT_EQ(dropped(r, drop::StopUnnamed), 1);
    ASSERT_EQ(r.city.routes.size(), 1u);
    const auto& route = r.city.routes[0];
    EXPECT_EQ(route.kind, edition::RouteKind::Train);
    EXPECT_EQ(route.stops, std::vector<int>{0});
    // Way 100 keeps the run of nodes 1, 3, 4, since node 6 is missing, which gives three points.
    // Stop member 77 and way 101 are not in the file and are passed over, so the route has one
    // stop and one leg.
    ASSERT_EQ(route.legs.size(), 1u); // way 101 is not in the file; node 6 is missing
    EXPECT_EQ(route.legs[0].line.size(), 3u);
    EXPECT_EQ(r.city.stops[0].routes, std::vector<int>{0});
}

TEST(OsmImport, ADataSetWithoutPositionsIsRefused) {
    // The way's nodes are absent, so the data has no position, and the import fails with error
    // code 1.
    auto data = readOsmXml(osm(way(100, {1, 2}, {{"highway", "residential"}})));
    ASSERT_TRUE(data);
    auto r = importOsm(*data, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, 1);
}

TEST(OsmImport, ABrokenFileIsAnErrorNotACrash) {
    // A truncated document and a missing file both come back as errors instead of data.
    EXPECT_FALSE(readOsmXml("<osm version=\"0.6\"><node id=\"1\" lat=\"48\""));
    EXPECT_FALSE(readOsmFile("/nonexistent/file.osm"));
}

} // namespace
} // namespace kalvor::osm

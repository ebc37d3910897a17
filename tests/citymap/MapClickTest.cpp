// SPDX-License-Identifier: MIT
// A click on the city map without its window: which object a click chooses, what each class
// does, and the look rules (scale limits, logos).
#include "citymap/MapClick.h"

#include "TempDir.h"
#include "directory/OrgSearch.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/SideFileWriter.h"
#include "map/MapFixture.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>

namespace kalvor::test {
namespace {

using citymap::TClickBranch;

map::TORXMapObjectMem ofClass(std::int32_t cls) {
    map::TORXMapObjectMem o;
    o.Class = cls;
    o.SetPoints(map::cPolygon, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    return o;
}

TEST(MapClickRanking, LogoThenMarkerThenStopThenBuildingThenStreetThenAnyFirstAmongEquals) {
    struct Row {
        std::vector<std::int32_t> classes; // the candidates' classes, in candidate order
        int chosen;                        // position among them
    } rows[] = {
        {{1, 2}, 1},        // a stop over a building
        {{2, 1}, 0},        // whatever the order
        {{1, 31}, 1},       // a rubric marker over a building
        {{31, 32, 2}, 1},   // a logo over a marker
        {{3, 1}, 1},        // a building over a street line
        {{8, 3}, 1},        // a street line over an area
        {{8, 22, 30}, 0},   // other classes: the first found
        {{1, 1, 1}, 0},     // equal ranks: the first found
        {{0, 24, 1, 1}, 2}, // the first building
        {{}, -1},           // nothing hit
    };
    for (const Row& row : rows) {
        map::TOrxMapList objects;
        std::vector<int> candidates;
        for (std::int32_t cls : row.classes) {
            candidates.push_back(static_cast<int>(objects.size()));
            objects.push_back(ofClass(cls));
        }
        EXPECT_EQ(citymap::ChooseClicked(objects, candidates), row.chosen)
            << ::testing::PrintToString(row.classes);
    }
    map::TOrxMapList one;
    one.push_back(ofClass(1));
    const int outside[] = {7, -1, 0};
    EXPECT_EQ(citymap::ChooseClicked(one, outside), 0); // indices past the list are skipped
}

// The five-organisation directory and a map whose buildings carry its addresses: a corner
// building (Ленина 10 and Садовая 7А) and Мира 5/1.
struct ClickCity {
    ClickCity() {
        writeCityKmap(dir.path(), fiveOrganisations());
        EXPECT_TRUE(db.open(dir / "City.kmap", dir.path()));
        // The street list gives the directory's spelling to the map's upper-case names.
        EXPECT_TRUE(gazetteer::writeTextListFile(
            dir / "Houses.kdb", {{cp("Ленина"), {}}, {cp("Мира"), {}}, {cp("Садовая"), {}}}));
        gazetteer.load(gazetteer::gazetteerPaths(dir.path()));
        fx.building("Ленина", "10", {0, 0, 40, 30}, "Садовая", "7А");
        fx.building("Мира", "5/1", {100, 0, 140, 30});
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        view.View().RestoreView(100, 0, 0);
        click.Search = &search;
        click.EmptyCriteria = [this] { calls.push_back("empty criteria"); };
        click.ShowOrganisationPage = [this] { calls.push_back("organisations"); };
        click.HideBalloon = [this] { calls.push_back("hide balloon"); };
        click.ShowBalloon = [this](const gazetteer::TBalloon& b, float, float) {
            calls.push_back("balloon " + cp1251::toUtf8(b.title));
        };
    }
    citymap::TClickOutcome at(std::vector<int> candidates) {
        calls.clear();
        return click.Click(candidates);
    }
    TempDir dir;
    directory::TDataBase db;
    MapFixture fx;
    gazetteer::TGazetteer gazetteer;
    render::TMapView view;
    citymap::TtrCityMap city{view};
    directory::TOrgSearch search{db, nullptr, &city.Markers()};
    gazetteer::TSelection selection;
    citymap::TMapClick click{city, gazetteer, selection};
    std::vector<std::string> calls;
};

TEST(MapClickBuilding, ACornerBuildingListsBothAddressesAndIsLit) {
    ClickCity c;
    const auto out = c.at({0});
    EXPECT_EQ(out.Branch, TClickBranch::Building);
    EXPECT_EQ(c.search.currentStatement(),
              directory::sql::addressSearchTwo(directory::MatchMode::Contains, cp("Ленина"), "10",
                                               cp("Садовая"), cp("7А")));
    std::vector<std::int64_t> listed;
    for (const auto& e : c.search.list())
        listed.push_back(e.contactId);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_EQ(c.search.listTitle(), cp("Адрес: Ленина, 10"));
    EXPECT_EQ(c.selection.kind, gazetteer::SelectionKind::Building);
    EXPECT_EQ(c.selection.street2, cp("Садовая"));
    EXPECT_EQ(c.selection.located, 0);
    EXPECT_EQ(c.city.Highlighted(), std::vector<int>{0});
    ASSERT_EQ(c.city.HouseLights().Count(), 1);
    EXPECT_EQ(c.city.HouseLights().Items(0).Code, 30);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"hide balloon", "balloon Строение",
                                                 "empty criteria", "organisations"}));

    // One address: the second alternative is empty and the statement has one.
    c.at({1});
    EXPECT_EQ(c.search.currentStatement(),
              directory::sql::addressSearch(directory::MatchMode::Contains, cp("Мира"), "5/1"));
    EXPECT_EQ(c.city.HouseLights().Count(), 1); // the lights follow the click
    EXPECT_EQ(c.city.Highlighted(), std::vector<int>{1});
}

TEST(MapClickMarker, AMarkerOverABuildingIsShownSelectedAndListsItsAddressInTheRubric) {
    ClickCity c;
    ASSERT_TRUE(c.search.searchByRubric(cp("Аптеки"), directory::MatchMode::Exact));
    citymap::TtrLightManager& markers = c.city.RubricMarkerLights();
    ASSERT_GE(markers.Count(), 2);
    const int first = markers.Items(0).FindOwnObject();
    const auto out = c.at({0, first});
    EXPECT_EQ(out.Branch, TClickBranch::Marker);
    EXPECT_EQ(markers.Items(0).IconName, "RMARKER_SEL");
    EXPECT_NE(c.search.currentStatement().find(cp("Аптеки")), std::string::npos);
    EXPECT_EQ(c.calls.back(), "organisations");

    // The next marker takes the selection; a building click gives it back to the first.
    c.at({markers.Items(1).FindOwnObject()});
    EXPECT_EQ(markers.Items(0).IconName, "RMARKER");
    EXPECT_EQ(markers.Items(1).IconName, "RMARKER_SEL");
    c.at({0});
    EXPECT_EQ(markers.Items(1).IconName, "RMARKER");
}

TEST(MapClickStreet, ALinePastTheSegmentStorageShowsNothing) {
    ClickCity c;
    map::TORXMapObjectMem line = ofClass(3);
    line.SetExtra(std::vector<std::uint8_t>(51, 0));
    line.Extra[2] = 5; // position 5 of an empty storage
    c.view.Map().Objects.push_back(std::move(line));
    const int index = static_cast<int>(c.view.Map().Objects.size()) - 1;
    const auto out = c.at({index});
    EXPECT_EQ(out.Branch, TClickBranch::Street);
    EXPECT_FALSE(out.Balloon);
    EXPECT_EQ(c.selection.kind, gazetteer::SelectionKind::Nothing);
    EXPECT_TRUE(c.city.Highlighted().empty());
}

TEST(MapClickLogo, AnOrganisationsLogoListsItAndAnAddressOnlyLogoOpensTheAddress) {
    ClickCity c;
    std::string opened;
    c.click.OpenAddress = [&](const std::string& a) { opened = a; };
    c.view.Map().Objects.push_back(ofClass(32));
    c.view.Map().Objects.back().ID = 900;
    const int logo = static_cast<int>(c.view.Map().Objects.size()) - 1;
    citymap::TLogoInfo info;
    c.click.LogoOf = [&](std::int32_t id) {
        return id == 900 ? std::optional(info) : std::nullopt;
    };
    info.ContactId = 2;
    c.at({0, logo});
    EXPECT_EQ(c.search.currentStatement(), directory::sql::showOrganisation(2));
    info.ContactId = -1;
    info.Address = "http://example.org/";
    c.at({logo});
    EXPECT_EQ(opened, "http://example.org/");
}

TEST(MapLook, LogosFollowTheirRules) {
    const std::int64_t marked[] = {7};
    struct Row {
        citymap::TLogoInfo logo;
        bool shown;
        std::int64_t rubric;
        double scale;
        bool visible;
    } rows[] = {
        {{.MinScale = 400}, true, 1, 400, false}, // hidden at its minimum scale
        {{.MinScale = 400}, true, 1, 401, true},  // shown above it
        {{}, false, 1, 100, false},               // logos switched off
        {{.ContactId = 7, .WithOrganisation = true}, true, 1, 100, true},
        {{.ContactId = 8, .WithOrganisation = true}, true, 1, 100, false},
        {{.Rubrics = ":12:15:"}, true, 15, 100, true},
        {{.Rubrics = ":12:15:"}, true, 1, 100, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(citymap::LogoVisible(r.logo, r.shown, marked, r.rubric, r.scale), r.visible)
            << r.logo.MinScale << " " << r.logo.Rubrics << " at " << r.scale;
}

TEST(MapLook, ScaleChangesStayInTheEditionsRangeAndSetTheLineTolerance) {
    MapFixture fx;
    fx.building("Мира", "1", {0, 0, 10, 10});
    render::TMapView view;
    view.Map() = fx.data();
    view.MapReplaced();
    view.Resize(400, 300);
    citymap::TtrCityMap city(view);
    citymap::TCityMapLook look(city);
    view.OnChangeScale = [&] { look.ScaleChanged(); };
    view.View().SetScale(1000);
    EXPECT_EQ(view.View().Scale(), 400);
    EXPECT_EQ(view.Options().ZoneFindLine, 100);
    view.View().SetScale(1);
    EXPECT_DOUBLE_EQ(view.View().Scale(), 1.86);
    EXPECT_EQ(view.Options().ZoneFindLine, 0);
    view.View().SetScale(50);
    EXPECT_EQ(view.Options().ZoneFindLine, 13); // 12.5 rounds up

    // Rubric markers leave the picture and the hit tests through the class filter.
    map::TORXMapObjectMem marker = ofClass(31);
    EXPECT_TRUE(look.Filtered(marker));
    look.SetMarkersShown(false);
    EXPECT_FALSE(look.Filtered(marker));
    EXPECT_FALSE(view.Lookup().PassesFilter(marker));
    EXPECT_FALSE(look.Filtered(ofClass(32))); // a logo nobody knows
}

} // namespace
} // namespace kalvor::test

// SPDX-License-Identifier: MIT
#include "gazetteer/AddressLocator.h"
#include "TempDir.h"
#include "gazetteer/BuildingExtra.h"
#include "gazetteer/ListFilter.h"
#include "gazetteer/SelectionDisplay.h"
#include "platform/Cp1251.h"
#include "support/gazetteer/GazetteerFixture.h"
#include "support/gazetteer/RecordingLocateMap.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

using test::cp;

// Each test gets a fresh temporary folder holding the small gazetteer, a map that records every
// call as text, and a locator wired to both. The four callbacks append short labels to events or
// messages, so tests can check what was signalled and in what order.
class Locator : public ::testing::Test {
protected:
    Locator() {
        gazetteer.load(test::writeSmallGazetteer(dir.path()));
        // Each pair is an object index and an object ID, and the pair at position n belongs to the
        // nth area name. Filling the list here means these tests need no map pass.
        gazetteer.areaObjects() = {{0, 100}, {1, 101}, {2, 102}};
        locator.Events.SelectionChanged = [this] { events.push_back("display"); };
        locator.Events.ShowMapTab = [this] { events.push_back("map tab"); };
        locator.Events.RemoveRouteHighlight = [this] { events.push_back("route off"); };
        locator.Events.Message = [this](const std::string& m) { messages.push_back(m); };
    }
    test::TempDir dir;
    TGazetteer gazetteer;
    test::RecordingLocateMap map;
    // Members are built in declaration order, and the locator is built from references to the
    // gazetteer and the map, so it must stay declared after both.
    TAddressLocator locator{gazetteer, map};
    std::vector<std::string> events, messages;
};

TEST_F(Locator, ShowStreetBlinksAndCentresItsSegments) {
    // The look-up ignores case: the upper-case request still finds the street, and the selection
    // takes the street list's own spelling.
    EXPECT_TRUE(locator.ShowStreet(cp("ЛЕНИНА УЛ.")));
    // The street's segments are objects 3 and 4. They are shown first and then blinked, in one
    // call each that takes the whole set.
    EXPECT_EQ(map.calls, (std::vector<std::string>{"show 3 4", "blink 3 4"}));
    EXPECT_EQ(locator.Selection().kind, SelectionKind::Street);
    EXPECT_EQ(locator.Selection().street, cp("Ленина ул."));
    // For a street, the route highlight goes first, then the display is refreshed, and the map tab
    // is raised last.
    EXPECT_EQ(events, (std::vector<std::string>{"route off", "display", "map tab"}));
}

TEST_F(Locator, AStreetWithoutSegmentsClearsTheSelectionSilently) {
    // A building selection is planted first, so the test proves that the failed look-up clears it
    // rather than leaving it untouched.
    locator.Selection().kind = SelectionKind::Building;
    locator.Selection().street = cp("Мира пр-т");
    EXPECT_FALSE(locator.ShowStreet(cp("Новая ул.")));
    // With no segments to show, the map only receives "hide" and "stop", and no message is raised,
    // unlike the unknown house below.
    EXPECT_EQ(map.calls, (std::vector<std::string>{"hide", "stop"}));
    EXPECT_EQ(locator.Selection().kind, SelectionKind::Nothing);
    EXPECT_TRUE(locator.Selection().street.empty());
    EXPECT_TRUE(messages.empty());
}

// A corner building asked for by its second street shows that street first, in the balloon
// and in the selection, with the street list's spelling.
TEST_F(Locator, ACornerBuildingFoundByItsSecondStreet) {
    // The extension gives the balloon its facts: area 1 is the second area name, and a height of
    // 4.8 rounds to 2 floors.
    TBuildingExtra e;
    e.purpose = cp("Ж")[0];
    e.area = 1;
    map.addBuilding(20, {"", cp("ЛЕНИНА УЛ."), "1", cp("МИРА ПР-Т"), "4/1"}, e, 4.8f);
    // The count is set one past object 20, so index 20 lies within the map's objects.
    map.count = 21;
    // The request uses the second street, in lower case, with both flags set, so the balloon and
    // the light are both expected.
    EXPECT_TRUE(locator.ShowHouse(cp("мира пр-т"), "4/1", true, true));
    const auto& s = locator.Selection();
    EXPECT_EQ(s.kind, SelectionKind::Building);
    EXPECT_EQ(s.street, cp("Мира пр-т"));
    EXPECT_EQ(s.house, "4/1");
    EXPECT_EQ(s.street2, cp("Ленина ул."));
    EXPECT_EQ(s.house2, "1");
    // The order is select, blink, show, then the balloon, which starts with the requested address.
    // The lights are cleared before one light is added, labelled "street, house" and carrying the
    // object index.
    EXPECT_EQ(map.calls, (std::vector<std::string>{
                             "select 20", "blink 20", "show 20",
                             "balloon 20 Мира пр-т, 4/1\nЛенина ул., 1\n---------------------\n"
                             "Район: Центральный\nМакс. этажность: 2\nНазначение: Жилой дом",
                             "lights off", "light Мира пр-т, 4/1 20"}));
    // For a house, the map tab comes before the display refresh, which is the reverse of
    // ShowStreet.
    EXPECT_EQ(events, (std::vector<std::string>{"route off", "map tab", "display"}));

    // Without the flags: no balloon, no light.
    map.calls.clear();
    // Asked by its first street, the building keeps that street as street and moves the other one
    // to street2.
    EXPECT_TRUE(locator.ShowHouse(cp("Ленина ул."), "1", false, false));
    EXPECT_EQ(map.calls, (std::vector<std::string>{"select 20", "blink 20", "show 20"}));
    EXPECT_EQ(locator.Selection().street, cp("Ленина ул."));
    EXPECT_EQ(locator.Selection().street2, cp("Мира пр-т"));
}

TEST_F(Locator, AnUnknownHouseIsReportedThroughTheInjectedReporter) {
    // House 5а is not on Ленина ул. The message puts the address on its own indented line between
    // two fixed sentences.
    EXPECT_FALSE(locator.ShowHouse(cp("Ленина ул."), cp("5а"), true, true));
    EXPECT_EQ(messages, std::vector<std::string>{"Не удалось найти на карте указанный адрес:\n"
                                                 "    Ленина ул., 5а\n\n"
                                                 "Приносим свои извинения за доставленные "
                                                 "неудобства."});
    // A failed house look-up clears the map exactly as a street without segments does.
    EXPECT_EQ(map.calls, (std::vector<std::string>{"hide", "stop"}));
    EXPECT_EQ(locator.Selection().kind, SelectionKind::Nothing);
}

// Area polygons are found through the gazetteer's area object list, which need not start at
// object 0 nor follow the area list's line numbers.
TEST_F(Locator, ShowAreaTakesTheAreaObjectListNotObjectN) {
    // Центральный is area 1, so its polygon is object 7, taken from the pair's index and not from
    // the area's position. Северный's index of -1 marks it as having no polygon.
    gazetteer.areaObjects() = {{9, 100}, {7, 101}, {-1, 102}};
    EXPECT_TRUE(locator.ShowArea(cp("центральный")));
    EXPECT_EQ(map.calls, (std::vector<std::string>{"select 7", "show 7"}));
    EXPECT_EQ(locator.Selection().kind, SelectionKind::Area);
    EXPECT_EQ(locator.Selection().area, cp("Центральный"));

    map.calls.clear();
    // The locator refuses three cases here: a negative index, a name missing from the area list,
    // and an area position past the end of the object list.
    EXPECT_FALSE(locator.ShowArea(cp("Северный")));  // its polygon was removed
    EXPECT_FALSE(locator.ShowArea(cp("Восточный"))); // not in the list
    gazetteer.areaObjects().resize(1);
    EXPECT_FALSE(locator.ShowArea(cp("Центральный"))); // fewer polygons than names
    EXPECT_TRUE(map.calls.empty());
    // A refused request leaves the map untouched and keeps the previous selection.
    EXPECT_EQ(locator.Selection().area, cp("Центральный"));
}

// For a class 3 line, bytes 2 and 3 of its extension hold a little-endian position in the
// gazetteer's street list. Position 1 gives the second name. Position 3 is one past the three-name
// list, and 0xFFFF is far past it; both give an empty string.
TEST(StreetOfSegment, APositionPastTheStorageGivesNoStreet) {
    test::TempDir dir;
    TGazetteer g;
    g.load(test::writeSmallGazetteer(dir.path()));
    map::TORXMapObjectMem line;
    line.Class = 3;
    EXPECT_EQ(streetOfSegment(g, line), ""); // no extension record
    // The record is 51 zero bytes; only the two position bytes change from row to row.
    std::vector<std::uint8_t> e(51, 0);
    for (auto [position, street] :
         {std::pair{1, "Мира пр-т"}, {2, "Садовая ул."}, {3, ""}, {0xFFFF, ""}}) {
        e[2] = static_cast<std::uint8_t>(position & 0xFF);
        e[3] = static_cast<std::uint8_t>(position >> 8);
        line.SetExtra(e);
        EXPECT_EQ(cp1251::toUtf8(streetOfSegment(g, line)), street) << position;
    }
}

// filterList keeps every entry that contains the typed text, ignoring case. Its selected value is
// the place, within the kept entries, of the first entry that begins with the text, or -1 if none
// does. For "н", the kept entries are Лесная, Лермонтова and Новолесная, and only Новолесная
// begins with н, so selected is 2.
TEST(ListFilter, TypingFiltersByContainedTextAndSelectsTheFirstThatBeginsWithIt) {
    const auto streets = test::cp1251List(
        {"Береговая ул.", "Лесная ул.", "Лермонтова ул.", "Новолесная ул.", "Мира пр-т"});
    struct Row {
        const char* text;
        std::vector<std::string_view> kept;
        int selected;
    } rows[] = {
        {"лес", {"Лесная ул.", "Новолесная ул."}, 0},
        {"ЛЕР", {"Лермонтова ул."}, 0},
        {"ная", {"Лесная ул.", "Новолесная ул."}, -1}, // contained, never at the start
        {"овол", {"Новолесная ул."}, -1},
        {"н", {"Лесная ул.", "Лермонтова ул.", "Новолесная ул."}, 2},
        {"ъъъ", {}, -1},
    };
    for (const auto& r : rows) {
        const auto f = filterList(cp(r.text), streets);
        StringList kept;
        for (auto k : r.kept)
            kept.push_back(cp(k));
        EXPECT_EQ(f.entries, kept) << r.text;
        EXPECT_EQ(f.selected, r.selected) << r.text;
    }
    // Empty text keeps the whole list.
    EXPECT_EQ(filterList("", streets).entries, streets);
    // streetsContaining applies the same case-free containment test but picks no entry.
    EXPECT_EQ(streetsContaining(cp("ЛЕСН"), streets),
              test::cp1251List({"Лесная ул.", "Новолесная ул."}));
    EXPECT_EQ(streetsContaining("", streets), streets);
}

// The values shown depend on the selection kind, and on whether a street and a house are set.
TEST(SelectionDisplay, EachKindShowsItsPictureCaptionAndValues) {
    TSelection s;
    s.kind = SelectionKind::Building;
    auto d = selectionDisplay(s);
    EXPECT_EQ(d.picture, 4);
    EXPECT_EQ(d.caption, "Строение:");
    EXPECT_EQ(d.value, "< без адреса >");
    EXPECT_FALSE(d.valueLink);
    EXPECT_FALSE(d.infoShown);
    s.street = cp("Мира пр-т");
    d = selectionDisplay(s);
    // With a street set, the value becomes a link, and a comma is added because the house follows
    // as the info part.
    EXPECT_EQ(d.value, "Мира пр-т,");
    EXPECT_TRUE(d.valueLink);
    EXPECT_EQ(d.info, "< без номера >");
    EXPECT_FALSE(d.infoLink);
    s.house = "4/1";
    d = selectionDisplay(s);
    EXPECT_EQ(d.info, "4/1");
    EXPECT_TRUE(d.infoLink);

    s.kind = SelectionKind::Street;
    d = selectionDisplay(s);
    EXPECT_EQ(d.picture, 15);
    EXPECT_EQ(d.caption, "Улица:");
    EXPECT_EQ(d.value, "Мира пр-т");
    EXPECT_FALSE(d.infoShown);
    s.kind = SelectionKind::Stop;
    d = selectionDisplay(s);
    EXPECT_EQ(d.picture, 14);
    EXPECT_EQ(d.value, "< нет информации >");
    EXPECT_FALSE(d.valueLink);
    // An area selection is displayed exactly like having nothing selected.
    for (auto kind : {SelectionKind::Area, SelectionKind::Nothing}) {
        s.kind = kind;
        d = selectionDisplay(s);
        EXPECT_EQ(d.picture, 13);
        EXPECT_EQ(d.caption, "Нет выделения");
        EXPECT_FALSE(d.valueShown);
    }
    // A measurement replaces whatever the selection shows. 1234.5 is shown as 1235 and 99.4 as 99,
    // that is, each is rounded to the nearest metre.
    d = selectionDisplay(s, TMeasuring{1234.5, 99.4});
    EXPECT_EQ(d.picture, 16);
    EXPECT_EQ(d.caption, "Длина = 1235 м, сегмент = 99 м");
    EXPECT_FALSE(d.valueShown);
    // Only these two widths are checked: 200 gets a spacer of 70, and 300 gets none.
    EXPECT_EQ(selectionSpacerWidth(200), 70);
    EXPECT_EQ(selectionSpacerWidth(300), 0);
}

} // namespace
} // namespace kalvor::gazetteer

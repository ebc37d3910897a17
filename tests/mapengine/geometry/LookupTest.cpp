// SPDX-License-Identifier: MIT
#include "mapengine/geometry/MapLookup.h"

#include "GeometryFixtures.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <random>

namespace kalvor::map {
namespace {

using test::note;
using test::rect;
using test::shape;

// A map control's lookup over a map built in the test, with and without the index.
class Lookup : public ::testing::TestWithParam<bool> {
protected:
    // lookup keeps map, view and options, which are declared above it and so are constructed
    // before it; reordering the members would hand it unconstructed objects.
    Lookup() : lookup(map, view, options) { view.SetControlSize(400, 300); }
    // Returns the new object's index, which the tests then compare against lookup results.
    int add(TORXMapObjectMem o) {
        map.Objects.push_back(std::move(o));
        return static_cast<int>(map.Objects.size() - 1);
    }
    // Must be called after all add() calls: it picks indexed or scanned mode from the test
    // parameter and tells the lookup the list was replaced.
    void ready() {
        lookup.SetUseIndex(GetParam());
        lookup.ObjectsReplaced();
    }
    TMapData map;
    TViewGeometry view;
    tOrxMapOptions options;
    TMapLookup lookup;
};

// Runs every TEST_P twice, once with the index ("Indexed") and once with a full scan ("Scanned"),
// so both paths must give the same answers.
INSTANTIATE_TEST_SUITE_P(IndexOnOrOff, Lookup, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Indexed" : "Scanned"; });

// A class-3 line on plane 1 crosses two plane-0 rectangles. Candidates come lowest priority first
// (plane 0 in list order, then plane 1), and the winner is last. At y = 15 the line is out of
// reach, so the later rectangle wins.
TEST_P(Lookup, HigherPlaneBeatsListOrderAndLaterWinsWithinAPlane) {
    const int line = add(shape(cLine, {{0, 5}, {20, 5}}, 3, 1));
    const int low = add(rect(0, 0, 20, 20, 1, 0));
    const int later = add(rect(0, 0, 20, 20, 1, 0));
    ready();
    EXPECT_EQ(lookup.FindObjectAt(10, 5), line);
    EXPECT_EQ(lookup.Candidates(), (std::vector<int>{low, later, line}));
    EXPECT_EQ(lookup.CurrentIndex(), line);
    EXPECT_EQ(lookup.FindObjectAt(10, 15), later);
}

// Index 0 is class 5 and index 1 is class 0. The class-0 rectangle is never picked, even when it
// comes later in the list or its class is made visible. Hiding class 5 leaves nothing to pick and
// also resets CurrentIndex to -1.
TEST_P(Lookup, ClassZeroAndFilteredClassesAreNeverPicked) {
    add(rect(0, 0, 20, 20, 5));
    const int unpickable = add(rect(0, 0, 20, 20, 0));
    ready();
    EXPECT_EQ(lookup.FindObjectAt(10, 10), 0);
    lookup.SetFilter(true);
    lookup.SetClassVisible(0, true);
    EXPECT_NE(lookup.FindObjectAt(10, 10), unpickable);
    lookup.SetClassVisible(5, false);
    EXPECT_EQ(lookup.FindObjectAt(10, 10), -1);
    EXPECT_EQ(lookup.CurrentIndex(), -1);
    lookup.SetClassVisible(5, true);
    lookup.OnFilteredObject = [](const TORXMapObjectMem&, bool& visible) { visible = false; };
    EXPECT_EQ(lookup.FindObjectAt(10, 10), -1);
    lookup.SetFilter(false); // the handler is asked only while filtering
    EXPECT_EQ(lookup.FindObjectAt(10, 10), 0);
}

// With MinScaleIcon at 150, a note cannot be picked at the view's starting scale, but at exactly
// 150 it can, so the limit itself counts as allowed.
TEST_P(Lookup, NotesAreSkippedBelowMinScaleIcon) {
    add(note(100, 100));
    ready();
    options.MinScaleIcon = 150;
    EXPECT_EQ(lookup.FindObjectAt(100, 100), -1);
    view.SetScale(150);
    EXPECT_EQ(lookup.FindObjectAt(100, 100), 0);
}

// Each FindObjectAt fires OnAfterFind and then OnAfterLocate, and both report whether an object
// was found.
TEST_P(Lookup, EventsReportTheOutcome) {
    add(rect(0, 0, 10, 10));
    ready();
    std::vector<std::string> events;
    lookup.OnAfterFind = [&](bool f) { events.push_back(f ? "find+" : "find-"); };
    lookup.OnAfterLocate = [&](bool f) { events.push_back(f ? "locate+" : "locate-"); };
    lookup.FindObjectAt(5, 5);
    lookup.FindObjectAt(50, 50);
    EXPECT_EQ(events, (std::vector<std::string>{"find+", "locate+", "find-", "locate-"}));
}

// Ids 4, 9, 7, 9 go to indices 0 to 3. The flag sets the order of the matches: true gives {3, 1}
// and returns 1, false gives {1, 3} and returns 3. An unknown id returns -1.
TEST_P(Lookup, FindByIdWithADuplicatedId) {
    for (std::uint32_t id : {4u, 9u, 7u, 9u}) {
        auto o = rect(0, 0, 1, 1);
        o.ID = id;
        add(std::move(o));
    }
    ready();
    EXPECT_EQ(lookup.FindByID(9, true), 1);
    EXPECT_EQ(lookup.Candidates(), (std::vector<int>{3, 1}));
    EXPECT_EQ(lookup.FindByID(9, false), 3);
    EXPECT_EQ(lookup.Candidates(), (std::vector<int>{1, 3}));
    EXPECT_EQ(lookup.FindByID(5, false), -1);
}

// Builds a rectangle of class cls whose town and street codes come from the map's own code tables.
TEST_P(Lookup, FindByAddress) {
    const std::string town = cp1251::fromUtf8("Заречинск"), other = cp1251::fromUtf8("Приречье");
    const std::string lenina = cp1251::fromUtf8("ул. Ленина"), mira = cp1251::fromUtf8("пр. Мира");
    auto building = [&](std::int32_t cls, const std::string& t, const std::string& street,
                        const std::string& house) {
        auto o = rect(0, 0, 10, 10, cls);
        TORXMapAddress a;
        a.TownCode = static_cast<std::int16_t>(map.GetOrAddTownCode(t));
        a.StreetCode = static_cast<std::int16_t>(map.GetOrAddStreetCode(street));
        a.House = house;
        o.SetAddress(a);
        return add(std::move(o));
    };
    const int b12a = building(1, town, lenina, cp1251::fromUtf8("12а"));
    const int street = building(3, town, lenina, "");
    const int b5 = building(1, other, mira, "5");
    // The corner is a copy of building 5 with a second street and house added, appended as a
    // separate object.
    auto corner = map.Objects[static_cast<std::size_t>(b5)];
    corner.Address->Street2Code = static_cast<std::int16_t>(map.FindStreetCode(lenina));
    corner.Address->House2 = "14";
    const int c14 = add(std::move(corner));
    ready();

    // The house matches ignoring letter case and surrounding blanks. Class -1 accepts any class,
    // which is how the class-3 street object with no house is found.
    EXPECT_EQ(lookup.FindByAddress(1, town, cp1251::fromUtf8(" 12А "), lenina),
              b12a); // case and blanks
    EXPECT_EQ(lookup.FindByAddress(-1, "", "", cp1251::fromUtf8("УЛ. ЛЕНИНА")), street);
    EXPECT_EQ(lookup.FindByAddress(1, "", "14", lenina), c14); // second address of a corner
    EXPECT_EQ(lookup.FindByAddress(-1, cp1251::fromUtf8("Нигде"), "", ""), -1);
    // "12" does not match the stored "12а": the house must match in full.
    EXPECT_EQ(lookup.FindByAddress(-1, town, "12", lenina), -1);
    EXPECT_EQ(lookup.FindByAddress(-1, "", "1", cp1251::fromUtf8("Нет такой")), -1);
    EXPECT_EQ(lookup.FindByAddress(-1, town, "", ""), b12a); // town only: all of it
    EXPECT_EQ(lookup.Candidates(), (std::vector<int>{b12a, street}));

    // The street lists follow the list's changes: an object appended, one removed below.
    const int late = building(1, town, mira, "7");
    // An appended object must be reported with ListChanged, or the street lists will not include
    // it.
    lookup.ListChanged(TListChange::appended(late));
    EXPECT_EQ(lookup.FindByAddress(1, "", "7", mira), late);
    // After removing index 1, reporting the removal shifts every later index down by one, so late
    // and c14 each drop by one.
    map.Objects.erase(map.Objects.begin() + street);
    lookup.ListChanged(TListChange::removed(street));
    EXPECT_EQ(lookup.FindByAddress(1, "", "7", mira), late - 1);
    EXPECT_EQ(lookup.FindByAddress(1, "", "14", lenina), c14 - 1);
    map.Objects[0].Address->House = "99"; // changed in place
    // An address edited in place must be reported with AddressChanged before the new house can be
    // found.
    lookup.AddressChanged();
    EXPECT_EQ(lookup.FindByAddress(1, "", "99", lenina), 0);
}

// Only objects lying wholly inside the outline are selected, so the rectangle from 90 to 120 is
// left out. OnRegion receives the same list, and an empty outline clears the selection.
TEST_P(Lookup, SelectRegionTakesObjectsWhollyInside) {
    add(rect(10, 10, 20, 20));
    add(rect(90, 90, 120, 120)); // reaches out of the outline
    add(rect(50, 50, 60, 60));
    ready();
    std::vector<int> reported;
    lookup.OnRegion = [&](const std::vector<int>& s) { reported = s; };
    const std::vector<TMapPoint> outline{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    lookup.SelectRegion(outline);
    EXPECT_EQ(lookup.MultiSelection(), (std::vector<int>{0, 2}));
    EXPECT_EQ(reported, lookup.MultiSelection());
    lookup.SelectRegion({});
    EXPECT_TRUE(lookup.MultiSelection().empty());
}

// With the flag false, PickAt replaces the selection; with true, it toggles the object in or out.
// A miss with false clears the multi-selection and SelectedObject.
TEST_P(Lookup, PickTogglesTheMultiSelection) {
    add(rect(0, 0, 10, 10));
    add(rect(20, 0, 30, 10));
    ready();
    EXPECT_EQ(lookup.PickAt(5, 5, false), 0);
    EXPECT_EQ(lookup.PickAt(25, 5, true), 1);
    EXPECT_EQ(lookup.MultiSelection(), (std::vector<int>{0, 1}));
    lookup.PickAt(5, 5, true);
    EXPECT_EQ(lookup.MultiSelection(), (std::vector<int>{1}));
    EXPECT_TRUE(lookup.SelectedObject);
    EXPECT_EQ(lookup.PickAt(50, 50, false), -1);
    EXPECT_TRUE(lookup.MultiSelection().empty());
    EXPECT_FALSE(lookup.SelectedObject);
}

// Snapping works only while ShowPointsObject is set. Plane 1 is searched before plane 0, and the
// nearest vertex within the reach shown in the comments is returned. Otherwise the input point
// comes back unchanged.
TEST_P(Lookup, SnapToVertexFindsTheTopmostNearbyVertex) {
    add(shape(cLine, {{100, 100}, {200, 100}}, 3, 0));
    add(shape(cPolygon, {{103, 103}, {150, 103}, {150, 150}}, 1, 1));
    ready();
    options.ShowPointsObject = true;
    EXPECT_EQ(lookup.SnapToVertex(104, 105), (TMapPoint{103, 103})); // plane 1 first
    EXPECT_EQ(lookup.SnapToVertex(95, 98), (TMapPoint{100, 100})); // 5 and 2 px away, within 4 + 3
    EXPECT_EQ(lookup.SnapToVertex(92, 100), (TMapPoint{92, 100})); // 8 px away: kept
    options.ShowPointsObject = false;
    EXPECT_EQ(lookup.SnapToVertex(104, 105), (TMapPoint{104, 105}));
}

// Held indices are kept in step by a fixed order: remove the object from its cells, erase it from
// the list, renumber the index, then call ListChanged. Found objects {0, 2} become {1}, because 0
// is dropped and 2 shifts down.
TEST_P(Lookup, ListChangesRenumberEveryHeldIndex) {
    add(rect(0, 0, 10, 10));
    add(rect(20, 0, 30, 10));
    add(rect(40, 0, 50, 10));
    ready();
    lookup.SetFoundObjects({0, 2});
    lookup.FindObjectAt(45, 5);
    ASSERT_EQ(lookup.CurrentIndex(), 2);
    lookup.Index().RemoveFromCells(lookup.Index().CellRectOf(0), 0);
    map.Objects.erase(map.Objects.begin());
    lookup.Index().Renumber(TListChange::removed(0));
    lookup.ListChanged(TListChange::removed(0));
    EXPECT_EQ(lookup.FoundObjects(), (std::vector<int>{1}));
    // CurrentIndex was 2. The list now has two objects, so it is clamped to 1 rather than shifted.
    EXPECT_EQ(lookup.CurrentIndex(), 1); // not renumbered, but kept within the list
    EXPECT_EQ(lookup.FindObjectAt(5, 5), -1);
    EXPECT_EQ(lookup.FindObjectAt(45, 5), 1);
    // An append needs AddObject for the index and then ListChanged(appended) for the lookup.
    map.Objects.push_back(rect(60, 0, 70, 10));
    lookup.Index().AddObject(2);
    lookup.ListChanged(TListChange::appended(2));
    EXPECT_EQ(lookup.FindObjectAt(65, 5), 2);
    EXPECT_EQ(lookup.FindObjectAt(45, 5), 1);
}

// Two raised blocks and a flat rectangle overlap. A smaller value from OnBlockDepth means nearer:
// the flat rectangle sorts first, the block at depth 500 next, and the block at depth 100 last, so
// it wins.
TEST_P(Lookup, DepthHookPutsTheNearestBlockLast) {
    auto a = rect(0, 0, 10, 10), b = rect(0, 0, 10, 10);
    a.Height = b.Height = 5;
    a.ID = 1, b.ID = 2;
    add(std::move(a));
    add(std::move(b));
    add(rect(0, 0, 10, 10)); // flat, later in the list
    ready();
    options.View3D = true;
    options.MinScale3D = 50;
    lookup.OnBlockDepth = [](const TORXMapObjectMem& o, float) {
        return o.ID == 1 ? 100.0 : 500.0;
    };
    EXPECT_EQ(lookup.FindObjectAt(5, 5), 0); // block 0 is nearer than block 1
    EXPECT_EQ(lookup.Candidates(), (std::vector<int>{2, 1, 0}));
}

// The index (with its quick box rejection and its narrowed walk) and a scan of the whole list
// pick the same objects, also after inserts and deletes, on coarse and fine grids.
class LookupIndexed : public ::testing::TestWithParam<int> {};
// One fine grid (100) and one coarse grid (1000).
INSTANTIATE_TEST_SUITE_P(CellSizes, LookupIndexed, ::testing::Values(100, 1000));

// With a fixed seed, 400 objects of five kinds are built: rectangles, raised rectangles, lines
// with pen widths, pixels and notes. The indexed and scanned lookups must agree on the winner and
// on the full candidate list at three scales, before and after 150 random edits.
TEST_P(LookupIndexed, AgreesWithAFullScanOnARandomMap) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-3000, 3000), size(0, 300);
    std::uniform_int_distribution<int> kind(0, 4), plane(-2, 2);
    auto randomObject = [&] {
        const float x = coord(rng), y = coord(rng), w = size(rng), h = size(rng);
        TORXMapObjectMem o;
        switch (kind(rng)) {
        case 0:
            o = rect(x, y, x + w, y + h, 1, plane(rng));
            break;
        case 1:
            o = shape(cLine, {{x, y}, {x + w, y}, {x + w, y + h}}, 3, plane(rng), size(rng) / 50);
            break;
        case 2:
            o = shape(cPixel, {{x, y}}, 2, plane(rng));
            break;
        case 3:
            o = note(x, y);
            break;
        default:
            o = rect(x, y, x + w, y + h, 1, plane(rng));
            o.Height = size(rng) / 10;
        }
        return o;
    };
    TMapData map;
    for (int k = 0; k < 400; ++k)
        map.Objects.push_back(randomObject());
    TViewGeometry view;
    tOrxMapOptions options;
    TMapLookup indexed(map, view, options), scanned(map, view, options);
    // Only the indexed lookup gets a grid; scanned never turns its index on, so it needs no
    // maintenance during the edits.
    ASSERT_TRUE(indexed.SetIndexSize(GetParam()));
    indexed.SetUseIndex(true);
    auto compare = [&](const char* when) {
        for (double scale : {20.0, 100.0, 800.0}) {
            view.SetScale(scale);
            for (int k = 0; k < 700; ++k) {
                const float x = coord(rng), y = coord(rng);
                ASSERT_EQ(indexed.FindObjectAt(x, y), scanned.FindObjectAt(x, y))
                    << when << " " << x << "," << y;
                ASSERT_EQ(indexed.Candidates(), scanned.Candidates())
                    << when << " " << x << "," << y;
            }
        }
    };
    compare("built");
    for (int step = 0; step < 150; ++step) {
        const int n = static_cast<int>(map.Objects.size());
        // Steps alternate removal and insertion, 75 of each, so the list never empties and n - 1
        // stays a valid index.
        const int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
        if (step % 2) {
            // Removal clears the object's cells before the erase, while its quad is still
            // readable, then renumbers. Insertion first shifts the held indices up from i, then
            // adds the new object.
            indexed.Index().RemoveFromCells(indexed.Index().CellRectOf(i), i);
            map.Objects.erase(map.Objects.begin() + i);
            indexed.Index().Renumber(TListChange::removed(i));
        } else {
            map.Objects.insert(map.Objects.begin() + i, randomObject());
            indexed.Index().ShiftUp(i);
            indexed.Index().AddObject(i);
        }
    }
    compare("edited");
}

// Sizes below 100, including negative ones, are refused and leave the default 1000. Accepted sizes
// are rounded down, so 250 becomes 200.
TEST(LookupIndexSize, BelowOneHundredIsRefusedAndOthersRoundDown) {
    TMapData map;
    TViewGeometry view;
    tOrxMapOptions options;
    TMapLookup lookup(map, view, options);
    EXPECT_FALSE(lookup.SetIndexSize(99));
    EXPECT_FALSE(lookup.SetIndexSize(-100));
    EXPECT_EQ(lookup.IndexSize(), 1000);
    EXPECT_TRUE(lookup.SetIndexSize(250));
    EXPECT_EQ(lookup.IndexSize(), 200);
}

// Given an outside index, the lookup switches that index on rather than its own. The object at 0
// to 10 lands in cell (64, 64).
TEST(LookupSharedIndex, UsesTheHoldersIndex) {
    TMapData map;
    map.Objects.push_back(rect(0, 0, 10, 10));
    TViewGeometry view;
    tOrxMapOptions options;
    TOrxMapIndex shared(&map.Objects);
    TMapLookup lookup(map, view, options, shared);
    lookup.SetUseIndex(true);
    EXPECT_TRUE(shared.Enabled());
    EXPECT_EQ(shared.CellEntries(64, 64), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(lookup.FindObjectAt(5, 5), 0);
}

// ClearMap empties the object list, the found objects and the index, resets CurrentIndex to -1,
// and returns the view scale to 100.
TEST(LookupClearMap, EmptiesEverythingAndResetsTheView) {
    TMapData map;
    TViewGeometry view;
    view.SetControlSize(400, 300);
    tOrxMapOptions options;
    TMapLookup lookup(map, view, options);
    map.Objects.push_back(rect(0, 0, 10, 10));
    lookup.SetUseIndex(true);
    lookup.SetFoundObjects({0});
    lookup.FindObjectAt(5, 5);
    view.SetScale(700);
    lookup.ClearMap();
    EXPECT_TRUE(map.Objects.empty());
    EXPECT_TRUE(lookup.FoundObjects().empty());
    EXPECT_EQ(lookup.CurrentIndex(), -1);
    EXPECT_EQ(lookup.Index().EntryCount(), 0u);
    EXPECT_EQ(view.Scale(), 100);
}

} // namespace
} // namespace kalvor::map

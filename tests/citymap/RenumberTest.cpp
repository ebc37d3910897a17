// SPDX-License-Identifier: MIT
// Every holder of object indices follows the list's changes: after each random edit, every
// held index names the object it named before (found by ID), and the ones whose object went
// are dropped.
#include "citymap/CityMap.h"

#include "TempDir.h"
#include "gazetteer/MapPass.h"
#include "map/MapFixture.h"
#include "support/gazetteer/GazetteerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

namespace kalvor::test {
namespace {

using IdList = std::vector<std::uint32_t>;

// Builds a 10×10 square polygon whose left edge is at x. Callers space objects 20 apart so no two
// overlap; for example, x = 40 gives corners (40,0) to (50,10).
map::TORXMapObjectMem square(float x, std::int32_t cls) {
    map::TORXMapObjectMem o;
    o.Class = cls;
    o.SetPoints(map::cPolygon, {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
    return o;
}

// The small gazetteer's 14 objects (areas, streets, routes, two stop points), then more.
MapFixture gazetteerMap() {
    MapFixture fx;
    // Class of each of the first 14 objects by index. Only the class‑2 entries at 12 and 13 get an
    // extra block below.
    const std::int32_t classes[] = {22, 8, 8, 3, 3, 3, 3, 24, 24, 24, 24, 24, 2, 2};
    for (int i = 0; i < 14; ++i) {
        map::TORXMapObjectMem o = square(20.0f * i, classes[i]);
        if (classes[i] == 2) {
            std::vector<std::uint8_t> extra(map::kExtraSize, 0);
            extra[2] = static_cast<std::uint8_t>(i - 12); // stop number 0 and 1
            o.SetExtra(extra);
        }
        fx.add(std::move(o));
    }
    // Indices 14 to 39 add 26 class‑5 squares, for 40 objects in all. The random deletions then
    // have room before the count reaches the floor of 12 that forces appends.
    for (int i = 14; i < 40; ++i)
        fx.add(square(20.0f * i, 5));
    return fx;
}

// Snapshot of every index holder with each index turned into its object's ID. Comparing IDs rather
// than indices lets a renumbered list still compare equal when it names the same objects. The
// defaulted == compares every member.
struct Holders {
    IdList highlight, renderFound, lookupFound, multi, candidates;
    std::vector<IdList> segments, routes, stops;
    std::vector<std::int64_t> areas; // -1: no object
    friend bool operator==(const Holders&, const Holders&) = default;
};

// Which holders differ, for the failure message.
std::string differences(const Holders& a, const Holders& b) {
    std::string out;
    // Adds a holder's name only when its two sides differ, putting ", " before every name after
    // the first. An empty result therefore means no difference was found.
    auto note = [&](const char* name, bool same) {
        if (!same) out += std::string(out.empty() ? "" : ", ") + name;
    };
    note("highlight", a.highlight == b.highlight);
    note("renderer's found", a.renderFound == b.renderFound);
    note("lookup's found", a.lookupFound == b.lookupFound);
    note("multi-selection", a.multi == b.multi);
    note("candidates", a.candidates == b.candidates);
    note("segments", a.segments == b.segments);
    note("routes", a.routes == b.routes);
    note("stops", a.stops == b.stops);
    note("areas", a.areas == b.areas);
    return out;
}

class Renumbering : public ::testing::Test {
protected:
    // The map is copied into the view and announced before the gazetteer is loaded. applyMapPass
    // then runs over the view's objects, and only afterwards is the gazetteer attached to city.
    // Each load error becomes a non-fatal failure, so construction still finishes and every error
    // is reported.
    Renumbering() : fx(gazetteerMap()) {
        view.Map() = fx.data();
        view.MapReplaced();
        view.Resize(400, 300);
        for (const auto& e : gazetteer.load(writeSmallGazetteer(dir / "db")))
            ADD_FAILURE() << e.message;
        gazetteer::applyMapPass(gazetteer, view.Map().Objects);
        city.SetGazetteer(&gazetteer);
    }

    // Turns a current index into that object's ID. There is no bounds check, so callers must pass
    // an index valid for the list as it is now.
    std::uint32_t idAt(int i) { return view.Map().Objects[static_cast<std::size_t>(i)].ID; }
    IdList ids(const std::vector<int>& indices) {
        IdList out;
        for (int i : indices)
            out.push_back(idAt(i));
        return out;
    }
    // Copies the list's values into an int vector and reuses the index overload.
    IdList ids(const gazetteer::TIntegerList& list) {
        return ids(std::vector<int>(list.values().begin(), list.values().end()));
    }
    // What every holder names, as object IDs.
    Holders held() {
        // Reads every holder at this moment. An area with index < 0 maps to −1, and any other area
        // maps to its ID widened to 64 bits, so −1 cannot collide with a real ID.
        Holders h;
        h.highlight = ids(city.Highlighted());
        h.renderFound = ids(view.Renderer().FoundObjects());
        h.lookupFound = ids(view.Lookup().FoundObjects());
        h.multi = ids(view.Lookup().MultiSelection());
        h.candidates = ids(view.Lookup().Candidates());
        for (int r = 0; r < gazetteer.segments().count(); ++r)
            h.segments.push_back(ids(gazetteer.segments().payloadAt(r)));
        for (int r = 0; r < gazetteer.routes().count(); ++r)
            h.routes.push_back(ids(gazetteer.routes().payloadAt(r)));
        for (const auto& stop : gazetteer.stopList())
            h.stops.push_back(ids(stop.objects));
        for (const auto& area : gazetteer.areaObjects())
            h.areas.push_back(area.index < 0 ? std::int64_t{-1} : std::int64_t{idAt(area.index)});
        return h;
    }
    // `before` with the objects that are gone left out.
    Holders survivors(const Holders& before) {
        // Collects the IDs still in the list. keep() erases absent IDs and keeps the rest in
        // order; for example, {A,B,C} with B deleted becomes {A,C}. Areas are set to −1 rather
        // than erased, so each area keeps its position.
        std::set<std::uint32_t> present;
        for (const auto& o : view.Map().Objects)
            present.insert(o.ID);
        auto keep = [&](IdList l) {
            std::erase_if(l, [&](std::uint32_t id) { return !present.count(id); });
            return l;
        };
        Holders h = before;
        for (IdList* l : {&h.highlight, &h.renderFound, &h.lookupFound, &h.multi, &h.candidates})
            *l = keep(*l);
        for (auto* lists : {&h.segments, &h.routes, &h.stops})
            for (IdList& l : *lists)
                l = keep(l);
        for (auto& a : h.areas)
            if (a >= 0 && !present.count(static_cast<std::uint32_t>(a))) a = -1;
        return h;
    }

    // Members are initialised in declaration order, so view must stay above city, whose
    // initialiser takes view.
    TempDir dir;
    MapFixture fx;
    render::TMapView view;
    citymap::TtrCityMap city{view};
    gazetteer::TGazetteer gazetteer;
};

TEST_F(Renumbering, EveryHolderFollowsRandomEdits) {
    // A fixed seed makes the edit sequence repeatable, so a failing step number can be replayed.
    std::mt19937 rng(7);
    // The range is taken from the current object count on every call, so it stays valid as objects
    // come and go. It needs a non-empty list.
    auto pick = [&] {
        return std::uniform_int_distribution<int>(0, static_cast<int>(view.Map().Objects.size()) -
                                                         1)(rng);
    };
    std::vector<int> chosen;
    // Highlights every third index, 0, 3, …, 39, which is 14 objects.
    for (int i = 0; i < 40; i += 3)
        chosen.push_back(i);
    city.HighlightObjects(chosen);
    map::TMapEditor& editor = view.Editor();
    int deletions = 0;
    // Counting deletions through the callback lets each step tell whether anything was deleted,
    // even when a delete call was given repeated or grouped indices.
    editor.OnAfterDelete = [&](const map::TORXMapObjectMem&) { ++deletions; };
    // Makes object 20 current and remembers its ID. At the end it is looked up by ID, not by
    // index.
    ASSERT_TRUE(editor.LoadObject(20));
    const std::uint32_t currentId = idAt(20);
    bool currentGone = false;
    auto keep = std::make_unique<citymap::TtrCityMap::TKeepCurrent>(city);

    for (int step = 0; step < 120; ++step) {
        // The rectangle spans x −5…700 and y −5…20. It holds the original squares with left edges
        // up to 680 (indices 0–34) and none of the appended objects, which start at x 1000, so the
        // multi-selection gets entries on every step.
        const map::TMapPoint region[] = {{-5, -5}, {700, -5}, {700, 20}, {-5, 20}};
        view.Lookup().SelectRegion(region);
        const auto& target = view.Map().Objects[static_cast<std::size_t>(pick())];
        view.Lookup().CollectHits(target.CentreX, target.CentreY);
        // Taken after the region selection and the hit collection, so those holders are filled
        // when the edit happens.
        const Holders before = held();
        const int deletedBefore = deletions;
        // Appends as often as the rest together keeps the map from running empty.
        int op = std::uniform_int_distribution<int>(-5, 6)(rng);
        // The draw covers −5…6. The six values −5…0 append, and 1…6 pick the other six operations.
        // With fewer than 12 objects every step appends; for example, 11 objects with op 4 still
        // gives op 0.
        if (op < 0 || view.Map().Objects.size() < 12) op = 0;
        switch (op) {
        case 0: { // append
            editor.NewObject();
            editor.Buffer().Class = 5;
            // Each appended object is shifted 20 per step, so step 3 gives x 1060 and 1070. New
            // objects never sit on top of each other or of the original squares.
            for (auto [x, y] : {std::pair{1000.0f, 0.0f}, {1010, 0}, {1010, 10}})
                editor.SetPoint(99, x + step * 20.0f, y);
            editor.PostObject();
            break;
        }
        case 1:
            editor.DeleteObject(pick(), false);
            break;
        case 2: {
            // The picks may repeat or fall inside a group.
            const int several[] = {pick(), pick(), pick()};
            editor.DeleteObjects(several, false);
            break;
        }
        case 3: {
            const int two[] = {pick(), pick(), pick()};
            editor.GroupObjects(two);
            break;
        }
        case 4: // ungroup the last group, if any
            // Scans from the end, so the highest-indexed group is loaded and ungrouped. If there
            // is no group, the step changes nothing.
            for (int i = static_cast<int>(view.Map().Objects.size()) - 1; i >= 0; --i)
                if (view.Map().Objects[static_cast<std::size_t>(i)].ObjType == map::cGroup) {
                    editor.LoadObject(i);
                    editor.UngroupObject();
                    break;
                }
            break;
        case 5:
            editor.LoadObject(pick());
            editor.BringToFront(pick());
            break;
        default:
            editor.LoadObject(pick());
            editor.SendToBack(pick());
            break;
        }
        // The expected state is the earlier snapshot minus the vanished IDs. The multi-selection
        // additionally empties whenever the callback counted a deletion.
        Holders want = survivors(before);
        if (deletions != deletedBefore) want.multi.clear(); // a deletion empties it
        const Holders got = held();
        ASSERT_TRUE(got == want) << "step " << step << ", operation " << op << ": "
                                 << differences(got, want);
        // Once the current object's ID is missing it stays missing, because IDs are not reused
        // within the test.
        if (!currentGone)
            currentGone = std::none_of(view.Map().Objects.begin(), view.Map().Objects.end(),
                                       [&](const auto& o) { return o.ID == currentId; });
    }

    keep.reset(); // the user's current object comes back, wherever it is now
    int currentNow = -1;
    // The loop does not run at all when the object was ever gone, leaving −1.
    for (std::size_t i = 0; i < view.Map().Objects.size() && !currentGone; ++i)
        if (view.Map().Objects[i].ID == currentId) currentNow = static_cast<int>(i);
    // The editor must point at the object's new index, or be inactive if the object was deleted.
    EXPECT_EQ(editor.CurrentIndex(), currentNow);
    EXPECT_EQ(editor.Active(), currentNow >= 0);

    // Builds a spatial index from scratch over the final list. The view's index, updated edit by
    // edit, must hold the same entries in every cell. Each cell is sorted first because order
    // within a cell is not checked.
    map::TOrxMapIndex fresh(&view.Map().Objects);
    fresh.SetEnabled(true);
    ASSERT_EQ(view.Index().EntryCount(), fresh.EntryCount());
    for (int c = 0; c < fresh.Columns(); ++c)
        for (int r = 0; r < fresh.Rows(); ++r) {
            auto a = view.Index().CellEntries(c, r), b = fresh.CellEntries(c, r);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            ASSERT_EQ(a, b) << c << "," << r;
        }
}

} // namespace
} // namespace kalvor::test

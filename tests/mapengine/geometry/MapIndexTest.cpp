// SPDX-License-Identifier: MIT
#include "mapengine/geometry/MapIndex.h"

#include "GeometryFixtures.h"
#include "mapengine/geometry/ViewGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace kalvor::map {
namespace {

using test::rect;

// Collapses runs of equal values, so it removes every duplicate only when the input is sorted, as
// Query results are here.
std::vector<std::int32_t> distinct(const std::vector<std::int32_t>& sorted) {
    std::vector<std::int32_t> out;
    for (auto i : sorted)
        if (out.empty() || out.back() != i) out.push_back(i);
    return out;
}

// The default grid has 128 columns of 1000 units, with column round(x / 1000) + 64 clamped to
// 0..127. For example, -499 rounds to 0 and gives 64, while -501 rounds to -1 and gives 63. NaN
// maps to column 0.
TEST(MapIndex, CellArithmeticRoundsAndClampsAtTheGridEdge) {
    TOrxMapIndex index;
    EXPECT_EQ(index.Columns(), 128);
    EXPECT_EQ(index.ColumnOf(0), 64);
    EXPECT_EQ(index.ColumnOf(63400), 127); // round(63.4) + 64
    EXPECT_EQ(index.ColumnOf(70000), 127); // beyond the grid: the border cell
    EXPECT_EQ(index.ColumnOf(-90000), 0);
    EXPECT_EQ(index.RowOf(-499), 64);
    EXPECT_EQ(index.RowOf(-501), 63);
    EXPECT_EQ(index.ColumnOf(NAN), 0);
}

// Both boxes are clamped into border column 127, so a query far past the grid edge still returns
// them.
TEST(MapIndex, ObjectsBeyondTheGridAreStillFound) {
    TOrxMapList objects{rect(63300, 0, 63500, 10), rect(70000, 0, 70010, 10)};
    TOrxMapIndex index(&objects);
    index.SetEnabled(true);
    EXPECT_EQ(index.CellEntries(127, 64), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(distinct(index.Query(70005, 5, 70005, 5)), (std::vector<std::int32_t>{0, 1}));
}

// A box of ±400 rounds into the single cell 64. A box of ±600 rounds to ±1, giving cells 63 to 65
// on each axis, which is 9 cells. Result holds one entry per cell, but ForEachCandidate visits
// each object once.
TEST(MapIndex, ObjectSpanningFourCellsIsReportedOnce) {
    TOrxMapList objects{rect(-400, -400, 400, 400), rect(5000, 5000, 5010, 5010)};
    TOrxMapIndex index(&objects);
    index.SetEnabled(true);
    const TCellRect cells = index.CellRectOf(0);
    EXPECT_EQ(cells, (TCellRect{64, 64, 64, 64})); // rounds into one cell
    objects[0] = rect(-600, -600, 600, 600);
    index.Rebuild();
    EXPECT_EQ(index.CellRectOf(0), (TCellRect{63, 63, 65, 65}));
    index.Query(-10, -10, 10, 10);
    EXPECT_GT(index.Result().size(), 1u); // one entry per cell…
    std::vector<std::int32_t> seen;
    index.ForEachCandidate([&](std::int32_t i) { seen.push_back(i); });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0})); // …walked once
}

// A refused size leaves the width at 1000. A size of 100 gives 1280 columns, and the index is
// rebuilt so queries still work.
TEST(MapIndex, CellSizeBelowOneHundredIsRefused) {
    TOrxMapList objects{rect(0, 0, 10, 10)};
    TOrxMapIndex index(&objects);
    index.SetEnabled(true);
    EXPECT_FALSE(index.SetCellSize(99, 99));
    EXPECT_FALSE(index.SetCellSize(0, 0));
    EXPECT_EQ(index.CellWidth(), 1000);
    ASSERT_TRUE(index.SetCellSize(100, 100));
    EXPECT_EQ(index.Columns(), 1280);
    EXPECT_EQ(distinct(index.Query(5, 5, 5, 5)), (std::vector<std::int32_t>{0})); // rebuilt
}

// Disabling drops every entry so that no old result can be returned; enabling again rebuilds from
// the list.
TEST(MapIndex, DisabledIndexNeverAnswersWithAStaleResult) {
    TOrxMapList objects{rect(0, 0, 10, 10)};
    TOrxMapIndex index(&objects);
    index.SetEnabled(true);
    ASSERT_FALSE(index.Query(5, 5, 5, 5).empty());
    index.SetEnabled(false);
    EXPECT_TRUE(index.Query(5, 5, 5, 5).empty());
    EXPECT_EQ(index.EntryCount(), 0u);
    index.SetEnabled(true); // turning on builds it again
    EXPECT_FALSE(index.Query(5, 5, 5, 5).empty());
}

// Adding an object that is already in a cell, through either call, leaves a single entry.
TEST(MapIndex, AddingTwiceKeepsOneEntryPerCell) {
    TOrxMapList objects{rect(0, 0, 10, 10)};
    TOrxMapIndex index(&objects);
    index.SetEnabled(true);
    index.AddObject(0);
    index.AddToCell(64, 64, 0);
    EXPECT_EQ(index.CellEntries(64, 64), (std::vector<std::int32_t>{0}));
}

// Random inserts, deletes and moves through the maintenance calls must leave the index as a
// fresh build would, and every query must hold every object whose box meets the rectangle.
TEST(MapIndex, StaysRightThroughRandomEdits) {
    // Coordinates reach ±70000, past the grid edge where ColumnOf clamps, so border cells fill up.
    // Boxes are up to 2500 units across on 2000-unit cells, so most span more than one cell.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-70000, 70000), size(0, 2500);
    auto randomRect = [&] {
        const float x = coord(rng), y = coord(rng);
        return rect(x, y, x + size(rng), y + size(rng));
    };
    TOrxMapList objects;
    for (int i = 0; i < 200; ++i)
        objects.push_back(randomRect());
    TOrxMapIndex index(&objects);
    ASSERT_TRUE(index.SetCellSize(2000, 2000));
    index.SetEnabled(true);

    for (int step = 0; step < 300; ++step) {
        const int n = static_cast<int>(objects.size());
        // i can equal n so that an insert can append. Delete and move skip that case.
        const int i = std::uniform_int_distribution<int>(0, n)(rng);
        switch (step % 3) {
        case 0: // insert at i
            objects.insert(objects.begin() + i, randomRect());
            index.ShiftUp(i);
            index.AddObject(i);
            break;
        case 1: // delete i
            if (i < n) {
                index.RemoveFromCells(index.CellRectOf(i), i);
                objects.erase(objects.begin() + i);
                index.ShiftDown(i);
            }
            break;
        default: // move i
            if (i < n) {
                // The old cell rectangle is taken before the object is replaced, because
                // afterwards CellRectOf would describe the new box.
                const TCellRect old = index.CellRectOf(i);
                objects[static_cast<std::size_t>(i)] = randomRect();
                index.RemoveFromCells(old, i);
                index.AddObject(i);
            }
        }
        // The query is a square with sides up to 10000 units.
        const float qx = coord(rng), qy = coord(rng), qs = size(rng) * 4;
        const auto got = distinct(index.Query(qx, qy, qx + qs, qy + qs));
        std::vector<std::int32_t> meeting, exact, walked;
        for (std::size_t k = 0; k < objects.size(); ++k) {
            const TWorldRect b = QuadBounds(objects[k]);
            // Boxes that only touch the query edge count as meeting it. Query may return extra
            // objects but must miss none.
            if (b.Right >= qx && b.Left <= qx + qs && b.Bottom >= qy && b.Top <= qy + qs)
                meeting.push_back(static_cast<std::int32_t>(k));
        }
        ASSERT_TRUE(std::includes(got.begin(), got.end(), meeting.begin(), meeting.end()))
            << "step " << step;
        for (auto k : got)
            ASSERT_LT(static_cast<std::size_t>(k), objects.size()) << "step " << step;
        // The corners are passed reversed, so QueryIntersecting must normalise them. It must
        // return exactly the meeting objects, in ascending order.
        index.QueryIntersecting(qx + qs, qy + qs, qx, qy, exact);
        ASSERT_EQ(exact, meeting) << "step " << step;
        // ForEachDistinct must visit the same objects as the de-duplicated Query, each one once.
        index.ForEachDistinct(qx, qy, qx + qs, qy + qs,
                              [&](std::int32_t k) { walked.push_back(k); });
        std::sort(walked.begin(), walked.end());
        ASSERT_EQ(walked, got) << "step " << step;
    }
    // After all the edits, each cell must hold the same entries as an index freshly built from the
    // final list. The edited index's entries are sorted before comparison.
    TOrxMapIndex fresh(&objects);
    ASSERT_TRUE(fresh.SetCellSize(2000, 2000));
    fresh.SetEnabled(true);
    for (int c = 0; c < index.Columns(); ++c)
        for (int r = 0; r < index.Rows(); ++r) {
            auto a = index.CellEntries(c, r), b = fresh.CellEntries(c, r);
            std::sort(a.begin(), a.end());
            ASSERT_EQ(a, b) << "cell " << c << "," << r;
        }
}

} // namespace
} // namespace kalvor::map

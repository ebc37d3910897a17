// SPDX-License-Identifier: MIT
#pragma once
// TOrxMapIndex: the spatial grid of the map. A square grid of cells spanning 128,000 world
// units on each axis, centred on world (0, 0); each cell lists the indices (into the map's
// object list) of the objects whose quad box reaches it. Coordinates beyond the grid land in
// the border cells, so nothing is ever lost.
//
// Each cell entry carries a copy of its object's box, so that walks reject far objects
// without touching the records (a cell is read front to back, the records are not).
//
// The index stores list indices, never pointers: whoever inserts, deletes, changes or
// reorders objects must call AddObject / RemoveFromCells / ShiftUp / ShiftDown (or Rebuild).
// The object list is not owned; it must outlive the index or be replaced by SetObjects.
//
// A disabled index holds nothing, and every query on it returns an empty result (never the
// result of an earlier query).
#include "mapengine/model/ListChange.h"
#include "mapengine/model/MapObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace kalvor::map {

struct TCellRect {
    int Left = 0, Top = 0, Right = -1, Bottom = -1; // inclusive; empty when Right < Left
    friend bool operator==(const TCellRect&, const TCellRect&) = default;
};

// One entry of a cell: the object's list index and its quad box, with how far beyond the
// box a click can still hit it (see HitTestObject).
struct TCellEntry {
    enum Kind : std::uint8_t { Area, Line, Anywhere };
    std::int32_t Index = -1;
    Kind Reject = Anywhere; // Line: the click margin adds to the reach; Anywhere: never rejected
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0; // the quad's box
    float ReachX = 0,
          ReachY = 0; // height (lines: + half the pen width); an axis without extent adds 1

    // Whether a click at (x, y) may hit the object; false means the exact test cannot.
    // Single precision: `slack` must cover its rounding (see ForEachPossibleHit).
    bool MayHit(float x, float y, float lineMargin, float slack) const {
        if (Reject == Anywhere) return true;
        const float rx = ReachX + slack + (Reject == Line ? lineMargin : 0.0f);
        const float ry = ReachY + slack + (Reject == Line ? lineMargin : 0.0f);
        return x >= MinX - rx && x <= MaxX + rx && y >= MinY - ry && y <= MaxY + ry;
    }
    bool Meets(double left, double top, double right, double bottom) const {
        return MaxX >= left && MinX <= right && MaxY >= top && MinY <= bottom;
    }
};

class TOrxMapIndex {
public:
    static constexpr int kExtent = 128000; // world units covered on each axis
    static constexpr int kMinCellSize = 100;

    explicit TOrxMapIndex(const TOrxMapList* objects = nullptr);

    void SetObjects(const TOrxMapList* objects); // rebuilds when enabled

    // Cell size in world units (both axes). Sizes below 100 are refused (false, nothing
    // changes). A different size clears, re-allocates and rebuilds.
    bool SetCellSize(int width, int height);
    int CellWidth() const { return cellW_; }
    int CellHeight() const { return cellH_; }
    int Columns() const { return cols_; }
    int Rows() const { return rows_; }

    // Turning on builds the index; turning off empties it.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    void Clear();   // every cell and the result emptied
    void Rebuild(); // Clear, then AddObject for every object in list order (when enabled)

    // Adds object i to every cell its quad box reaches (when enabled). A cell that already
    // holds i is left as it is.
    void AddObject(int i);
    // As AddObject for an object just appended to the list (no cell can hold it yet, so the
    // cells are not searched for it).
    void AddAppended(int i);
    void AddToCell(int column, int row, int i); // column and row are clamped
    // Removes i from every cell of the rectangle (clamped to the grid).
    void RemoveFromCells(const TCellRect& cells, int i);
    TCellRect CellRectOf(const TORXMapObjectMem& object) const;
    TCellRect CellRectOf(int i) const; // empty for an index outside the list
    // Renumbering after a deletion (every index >= i decremented) or an insertion (every
    // index >= i incremented). Nothing while disabled.
    void ShiftDown(int i);
    void ShiftUp(int i);
    // Renumbering after one change of the list (ListChange.h): a removed or moved object's
    // cells must have been emptied of it first (RemoveFromCells), a moved one is added again
    // at its new place (AddObject) afterwards. Appended changes nothing; Replaced rebuilds.
    void Renumber(const TListChange& change);
    // After several objects went at once: `removed` holds their old indices, ascending, each
    // already taken out of its cells. One pass, whatever their number.
    void RenumberRemoved(std::span<const int> removed);

    // Column / row of a world coordinate: round(x / cell width) + Columns / 2, clamped.
    int ColumnOf(double x) const;
    int RowOf(double y) const;

    // The candidates of a world rectangle (corners in any order): the entries of every cell
    // the rectangle reaches, widened by one cell on every side, sorted ascending. An object
    // spanning several cells appears once per cell: walk with ForEachCandidate. Returns the
    // result.
    const std::vector<std::int32_t>& Query(double x1, double y1, double x2, double y2);
    const std::vector<std::int32_t>& Result() const { return result_; }

    // Calls fn(index) once for every distinct index of the last result, ascending.
    template <class Fn> void ForEachCandidate(Fn&& fn) const {
        std::int32_t last = -1;
        for (std::int32_t i : result_)
            if (i != last) fn(last = i);
    }

    // Fast paths beside Query, for callers that want no repeats. Each reports an object once.
    //
    // Calls fn(index), in no particular order, for every object of the cells around (x, y)
    // (the cells Query would walk) that a click there may hit: its box widened by its reach,
    // and lines also by `lineMargin` world units, holds the point. Only the cells within the
    // largest reach of the point are read; objects without a box bound (notes) are kept
    // aside and checked against the full range.
    template <class Fn> void ForEachPossibleHit(double x, double y, double lineMargin, Fn&& fn) {
        if (!enabled_) return;
        const TCellRect full = queryCells(x, y, x, y, 1);
        const double m = maxReach_ + lineMargin;
        TCellRect near = queryCells(x - m, y - m, x + m, y + m, 0);
        near = {std::max(near.Left, full.Left), std::max(near.Top, full.Top),
                std::min(near.Right, full.Right), std::min(near.Bottom, full.Bottom)};
        // Compared in single precision with a slack of a few units in the last place of the
        // largest magnitude involved, so nothing the exact (double) test takes is rejected.
        const float fx = static_cast<float>(x), fy = static_cast<float>(y),
                    fm = static_cast<float>(lineMargin);
        const float slack =
            0.01f + 1e-6f * static_cast<float>(std::max(std::abs(x), std::abs(y)) + m);
        const std::uint32_t epoch = walkCells(
            near,
            [&](const TCellEntry& e) {
                return e.Reject != TCellEntry::Anywhere && e.MayHit(fx, fy, fm, slack);
            },
            fn);
        for (const TCellEntry& e : anywhere_) {
            const TCellRect r{ColumnOf(e.MinX), RowOf(e.MinY), ColumnOf(e.MaxX), RowOf(e.MaxY)};
            if (r.Right < full.Left || r.Left > full.Right || r.Bottom < full.Top ||
                r.Top > full.Bottom)
                continue;
            auto& stamp = stamps_[static_cast<std::size_t>(e.Index)];
            if (stamp != epoch) stamp = epoch, fn(e.Index);
        }
    }
    // Calls fn(index), in no particular order, for every object of the cells Query would walk.
    template <class Fn> void ForEachDistinct(double x1, double y1, double x2, double y2, Fn&& fn) {
        walk(
            x1, y1, x2, y2, 1, [](const TCellEntry&) { return true; }, fn);
    }
    // The objects whose quad box meets the rectangle (corners in any order), ascending: the
    // objects of a view (widen the rectangle for anything drawn beyond its quad).
    void QueryIntersecting(double x1, double y1, double x2, double y2,
                           std::vector<std::int32_t>& out);

    // Indices held by one cell (for tests and diagnostics); empty for a cell outside the grid.
    std::vector<std::int32_t> CellEntries(int column, int row) const;
    std::size_t EntryCount() const; // sum over all cells

private:
    using Cell = std::vector<TCellEntry>;
    Cell* cellAt(int column, int row); // creates the cell on first use
    const Cell* findCell(int column, int row) const;
    void addObject(int i, bool checkRepeats);
    void addEntry(Cell& cell, const TCellEntry& entry, bool checkRepeats);
    void noteEntry(const TCellEntry& entry, bool checkRepeats);
    TCellEntry entryOf(int i) const;
    void allocate();
    TCellRect queryCells(double x1, double y1, double x2, double y2, int widen) const;
    std::uint32_t nextEpoch();

    // Visits the cells of a rectangle widened by `widen` cells; fn(index) for every entry
    // that `keep` accepts, once per object (a stamp per object marks the ones seen).
    template <class Keep, class Fn>
    void walk(double x1, double y1, double x2, double y2, int widen, Keep&& keep, Fn&& fn) {
        if (enabled_) walkCells(queryCells(x1, y1, x2, y2, widen), keep, fn);
    }
    template <class Keep, class Fn>
    std::uint32_t walkCells(const TCellRect& r, Keep&& keep, Fn&& fn) {
        const std::uint32_t epoch = nextEpoch();
        for (int c = r.Left; c <= r.Right; ++c)
            for (int row = r.Top; row <= r.Bottom; ++row) {
                const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + row];
                if (s == 0) continue;
                for (const TCellEntry& e : cells_[s - 1]) {
                    if (!keep(e)) continue;
                    auto& stamp = stamps_[static_cast<std::size_t>(e.Index)];
                    if (stamp != epoch) stamp = epoch, fn(e.Index);
                }
            }
        return epoch;
    }

    const TOrxMapList* objects_;
    bool enabled_ = false;
    int cellW_ = 1000, cellH_ = 1000;
    int cols_ = 0, rows_ = 0, colOffset_ = 0, rowOffset_ = 0;
    // Sparse cells: slot_[column * rows + row] is 0 for a cell never used, else 1 + its
    // position in cells_. Keeps the 1.6 million cells of the finest grid cheap.
    std::vector<std::uint32_t> slot_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> result_;
    // The stamp of the last walk that reported each index (sized past every stored index).
    std::vector<std::uint32_t> stamps_;
    std::uint32_t epoch_ = 0;
    // The largest reach of any entry added since the last Clear (an upper bound), and the
    // entries that have none (notes), which are also in their cells.
    float maxReach_ = 0;
    std::vector<TCellEntry> anywhere_;
};

} // namespace kalvor::map

// SPDX-License-Identifier: MIT
#pragma once
// TOrxMapIndex: the spatial grid of the map. A square grid of cells spanning 128,000 world
// units on each axis, centred on world (0, 0); each cell lists the indices (into the map's
// object list) of the objects whose quad box reaches it. Coordinates beyond the grid land in
// the border cells, so nothing is ever lost.
//
// The index stores list indices, never pointers: whoever inserts, deletes or reorders
// objects must call AddObject / RemoveFromCells / ShiftUp / ShiftDown (or Rebuild).
// The object list is not owned; it must outlive the index or be replaced by SetObjects.
//
// A disabled index holds nothing, and Query on it returns an empty result (never the result
// of an earlier query).
#include "mapengine/model/MapObject.h"

#include <cstdint>
#include <vector>

namespace kalvor::map {

// What the index keeps of each object for quick rejection: the box of its quad, and how far
// beyond that box a click can still hit it (see HitTestObject).
struct TIndexedBox {
    enum Kind : std::uint8_t { Area, Line, Anywhere };
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0; // the quad's box
    float Reach = 0; // height (and half the pen width of lines); an axis without extent adds 1
    Kind Reject = Anywhere; // Line: the click tolerance adds to Reach; Anywhere: never rejected by box
};

struct TCellRect {
    int Left = 0, Top = 0, Right = -1, Bottom = -1; // inclusive; empty when Right < Left
    friend bool operator==(const TCellRect&, const TCellRect&) = default;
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
    void AddToCell(int column, int row, int i); // column and row are clamped
    // Removes i from every cell of the rectangle (clamped to the grid).
    void RemoveFromCells(const TCellRect& cells, int i);
    TCellRect CellRectOf(const TORXMapObjectMem& object) const;
    TCellRect CellRectOf(int i) const; // empty for an index outside the list
    // Renumbering after a deletion (every index >= i decremented) or an insertion (every
    // index >= i incremented). Nothing while disabled.
    void ShiftDown(int i);
    void ShiftUp(int i);

    // Column / row of a world coordinate: round(x / cell width) + Columns / 2, clamped.
    int ColumnOf(double x) const;
    int RowOf(double y) const;

    // The candidates of a world rectangle (corners in any order): the entries of every cell
    // the rectangle reaches, widened by one cell on every side, sorted ascending. An object
    // spanning several cells appears once per cell: walk with SkipRepeats-style loops (or
    // ForEachCandidate). Disabled: an empty result. Returns the result.
    const std::vector<std::int32_t>& Query(double x1, double y1, double x2, double y2);
    const std::vector<std::int32_t>& Result() const { return result_; }

    // Calls fn(index) once for every distinct index of the last result, ascending.
    template <class Fn>
    void ForEachCandidate(Fn&& fn) const {
        std::int32_t last = -1;
        for (std::int32_t i : result_)
            if (i != last) fn(last = i);
    }

    // Fast paths beside Query, for callers that need no repeats and no sorted candidates.
    // ForEachDistinct calls fn(index) once for every object of the cells Query would walk
    // (the rectangle widened by one cell), in no particular order.
    template <class Fn>
    void ForEachDistinct(double x1, double y1, double x2, double y2, Fn&& fn) {
        if (!enabled_) return;
        const TCellRect r = queryCells(x1, y1, x2, y2, 1);
        const std::uint32_t epoch = nextEpoch();
        for (int c = r.Left; c <= r.Right; ++c)
            for (int row = r.Top; row <= r.Bottom; ++row) {
                const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + row];
                if (s == 0) continue;
                for (std::int32_t i : cells_[s - 1]) {
                    if (static_cast<std::size_t>(i) >= stamps_.size()) continue; // not in the list
                    auto& stamp = stamps_[static_cast<std::size_t>(i)];
                    if (stamp != epoch) stamp = epoch, fn(i);
                }
            }
    }
    // The objects whose quad box meets the rectangle (corners in any order), each once,
    // ascending: the objects of a view. Empty while disabled.
    void QueryIntersecting(double x1, double y1, double x2, double y2, std::vector<std::int32_t>& out);
    // The kept box of object i (valid while enabled and i is in the list).
    const TIndexedBox& Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    // Whether (x, y) lies within object i's box widened by its reach and `lineMargin` for
    // lines; false means the exact test cannot hit either.
    bool MayHit(int i, double x, double y, double lineMargin) const;

    // Entries of one cell (for tests and diagnostics); empty for a cell outside the grid.
    std::vector<std::int32_t> CellEntries(int column, int row) const;
    std::size_t EntryCount() const; // sum over all cells

private:
    using Cell = std::vector<std::int32_t>;
    Cell* cellAt(int column, int row);         // creates the cell on first use
    const Cell* findCell(int column, int row) const;
    void addObject(int i, bool checkRepeats);
    void allocate();
    void setBox(int i);
    TCellRect queryCells(double x1, double y1, double x2, double y2, int widen) const;
    std::uint32_t nextEpoch();

    const TOrxMapList* objects_;
    bool enabled_ = false;
    int cellW_ = 1000, cellH_ = 1000;
    int cols_ = 0, rows_ = 0, colOffset_ = 0, rowOffset_ = 0;
    // Sparse cells: slot_[column * rows + row] is 0 for a cell never used, else 1 + its
    // position in cells_. Keeps the 1.6 million cells of the finest grid cheap.
    std::vector<std::uint32_t> slot_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> result_;
    // Per object (by list index): its kept box, and the stamp of the last walk that saw it.
    std::vector<TIndexedBox> boxes_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t epoch_ = 0;
};

} // namespace kalvor::map

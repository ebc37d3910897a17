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

    // Entries of one cell (for tests and diagnostics); empty for a cell outside the grid.
    std::vector<std::int32_t> CellEntries(int column, int row) const;
    std::size_t EntryCount() const; // sum over all cells

private:
    using Cell = std::vector<std::int32_t>;
    Cell* cellAt(int column, int row);         // creates the cell on first use
    const Cell* findCell(int column, int row) const;
    void addObject(int i, bool checkRepeats);
    void allocate();

    const TOrxMapList* objects_;
    bool enabled_ = false;
    int cellW_ = 1000, cellH_ = 1000;
    int cols_ = 0, rows_ = 0, colOffset_ = 0, rowOffset_ = 0;
    // Sparse cells: slot_[column * rows + row] is 0 for a cell never used, else 1 + its
    // position in cells_. Keeps the 1.6 million cells of the finest grid cheap.
    std::vector<std::uint32_t> slot_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> result_;
};

} // namespace kalvor::map

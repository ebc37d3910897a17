// SPDX-License-Identifier: MIT
#include "mapengine/geometry/MapIndex.h"

#include "mapengine/geometry/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace kalvor::map {

// The grid is laid out here; objects enter it only through Rebuild or the add calls.
TOrxMapIndex::TOrxMapIndex(const TOrxMapList* objects) : objects_(objects) {
    allocate();
}

void TOrxMapIndex::allocate() {
    // The grid spans kExtent world units per axis; the offsets put world coordinate 0 in the
    // middle column and row, so negative coordinates have cells too.
    cols_ = kExtent / cellW_;
    rows_ = kExtent / cellH_;
    colOffset_ = cols_ / 2;
    rowOffset_ = rows_ / 2;
    // slot_ holds, per cell in column-major order, a 1-based position in cells_, with 0 meaning
    // the cell has no storage yet.
    slot_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
    cells_.clear();
    result_.clear();
}

void TOrxMapIndex::SetObjects(const TOrxMapList* objects) {
    objects_ = objects;
    Rebuild();
}

bool TOrxMapIndex::SetCellSize(int width, int height) {
    if (width < kMinCellSize || height < kMinCellSize || width > kExtent || height > kExtent)
        return false;
    // The same size keeps the grid and its entries without a rebuild.
    if (width == cellW_ && height == cellH_) return true;
    cellW_ = width;
    cellH_ = height;
    allocate();
    Rebuild();
    return true;
}

void TOrxMapIndex::SetEnabled(bool on) {
    // Turning off frees every entry; turning on rebuilds from the list.
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        Rebuild();
    else
        Clear();
}

void TOrxMapIndex::Clear() {
    std::fill(slot_.begin(), slot_.end(), 0u);
    cells_.clear();
    result_.clear();
    stamps_.clear();
    maxReach_ = 0;
    anywhere_.clear();
}

void TOrxMapIndex::Rebuild() {
    Clear();
    if (!enabled_ || !objects_) return;
    // stamps_ gets one zero per object, and entries go in without a repeat search because Clear
    // has just emptied every cell.
    stamps_.assign(objects_->size(), 0);
    for (std::size_t i = 0; i < objects_->size(); ++i)
        addObject(static_cast<int>(i), false);
}

int TOrxMapIndex::ColumnOf(double x) const {
    // Rounds to the nearest cell and clamps into the grid. Example: cellW_ 100 and colOffset_ 50
    // put x = -260 in column 47; coordinates beyond the grid land in the edge columns.
    const double c = std::nearbyint(x / cellW_) + colOffset_;
    if (!(c >= 0)) return 0; // also NaN
    return c > cols_ - 1 ? cols_ - 1 : static_cast<int>(c);
}

int TOrxMapIndex::RowOf(double y) const {
    const double r = std::nearbyint(y / cellH_) + rowOffset_;
    if (!(r >= 0)) return 0;
    return r > rows_ - 1 ? rows_ - 1 : static_cast<int>(r);
}

TCellRect TOrxMapIndex::CellRectOf(const TORXMapObjectMem& object) const {
    const TWorldRect b = QuadBounds(object);
    return {ColumnOf(b.Left), RowOf(b.Top), ColumnOf(b.Right), RowOf(b.Bottom)};
}

TCellRect TOrxMapIndex::CellRectOf(int i) const {
    if (!objects_ || i < 0 || static_cast<std::size_t>(i) >= objects_->size()) return {};
    return CellRectOf((*objects_)[static_cast<std::size_t>(i)]);
}

TCellRect TOrxMapIndex::queryCells(double x1, double y1, double x2, double y2, int widen) const {
    // Corners may come in any order; widen adds that many cells on each side before clamping.
    const int c1 = ColumnOf(std::min(x1, x2)), c2 = ColumnOf(std::max(x1, x2));
    const int r1 = RowOf(std::min(y1, y2)), r2 = RowOf(std::max(y1, y2));
    return {std::max(c1 - widen, 0), std::max(r1 - widen, 0), std::min(c2 + widen, cols_ - 1),
            std::min(r2 + widen, rows_ - 1)};
}

std::uint32_t TOrxMapIndex::nextEpoch() {
    // After a wrap no stamp from an earlier round can equal the current epoch, and since the epoch
    // is never 0 a zero stamp never matches.
    if (++epoch_ == 0) { // wrapped: forget every old stamp
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        epoch_ = 1;
    }
    return epoch_;
}

TOrxMapIndex::Cell* TOrxMapIndex::cellAt(int column, int row) {
    // Creates the cell on first use; the slot stores the new size, which is the cell's 1-based
    // position. Column and row must already be inside the grid.
    std::uint32_t& s = slot_[static_cast<std::size_t>(column) * rows_ + row];
    if (s == 0) {
        cells_.emplace_back();
        s = static_cast<std::uint32_t>(cells_.size());
    }
    return &cells_[s - 1];
}

const TOrxMapIndex::Cell* TOrxMapIndex::findCell(int column, int row) const {
    // Unlike cellAt, this checks bounds and never creates a cell.
    if (column < 0 || row < 0 || column >= cols_ || row >= rows_) return nullptr;
    const std::uint32_t s = slot_[static_cast<std::size_t>(column) * rows_ + row];
    return s == 0 ? nullptr : &cells_[s - 1];
}

TCellEntry TOrxMapIndex::entryOf(int i) const {
    TCellEntry e;
    e.Index = i;
    if (!objects_ || static_cast<std::size_t>(i) >= objects_->size()) return e; // Anywhere
    const TORXMapObjectMem& o = (*objects_)[static_cast<std::size_t>(i)];
    const TWorldRect b = QuadBounds(o);
    // The box's sides come from float corners: back to float they are exact.
    e.MinX = static_cast<float>(b.Left), e.MinY = static_cast<float>(b.Top);
    e.MaxX = static_cast<float>(b.Right), e.MaxY = static_cast<float>(b.Bottom);
    // The reach is how far past its box the object can be hit: its height, plus half the pen width
    // for lines and curves.
    float reach = std::max(o.Height, 0.0f);
    e.Reject = TCellEntry::Area;
    if (o.ObjType == cLine || o.ObjType == cBezier) {
        e.Reject = TCellEntry::Line;
        reach += std::max(o.Pen.Width, 0.0f) / 2;
    } else if (o.ObjType == cZametka) {
        e.Reject = TCellEntry::Anywhere; // an icon reaches past its anchor
    }
    // A flat axis reaches one unit more, as the hit test widens such a box by 1 on each side.
    e.ReachX = reach + (b.Left == b.Right ? 1 : 0);
    e.ReachY = reach + (b.Top == b.Bottom ? 1 : 0);
    // A reach that is not finite cannot be bounded, so the entry is kept as Anywhere.
    if (!std::isfinite(e.ReachX) || !std::isfinite(e.ReachY)) e.Reject = TCellEntry::Anywhere;
    return e;
}

void TOrxMapIndex::noteEntry(const TCellEntry& entry, bool checkRepeats) {
    // Bounded entries only raise maxReach_, the largest reach seen since the last Clear; Anywhere
    // entries are also listed in anywhere_, once per index when checkRepeats is set.
    if (entry.Reject != TCellEntry::Anywhere) {
        maxReach_ = std::max({maxReach_, entry.ReachX, entry.ReachY});
        return;
    }
    const auto same = [&](const TCellEntry& e) { return e.Index == entry.Index; };
    auto it =
        checkRepeats ? std::find_if(anywhere_.begin(), anywhere_.end(), same) : anywhere_.end();
    if (it == anywhere_.end())
        anywhere_.push_back(entry);
    else
        *it = entry;
}

void TOrxMapIndex::addEntry(Cell& cell, const TCellEntry& entry, bool checkRepeats) {
    // With checkRepeats, an index already in the cell is not added again.
    if (checkRepeats && std::any_of(cell.begin(), cell.end(),
                                    [&](const TCellEntry& e) { return e.Index == entry.Index; }))
        return;
    // Example: cellW_ 100 grows by 9 slots at a time; below 30 the step is 1.
    if (cell.size() == cell.capacity()) // grow in steps of a tenth of the cell size, less one
        cell.reserve(cell.capacity() + static_cast<std::size_t>(std::max(cellW_ / 10 - 1, 1)));
    cell.push_back(entry);
}

// For an object that may already be indexed, each cell is searched for its index before adding.
void TOrxMapIndex::AddObject(int i) {
    if (enabled_ && objects_ && i >= 0 && static_cast<std::size_t>(i) < objects_->size())
        addObject(i, true);
}

// For an object just appended to the list, which is in no cell yet, the repeat search is skipped.
void TOrxMapIndex::AddAppended(int i) {
    if (enabled_ && objects_ && i >= 0 && static_cast<std::size_t>(i) < objects_->size())
        addObject(i, false);
}

void TOrxMapIndex::addObject(int i, bool checkRepeats) {
    if (stamps_.size() <= static_cast<std::size_t>(i))
        stamps_.resize(static_cast<std::size_t>(i) + 1, 0);
    const TCellEntry entry = entryOf(i);
    noteEntry(entry, checkRepeats);
    // Every entry, Anywhere ones included, goes into each cell its box covers, creating cells as
    // needed.
    const TCellRect r = CellRectOf((*objects_)[static_cast<std::size_t>(i)]);
    for (int c = r.Left; c <= r.Right; ++c)
        for (int row = r.Top; row <= r.Bottom; ++row)
            addEntry(*cellAt(c, row), entry, checkRepeats);
}

void TOrxMapIndex::AddToCell(int column, int row, int i) {
    if (i < 0) return;
    if (stamps_.size() <= static_cast<std::size_t>(i))
        stamps_.resize(static_cast<std::size_t>(i) + 1, 0);
    // Column and row are clamped, so a cell index outside the grid lands on its edge.
    column = std::clamp(column, 0, cols_ - 1);
    row = std::clamp(row, 0, rows_ - 1);
    const TCellEntry entry = entryOf(i);
    noteEntry(entry, true);
    addEntry(*cellAt(column, row), entry, true);
}

void TOrxMapIndex::RemoveFromCells(const TCellRect& cells, int i) {
    // Only the last matching entry is removed, from anywhere_ and from each cell of the rectangle
    // clamped to the grid; std::next(it).base() gives the forward iterator of the same element.
    const auto far = std::find_if(anywhere_.rbegin(), anywhere_.rend(),
                                  [&](const TCellEntry& e) { return e.Index == i; });
    if (far != anywhere_.rend()) anywhere_.erase(std::next(far).base());
    const int left = std::max(cells.Left, 0), right = std::min(cells.Right, cols_ - 1);
    const int top = std::max(cells.Top, 0), bottom = std::min(cells.Bottom, rows_ - 1);
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r) {
            const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + r];
            if (s == 0) continue;
            Cell& cell = cells_[s - 1];
            // From the end: recent objects (markers coming and going) sit there.
            auto it = std::find_if(cell.rbegin(), cell.rend(),
                                   [&](const TCellEntry& e) { return e.Index == i; });
            if (it != cell.rend()) cell.erase(std::next(it).base());
        }
}

void TOrxMapIndex::ShiftDown(int i) {
    // Every index at or above i drops by one; an entry still carrying i would become i - 1, so the
    // removed object's entries have to be taken out first.
    if (!enabled_) return;
    for (Cell& cell : cells_)
        for (TCellEntry& e : cell)
            if (e.Index >= i) --e.Index;
    for (TCellEntry& e : anywhere_)
        if (e.Index >= i) --e.Index;
}

void TOrxMapIndex::ShiftUp(int i) {
    if (!enabled_) return;
    // Indices at or above i rise by one, and stamps_ grows to cover the highest index shifted in
    // the cells.
    std::size_t top = stamps_.size();
    for (Cell& cell : cells_)
        for (TCellEntry& e : cell)
            if (e.Index >= i) top = std::max(top, static_cast<std::size_t>(++e.Index) + 1);
    for (TCellEntry& e : anywhere_)
        if (e.Index >= i) ++e.Index;
    stamps_.resize(top, 0);
}

void TOrxMapIndex::Renumber(const TListChange& change) {
    // A replaced list is rebuilt; while disabled, that only clears the index.
    if (change.Kind == TListChange::Replaced) {
        Rebuild();
        return;
    }
    // Appending leaves existing indices as they are.
    if (!enabled_ || change.Kind == TListChange::Appended) return;
    for (Cell& cell : cells_)
        for (TCellEntry& e : cell)
            e.Index = change.Renumber(e.Index);
    for (TCellEntry& e : anywhere_)
        e.Index = change.Renumber(e.Index);
}

// removed must be sorted ascending for upper_bound. Each index above the first removed one drops
// by the count of removed indices not above it. Example: removed {2, 5} turns 4 into 3 and 7 into
// 5; entries of removed objects are renumbered too, not dropped.
void TOrxMapIndex::RenumberRemoved(std::span<const int> removed) {
    if (!enabled_ || removed.empty()) return;
    const int first = removed.front();
    auto renumber = [&](TCellEntry& e) {
        if (e.Index > first)
            e.Index -= static_cast<std::int32_t>(
                std::upper_bound(removed.begin(), removed.end(), e.Index) - removed.begin());
    };
    for (Cell& cell : cells_)
        for (TCellEntry& e : cell)
            renumber(e);
    for (TCellEntry& e : anywhere_)
        renumber(e);
}

const std::vector<std::int32_t>& TOrxMapIndex::Query(double x1, double y1, double x2, double y2) {
    result_.clear();
    if (!enabled_) return result_;
    // Cells one beyond the rectangle are read as well. Entries are returned unfiltered, once per
    // cell that holds them, and sorted but not deduplicated; anywhere_ is not read.
    const TCellRect range = queryCells(x1, y1, x2, y2, 1);
    for (int c = range.Left; c <= range.Right; ++c)
        for (int r = range.Top; r <= range.Bottom; ++r) {
            const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + r];
            if (s != 0)
                for (const TCellEntry& e : cells_[s - 1])
                    result_.push_back(e.Index);
        }
    std::sort(result_.begin(), result_.end());
    return result_;
}

void TOrxMapIndex::QueryIntersecting(double x1, double y1, double x2, double y2,
                                     std::vector<std::int32_t>& out) {
    out.clear();
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Rounding to cells is monotonic, so a box meeting the rectangle shares a cell with it:
    // no widening is needed.
    walk(
        left, top, right, bottom, 0,
        [&](const TCellEntry& e) { return e.Meets(left, top, right, bottom); },
        [&](std::int32_t i) { out.push_back(i); });
    std::sort(out.begin(), out.end());
}

// A copy of one cell's indices; empty for an unused cell or one outside the grid.
std::vector<std::int32_t> TOrxMapIndex::CellEntries(int column, int row) const {
    std::vector<std::int32_t> out;
    if (const Cell* cell = findCell(column, row))
        for (const TCellEntry& e : *cell)
            out.push_back(e.Index);
    return out;
}

// Counts cell entries only: an object counts once per cell it covers, and anywhere_ is not
// included.
std::size_t TOrxMapIndex::EntryCount() const {
    std::size_t n = 0;
    for (const Cell& cell : cells_)
        n += cell.size();
    return n;
}

} // namespace kalvor::map

// SPDX-License-Identifier: MIT
#include "mapengine/geometry/MapIndex.h"

#include "mapengine/geometry/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace kalvor::map {

TOrxMapIndex::TOrxMapIndex(const TOrxMapList* objects) : objects_(objects) { allocate(); }

void TOrxMapIndex::allocate() {
    cols_ = kExtent / cellW_;
    rows_ = kExtent / cellH_;
    colOffset_ = cols_ / 2;
    rowOffset_ = rows_ / 2;
    slot_.assign(static_cast<std::size_t>(cols_) * rows_, 0);
    cells_.clear();
    result_.clear();
}

void TOrxMapIndex::SetObjects(const TOrxMapList* objects) {
    objects_ = objects;
    Rebuild();
}

bool TOrxMapIndex::SetCellSize(int width, int height) {
    if (width < kMinCellSize || height < kMinCellSize || width > kExtent || height > kExtent) return false;
    if (width == cellW_ && height == cellH_) return true;
    cellW_ = width;
    cellH_ = height;
    allocate();
    Rebuild();
    return true;
}

void TOrxMapIndex::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) Rebuild();
    else Clear();
}

void TOrxMapIndex::Clear() {
    std::fill(slot_.begin(), slot_.end(), 0u);
    cells_.clear();
    result_.clear();
}

void TOrxMapIndex::Rebuild() {
    Clear();
    if (!enabled_ || !objects_) return;
    for (std::size_t i = 0; i < objects_->size(); ++i) addObject(static_cast<int>(i), false);
}

int TOrxMapIndex::ColumnOf(double x) const {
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
    return {ColumnOf(b.MinX), RowOf(b.MinY), ColumnOf(b.MaxX), RowOf(b.MaxY)};
}

TCellRect TOrxMapIndex::CellRectOf(int i) const {
    if (!objects_ || i < 0 || static_cast<std::size_t>(i) >= objects_->size()) return {};
    return CellRectOf((*objects_)[static_cast<std::size_t>(i)]);
}

TOrxMapIndex::Cell* TOrxMapIndex::cellAt(int column, int row) {
    std::uint32_t& s = slot_[static_cast<std::size_t>(column) * rows_ + row];
    if (s == 0) {
        cells_.emplace_back();
        s = static_cast<std::uint32_t>(cells_.size());
    }
    return &cells_[s - 1];
}

const TOrxMapIndex::Cell* TOrxMapIndex::findCell(int column, int row) const {
    if (column < 0 || row < 0 || column >= cols_ || row >= rows_) return nullptr;
    const std::uint32_t s = slot_[static_cast<std::size_t>(column) * rows_ + row];
    return s == 0 ? nullptr : &cells_[s - 1];
}

void TOrxMapIndex::AddObject(int i) {
    if (enabled_ && objects_ && i >= 0 && static_cast<std::size_t>(i) < objects_->size()) addObject(i, true);
}

void TOrxMapIndex::addObject(int i, bool checkRepeats) {
    const TCellRect r = CellRectOf((*objects_)[static_cast<std::size_t>(i)]);
    for (int c = r.Left; c <= r.Right; ++c)
        for (int row = r.Top; row <= r.Bottom; ++row) {
            Cell& cell = *cellAt(c, row);
            if (checkRepeats && std::find(cell.begin(), cell.end(), i) != cell.end()) continue;
            if (cell.size() == cell.capacity()) // grow in steps of a tenth of the cell size, less one
                cell.reserve(cell.capacity() + static_cast<std::size_t>(std::max(cellW_ / 10 - 1, 1)));
            cell.push_back(i);
        }
}

void TOrxMapIndex::AddToCell(int column, int row, int i) {
    column = std::clamp(column, 0, cols_ - 1);
    row = std::clamp(row, 0, rows_ - 1);
    Cell& cell = *cellAt(column, row);
    if (std::find(cell.begin(), cell.end(), i) != cell.end()) return;
    if (cell.size() == cell.capacity())
        cell.reserve(cell.capacity() + static_cast<std::size_t>(std::max(cellW_ / 10 - 1, 1)));
    cell.push_back(i);
}

void TOrxMapIndex::RemoveFromCells(const TCellRect& cells, int i) {
    const int left = std::max(cells.Left, 0), right = std::min(cells.Right, cols_ - 1);
    const int top = std::max(cells.Top, 0), bottom = std::min(cells.Bottom, rows_ - 1);
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r) {
            const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + r];
            if (s == 0) continue;
            Cell& cell = cells_[s - 1];
            auto it = std::find(cell.begin(), cell.end(), i);
            if (it != cell.end()) cell.erase(it);
        }
}

void TOrxMapIndex::ShiftDown(int i) {
    if (!enabled_) return;
    for (Cell& cell : cells_)
        for (std::int32_t& v : cell)
            if (v >= i) --v;
}

void TOrxMapIndex::ShiftUp(int i) {
    if (!enabled_) return;
    for (Cell& cell : cells_)
        for (std::int32_t& v : cell)
            if (v >= i) ++v;
}

const std::vector<std::int32_t>& TOrxMapIndex::Query(double x1, double y1, double x2, double y2) {
    result_.clear();
    if (!enabled_) return result_;
    const int c1 = ColumnOf(std::min(x1, x2)), c2 = ColumnOf(std::max(x1, x2));
    const int r1 = RowOf(std::min(y1, y2)), r2 = RowOf(std::max(y1, y2));
    const int left = std::max(c1 - 1, 0), right = std::min(c2 + 1, cols_ - 1);
    const int top = std::max(r1 - 1, 0), bottom = std::min(r2 + 1, rows_ - 1);
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r) {
            const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + r];
            if (s != 0) result_.insert(result_.end(), cells_[s - 1].begin(), cells_[s - 1].end());
        }
    std::sort(result_.begin(), result_.end());
    return result_;
}

std::vector<std::int32_t> TOrxMapIndex::CellEntries(int column, int row) const {
    const Cell* cell = findCell(column, row);
    return cell ? *cell : std::vector<std::int32_t>{};
}

std::size_t TOrxMapIndex::EntryCount() const {
    std::size_t n = 0;
    for (const Cell& cell : cells_) n += cell.size();
    return n;
}

} // namespace kalvor::map

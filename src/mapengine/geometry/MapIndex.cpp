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
    boxes_.clear();
    stamps_.clear();
}

void TOrxMapIndex::Rebuild() {
    Clear();
    if (!enabled_ || !objects_) return;
    boxes_.resize(objects_->size());
    stamps_.assign(objects_->size(), 0);
    for (std::size_t i = 0; i < objects_->size(); ++i) addObject(static_cast<int>(i), false);
}

void TOrxMapIndex::setBox(int i) {
    const auto n = static_cast<std::size_t>(i);
    if (boxes_.size() <= n) boxes_.resize(n + 1), stamps_.resize(n + 1, 0);
    const TORXMapObjectMem& o = (*objects_)[n];
    const TWorldRect b = QuadBounds(o);
    TIndexedBox& k = boxes_[n];
    k.MinX = b.MinX, k.MinY = b.MinY, k.MaxX = b.MaxX, k.MaxY = b.MaxY;
    k.Reach = std::max(o.Height, 0.0f);
    k.Reject = TIndexedBox::Area;
    if (o.ObjType == cLine || o.ObjType == cBezier) {
        k.Reject = TIndexedBox::Line;
        k.Reach += std::max(o.Pen.Width, 0.0f) / 2;
    } else if (o.ObjType == cZametka) {
        k.Reject = TIndexedBox::Anywhere; // an icon reaches past its anchor
    }
    if (!std::isfinite(k.Reach)) k.Reject = TIndexedBox::Anywhere;
}

bool TOrxMapIndex::MayHit(int i, double x, double y, double lineMargin) const {
    const TIndexedBox& k = boxes_[static_cast<std::size_t>(i)];
    if (k.Reject == TIndexedBox::Anywhere) return true;
    const double reach = k.Reach + (k.Reject == TIndexedBox::Line ? lineMargin : 0.0);
    const double rx = reach + (k.MinX == k.MaxX ? 1 : 0), ry = reach + (k.MinY == k.MaxY ? 1 : 0);
    return x >= k.MinX - rx && x <= k.MaxX + rx && y >= k.MinY - ry && y <= k.MaxY + ry;
}

std::uint32_t TOrxMapIndex::nextEpoch() {
    if (++epoch_ == 0) { // wrapped: forget every old stamp
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        epoch_ = 1;
    }
    return epoch_;
}

TCellRect TOrxMapIndex::queryCells(double x1, double y1, double x2, double y2, int widen) const {
    const int c1 = ColumnOf(std::min(x1, x2)), c2 = ColumnOf(std::max(x1, x2));
    const int r1 = RowOf(std::min(y1, y2)), r2 = RowOf(std::max(y1, y2));
    return {std::max(c1 - widen, 0), std::max(r1 - widen, 0), std::min(c2 + widen, cols_ - 1),
            std::min(r2 + widen, rows_ - 1)};
}

void TOrxMapIndex::QueryIntersecting(double x1, double y1, double x2, double y2, std::vector<std::int32_t>& out) {
    out.clear();
    if (!enabled_) return;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Rounding to cells is monotonic, so a box meeting the rectangle shares a cell with it:
    // no widening is needed.
    const TCellRect r = queryCells(left, top, right, bottom, 0);
    const std::uint32_t epoch = nextEpoch();
    for (int c = r.Left; c <= r.Right; ++c)
        for (int row = r.Top; row <= r.Bottom; ++row) {
            const std::uint32_t s = slot_[static_cast<std::size_t>(c) * rows_ + row];
            if (s == 0) continue;
            for (std::int32_t i : cells_[s - 1]) {
                if (static_cast<std::size_t>(i) >= stamps_.size()) continue; // not in the list
                auto& stamp = stamps_[static_cast<std::size_t>(i)];
                if (stamp == epoch) continue;
                stamp = epoch;
                const TIndexedBox& k = boxes_[static_cast<std::size_t>(i)];
                if (k.MaxX >= left && k.MinX <= right && k.MaxY >= top && k.MinY <= bottom) out.push_back(i);
            }
        }
    std::sort(out.begin(), out.end());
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
    setBox(i);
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
    if (i < 0) return;
    if (boxes_.size() <= static_cast<std::size_t>(i)) { // known to no walk yet: never rejected by box
        boxes_.resize(static_cast<std::size_t>(i) + 1);
        stamps_.resize(static_cast<std::size_t>(i) + 1, 0);
    }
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
    if (i >= 0 && static_cast<std::size_t>(i) < boxes_.size()) { // the deleted object's slot
        boxes_.erase(boxes_.begin() + i);
        stamps_.erase(stamps_.begin() + i);
    }
    for (Cell& cell : cells_)
        for (std::int32_t& v : cell)
            if (v >= i) --v;
}

void TOrxMapIndex::ShiftUp(int i) {
    if (!enabled_) return;
    if (i >= 0 && static_cast<std::size_t>(i) <= boxes_.size()) { // a slot for the new object
        boxes_.insert(boxes_.begin() + i, TIndexedBox{});
        stamps_.insert(stamps_.begin() + i, 0u);
    }
    for (Cell& cell : cells_)
        for (std::int32_t& v : cell)
            if (v >= i) ++v;
}

const std::vector<std::int32_t>& TOrxMapIndex::Query(double x1, double y1, double x2, double y2) {
    result_.clear();
    if (!enabled_) return result_;
    const TCellRect range = queryCells(x1, y1, x2, y2, 1);
    for (int c = range.Left; c <= range.Right; ++c)
        for (int r = range.Top; r <= range.Bottom; ++r) {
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

// SPDX-License-Identifier: MIT
#include "mapengine/geometry/MapLookup.h"

#include "mapengine/geometry/ShapeGeometry.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>

namespace kalvor::map {

TMapLookup::TMapLookup(TMapData& map, TViewGeometry& view, const tOrxMapOptions& options)
    : map_(map), view_(view), options_(options), ownIndex_(&map.Objects), index_(ownIndex_) {}

TMapLookup::TMapLookup(TMapData& map, TViewGeometry& view, const tOrxMapOptions& options,
                       TOrxMapIndex& sharedIndex)
    : map_(map), view_(view), options_(options), index_(sharedIndex) {}

// Sizes below the index minimum are refused. Others are rounded down to a multiple of 100, so 1250
// becomes 1200. A size equal to the current cell width returns true without touching the index;
// any other goes to SetCellSize, which clears, re-allocates and rebuilds the grid with square
// cells.
bool TMapLookup::SetIndexSize(int size) {
    if (size < TOrxMapIndex::kMinCellSize) return false;
    size -= size % 100;
    if (size == index_.CellWidth()) return true;
    return index_.SetCellSize(size, size);
}

// Turning the filter either way drops the selected-object flag and asks the host to redraw.
void TMapLookup::SetFilter(bool on) {
    filter_ = on;
    SelectedObject = false;
    if (OnViewChanged) OnViewChanged();
}

void TMapLookup::SetClassVisible(std::int32_t cls, bool on) {
    on ? map_.FilterSet.Include(cls) : map_.FilterSet.Exclude(cls);
}

void TMapLookup::SetAllClassesVisible(bool on) {
    on ? map_.FilterSet.IncludeAll() : map_.FilterSet.ExcludeAll();
}

void TMapLookup::SetClassPickable(std::int32_t cls, bool on) {
    on ? map_.PickableSet.Include(cls) : map_.PickableSet.Exclude(cls);
}

// With the filter off every object passes. Otherwise its class must be in FilterSet, and
// OnFilteredObject may still veto it by setting `visible` to false.
bool TMapLookup::PassesFilter(const TORXMapObjectMem& object) const {
    if (!filter_) return true;
    if (!map_.FilterSet.Contains(object.Class)) return false;
    bool visible = true;
    if (OnFilteredObject) OnFilteredObject(object, visible);
    return visible;
}

// Snapshot handed to the free hit test: the current scale, options, pickable classes and icons,
// plus the address of the height callback so the test sees it as it stands when called.
THitContext TMapLookup::hitContext() const {
    THitContext c;
    c.Scale = view_.Scale();
    c.Options = &options_;
    c.Pickable = &map_.PickableSet;
    c.Icons = Icons;
    c.OnHeightObject = &OnHeightObject;
    return c;
}

int TMapLookup::HitTestObject(double x, double y, int index, const TOrxMapList& list) const {
    return kalvor::map::HitTestObject(x, y, index, list, hitContext());
}

// With the index on, the rectangle is queried with one cell of widening and each distinct index is
// reported once, ascending; an index beyond the current list is skipped. With it off, every object
// is reported in list order.
template <class Fn>
void TMapLookup::forEachCandidateIn(double x1, double y1, double x2, double y2, Fn&& fn) {
    if (index_.Enabled()) {
        index_.Query(x1, y1, x2, y2);
        index_.ForEachCandidate([&](std::int32_t i) {
            if (static_cast<std::size_t>(i) < map_.Objects.size()) fn(static_cast<int>(i));
        });
    } else {
        for (std::size_t i = 0; i < map_.Objects.size(); ++i)
            fn(static_cast<int>(i));
    }
}

// Fills candidates_ with the objects a click at (x, y) hits. Notes are skipped below MinScaleIcon.
// The exact hit test runs before PassesFilter, so OnFilteredObject is only asked about objects
// actually under the point.
bool TMapLookup::CollectHits(double x, double y) {
    candidates_.clear();
    const TOrxMapList& objects = map_.Objects;
    if (!objects.empty()) {
        const THitContext context = hitContext();
        const double scale = view_.Scale();
        auto consider = [&](int i) {
            const TORXMapObjectMem& o = objects[static_cast<std::size_t>(i)];
            if (o.ObjType == cZametka && scale < options_.MinScaleIcon) return;
            if (!HitsObject(x, y, o, context)) return;
            if (!PassesFilter(o)) return;
            candidates_.push_back(i);
        };
        if (index_.Enabled()) {
            // The index's own copy of each box rejects most candidates without touching the
            // records; a host that may raise heights in the 3D view switches that off.
            const bool boxReject = !(context.View3DActive() && OnHeightObject);
            // Half the find zone converted to world units: ZoneFindLine 6 at scale 2 gives 6 * 100
            // / 2 / 2 = 150.
            const double lineMargin = options_.ZoneFindLine * 100.0 / scale / 2;
            auto visit = [&](std::int32_t i) {
                if (static_cast<std::size_t>(i) < objects.size()) consider(i);
            };
            if (boxReject)
                index_.ForEachPossibleHit(x, y, lineMargin, visit);
            else
                index_.ForEachDistinct(x, y, x, y, visit);
        } else {
            for (std::size_t i = 0; i < objects.size(); ++i)
                consider(static_cast<int>(i));
        }
        // The index reports hits in no particular order, so ties on plane fall back to the list
        // index. The last candidate is then the one on the highest plane and latest in the list,
        // which FindObjectAt takes first.
        std::stable_sort(candidates_.begin(), candidates_.end(), [&](int a, int b) {
            const auto pa = objects[static_cast<std::size_t>(a)].Plane,
                       pb = objects[static_cast<std::size_t>(b)].Plane;
            return pa != pb ? pa < pb : a < b;
        });
        if (context.View3DActive()) depthSort();
    }
    const bool found = !candidates_.empty();
    if (OnAfterFind) OnAfterFind(found);
    return found;
}

// Relies on candidates_ already being grouped by plane, since each run is found by a scan for the
// first different plane. Without OnBlockDepth the order from CollectHits stays.
void TMapLookup::depthSort() {
    if (!OnBlockDepth) return;
    const TOrxMapList& objects = map_.Objects;
    // Within each run of one plane: flat objects first in list order, then the raised blocks
    // from the farthest to the nearest, so that the last candidate is the block in front.
    auto begin = candidates_.begin();
    while (begin != candidates_.end()) {
        const auto plane = objects[static_cast<std::size_t>(*begin)].Plane;
        auto end = std::find_if(begin, candidates_.end(), [&](int i) {
            return objects[static_cast<std::size_t>(i)].Plane != plane;
        });
        std::vector<std::pair<double, int>> blocks;
        std::vector<int> flat;
        for (auto it = begin; it != end; ++it) {
            const TORXMapObjectMem& o = objects[static_cast<std::size_t>(*it)];
            float h = o.Height;
            if (OnHeightObject) OnHeightObject(o, h);
            // Only polygons whose height, after OnHeightObject, is positive count as raised
            // blocks; everything else keeps its place among the flat objects.
            if (o.ObjType == cPolygon && h > 0)
                blocks.emplace_back(OnBlockDepth(o, h), *it);
            else
                flat.push_back(*it);
        }
        // Descending depth puts the farthest block first; stable sort keeps list order for equal
        // depths. Example: blocks of depth 10 and 4 end up 10 then 4, so the nearer block is last.
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        // Flat objects plus blocks exactly fill the run, so writing back in place leaves the
        // neighbouring runs untouched.
        auto out = std::copy(flat.begin(), flat.end(), begin);
        for (const auto& b : blocks)
            *out++ = b.second;
        begin = end;
    }
}

// Walks the candidates from the last, the frontmost, backwards and takes the first that passes the
// filter; current_ becomes -1 on a miss.
int TMapLookup::FindObjectAt(double x, double y) {
    int chosen = -1;
    if (CollectHits(x, y)) {
        for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it)
            if (PassesFilter(map_.Objects[static_cast<std::size_t>(*it)])) {
                chosen = *it;
                break;
            }
    }
    current_ = chosen;
    if (OnAfterLocate) OnAfterLocate(chosen >= 0);
    return chosen;
}

// Every match is collected in scan order and the last collected is returned. With matches at 2 and
// 7, forward gives 7 and fromEnd gives 2.
int TMapLookup::FindByID(std::uint32_t id, bool fromEnd) {
    candidates_.clear();
    const int n = static_cast<int>(map_.Objects.size());
    for (int k = 0; k < n; ++k) {
        const int i = fromEnd ? n - 1 - k : k;
        if (map_.Objects[static_cast<std::size_t>(i)].ID == id) candidates_.push_back(i);
    }
    const int result = candidates_.empty() ? -1 : candidates_.back();
    if (OnAfterFind) OnAfterFind(result >= 0);
    return result;
}

// An unknown town fails at once with no candidates. The street path is taken when a street is
// given or the town is empty; a town alone selects every qualifying object in it, and the first is
// returned.
int TMapLookup::FindByAddress(std::int32_t cls, std::string_view town, std::string_view house,
                              std::string_view street) {
    candidates_.clear();
    std::int32_t townCode = -1;
    if (!town.empty()) {
        townCode = map_.FindTownCode(town);
        if (townCode < 0) return -1;
    }
    // A class of -1 and a town code of -1 each mean any.
    auto qualifies = [&](const TORXMapObjectMem& o) {
        return o.HasAddress == 1 && o.Address && (cls == -1 || o.Class == cls) &&
               (townCode == -1 || o.Address->TownCode == townCode);
    };
    if (!street.empty() || town.empty()) {
        const std::int32_t streetCode = map_.FindStreetCode(street);
        if (streetCode < 0) return -1;
        const std::string wanted = NormalizeName(house);
        // Only the addresses on that street, in list order; an object with both of its
        // addresses there counts once.
        for (const TStreetEntry& e : addressesOf(streetCode)) {
            if (!cp1251::equalsNoCase(e.House.view(), wanted)) continue;
            // An object's two addresses are noted one after the other, so a repeat can only be the
            // last candidate pushed.
            if (!candidates_.empty() && candidates_.back() == e.Index) continue;
            if (qualifies(map_.Objects[static_cast<std::size_t>(e.Index)]))
                candidates_.push_back(e.Index);
        }
    } else {
        for (std::size_t i = 0; i < map_.Objects.size(); ++i)
            if (qualifies(map_.Objects[i])) candidates_.push_back(static_cast<int>(i));
    }
    return candidates_.empty() ? -1 : candidates_.front();
}

// The per-street lists are built lazily on the first lookup after they were invalidated; an
// unknown street code yields a shared empty list.
const std::vector<TMapLookup::TStreetEntry>& TMapLookup::addressesOf(std::int32_t code) {
    if (!byStreetValid_) {
        byStreet_.clear();
        byStreetTop_ = -1;
        for (std::size_t i = 0; i < map_.Objects.size(); ++i)
            noteAddress(static_cast<int>(i));
        byStreetValid_ = true;
    }
    static const std::vector<TStreetEntry> none;
    const auto it = byStreet_.find(code);
    return it == byStreet_.end() ? none : it->second;
}

// Called in ascending index order, so byStreetTop_ ends as the highest index noted, which
// ListChanged compares against. An object with a second street is listed under both.
void TMapLookup::noteAddress(int i) {
    const TORXMapAddress* a = map_.Objects[static_cast<std::size_t>(i)].address();
    if (a == nullptr) return;
    byStreet_[a->StreetCode].push_back({i, a->House});
    if (a->Street2Code >= 0) byStreet_[a->Street2Code].push_back({i, a->House2});
    byStreetTop_ = i;
}

void TMapLookup::AddressChanged() {
    byStreetValid_ = false;
}

bool TMapLookup::SelectFirst() {
    if (map_.Objects.empty()) return false;
    current_ = 0;
    return true;
}

// From current_ = -1, the next selection is object 0.
bool TMapLookup::SelectNext() {
    if (current_ + 1 >= static_cast<int>(map_.Objects.size())) return false;
    ++current_;
    return true;
}

// The outline's bounding box only narrows the search. An object is selected when both corners of
// its quad box, (Left, Top) and (Right, Bottom), lie inside the outline. An empty outline clears
// the selection without calling OnRegion.
void TMapLookup::SelectRegion(std::span<const TMapPoint> outline) {
    multiSelection_.clear();
    if (outline.empty()) return;
    float minX = outline[0].X, maxX = minX, minY = outline[0].Y, maxY = minY;
    for (const TMapPoint& p : outline) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    }
    forEachCandidateIn(minX, minY, maxX, maxY, [&](int i) {
        const TWorldRect b = QuadBounds(map_.Objects[static_cast<std::size_t>(i)]);
        if (PointInPolygon(outline, b.Left, b.Top) && PointInPolygon(outline, b.Right, b.Bottom) &&
            std::find(multiSelection_.begin(), multiSelection_.end(), i) == multiSelection_.end())
            multiSelection_.push_back(i);
    });
    if (OnRegion) OnRegion(multiSelection_);
}

// A miss clears the multi-selection without calling OnRegion. With toggle the found object is
// removed if present, else added; without it the selection becomes just that object.
int TMapLookup::PickAt(double x, double y, bool toggle) {
    const int found = FindObjectAt(x, y);
    if (found < 0) {
        multiSelection_.clear();
        SelectedObject = false;
        return -1;
    }
    auto it = std::find(multiSelection_.begin(), multiSelection_.end(), found);
    if (!toggle)
        multiSelection_.assign(1, found);
    else if (it != multiSelection_.end())
        multiSelection_.erase(it);
    else
        multiSelection_.push_back(found);
    if (OnRegion) OnRegion(multiSelection_);
    SelectedObject = true;
    return found;
}

// Only vertices of lines and polygons that are visible, pass the filter and are not the current
// object are considered. They are tried from the highest plane and latest index down. The first
// vertex within SizeRect + 3 screen units on both axes wins, not the nearest; SizeRect 4 gives a
// 7-unit square around the point.
TMapPoint TMapLookup::SnapToVertex(float x, float y) {
    if (!options_.ShowPointsObject) return {x, y};
    const TWorldRect view = view_.ViewRect().Grown(3);
    std::vector<int> order;
    forEachCandidateIn(view.Left, view.Top, view.Right, view.Bottom, [&](int i) {
        const TORXMapObjectMem& o = map_.Objects[static_cast<std::size_t>(i)];
        const TWorldRect b = QuadBounds(o);
        const bool visible = b.Right >= view.Left && b.Left <= view.Right && b.Bottom >= view.Top &&
                             b.Top <= view.Bottom;
        if (i != current_ && visible && (o.ObjType == cLine || o.ObjType == cPolygon) &&
            PassesFilter(o))
            order.push_back(i);
    });
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto pa = map_.Objects[static_cast<std::size_t>(a)].Plane,
                   pb = map_.Objects[static_cast<std::size_t>(b)].Plane;
        return pa != pb ? pa > pb : a > b;
    });
    float px = x, py = y;
    view_.WorldToScreen(px, py);
    const double reach = options_.SizeRect + 3;
    for (int i : order)
        for (const TMapPoint& p : map_.Objects[static_cast<std::size_t>(i)].Points) {
            float vx = p.X, vy = p.Y;
            view_.WorldToScreen(vx, vy);
            if (std::fabs(vx - px) <= reach && std::fabs(vy - py) <= reach) return p;
        }
    return {x, y};
}

void TMapLookup::SetFoundObjects(std::vector<int> indices) {
    found_ = std::move(indices);
    if (OnViewChanged) OnViewChanged();
}

void TMapLookup::ClearFoundObjects() {
    found_.clear();
    if (OnViewChanged) OnViewChanged();
}

// A replaced list forgets all state here; the index and view are redone in ObjectsReplaced.
void TMapLookup::ListChanged(const TListChange& change) {
    if (change.Kind == TListChange::Replaced) {
        forgetObjects();
        return;
    }
    // The street lists follow: an appended object joins them, a change below their highest
    // entry makes them be built again when next asked for.
    if (byStreetValid_) {
        // A change only invalidates the street lists when its lowest affected index is at or below
        // the highest index they hold. With a top of 40, a removal at 50 keeps them, and a move
        // from 60 to 10 drops them.
        if (change.Kind == TListChange::Appended)
            noteAddress(change.Index);
        else if (std::min(change.Index,
                          change.Kind == TListChange::Moved ? change.To : change.Index) <=
                 byStreetTop_)
            byStreetValid_ = false;
    }
    for (auto* list : {&candidates_, &multiSelection_, &found_})
        change.Renumber(*list);
    // current_ is clamped to the new end, becoming -1 when the list is empty.
    const int count = static_cast<int>(map_.Objects.size());
    if (current_ >= count) current_ = count - 1;
}

void TMapLookup::forgetObjects() {
    byStreetValid_ = false;
    candidates_.clear();
    multiSelection_.clear();
    found_.clear();
    current_ = -1;
    SelectedObject = false;
}

// The view takes the header's scale and new extents before the index is rebuilt over the new list.
void TMapLookup::ObjectsReplaced() {
    view_.Mashtab = map_.Header.Mashtab;
    view_.ComputeExtents(map_.Objects);
    forgetObjects();
    index_.Rebuild();
}

void TMapLookup::ClearMap() {
    forgetObjects();
    index_.Clear();
    map_.Clear();
    view_.ResetView();
    if (OnViewChanged) OnViewChanged();
}

} // namespace kalvor::map

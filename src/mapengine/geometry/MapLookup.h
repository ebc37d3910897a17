// SPDX-License-Identifier: MIT
#pragma once
// TMapLookup: which objects lie where. Owns the spatial index of one map control and keeps
// the lookup state of that control: the candidate list of the last search, the current
// object, the multi-selection, the found-objects list, the class filter switch. Plain C++:
// the map widget holds one, passes clicks in world units and redraws on the events.
//
// References given to the constructor are not owned and must outlive this object. All
// indices are positions in map.Objects. Whoever changes the list keeps the spatial index in
// step (the editor, MapEditor.h, does) and passes every change to ListChanged, which
// renumbers the lists kept here; after loading, ObjectsReplaced rebuilds everything.
#include "mapengine/geometry/HitTest.h"
#include "mapengine/geometry/MapIndex.h"
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/ListChange.h"
#include "mapengine/model/MapData.h"

#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kalvor::map {

class TMapLookup {
public:
    // With its own spatial index over map.Objects (off until SetUseIndex).
    TMapLookup(TMapData& map, TViewGeometry& view, const tOrxMapOptions& options);
    // Sharing an index that the holder owns (and the renderer reads); it must index
    // map.Objects and outlive this object.
    TMapLookup(TMapData& map, TViewGeometry& view, const tOrxMapOptions& options,
               TOrxMapIndex& sharedIndex);
    TMapLookup(const TMapLookup&) = delete;
    TMapLookup& operator=(const TMapLookup&) = delete;

    // --- Spatial index ---
    bool UseIndex() const { return index_.Enabled(); }
    void SetUseIndex(bool on) { index_.SetEnabled(on); }
    int IndexSize() const { return index_.CellWidth(); }
    // Rounds down to a multiple of 100 and rebuilds when it changes; values below 100 are
    // refused (false, nothing changes).
    bool SetIndexSize(int size);
    TOrxMapIndex& Index() { return index_; }
    const TOrxMapIndex& Index() const { return index_; }

    // --- Class filter and pickable set (kept in the map's class sets) ---
    bool Filter() const { return filter_; }
    void SetFilter(bool on); // also drops SelectedObject; fires OnViewChanged
    void SetClassVisible(std::int32_t cls, bool on);
    bool ClassVisible(std::int32_t cls) const { return map_.FilterSet.Contains(cls); }
    void SetAllClassesVisible(bool on);
    void SetClassPickable(std::int32_t cls, bool on);
    bool ClassPickable(std::int32_t cls) const { return map_.PickableSet.Contains(cls); }
    // False for objects the filter hides (only while Filter is on): their class is not in the
    // filter set or OnFilteredObject makes them invisible. Such objects are neither drawn
    // nor hit.
    bool PassesFilter(const TORXMapObjectMem& object) const;

    // --- Hit testing (world units) ---
    int HitTestObject(double x, double y, int index, const TOrxMapList& list) const;
    // Fills Candidates() with every object hit at (x, y): by plane, then list index (the
    // topmost last). Fires OnAfterFind.
    bool CollectHits(double x, double y);
    // The topmost object at (x, y) or -1; it becomes the current object. Fires OnAfterFind
    // and OnAfterLocate.
    int FindObjectAt(double x, double y);
    const std::vector<int>& Candidates() const { return candidates_; }

    // --- Finders ---
    // Every object with this ID into Candidates() (scanning from the end when fromEnd); the
    // last one appended, or -1. Fires OnAfterFind.
    int FindByID(std::uint32_t id, bool fromEnd);
    // Objects with a coded address: class (-1 any), town, house and street names (CP1251,
    // each may be empty). Candidates() gets every match in list order; the first or -1.
    // A street is looked up through lists of each street's objects, built on first use and
    // kept in step with ListChanged; whoever changes an object's address in place calls
    // AddressChanged.
    int FindByAddress(std::int32_t cls, std::string_view town, std::string_view house,
                      std::string_view street);
    void AddressChanged();

    // --- Current object and selections ---
    // The current object (the edit buffer's, MapEditor.h): -1 when none. List changes do not
    // renumber it; a removal that leaves it past the end makes it the last index.
    int CurrentIndex() const { return current_; }
    void SetCurrentIndex(int index) { current_ = index; }
    bool SelectedObject = false;
    bool SelectFirst();
    bool SelectNext();
    // Replaces the multi-selection by the objects whose quad box lies inside the closed
    // outline (both box corners inside). Fires OnRegion.
    void SelectRegion(std::span<const TMapPoint> outline);
    // The pick instrument's click: FindObjectAt; nothing found empties the multi-selection;
    // found: `toggle` adds or removes it, else it becomes the only one. Fires OnRegion when
    // found. Returns the found index or -1.
    int PickAt(double x, double y, bool toggle);
    const std::vector<int>& MultiSelection() const { return multiSelection_; }
    void ClearMultiSelection() { multiSelection_.clear(); }

    // The vertex of a visible line or polygon within SizeRect + 3 pixels of (x, y) on both
    // axes (topmost plane first, later objects first, the current object and notes skipped),
    // or (x, y) itself. Only while the options' ShowPointsObject is on.
    TMapPoint SnapToVertex(float x, float y);

    // --- Found objects (highlighted) ---
    void SetFoundObjects(std::vector<int> indices);
    void ClearFoundObjects();
    const std::vector<int>& FoundObjects() const { return found_; }

    // --- Keeping indices in step with the object list ---
    // Renumbers the candidates, the multi-selection and the found objects (a removed
    // object's index is dropped) and keeps the current index within the list. The spatial
    // index is not touched.
    void ListChanged(const TListChange& change);
    // The whole list changed (after loading): empties every index list, rebuilds the index,
    // and gives the view the map's Mashtab and extents.
    void ObjectsReplaced();
    // Empties the map (objects, dictionaries, header), the index and every list here, and
    // resets the view (see TViewGeometry::ResetView).
    void ClearMap();

    // Icon sizes for notes; not owned; null = the error bitmap's size.
    const IIconSizeProvider* Icons = nullptr;

    // --- Events ---
    std::function<void(bool found)> OnAfterFind;
    std::function<void(bool found)> OnAfterLocate;
    std::function<void(const std::vector<int>& selected)> OnRegion;
    std::function<void(const TORXMapObjectMem&, bool& visible)> OnFilteredObject;
    std::function<void(const TORXMapObjectMem&, float& height)> OnHeightObject;
    std::function<void()> OnViewChanged; // filter or found objects changed: redraw
    // The 3D depth order of raised blocks: depth of a polygon with a positive height (larger
    // = farther from the viewer). Unassigned: no reordering in the 3D view.
    std::function<double(const TORXMapObjectMem&, float height)> OnBlockDepth;

private:
    THitContext hitContext() const;
    void forgetObjects(); // every index list emptied, no current object
    // One address of an object: its index and the house number on that street.
    struct TStreetEntry {
        int Index = 0;
        TShortString<12> House;
    };
    const std::vector<TStreetEntry>& addressesOf(std::int32_t code);
    void noteAddress(int i);
    void depthSort();
    template <class Fn>
    void forEachCandidateIn(double x1, double y1, double x2, double y2, Fn&& fn);

    TMapData& map_;
    TViewGeometry& view_;
    const tOrxMapOptions& options_;
    TOrxMapIndex ownIndex_;
    TOrxMapIndex& index_; // ownIndex_ or the shared one
    bool filter_ = false;
    int current_ = -1;
    std::vector<int> candidates_;
    std::vector<int> multiSelection_;
    std::vector<int> found_;
    // Street code → the addresses on it (first or second street), in list order.
    std::unordered_map<std::int32_t, std::vector<TStreetEntry>> byStreet_;
    bool byStreetValid_ = false;
    int byStreetTop_ = -1; // the highest index in the street lists
};

} // namespace kalvor::map

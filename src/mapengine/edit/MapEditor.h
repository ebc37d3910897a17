// SPDX-License-Identifier: MIT
#pragma once
// TMapEditor: every change of the map's objects goes through here and one working record,
// the edit buffer. A host creates an object by starting a new one in the buffer, filling it
// and posting it; changes one by loading it, changing the buffer and posting again; deletes,
// reorders, groups and ungroups by list index. Every operation keeps the spatial index and
// the map's extents in step and announces each change of the list (TListChange) through
// OnListChanged, so that every holder of object indices can renumber.
//
// The buffer is a deep copy: a change made to it reaches the stored object only when it is
// posted, and posting replaces the stored record with the buffer (extension included).
//
// The current object's index lives in the lookup (TMapLookup::CurrentIndex): -1 at first;
// the list's count while a new object is not posted yet. Deletions do not renumber it: it
// keeps its value unless that is past the end, when it becomes the last index (-1 for an
// empty map).
//
// All references are held, not owned, and must outlive the editor. World units; angles in
// degrees counter-clockwise on screen. Single-threaded; events are raised synchronously.
#include "mapengine/edit/EditServices.h"
#include "mapengine/edit/UndoJournal.h"
#include "mapengine/geometry/MapIndex.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/ListChange.h"
#include "mapengine/model/MapData.h"

#include <functional>
#include <span>
#include <string>

namespace kalvor::map {

class TMapEditor {
public:
    TMapEditor(TMapData& map, TViewGeometry& view, const tOrxMapOptions& options,
               TOrxMapIndex& index, TMapLookup& lookup);
    TMapEditor(const TMapEditor&) = delete;
    TMapEditor& operator=(const TMapEditor&) = delete;

    // Optional services (not owned).
    IEditMessages* Messages = nullptr;
    const IPictureSizes* PictureSizes = nullptr;
    // The type a new object gets (the drawing instrument chooses it); cPolygon by default.
    std::uint8_t NewObjectType = cPolygon;

    // --- The buffer ---
    TORXMapObjectMem& Buffer() { return buffer_; }
    const TORXMapObjectMem& Buffer() const { return buffer_; }
    bool Active() const { return active_; }
    int CurrentIndex() const { return lookup_.CurrentIndex(); }
    TORXMapText BufferText;
    // The buffer's address as names (CP1251); houses at most 12 bytes are kept on posting.
    std::string BufferTown, BufferStreet, BufferHouse, BufferStreet2, BufferHouse2;

    // Everything about the current object: its index, the buffer with its address fields and
    // whether it is active. Operations that load other objects into the buffer (lights,
    // markers, turning the map) save it first and restore it afterwards, so that the user's
    // current object stays as it was, unposted changes included. Whoever keeps a state
    // across list changes renumbers its Current (TListChange::Renumber; a pending new object
    // keeps Current == the list's count).
    struct TState {
        int Current = -1;
        bool Active = false;
        bool Pending = false; // a new object not posted yet
        TORXMapObjectMem Buffer;
        TORXMapText BufferText;
        std::string Town, Street, House, Street2, House2;
    };
    TState SaveState() const;
    void RestoreState(const TState& state);

    // After the whole list was replaced (loading): the buffer inactive, the journal emptied.
    void ListReplaced();
    // Starts a new object: ID = the header's next ID (not taken yet), the default pen (white,
    // solid, width 0) and brush (black, clear), opaque, no address, current index = count.
    void NewObject();
    // Makes object i current and copies it into the buffer; false (nothing changes) when i is
    // outside the list.
    bool LoadObject(int i);
    // Stores the buffer as a new object (appended; the next ID advances) or over the current
    // one. A buffer without points, text, note, picture or children stores nothing (the
    // stored record stays as it was). An address is kept when a town or street is given
    // (only a second street moves to the first). Without an active buffer the error message
    // is shown and nothing changes. Returns whether something was stored.
    bool PostObject();
    // Stores the buffer over the current object as it stands, field by field: no address
    // recoding, no quad or centre recomputed, no post events (the drags of the pick
    // instrument, which raise the transforms' events themselves). False without an active
    // buffer or a stored current object.
    bool StoreBuffer();
    // Removes object i (nothing for an index outside the list or a locked object under
    // mpLocked); the buffer becomes inactive. `recomputeExtents` recomputes the map's extents.
    bool DeleteObject(int i, bool recomputeExtents);
    // Removes several objects at once, as DeleteObject each (duplicates and indices outside
    // the list are skipped), renumbering the spatial index once. Returns how many went.
    int DeleteObjects(std::span<const int> indices, bool recomputeExtents);
    // Posts a copy of the buffer's object moved by (dx, dy) device pixels, with new IDs.
    bool CloneObject(float dx, float dy);
    // Moves object i to the end / the start of the list (its drawing order within its plane).
    // Needs an active buffer; refused for a locked object under mpLocked. The current index
    // stays as it is.
    bool BringToFront(int i);
    bool SendToBack(int i);
    // Groups the unlocked objects among the indices (duplicates and indices outside the list
    // are dropped; fewer than two unlocked do nothing) into a new group appended at the end,
    // which becomes current; records an undo entry (grouped) first.
    bool GroupObjects(std::span<const int> indices);
    // Replaces the current object, an unlocked group in the buffer, by its children appended
    // at the end; records an undo entry (ungrouped).
    bool UngroupObject();
    // The buffer's local centre from its quad (texts and notes: corner 1).
    void ReinitCentre();

    // Transforms of any record (see Transforms.h), with the editor's events and extents; the
    // record is not stored.
    void MoveObject(TORXMapObjectMem& o, float dx, float dy);
    void ScaleObject(const TORXMapObjectMem& reference, TORXMapObjectMem& target, bool keepRatio,
                     int handle, TMapPoint pointer);
    void RotateObject(TORXMapObjectMem& o, double degrees, float cx, float cy);
    void RotateCurrent(double degrees); // about the buffer's local centre
    void RotateCurrentAbout(double degrees, float x, float y);

    // Shape setters on the buffer (see ShapeEdit.h) with the options' lock rule.
    bool SetPoint(int i, float x, float y);
    bool InsertPoint(int i, float x, float y);
    bool DeletePoint(int i);
    bool SetText(const TORXMapText& text);
    bool SetNote(const TORXMapZametka& note);

    // Turns every stored object by `degrees` about (cx, cy), rebuilds the spatial index once
    // and recomputes the extents. An active buffer is loaded again from its turned object.
    void TurnAllObjects(double degrees, float cx, float cy);

    // --- Undo journal ---
    TUndoJournal& Journal() { return journal_; }
    // Records an entry for one index / several indices while the journal is armed (see
    // UndoJournal.h); a negative index or one past the list records nothing.
    bool RecordUndo(int index, std::int32_t operation);
    bool RecordUndo(std::span<const int> indices, std::int32_t operation);
    void ClearUndo() { journal_.Clear(); }
    // Takes the newest entry back: a changed object gets its recorded copy again, a deleted one
    // returns to its place, a created one goes, a group is split back into its members (and an
    // ungrouped one joined again), an object brought to the front or sent to the back returns
    // to its place. Objects are found by ID, the recorded index first, so an entry still
    // applies after unrecorded changes of the list; what cannot be found is skipped. The
    // buffer is loaded again from the current object, or becomes inactive when that is gone.
    // False when the journal was empty.
    bool Undo();

    // --- Events ---
    std::function<void()> OnAfterAppendObject;
    std::function<void()> OnBeforePostObject;
    // After every post, and after every move, scale and rotation of a record (once per
    // child of a group as well).
    std::function<void()> OnAfterPostObject;
    // With a copy of the record before it goes, and after it is gone.
    std::function<void(const TORXMapObjectMem&)> OnBeforeDelete;
    std::function<void(const TORXMapObjectMem&)> OnAfterDelete;
    // The picture must be drawn again (the view is dirty).
    std::function<void()> OnChanged;
    // A change of the list, as it happens (see ListChange.h).
    std::function<void(const TListChange&)> OnListChanged;

private:
    void changed();
    void announce(const TListChange& change);
    bool postStore();
    bool moveObject(int i, int to);
    void relocate(int i, int to);
    void insertAt(int k, const TORXMapObjectMem& o);
    void eraseAt(int i);
    void replaceAt(int i, const TORXMapObjectMem& o);
    int findById(std::uint32_t id, int hint) const;
    int findGroupOf(const TOperationUndo& entry) const;
    void storeAddress();
    void afterPost();
    void extendExtents(const TORXMapObjectMem& o);
    std::vector<int> validIndices(std::span<const int> indices) const;

    TMapData& map_;
    TViewGeometry& view_;
    const tOrxMapOptions& options_;
    TOrxMapIndex& index_;
    TMapLookup& lookup_;
    TORXMapObjectMem buffer_;
    bool active_ = false;
    TUndoJournal journal_;
};

} // namespace kalvor::map

// SPDX-License-Identifier: MIT
#include "mapengine/edit/MapEditor.h"

#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/edit/Transforms.h"
#include "mapengine/model/ObjectShape.h"
#include "mapengine/model/Quad.h"

#include <algorithm>
#include <cmath>

namespace kalvor::map {
namespace {

// Keeps at most the first 12 bytes of a house name: "12A" stays whole, while a 15-byte name keeps
// its first 12 bytes. The same cut is applied when loading and when storing, so a loaded house
// already fits.
std::string house12(std::string_view s) {
    return std::string(s.substr(0, std::min<std::size_t>(s.size(), 12)));
}

// True when posting the record would store nothing: no points, no text characters, no note,
// picture or children.
bool emptyShape(const TORXMapObjectMem& o) {
    // The checks go from most to least specific: point types are judged only by their points, a
    // text record by its characters, a cText without a text record counts as empty, then a group's
    // children, and anything else by whether it has a shape.
    if (IsPointType(o.ObjType)) return o.Points.empty();
    if (const TORXMapText* t = o.text()) return t->Text.empty();
    if (o.ObjType == cText) return true;
    if (const TOrxMapList* kids = o.children()) return kids->empty();
    return o.Shape == nullptr;
}

// The record without its shape, address and extension (a group's source, once its child
// holds them).
void detach(TORXMapObjectMem& o) {
    // shrink_to_fit gives the point storage back too, so the source keeps no capacity once its
    // child copy owns the points.
    o.Points.clear();
    o.Points.shrink_to_fit();
    o.Shape.reset();
    o.ClearAddress();
    o.ClearExtra();
}

} // namespace

TMapEditor::TMapEditor(TMapData& map, TViewGeometry& view, const tOrxMapOptions& options,
                       TOrxMapIndex& index, TMapLookup& lookup)
    : map_(map), view_(view), options_(options), index_(index), lookup_(lookup) {}

void TMapEditor::changed() {
    if (OnChanged) OnChanged();
}

// The header's count is refreshed before anyone is told, and the lookup renumbers before
// OnListChanged runs, so a host's handler already sees the lookup's renumbered current index.
void TMapEditor::announce(const TListChange& change) {
    map_.Header.ObjectCount = static_cast<std::int32_t>(map_.Objects.size());
    lookup_.ListChanged(change);
    if (OnListChanged) OnListChanged(change);
}

// Extents only grow here; a record that shrinks or leaves an area does not shrink them, which only
// ComputeExtents does.
void TMapEditor::extendExtents(const TORXMapObjectMem& o) {
    const TWorldRect b = QuadBounds(o);
    view_.ExtendExtents(static_cast<float>(b.Left), static_cast<float>(b.Top),
                        static_cast<float>(b.Right), static_cast<float>(b.Bottom));
}

TMapEditor::TState TMapEditor::SaveState() const {
    TState s;
    s.Current = lookup_.CurrentIndex();
    s.Active = active_;
    // A current index at or past the count marks an unposted new object: with 10 objects,
    // NewObject sets the current index to 10, so Pending is true.
    s.Pending = s.Current >= static_cast<int>(map_.Objects.size());
    s.Buffer = buffer_;
    s.BufferText = BufferText;
    s.Town = BufferTown, s.Street = BufferStreet, s.House = BufferHouse;
    s.Street2 = BufferStreet2, s.House2 = BufferHouse2;
    return s;
}

void TMapEditor::RestoreState(const TState& s) {
    const int count = static_cast<int>(map_.Objects.size());
    // A pending new object is still pending: its index is the count as it is now.
    const int current = s.Pending ? count : std::min(s.Current, count - 1);
    lookup_.SetCurrentIndex(current);
    // A current object that is gone leaves nothing to edit.
    active_ = s.Active && (s.Pending || s.Current >= 0);
    // An inactive state never carries a stale buffer: it is reset to an empty record.
    buffer_ = active_ ? s.Buffer : TORXMapObjectMem{};
    BufferText = s.BufferText;
    BufferTown = s.Town, BufferStreet = s.Street, BufferHouse = s.House;
    BufferStreet2 = s.Street2, BufferHouse2 = s.House2;
}

// The lookup's current index is left untouched here; only the buffer and the journal are reset.
void TMapEditor::ListReplaced() {
    active_ = false;
    buffer_ = TORXMapObjectMem{};
    journal_.Clear();
}

void TMapEditor::NewObject() {
    buffer_ = TORXMapObjectMem{};
    // The ID is only reserved, not taken: NextID advances in postStore when the object is
    // appended, so an abandoned new object uses up no ID.
    buffer_.ID = static_cast<std::uint32_t>(map_.Header.NextID);
    buffer_.Pen = {0xFFFFFF, 0, 0.0f, 0};
    buffer_.Brush = {0x000000, 1};
    buffer_.Alpha = 255;
    buffer_.ObjType = NewObjectType;
    BufferText = TORXMapText{};
    BufferTown.clear(), BufferStreet.clear(), BufferHouse.clear();
    BufferStreet2.clear(), BufferHouse2.clear();
    // The count as current index is what SaveState and postStore read as "new, not posted yet".
    // OnAfterAppendObject below fires before anything is stored.
    lookup_.SetCurrentIndex(static_cast<int>(map_.Objects.size()));
    active_ = true;
    changed();
    if (OnAfterAppendObject) OnAfterAppendObject();
}

bool TMapEditor::LoadObject(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= map_.Objects.size()) return false;
    lookup_.SetCurrentIndex(i);
    buffer_ = map_.Objects[static_cast<std::size_t>(i)];
    // An object without text gets a zeroed text, so BufferText never carries the previous object's
    // text.
    BufferText = buffer_.text() ? *buffer_.text() : TORXMapText{0, 0, 0, 0, 0, {}};
    const TAdres a = map_.ObjectAddress(buffer_);
    BufferTown = a.Town, BufferStreet = a.Street, BufferHouse = house12(a.House);
    BufferStreet2 = a.Street2, BufferHouse2 = house12(a.House2);
    active_ = true;
    return true;
}

// Example: town "A", a blank street, second street "B" with house "5" gives first street "B",
// house "5" and no second street. The Buffer* fields themselves are rewritten, so the user sees
// the move. GetOrAdd adds unknown names to the map's dictionaries.
void TMapEditor::storeAddress() {
    if (TrimBlanks(BufferTown).empty() && TrimBlanks(BufferStreet).empty() &&
        TrimBlanks(BufferStreet2).empty()) {
        buffer_.ClearAddress();
        return;
    }
    if (TrimBlanks(BufferStreet).empty()) { // only a second street: it becomes the first
        BufferStreet = BufferStreet2, BufferHouse = BufferHouse2;
        BufferStreet2.clear(), BufferHouse2.clear();
    }
    TORXMapAddress a;
    a.TownCode = static_cast<std::int16_t>(map_.GetOrAddTownCode(BufferTown));
    a.StreetCode = static_cast<std::int16_t>(map_.GetOrAddStreetCode(BufferStreet));
    a.House = house12(TrimBlanks(BufferHouse));
    if (!TrimBlanks(BufferStreet2).empty()) {
        a.Street2Code = static_cast<std::int16_t>(map_.GetOrAddStreetCode(BufferStreet2));
        a.House2 = house12(TrimBlanks(BufferHouse2));
    }
    buffer_.SetAddress(a);
}

// Returns true on every path; PostObject's emptiness check is the only refusal.
bool TMapEditor::postStore() {
    const int count = static_cast<int>(map_.Objects.size());
    int current = lookup_.CurrentIndex();
    const bool existing = current >= 0 && current < count;
    TCellRect oldCells;
    // The old cell rectangle is read before the stored record is overwritten. After the
    // assignment, the index would compute cells from the new quad and leave stale cells behind.
    if (existing) oldCells = index_.CellRectOf(current);
    ComputeQuad(buffer_, map_.TextMeasurer());
    storeAddress();
    if (existing) {
        index_.RemoveFromCells(oldCells, current);
        map_.Objects[static_cast<std::size_t>(current)] = buffer_;
        index_.AddObject(current);
        lookup_.AddressChanged();
        return true;
    }
    // Only a new object gets its centre initialised; a stored one keeps the centre it had.
    InitCentre(buffer_);
    map_.Objects.push_back(buffer_);
    current = count;
    lookup_.SetCurrentIndex(current);
    index_.AddAppended(current);
    ++map_.Header.NextID;
    announce(TListChange::appended(current));
    return true;
}

bool TMapEditor::StoreBuffer() {
    const int current = lookup_.CurrentIndex();
    // Unlike postStore, the quad is not recomputed, so the index places the object by whatever
    // quad the buffer already holds.
    if (!active_ || current < 0 || current >= static_cast<int>(map_.Objects.size())) return false;
    index_.RemoveFromCells(index_.CellRectOf(current), current);
    map_.Objects[static_cast<std::size_t>(current)] = buffer_;
    index_.AddObject(current);
    return true;
}

bool TMapEditor::PostObject() {
    if (!active_) {
        if (Messages) Messages->EditError(kNoObjectInBuffer);
        return false;
    }
    if (OnBeforePostObject) OnBeforePostObject();
    // When the shape is empty, postStore is skipped entirely, so no address is encoded and no town
    // or street names are added to the dictionaries. OnBeforePostObject has still fired, and the
    // count and events below still run.
    const bool stored = !emptyShape(buffer_) && postStore();
    map_.Header.ObjectCount = static_cast<std::int32_t>(map_.Objects.size());
    // An object that stored nothing has no place on the map: the extents stay as they are.
    if (stored) extendExtents(buffer_);
    changed();
    if (OnAfterPostObject) OnAfterPostObject();
    return stored;
}

bool TMapEditor::DeleteObject(int i, bool recomputeExtents) {
    const int one[] = {i};
    return DeleteObjects(one, recomputeExtents) == 1;
}

// Example with 10 objects: {5, 2, 5, -1, 99} becomes {2, 5}. The ascending order is what the
// compaction in DeleteObjects and RenumberRemoved rely on.
std::vector<int> TMapEditor::validIndices(std::span<const int> indices) const {
    std::vector<int> valid;
    for (int i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < map_.Objects.size()) valid.push_back(i);
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

int TMapEditor::DeleteObjects(std::span<const int> indices, bool recomputeExtents) {
    std::vector<int> gone = validIndices(indices);
    std::erase_if(gone, [&](int i) {
        // Locked objects are dropped silently and do not count toward the returned number.
        return LockedOut(map_.Objects[static_cast<std::size_t>(i)], options_.mpLocked);
    });
    if (gone.empty()) return 0;
    // Highest first, so that every event and every announced change names the list as it is
    // at that moment.
    std::vector<TORXMapObjectMem> copies;
    copies.reserve(gone.size());
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        copies.push_back(map_.Objects[static_cast<std::size_t>(*it)]);
        if (OnBeforeDelete) OnBeforeDelete(copies.back());
        index_.RemoveFromCells(index_.CellRectOf(*it), *it);
    }
    // One pass over the list and one over the spatial index, whatever the number.
    std::size_t out = static_cast<std::size_t>(gone.front());
    std::size_t next = 0;
    for (std::size_t k = out; k < map_.Objects.size(); ++k) {
        if (next < gone.size() && static_cast<std::size_t>(gone[next]) == k) {
            ++next;
            continue;
        }
        map_.Objects[out++] = std::move(map_.Objects[k]);
    }
    map_.Objects.resize(out);
    index_.RenumberRemoved(gone);
    lookup_.SelectedObject = false;
    lookup_.ClearMultiSelection();
    if (recomputeExtents) view_.ComputeExtents(map_.Objects);
    // The buffer becomes inactive even when the current object was not among those deleted.
    active_ = false;
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        announce(TListChange::removed(*it)); // the lookup keeps the current index in the list
    changed();
    // The after-delete events come in the same descending index order as the before-delete ones.
    for (const TORXMapObjectMem& copy : copies)
        if (OnAfterDelete) OnAfterDelete(copy);
    return static_cast<int>(gone.size());
}

bool TMapEditor::CloneObject(float dx, float dy) {
    if (!active_) {
        if (Messages) Messages->EditError(kNoObjectInBuffer);
        return false;
    }
    // The buffer is copied first because NewObject resets it.
    const TORXMapObjectMem kept = buffer_;
    const double scale = view_.Scale();
    // Device pixels become world units through the view scale: Scale 200 and dx = 10 give 10 * 100
    // / 200 = 5 world units.
    const float wx = static_cast<float>(dx * 100.0 / scale);
    const float wy = static_cast<float>(dy * 100.0 / scale);
    NewObject();
    const std::uint32_t id = buffer_.ID;
    std::uint32_t next = static_cast<std::uint32_t>(map_.Header.NextID);
    buffer_ = CloneWithNewIds(kept, next, wx, wy);
    map_.Header.NextID = static_cast<std::int32_t>(next);
    // The clone's own ID is set back to the one NewObject reserved. NextID has been written back
    // from `next`, as advanced by CloneWithNewIds.
    buffer_.ID = id;
    // The address names are read back from the clone, so storeAddress in PostObject encodes the
    // same address again.
    const TAdres a = map_.ObjectAddress(buffer_);
    BufferTown = a.Town, BufferStreet = a.Street, BufferHouse = house12(a.House);
    BufferStreet2 = a.Street2, BufferHouse2 = house12(a.House2);
    const bool stored = PostObject();
    changed();
    return stored;
}

bool TMapEditor::moveObject(int i, int to) {
    const int count = static_cast<int>(map_.Objects.size());
    // An active buffer is required even though object i, not the buffer, is moved.
    if (!active_ || i < 0 || i >= count ||
        LockedOut(map_.Objects[static_cast<std::size_t>(i)], options_.mpLocked))
        return false;
    relocate(i, to);
    changed();
    return true;
}

void TMapEditor::relocate(int i, int to) {
    if (i == to) return;
    index_.RemoveFromCells(index_.CellRectOf(i), i);
    const TListChange change = TListChange::moved(i, to);
    auto at = [&](int k) { return map_.Objects.begin() + k; };
    // Example, forward: i = 2, to = 5 rotates [2, 6) so the object lands at 5 and objects 3..5
    // slide down by one. Backward: i = 5, to = 1 rotates [1, 6) so the object lands at 1 and 1..4
    // slide up by one.
    if (to > i)
        std::rotate(at(i), at(i + 1), at(to + 1));
    else
        std::rotate(at(to), at(i), at(i + 1));
    index_.Renumber(change);
    index_.AddObject(to);
    announce(change);
}

bool TMapEditor::BringToFront(int i) {
    return moveObject(i, static_cast<int>(map_.Objects.size()) - 1);
}

bool TMapEditor::SendToBack(int i) {
    return moveObject(i, 0);
}

bool TMapEditor::GroupObjects(std::span<const int> indices) {
    const std::vector<int> chosen = validIndices(indices);
    std::vector<int> unlocked;
    for (int i : chosen)
        if (map_.Objects[static_cast<std::size_t>(i)].Locked == 0) unlocked.push_back(i);
    if (unlocked.size() < 2) return false;
    journal_.Armed = true;
    // The journal is armed so that this entry is recorded. It takes full copies of every chosen
    // object, locked ones included, before detach strips the sources.
    RecordUndo(chosen, uoGrouped);

    // The group is started now, so it gets NextID and the current index becomes the count, the
    // slot it is appended into.
    NewObject();
    TOrxMapList children;
    children.reserve(unlocked.size());
    for (int i : unlocked) {
        TORXMapObjectMem& source = map_.Objects[static_cast<std::size_t>(i)];
        children.push_back(source); // the child now holds the shape, address and extension
        detach(source);
    }
    buffer_.SetChildren(std::move(children));
    // The group is appended after its sources. Deleting those lower indices shifts it down, and
    // the announced removals let the lookup follow it.
    PostObject();

    const bool indexOn = index_.Enabled();
    // The spatial index is switched off while the sources go, then set back to whatever it was
    // before, not simply on.
    index_.SetEnabled(false);
    DeleteObjects(unlocked, false);
    lookup_.ClearMultiSelection();
    index_.SetEnabled(indexOn);
    changed();
    return true;
}

bool TMapEditor::UngroupObject() {
    const int current = lookup_.CurrentIndex();
    if (!active_ || buffer_.ObjType != cGroup || buffer_.Locked != 0 || current < 0 ||
        static_cast<std::size_t>(current) >= map_.Objects.size())
        return false;
    // The stored record is checked as well, because the buffer's type may not match the stored
    // object.
    if (map_.Objects[static_cast<std::size_t>(current)].children() == nullptr) return false;
    const bool indexOn = index_.Enabled();
    index_.SetEnabled(false);
    const std::size_t childCount =
        map_.Objects[static_cast<std::size_t>(current)].children()->size();
    map_.Objects.reserve(map_.Objects.size() + childCount);
    // The group's index comes first and the appended children follow: the layout that Undo's
    // uoUngrouped case reads, with entry 0 as the group and the rest as members.
    std::vector<int> recorded{current};
    for (std::size_t k = 0; k < childCount; ++k) {
        // `group` is re-read: appending may move the list.
        map_.Objects.push_back((*map_.Objects[static_cast<std::size_t>(current)].children())[k]);
        recorded.push_back(static_cast<int>(map_.Objects.size()) - 1);
        announce(TListChange::appended(recorded.back()));
    }
    journal_.Armed = true;
    RecordUndo(recorded, uoUngrouped); // the group still holds its children here
    // The children are emptied before deletion, so the delete events' copies carry no children.
    map_.Objects[static_cast<std::size_t>(current)].SetChildren({});
    DeleteObject(current, false);
    index_.SetEnabled(indexOn);
    lookup_.SelectedObject = false;
    changed();
    return true;
}

void TMapEditor::ReinitCentre() {
    InitCentre(buffer_);
}

void TMapEditor::afterPost() {
    changed();
    if (OnAfterPostObject) OnAfterPostObject();
}

// Only the record changes; it is neither stored nor re-indexed, and the extents are only widened.
void TMapEditor::MoveObject(TORXMapObjectMem& o, float dx, float dy) {
    MoveRecord(o, dx, dy);
    extendExtents(o);
    afterPost();
}

void TMapEditor::ScaleObject(const TORXMapObjectMem& reference, TORXMapObjectMem& target,
                             bool keepRatio, int handle, TMapPoint pointer) {
    ScaleRecord(reference, target, keepRatio, handle, pointer);
    extendExtents(target);
    afterPost();
}

void TMapEditor::RotateObject(TORXMapObjectMem& o, double degrees, float cx, float cy) {
    // The callback hands afterPost to RotateRecord, which decides how often it is raised.
    RotateRecord(o, degrees, cx, cy, [this](TORXMapObjectMem&) { afterPost(); });
}

void TMapEditor::RotateCurrent(double degrees) {
    RotateObject(buffer_, degrees, buffer_.CentreX, buffer_.CentreY);
}

void TMapEditor::RotateCurrentAbout(double degrees, float x, float y) {
    RotateObject(buffer_, degrees, x, y);
}

bool TMapEditor::SetPoint(int i, float x, float y) {
    return map::SetPoint(buffer_, i, x, y, options_.mpLocked);
}
bool TMapEditor::InsertPoint(int i, float x, float y) {
    return map::InsertPoint(buffer_, i, x, y, options_.mpLocked);
}
bool TMapEditor::DeletePoint(int i) {
    return map::DeletePoint(buffer_, i, options_.mpLocked);
}
bool TMapEditor::SetText(const TORXMapText& text) {
    return map::SetText(buffer_, text, options_.mpLocked);
}
bool TMapEditor::SetNote(const TORXMapZametka& note) {
    return map::SetNote(buffer_, note, options_.mpLocked);
}

void TMapEditor::TurnAllObjects(double degrees, float cx, float cy) {
    const ITextMeasurer& measurer = map_.TextMeasurer();
    for (TORXMapObjectMem& o : map_.Objects) {
        // Near-zero turns leave texts untouched: 0.05 degrees skips every cText object, while 0.2
        // turns them.
        if (o.ObjType == cText && std::abs(degrees) < 0.1) continue;
        RotateRecord(o, degrees, cx, cy);
        ComputeQuad(o, measurer);
    }
    // The index is rebuilt once after the loop instead of being updated object by object.
    index_.Rebuild();
    view_.ComputeExtents(map_.Objects);
    if (active_) {
        const int current = lookup_.CurrentIndex();
        if (current >= 0 && static_cast<std::size_t>(current) < map_.Objects.size())
            LoadObject(current);
        else
            RotateRecord(buffer_, degrees, cx, cy); // a new object not posted yet
    }
    changed();
}

bool TMapEditor::RecordUndo(int index, std::int32_t operation) {
    // A negative index is refused here; anything else is checked by the journal.
    if (index < 0) return false;
    const int one[] = {index};
    return RecordUndo(one, operation);
}

bool TMapEditor::RecordUndo(std::span<const int> indices, std::int32_t operation) {
    // UndoLevels from the options is passed to the journal as its limit.
    return journal_.Record(map_.Objects, indices, operation, options_.UndoLevels);
}

} // namespace kalvor::map

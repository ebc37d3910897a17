// SPDX-License-Identifier: MIT
// TMapEditor::Undo and the list primitives it needs: an entry's copies are put back by the
// kind of the operation recorded, every step announced as a list change so that the spatial
// index, the lookup and every other holder of indices renumber as usual.
#include "mapengine/edit/MapEditor.h"

#include <algorithm>

namespace kalvor::map {

int TMapEditor::findById(std::uint32_t id, int hint) const {
    const int count = static_cast<int>(map_.Objects.size());
    if (hint >= 0 && hint < count && map_.Objects[static_cast<std::size_t>(hint)].ID == id)
        return hint;
    for (int k = 0; k < count; ++k)
        if (map_.Objects[static_cast<std::size_t>(k)].ID == id) return k;
    return -1;
}

// The group made of the entry's objects: the one whose first child has the ID of one of them.
int TMapEditor::findGroupOf(const TOperationUndo& entry) const {
    for (int k = static_cast<int>(map_.Objects.size()) - 1; k >= 0; --k) {
        const TOrxMapList* kids = map_.Objects[static_cast<std::size_t>(k)].children();
        if (map_.Objects[static_cast<std::size_t>(k)].ObjType != cGroup || kids == nullptr ||
            kids->empty())
            continue;
        for (const TORXMapObjectMem& o : entry.Objects)
            if (o.ID == kids->front().ID) return k;
    }
    return -1;
}

void TMapEditor::insertAt(int k, const TORXMapObjectMem& o) {
    map_.Objects.push_back(o);
    const int last = static_cast<int>(map_.Objects.size()) - 1;
    index_.AddAppended(last);
    announce(TListChange::appended(last));
    relocate(last, std::clamp(k, 0, last));
}

void TMapEditor::eraseAt(int i) {
    index_.RemoveFromCells(index_.CellRectOf(i), i);
    map_.Objects.erase(map_.Objects.begin() + i);
    const int one[] = {i};
    index_.RenumberRemoved(one);
    announce(TListChange::removed(i));
}

void TMapEditor::replaceAt(int i, const TORXMapObjectMem& o) {
    index_.RemoveFromCells(index_.CellRectOf(i), i);
    map_.Objects[static_cast<std::size_t>(i)] = o;
    index_.AddObject(i);
    lookup_.AddressChanged();
}

bool TMapEditor::Undo() {
    if (journal_.Empty()) return false;
    const TOperationUndo entry = journal_.TakeLast();
    const std::size_t n = std::min(entry.Indices.size(), entry.Objects.size());
    auto copy = [&](std::size_t k) -> const TORXMapObjectMem& { return entry.Objects[k]; };
    auto at = [&](std::size_t k) { return findById(copy(k).ID, entry.Indices[k]); };
    // Copies in the order of their recorded indices, lowest first: putting each back at its
    // index restores the order the list had.
    std::vector<std::size_t> ascending(n);
    for (std::size_t k = 0; k < n; ++k)
        ascending[k] = k;
    std::sort(ascending.begin(), ascending.end(),
              [&](std::size_t a, std::size_t b) { return entry.Indices[a] < entry.Indices[b]; });

    switch (entry.Operation) {
    case uoChanged:
        for (std::size_t k = 0; k < n; ++k)
            if (const int i = at(k); i >= 0) replaceAt(i, copy(k));
        break;
    case uoDeleted:
        for (std::size_t k : ascending)
            if (at(k) < 0) insertAt(entry.Indices[k], copy(k));
        break;
    case uoCreated:
        for (std::size_t k = n; k-- > 0;)
            if (const int i = at(k); i >= 0) eraseAt(i);
        break;
    case uoGrouped:
        if (const int group = findGroupOf(entry); group >= 0) eraseAt(group);
        for (std::size_t k : ascending) // locked members were never taken into the group
            if (at(k) < 0) insertAt(entry.Indices[k], copy(k));
        break;
    case uoUngrouped: {
        // The group first, then the members that were appended for it.
        std::vector<int> members;
        for (std::size_t k = 1; k < n; ++k)
            if (const int i = at(k); i >= 0) members.push_back(i);
        std::sort(members.rbegin(), members.rend());
        for (int i : members)
            eraseAt(i);
        if (n > 0 && at(0) < 0) insertAt(entry.Indices[0], copy(0));
        break;
    }
    case uoToFront:
    case uoToBack:
        for (std::size_t k = 0; k < n; ++k)
            if (const int i = at(k); i >= 0)
                relocate(i, std::min(entry.Indices[k], static_cast<int>(map_.Objects.size()) - 1));
        break;
    default:
        break;
    }

    lookup_.ClearMultiSelection();
    view_.ComputeExtents(map_.Objects);
    const int current = lookup_.CurrentIndex();
    if (active_ && current >= 0 && static_cast<std::size_t>(current) < map_.Objects.size()) {
        LoadObject(current);
    } else {
        active_ = false;
        lookup_.SelectedObject = false;
    }
    changed();
    return true;
}

} // namespace kalvor::map

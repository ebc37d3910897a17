// SPDX-License-Identifier: MIT
#include "mapengine/edit/UndoJournal.h"

namespace kalvor::map {

bool TUndoJournal::Record(const TOrxMapList& objects, std::span<const int> indices,
                          std::int32_t operation, int levels) {
    if (!Armed) return false;
    // Every index is checked before the flag is cleared, so a bad index leaves the journal armed
    // and unchanged.
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= objects.size()) return false;
    Armed = false;
    if (levels <= 0) {
        entries_.clear();
    } else {
        // Oldest entries go first until one slot is free. Example: levels = 3 with 3 entries drops
        // one, and the push brings it back to 3.
        while (entries_.size() >= static_cast<std::size_t>(levels))
            entries_.pop_front();
        TOperationUndo entry;
        entry.Operation = operation;
        entry.Indices.assign(indices.begin(), indices.end());
        entry.Objects.reserve(indices.size());
        for (int i : indices)
            entry.Objects.push_back(objects[static_cast<std::size_t>(i)]); // extension included
        entries_.push_back(std::move(entry));
    }
    if (OnUndoAction) OnUndoAction(!entries_.empty());
    return true;
}

void TUndoJournal::Clear() {
    entries_.clear();
    if (OnUndoAction) OnUndoAction(false);
}

TOperationUndo TUndoJournal::TakeLast() {
    // An empty journal returns a default entry without calling OnUndoAction.
    if (entries_.empty()) return {};
    TOperationUndo last = std::move(entries_.back());
    entries_.pop_back();
    if (OnUndoAction) OnUndoAction(!entries_.empty());
    return last;
}

} // namespace kalvor::map

// SPDX-License-Identifier: MIT
#pragma once
// The undo journal: deep copies of objects as they were before (or right after) an edit,
// oldest first, never more than the options' UndoLevels entries. It records, hands back the
// newest entry for the editor to apply (TMapEditor::Undo) and reports whether it is empty.
//
// Recording needs the armed flag, which the caller sets right before the edit it wants
// recorded; a successful recording clears it. An entry owns its copies, extension records
// included.
#include "mapengine/model/MapObject.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace kalvor::map {

// Operation kinds of an entry.
enum TUndoOperation : std::int32_t {
    uoChanged = 0,
    uoDeleted = 1,
    uoCreated = 2,
    uoGrouped = 4,
    uoUngrouped = 5,
    uoToFront = 6,
    uoToBack = 7,
};

struct TOperationUndo {
    std::int32_t Operation = 0;
    std::vector<std::int32_t> Indices; // list indices at the time of recording
    TOrxMapList Objects;               // a copy of each object named in Indices, same order
};

class TUndoJournal {
public:
    bool Armed = false;

    // Records one entry for these indices of `objects`, keeping at most `levels` entries
    // (0 or less: the journal is emptied instead). Only while armed, and only when every
    // index names an object of the list: otherwise nothing happens and the flag stays set.
    // Returns whether the journal changed.
    bool Record(const TOrxMapList& objects, std::span<const int> indices, std::int32_t operation,
                int levels);
    // Frees every entry; reports an empty journal.
    void Clear();
    // Removes the newest entry and returns it; reports whether entries remain. Empty journal:
    // an entry without indices.
    TOperationUndo TakeLast();

    const std::deque<TOperationUndo>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    // After every change of the journal: true when it holds at least one entry.
    std::function<void(bool active)> OnUndoAction;

private:
    std::deque<TOperationUndo> entries_;
};

} // namespace kalvor::map

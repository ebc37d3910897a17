// SPDX-License-Identifier: MIT
#pragma once
// TListChange: one change of the map's object list, as every holder of object indices must
// learn of it. Object indices are positions in the list, so a holder renumbers what it keeps:
//
//   Appended  a record was added at the end (Index = its position); nothing moves.
//   Removed   the record at Index is gone; later records moved down by one. A held Index
//             names nothing any more and is dropped.
//   Moved     the record at Index now sits at To; the records between moved by one place
//             (down when To > Index, up when To < Index).
//   Replaced  the whole list was replaced (loading, clearing): every held index is dropped.
//
// Changes arrive one at a time, in the order they were made; several removals made at once
// are announced from the highest index to the lowest, so each is valid after the previous.
#include <algorithm>
#include <vector>

namespace kalvor::map {

struct TListChange {
    enum TKind { Appended, Removed, Moved, Replaced };
    TKind Kind = Appended;
    int Index = -1; // Appended: the new record; Removed: the old position; Moved: from
    int To = -1;    // Moved: the new position

    static TListChange appended(int i) { return {Appended, i, i}; }
    static TListChange removed(int i) { return {Removed, i, -1}; }
    static TListChange moved(int from, int to) { return {Moved, from, to}; }
    static TListChange replaced() { return {Replaced, -1, -1}; }

    // The position a held index has after the change; -1 when its record is gone. Negative
    // indices stay as they are.
    int Renumber(int i) const {
        if (i < 0) return i;
        switch (Kind) {
        case Appended:
            return i;
        case Removed:
            return i == Index ? -1 : (i > Index ? i - 1 : i);
        case Moved:
            if (i == Index) return To;
            if (Index < To && i > Index && i <= To) return i - 1;
            if (To < Index && i >= To && i < Index) return i + 1;
            return i;
        case Replaced:
            return -1;
        }
        return i;
    }
    // Renumbers every entry of a list of indices, dropping the ones whose record is gone.
    void Renumber(std::vector<int>& list) const {
        for (int& v : list)
            v = v < 0 ? v : Renumber(v);
        std::erase_if(list, [](int v) { return v < 0; });
    }
};

} // namespace kalvor::map

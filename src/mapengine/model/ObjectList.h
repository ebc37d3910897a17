// SPDX-License-Identifier: MIT
#pragma once
// Operations on an object list (the map's list or a group's child list). Indices of later
// records change on insert and delete: holders of indices must renumber.
#include "mapengine/model/MapObject.h"

#include <cstddef>

namespace kalvor::map {

// Appends the record, taking over everything it owns; returns its index.
std::size_t AppendObject(TOrxMapList& list, TORXMapObjectMem object);

// Overwrites the record at `index`; at or past the end, appends instead. Returns the index
// the record now has.
std::size_t ReplaceObjectAt(TOrxMapList& list, std::size_t index, TORXMapObjectMem object);

// Frees the record at `index` with everything it owns and removes it; false when `index` is
// past the end.
bool DeleteObjectAt(TOrxMapList& list, std::size_t index);

} // namespace kalvor::map

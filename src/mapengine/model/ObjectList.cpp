// SPDX-License-Identifier: MIT
#include "mapengine/model/ObjectList.h"

namespace kalvor::map {

std::size_t AppendObject(TOrxMapList& list, TORXMapObjectMem object) {
    list.push_back(std::move(object));
    // The record pushed last sits at size - 1.
    return list.size() - 1;
}

std::size_t ReplaceObjectAt(TOrxMapList& list, std::size_t index, TORXMapObjectMem object) {
    // An index past the end appends, so the returned index can differ from the one given: for a
    // list of 3 and index 10, it returns 3.
    if (index >= list.size()) return AppendObject(list, std::move(object));
    list[index] = std::move(object);
    return index;
}

bool DeleteObjectAt(TOrxMapList& list, std::size_t index) {
    if (index >= list.size()) return false;
    // Every later record moves down one place.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

} // namespace kalvor::map

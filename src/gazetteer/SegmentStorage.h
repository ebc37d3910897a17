// SPDX-License-Identifier: MIT
#pragma once
// TSegmentStorage: Segments.kdb (street name -> the map objects drawing the street) or
// Routes.kdb (route name -> its line segments and stop points), as object-list indices.
//
// The side files load before the map, so the indices cannot be checked while reading; call
// dropIndicesOutside(objectCount) once the map has loaded. Until then look-ups hand out the
// indices as stored. Read-only after loading.
#include "gazetteer/IntegerList.h"
#include "gazetteer/KeyedStorage.h"
#include "mapengine/model/ListChange.h"

#include <optional>

namespace kalvor::gazetteer {

// The list with every index renumbered after a change of the map's object list; indices of
// removed objects are left out.
TIntegerList renumbered(const TIntegerList& list, const map::TListChange& change);

class TSegmentStorage : public KeyedStorage<TIntegerList> {
public:
    // Reads the file, replacing the content; fails only when the file cannot be read. A
    // payload shorter than its count keeps the values wholly present and is reported.
    Result<LoadReport> load(const std::filesystem::path& path);
    // The same for the bytes of a file called `name`.
    LoadReport loadBytes(std::string_view bytes, std::string_view name);

    // Sets the result array to the name's indices (empty when the name is unknown, compared
    // without regard to case) and returns whether the array is not empty.
    bool lookUp(std::string_view name);
    const TIntegerList& result() const { return result_; }

    // Removes every stored index outside [0, objectCount) so that none is ever used. Returns
    // one report for all of them (how many, in how many records, the first one), or nothing.
    std::optional<Error> dropIndicesOutside(int objectCount, std::string_view fileName);

    // Renumbers every stored index after a change of the map's object list (ListChange.h); a
    // removed object's index is dropped.
    void listChanged(const map::TListChange& change);
    // The largest stored index, -1 when none.
    int maxIndex() const;

    void clear() {
        KeyedStorage::clear();
        result_.clear();
    }

private:
    TIntegerList result_;
};

} // namespace kalvor::gazetteer

// SPDX-License-Identifier: MIT
#include "gazetteer/SegmentStorage.h"

#include "gazetteer/GazetteerError.h"

#include <algorithm>

namespace kalvor::gazetteer {

namespace {
// This adapts `readFrom` to the `Parse` signature. On failure, `loadBytes` reports the error under
// the key and still keeps the record.
Status parseIndices(std::string_view payload, TIntegerList& into) {
    return into.readFrom(payload);
}
} // namespace

// The previous look-up result is cleared, so no indices from the old content survive a reload.
Result<LoadReport> TSegmentStorage::load(const std::filesystem::path& path) {
    result_.clear();
    return loadFile(path, parseIndices);
}

// This hides the base three-argument version and always uses `parseIndices`.
LoadReport TSegmentStorage::loadBytes(std::string_view bytes, std::string_view name) {
    result_.clear();
    return KeyedStorage::loadBytes(bytes, name, parseIndices);
}

// `result_` receives a copy of the stored values of the first key matching without regard to case.
// An unknown name leaves it empty and returns false.
bool TSegmentStorage::lookUp(std::string_view name) {
    result_.clear();
    if (const TIntegerList* found = find(name))
        for (auto v : found->values())
            result_.add(v);
    return !result_.empty();
}

std::optional<Error> TSegmentStorage::dropIndicesOutside(int objectCount,
                                                         std::string_view fileName) {
    // `records` counts records that lost at least one index; `dropped` counts the indices
    // themselves.
    int dropped = 0;
    int records = 0;
    std::string first; // the first dropped index in file order, as an example
    for (int r = 0; r < count(); ++r) {
        TIntegerList& list = payloads()[static_cast<std::size_t>(r)];
        TIntegerList kept;
        // For example, with `objectCount` 100 and record A holding [3, 120, -1], kept is [3],
        // dropped is 2, records is 1, and first is «A»: 120.
        for (auto v : list.values()) {
            if (v >= 0 && v < objectCount) {
                kept.add(v);
                continue;
            }
            if (first.empty())
                first = "«" + cp1251::toUtf8(keys()[static_cast<std::size_t>(r)]) +
                        "»: " + std::to_string(v);
            ++dropped;
        }
        // A record that lost nothing keeps its original list untouched.
        if (kept.count() == list.count()) continue;
        ++records;
        list = std::move(kept);
    }
    // No report is made when every index was in range.
    if (dropped == 0) return std::nullopt;
    return Error{kIndexOutOfMap,
                 "Файл «" + std::string(fileName) +
                     "»: номера объектов вне карты отброшены (всего: " + std::to_string(dropped) +
                     ", записей: " + std::to_string(records) + ", объектов в карте: " +
                     std::to_string(objectCount) + "; первый — " + first + ")"};
}

TIntegerList renumbered(const TIntegerList& list, const map::TListChange& change) {
    TIntegerList out;
    for (auto v : list.values())
        if (const int r = change.Renumber(v); r >= 0) out.add(r);
    return out;
}

void TSegmentStorage::listChanged(const map::TListChange& change) {
    for (TIntegerList& list : payloads())
        list = renumbered(list, change);
    // The last look-up result is renumbered too, so it stays consistent with the stored lists.
    result_ = renumbered(result_, change);
}

int TSegmentStorage::maxIndex() const {
    // This stays -1 when the storage is empty or every list is empty.
    int top = -1;
    for (int r = 0; r < count(); ++r)
        for (auto v : payloadAt(r).values())
            top = std::max(top, v);
    return top;
}

} // namespace kalvor::gazetteer

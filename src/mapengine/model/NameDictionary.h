// SPDX-License-Identifier: MIT
#pragma once
// A name dictionary of the map (towns or streets): a sorted list of names without regard to
// letter case, each carrying a 16-bit code that coded addresses point to. Names are CP1251.
// NameOf keeps a code index that it rebuilds after changes, so even const calls must not
// run on two threads at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::map {

class TNameDictionary {
public:
    struct Entry {
        std::string Name; // as stored (names added through GetOrAdd are upper-cased)
        std::int16_t Code = -1;
    };

    // Inserts a name read from a map file as it is; a name already present (ignoring case)
    // is skipped, so the first occurrence wins. Returns whether it was inserted.
    bool Insert(std::string_view name, std::int16_t code);

    // Trims and upper-cases `name`; an empty name gives -1; a known name gives its code;
    // otherwise adds it with NextCode (then incremented) and returns the new code. Gives -1
    // without adding when the next code would not fit in 16 bits.
    std::int32_t GetOrAdd(std::string_view name);
    // Trims and upper-cases `name`; its code or -1. Never adds.
    std::int32_t Find(std::string_view name) const;
    // The name carrying `code`; empty for a negative code or a code no entry carries.
    std::string NameOf(std::int32_t code) const;

    const std::vector<Entry>& Entries() const { return entries_; } // sorted, case ignored
    std::size_t Size() const { return entries_.size(); }
    std::int32_t NextCode = 0; // next free code, as kept in the map header
    void Clear();
    void Reserve(std::size_t n) { entries_.reserve(n), keys_.reserve(n); }

private:
    std::size_t lowerBound(std::string_view key) const;
    std::vector<Entry> entries_;
    std::vector<std::string> keys_; // upper-cased names, parallel to entries_
    mutable bool byCodeDirty_ = false;
    mutable std::vector<std::int32_t> byCodeCache_;
};

// `name` without blanks (space, tab, CR, LF) at either end.
std::string_view TrimBlanks(std::string_view name);
// Trims blanks (space, tab, CR, LF) from both ends and upper-cases by Russian rules.
std::string NormalizeName(std::string_view name);

} // namespace kalvor::map

// SPDX-License-Identifier: MIT
#pragma once
// TIntegerList: a growable list of signed 32-bit integers with an optional sorted mode and a
// duplicates rule. Its stream form (the integer-list payload of the segment and route files)
// is an unsigned 16-bit count followed by that many little-endian signed 32-bit values.
//
// Misuse (an index outside the list, a duplicate under the error rule, sorting without a
// comparison) throws EIntegerListError with a Russian message in UTF-8.
#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

class EIntegerListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What adding a value that is already present does to a sorted list.
enum TDuplicates { dupIgnore, dupAccept, dupError };

class TIntegerList {
public:
    // Negative, zero or positive as a orders before, equal to or after b.
    using Compare = std::function<int(std::int32_t a, std::int32_t b)>;

    static constexpr int kGrowStep = 16;        // capacity grows in steps of this many entries
    static constexpr int kMaxStreamed = 0xFFFF; // the stream form's count is 16 bits

    TIntegerList(); // unsorted, dupIgnore, ascending comparison

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int capacity() const { return capacity_; }
    const std::vector<std::int32_t>& values() const { return items_; }

    // The value at index; throws EIntegerListError outside [0, count-1].
    std::int32_t at(int index) const;
    std::int32_t operator[](int index) const { return at(index); }

    // Unsorted: appends and returns the new index. Sorted: inserts at its place by the
    // comparison; a value already present is then handled by the duplicates rule (dupIgnore
    // returns the present entry's index and adds nothing, dupError throws).
    int add(std::int32_t value);
    // Removes the entry at index; throws outside [0, count-1].
    void remove(int index);
    void clear();

    // Index of the first entry equal to value, or -1. Sorted: a binary search by the
    // comparison (throws without one); unsorted: a linear search for the same value.
    int indexOf(std::int32_t value) const;
    bool contains(std::int32_t value) const { return indexOf(value) >= 0; }

    // Sorted mode: turning it on sorts the list. Both throw without a comparison.
    bool sorted() const { return sorted_; }
    void setSorted(bool sorted);
    void sort();
    TDuplicates duplicates() const { return duplicates_; }
    void setDuplicates(TDuplicates rule) { duplicates_ = rule; }
    // An empty function removes the comparison (sorting and sorted adds then throw).
    void setCompare(Compare compare) { compare_ = std::move(compare); }

    // Stream form. readFrom replaces the content with the payload's values, added one by one
    // (so the sorted mode and duplicates rule apply). An empty payload gives an empty list.
    // A payload shorter than its count announces keeps the values wholly present and returns
    // an error; bytes after the announced values are ignored.
    Status readFrom(std::string_view payload);
    // Appends the stream form to out; fails when the list holds more than kMaxStreamed values.
    Status writeTo(std::string& out) const;

private:
    void checkIndex(int index) const;
    void requireCompare() const;
    void reserveFor(int wanted);
    int lowerBound(std::int32_t value) const;

    std::vector<std::int32_t> items_;
    int capacity_ = 0;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    Compare compare_;
};

} // namespace kalvor::gazetteer

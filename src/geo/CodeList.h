// SPDX-License-Identifier: MIT
#pragma once
// A list of shared records sorted by their code, without duplicates. Putting a record under a
// code that exists replaces the list's entry; whoever still holds the old record keeps it
// alive, so no reference handed out earlier is ever left dangling.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvor::geo {

template <class T> class CodeList {
public:
    // Inserts or replaces; returns the record's position in the sorted list.
    std::size_t Put(std::string code, std::shared_ptr<T> item) {
        auto it = lowerBound(code);
        if (it != entries_.end() && it->first == code) {
            it->second = std::move(item);
        } else {
            it = entries_.emplace(it, std::move(code), std::move(item));
        }
        return static_cast<std::size_t>(it - entries_.begin());
    }

    // The record under the code (exact, case-sensitive match), or null.
    std::shared_ptr<T> Find(std::string_view code) const {
        auto it = lowerBound(code);
        return it != entries_.end() && it->first == code ? it->second : nullptr;
    }

    // Position of the code in the sorted list, or -1.
    int IndexOf(std::string_view code) const {
        auto it = lowerBound(code);
        return it != entries_.end() && it->first == code ? static_cast<int>(it - entries_.begin())
                                                         : -1;
    }

    std::size_t Count() const { return entries_.size(); }
    const std::shared_ptr<T>& At(std::size_t index) const { return entries_.at(index).second; }

private:
    using Entry = std::pair<std::string, std::shared_ptr<T>>;
    typename std::vector<Entry>::const_iterator lowerBound(std::string_view code) const {
        return std::lower_bound(entries_.begin(), entries_.end(), code,
                                [](const Entry& e, std::string_view c) { return e.first < c; });
    }
    typename std::vector<Entry>::iterator lowerBound(std::string_view code) {
        return std::lower_bound(entries_.begin(), entries_.end(), code,
                                [](const Entry& e, std::string_view c) { return e.first < c; });
    }
    std::vector<Entry> entries_;
};

} // namespace kalvor::geo

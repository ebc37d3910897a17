// SPDX-License-Identifier: MIT
#include "mapengine/model/NameDictionary.h"

#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::map {

// Only space, tab, CR and LF count as blanks. The result views the caller's buffer, so it must not
// outlive it.
std::string_view TrimBlanks(std::string_view name) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    return name;
}

std::string NormalizeName(std::string_view name) {
    return cp1251::toUpper(TrimBlanks(name));
}

// keys_ is kept in ascending byte order, so a binary search finds either the match or the
// insertion point.
std::size_t TNameDictionary::lowerBound(std::string_view key) const {
    return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), key) -
                                    keys_.begin());
}

// The key is upper-cased but not trimmed, unlike in GetOrAdd. The name is stored as given, and
// both vectors get the new item at the same index so they stay parallel. The code is not checked
// against NextCode.
bool TNameDictionary::Insert(std::string_view name, std::int16_t code) {
    std::string key = cp1251::toUpper(name);
    std::size_t at = lowerBound(key);
    if (at < keys_.size() && keys_[at] == key) return false;
    // Files list their entries in sorted order; appending is then the common case.
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                    Entry{std::string(name), code});
    byCodeDirty_ = true;
    return true;
}

std::int32_t TNameDictionary::Find(std::string_view name) const {
    std::string key = NormalizeName(name);
    if (key.empty()) return -1;
    std::size_t at = lowerBound(key);
    return at < keys_.size() && keys_[at] == key ? entries_[at].Code : -1;
}

std::int32_t TNameDictionary::GetOrAdd(std::string_view name) {
    std::string key = NormalizeName(name);
    if (key.empty()) return -1;
    std::size_t at = lowerBound(key);
    if (at < keys_.size() && keys_[at] == key) return entries_[at].Code;
    // 32767 is the last code handed out. After it, NextCode becomes 32768 and each later new name
    // gives -1.
    if (NextCode < 0 || NextCode > 32767) return -1;
    auto code = static_cast<std::int16_t>(NextCode++);
    // The Entry copies key before the next line moves key into keys_; swapping the two lines would
    // store an empty name.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{key, code});
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
    byCodeDirty_ = true;
    return code;
}

std::string TNameDictionary::NameOf(std::int32_t code) const {
    if (code < 0 || code > 32767) return {};
    // The index is rebuilt lazily: 32768 slots hold entry index + 1, with 0 meaning none. Walking
    // from the last entry to the first lets lower indices overwrite, so if entries 0 and 3 both
    // carry code 5, slot 5 holds 1.
    if (byCodeDirty_ || byCodeCache_.empty()) {
        byCodeCache_.assign(32768, 0);
        // The first entry in sorted order wins when two carry the same code.
        for (std::size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].Code >= 0)
                byCodeCache_[static_cast<std::size_t>(entries_[i].Code)] =
                    static_cast<std::int32_t>(i) + 1;
        byCodeDirty_ = false;
    }
    std::int32_t at = byCodeCache_[static_cast<std::size_t>(code)];
    return at > 0 ? entries_[static_cast<std::size_t>(at - 1)].Name : std::string();
}

// NextCode also goes back to 0, so codes restart with the next GetOrAdd.
void TNameDictionary::Clear() {
    entries_.clear();
    keys_.clear();
    byCodeCache_.clear();
    byCodeDirty_ = false;
    NextCode = 0;
}

} // namespace kalvor::map

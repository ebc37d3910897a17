// SPDX-License-Identifier: MIT
#include "unisearch/Typo.h"

namespace kalvor::unisearch {

bool typoCorrectable(std::string_view word) {
    if (word.size() < kTypoMinLetters) return false;
    for (char c : word)
        if (c >= '0' && c <= '9') return false;
    return true;
}

bool mayBeSlip(std::string_view word) {
    if (word.size() + 1 < kTypoMinLetters) return false;
    for (char c : word)
        if (c >= '0' && c <= '9') return false;
    return true;
}

bool withinOneEdit(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (i == a.size()) return true; // equal, or one letter added at the end
    if (a.size() == b.size()) {
        // Replace at i, or swap i and i+1.
        if (a.substr(i + 1) == b.substr(i + 1)) return true;
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.substr(i + 2) == b.substr(i + 2);
    }
    return a.substr(i) == b.substr(i + 1); // one letter inserted at i
}

bool prefixWithinOneEdit(std::string_view typed, std::string_view word) {
    for (std::size_t len : {typed.size() - 1, typed.size(), typed.size() + 1})
        if (len <= word.size() && withinOneEdit(typed, word.substr(0, len))) return true;
    return false;
}

} // namespace kalvor::unisearch

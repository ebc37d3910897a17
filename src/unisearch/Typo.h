// SPDX-License-Identifier: MIT
#pragma once
// Slips of a finger: one inserted, deleted or replaced letter, or two neighbours swapped.
// Only words of kTypoMinLetters letters or more are corrected to, and never a word with a
// digit (house and phone numbers match as typed); a slip may have cost such a word a letter.
#include <string_view>

namespace kalvor::unisearch {

inline constexpr std::size_t kTypoMinLetters = 5;

// Whether a typed word may be corrected to `word`.
bool typoCorrectable(std::string_view word);
// Whether the typed `word` may be a slip at all: letters only, and at most one letter short
// of kTypoMinLetters.
bool mayBeSlip(std::string_view word);

// Whether `a` becomes `b` by at most one edit (insert, delete, replace, swap of neighbours).
bool withinOneEdit(std::string_view a, std::string_view b);

// Whether some prefix of `word` is within one edit of `typed` (a word still being typed).
bool prefixWithinOneEdit(std::string_view typed, std::string_view word);

} // namespace kalvor::unisearch

// SPDX-License-Identifier: MIT
#pragma once
// The one normalisation that the search index and every query share, over CP1251 bytes:
// letters fold to small letters by the code page's Russian rules, "ё" folds to "е", digits
// stay, every other byte (punctuation, quotes, "№", spaces) becomes a word break.
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::unisearch {

// The folded byte, or ' ' for a byte that breaks words. fold(fold(b)) == fold(b).
unsigned char foldByte(unsigned char byte);

// Folded words joined by single spaces, no leading or trailing space.
std::string normalise(std::string_view cp1251);

// The words of a normalised text (views into it).
std::vector<std::string_view> splitWords(std::string_view normalised);

// The digits of a text, in order ("+7 (8442) 22-33-44" -> "7844222 3344" without blanks).
std::string phoneDigits(std::string_view text);

// Digits and phone separators only (blanks, "+", "-", "(", ")", "."), with at least
// kPhoneQueryDigits digits: such a query looks a phone number up.
inline constexpr std::size_t kPhoneQueryDigits = 5;
bool isPhoneQuery(std::string_view text);

} // namespace kalvor::unisearch

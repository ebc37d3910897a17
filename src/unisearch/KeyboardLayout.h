// SPDX-License-Identifier: MIT
#pragma once
// The Latin (QWERTY) and Russian (ЙЦУКЕН) keyboard layouts, key by key, with the letters and
// the punctuation keys that carry Russian letters ("[" х, "]" ъ, ";" ж, "'" э, "," б, "." ю,
// "`" ё and their shifted forms). Text typed with the wrong layout active is read back by
// switching every byte that sits on such a key to the other layout's character. CP1251.
#include <string>
#include <string_view>

namespace kalvor::unisearch {

// The other layout's character on the same key, or the byte itself when the key carries no
// letter in the other layout. switchLayout(switchLayout(b)) == b for every byte.
unsigned char switchLayout(unsigned char byte);
std::string switchLayout(std::string_view cp1251);

} // namespace kalvor::unisearch

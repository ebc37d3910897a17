// SPDX-License-Identifier: MIT
#pragma once
// A typed query split into its blank-separated tokens, each read twice: as typed and as if
// typed with the other keyboard layout active. A token may stand for several words once
// normalised ("5/1" is "5 1"); punctuation alone stands for none.
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::unisearch {

struct QueryToken {
    std::vector<std::string> typed;  // normalised words as typed
    std::vector<std::string> layout; // in the other layout; empty when it reads the same
};

// Tokens with at least one word in either reading. CP1251.
std::vector<QueryToken> parseQuery(std::string_view cp1251);

} // namespace kalvor::unisearch

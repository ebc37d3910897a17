// SPDX-License-Identifier: MIT
#include "unisearch/QueryText.h"

#include "unisearch/KeyboardLayout.h"
#include "unisearch/Normalise.h"

namespace kalvor::unisearch {
namespace {

// The views from splitWords point into `normal`, which dies on return, so each word is copied into
// an owned string.
std::vector<std::string> wordsOf(std::string_view text) {
    const std::string normal = normalise(text);
    std::vector<std::string> out;
    for (auto w : splitWords(normal))
        out.emplace_back(w);
    return out;
}

} // namespace

std::vector<QueryToken> parseQuery(std::string_view cp1251) {
    std::vector<QueryToken> tokens;
    std::size_t start = 0;
    // The `<=` gives the piece after the last blank its turn. Two blanks in a row give an empty
    // piece, which has no words and is skipped. For example, "ghbdtn 5/1" gives typed {"ghbdtn"}
    // with layout {"привет"}, then typed {"5","1"} with the layout cleared.
    while (start <= cp1251.size()) {
        std::size_t end = cp1251.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = cp1251.size();
        const auto raw = cp1251.substr(start, end - start);
        start = end + 1;
        QueryToken t;
        t.typed = wordsOf(raw);
        t.layout = wordsOf(switchLayout(raw));
        // Digits and bytes without a letter key read the same either way, so no second reading is
        // kept for them.
        if (t.layout == t.typed) t.layout.clear();
        if (!t.typed.empty() || !t.layout.empty()) tokens.push_back(std::move(t));
    }
    return tokens;
}

} // namespace kalvor::unisearch

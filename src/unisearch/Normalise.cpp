// SPDX-License-Identifier: MIT
#include "unisearch/Normalise.h"

#include "platform/Cp1251.h"

#include <array>

namespace kalvor::unisearch {
namespace {

constexpr unsigned char kSmallYo = 0xB8; // "ё"
constexpr unsigned char kSmallYe = 0xE5; // "е"

// Digits map to themselves. Bytes whose capital and small forms differ map to the small form, and
// every other byte maps to ' '. The ё step runs after lowering, so capital Ё also ends as е.
std::array<unsigned char, 256> makeFoldTable() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const bool digit = byte >= '0' && byte <= '9';
        // Every letter of the code page has a capital and a small form.
        const bool letter = cp1251::toUpper(byte) != cp1251::toLower(byte);
        unsigned char folded = ' ';
        if (digit) folded = byte;
        if (letter) folded = cp1251::toLower(byte);
        if (folded == kSmallYo) folded = kSmallYe;
        t[static_cast<std::size_t>(b)] = folded;
    }
    return t;
}

// The table is built once, on first use, and foldByte and normalise share it.
const std::array<unsigned char, 256>& foldTable() {
    static const auto table = makeFoldTable();
    return table;
}

} // namespace

unsigned char foldByte(unsigned char byte) {
    return foldTable()[byte];
}

// A run of word-breaking bytes writes one space. The run writes nothing while out is still empty,
// and a trailing space is removed at the end. For example, "  Ул. Ленина, 5" becomes "ул ленина
// 5". Text with no letters or digits gives an empty string.
std::string normalise(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size());
    const auto& table = foldTable();
    for (char c : cp1251) {
        const unsigned char f = table[static_cast<unsigned char>(c)];
        if (f == ' ') {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(static_cast<char>(f));
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Empty pieces between spaces are skipped, so repeated or edge spaces yield no empty words. The
// views point into `normalised`, which must outlive them.
std::vector<std::string_view> splitWords(std::string_view normalised) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < normalised.size()) {
        std::size_t end = normalised.find(' ', start);
        if (end == std::string_view::npos) end = normalised.size();
        if (end > start) words.push_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Only ASCII '0' to '9' are kept, and every other byte is dropped.
std::string phoneDigits(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits.push_back(c);
    return digits;
}

// Returns false at the first byte that is neither a digit nor an allowed separator. "22-33-44" has
// 6 digits and passes, while "22-33" has 4 and fails. Empty text has 0 digits and fails.
bool isPhoneQuery(std::string_view text) {
    std::size_t digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != ' ' && c != '\t' && c != '+' && c != '-' && c != '(' && c != ')' && c != '.')
            return false;
    }
    return digits >= kPhoneQueryDigits;
}

} // namespace kalvor::unisearch

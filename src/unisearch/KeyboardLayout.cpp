// SPDX-License-Identifier: MIT
#include "unisearch/KeyboardLayout.h"

#include "platform/Cp1251.h"

#include <array>

namespace kalvor::unisearch {
namespace {

// The keys in rows: the Latin layout's characters and the Russian layout's, in UTF-8.
constexpr std::string_view kLatin = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`"
                                    "QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~";
constexpr std::string_view kRussian = "йцукенгшщзхъфывапролджэячсмитьбюё"
                                      "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";

// Starts from the identity table and swaps each Latin key with the byte at the same position in
// the CP1251 form of kRussian, so one pass fills both directions. The loop stops at the shorter
// string, so keys past the end of a short conversion keep mapping to themselves.
std::array<unsigned char, 256> makeTable() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
    const std::string russian = cp1251::fromUtf8(kRussian);
    static_assert(kLatin.size() == 66);
    for (std::size_t i = 0; i < kLatin.size() && i < russian.size(); ++i) {
        const auto latin = static_cast<unsigned char>(kLatin[i]);
        const auto cyrillic = static_cast<unsigned char>(russian[i]);
        t[latin] = cyrillic;
        t[cyrillic] = latin;
    }
    return t;
}

// The table is built once, on first use, and both overloads share it.
const std::array<unsigned char, 256>& table() {
    static const auto t = makeTable();
    return t;
}

} // namespace

unsigned char switchLayout(unsigned char byte) {
    return table()[byte];
}

// The mapping is byte for byte, so the result has the input's length. For example, "ghbdtn"
// becomes "привет" (g→п, h→р, b→и, d→в, t→е, n→т).
std::string switchLayout(std::string_view cp1251) {
    std::string out(cp1251);
    for (char& c : out)
        c = static_cast<char>(table()[static_cast<unsigned char>(c)]);
    return out;
}

} // namespace kalvor::unisearch

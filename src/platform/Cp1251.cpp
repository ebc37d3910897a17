// SPDX-License-Identifier: MIT
#include "Cp1251.h"

#include <array>
#include <unordered_map>

namespace kalvor::cp1251 {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98: 0x98 undefined
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// Capital/small pairs among 0x80..0xBF (the rest of the Cyrillic letters are 0xC0..0xFF).
constexpr std::array<std::pair<unsigned char, unsigned char>, 14> kCasePairs = {{
    {0x80, 0x90},
    {0x81, 0x83},
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8D, 0x9D},
    {0x8E, 0x9E},
    {0x8F, 0x9F},
    {0xA1, 0xA2},
    {0xA3, 0xBC},
    {0xA5, 0xB4},
    {0xA8, 0xB8},
    {0xAA, 0xBA},
    {0xAF, 0xBF},
    {0xB2, 0xB3},
}};

// Lookup tables built once from kHigh and kCasePairs: the upper- and lower-case byte of every
// byte, and the byte of every code point the code page has, for encoding.
struct Tables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    std::unordered_map<char32_t, unsigned char> reverse;

    Tables() {
        for (int b = 0; b < 256; ++b) {
            upper[b] = lower[b] = static_cast<unsigned char>(b);
            // The code points of the 256 bytes are all distinct, so every byte, 0x98 included,
            // gets its own reverse entry.
            reverse.emplace(toUnicode(static_cast<unsigned char>(b)),
                            static_cast<unsigned char>(b));
        }
        // ASCII capitals and smalls differ by 32: 'a' (0x61) pairs with 'A' (0x41).
        for (int b = 'a'; b <= 'z'; ++b) {
            upper[b] = static_cast<unsigned char>(b - 32);
            lower[b - 32] = static_cast<unsigned char>(b);
        }
        // Cyrillic а..я at 0xE0..0xFF pair with А..Я exactly 32 below: я 0xFF pairs with Я 0xDF.
        for (int b = 0xE0; b <= 0xFF; ++b) {
            upper[b] = static_cast<unsigned char>(b - 32);
            lower[b - 32] = static_cast<unsigned char>(b);
        }
        // The remaining letters lie out of order in 0x80..0xBF and need explicit pairs, such as ё
        // 0xB8 with Ё 0xA8; bytes in no pair keep the identity mapping set above.
        for (auto [cap, small] : kCasePairs) {
            upper[small] = cap;
            lower[cap] = small;
        }
    }
};

// Built on first use; a function-local static is initialised once, even when several threads call
// it first at the same time.
const Tables& tables() {
    static const Tables t;
    return t;
}

// Three bytes at most are enough: every code point toUnicode yields is below 0x10000 (the largest
// in kHigh is 0x2122).
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

// Example: 0xC6 gives 0x0410 + 6 = U+0416; bytes 0x80..0xBF come from kHigh.
char32_t toUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kHigh[byte - 0x80];
}

bool canEncode(char32_t cp) {
    return tables().reverse.count(cp) != 0;
}

unsigned char fromUnicode(char32_t cp) {
    // ASCII skips the hash lookup; any code point with no entry, such as a CJK character, becomes
    // '?'.
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    const auto& r = tables().reverse;
    auto it = r.find(cp);
    return it == r.end() ? '?' : it->second;
}

std::string toUtf8(std::string_view cp1251) {
    std::string out;
    // Two bytes per input byte covers ASCII (one) and Cyrillic letters (two); punctuation above
    // U+07FF takes three and may grow the string.
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes, read from the lead byte's high bits; -1 marks a stray
        // continuation byte or a lead of 0xF8 and above.
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // Payload bits of the lead: 0x3F >> 1 = 0x1F for two bytes, 0x0F for three, 0x07 for four.
        // Example: D0 96 gives 0x10, then (0x10 << 6) | 0x16 = U+0416, stored as 0xC6.
        char32_t cp = extra <= 0 ? b : (b & (0x3F >> extra));
        // The whole sequence must lie inside the input, so a truncated one fails here.
        bool ok = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(utf8[i + k]);
            ok = (cont & 0xC0) == 0x80;
            cp = (cp << 6) | (cont & 0x3F);
        }
        // A bad sequence yields one '?' and scanning resumes at the next byte, so any continuation
        // bytes that follow each become '?' as well.
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Valid code points the code page lacks also become '?', through fromUnicode.
        out.push_back(static_cast<char>(fromUnicode(cp)));
        i += extra + 1;
    }
    return out;
}

unsigned char toUpper(unsigned char byte) {
    return tables().upper[byte];
}
unsigned char toLower(unsigned char byte) {
    return tables().lower[byte];
}

std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(toUpper(static_cast<unsigned char>(c)));
    return out;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(toLower(static_cast<unsigned char>(c)));
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const auto& up = tables().upper;
    // Bytes are compared by value after upper-casing, so order follows CP1251 positions: Ё (0xA8)
    // sorts before А (0xC0).
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = up[static_cast<unsigned char>(a[i])];
        int y = up[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter string sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The length test skips the byte loop for strings of different length.
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

} // namespace kalvor::cp1251

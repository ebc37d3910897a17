// SPDX-License-Identifier: MIT
#include "osm/HouseNumber.h"

#include "platform/Cp1251.h"

#include <array>

namespace kalvor::osm {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string squeezeBlanks(std::string_view in) {
    std::string out;
    for (char c : in) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

struct Marker {
    std::string word; // CP1251, lower case
    char letter;      // CP1251 "к" or "с"
};

const std::array<Marker, 6>& markers() {
    // Longest first, so that "корпус" is not read as "к" followed by "орпус".
    static const std::array<Marker, 6> list = [] {
        const std::string k = cp1251::fromUtf8("к"), s = cp1251::fromUtf8("с");
        return std::array<Marker, 6>{{{cp1251::fromUtf8("строение"), s[0]},
                                      {cp1251::fromUtf8("корпус"), k[0]},
                                      {cp1251::fromUtf8("корп"), k[0]},
                                      {cp1251::fromUtf8("стр"), s[0]},
                                      {k, k[0]},
                                      {s, s[0]}}};
    }();
    return list;
}

// Writes every building-part marker that follows the house number and comes before its own
// number in the one form "<blank><letter><number>".
std::string normaliseParts(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // A marker follows the house number ("13к1", "13 к1"); it never starts the text.
        if (!out.empty())
            for (const Marker& m : markers()) {
                if (text.compare(i, m.word.size(), m.word) != 0) continue;
                std::size_t j = i + m.word.size();
                if (j < text.size() && text[j] == '.') ++j;
                while (j < text.size() && text[j] == ' ')
                    ++j;
                if (j >= text.size() || !isDigit(text[j])) continue;
                while (!out.empty() && out.back() == ' ')
                    out.pop_back();
                out += ' ';
                out += m.letter;
                i = j;
                replaced = true;
                break;
            }
        if (!replaced) out += text[i++];
    }
    return out;
}

} // namespace

HouseNumbers codeHouseNumber(std::string_view osmUtf8) {
    HouseNumbers result;
    const std::string all = cp1251::fromUtf8(osmUtf8);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find_first_of(";,", start);
        if (end == std::string::npos) end = all.size();
        const std::string part =
            normaliseParts(squeezeBlanks(cp1251::toLower(all.substr(start, end - start))));
        start = end + 1;
        if (part.empty()) continue;
        if (part.size() > kMaxHouseBytes)
            ++result.tooLong;
        else if (result.houses.size() < 2)
            result.houses.push_back(part);
        else
            ++result.leftOut;
    }
    return result;
}

} // namespace kalvor::osm

// SPDX-License-Identifier: MIT
#include "geo/KvException.h"

#include <algorithm>
#include <charconv>

namespace kalvor::geo {

std::string EkvException::FormatMessage(const std::string& pattern, int intArgument,
                                        const std::string& textArgument) {
    // The count of percent signs alone picks the shape: one means "s", two mean "d" then "s", and
    // any other count returns the pattern as is.
    const auto percents = std::count(pattern.begin(), pattern.end(), '%');
    // The conversions the pattern must hold, in order, for the arguments it is given.
    std::string expected;
    if (percents == 1) {
        expected = "s";
    } else if (percents == 2) {
        expected = "ds";
    } else {
        return pattern;
    }
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out.push_back(pattern[i]);
            continue;
        }
        // A trailing percent, an unexpected letter or a wrong order returns the raw pattern;
        // ZoneOutOfScope with 31 and "N" gives "0225 Zone \"31N\" out of scope".
        if (i + 1 >= pattern.size() || next >= expected.size() || pattern[i + 1] != expected[next])
            return pattern;
        out += pattern[i + 1] == 'd' ? std::to_string(intArgument) : textArgument;
        ++next;
        ++i;
    }
    return next == expected.size() ? out : pattern;
}

EkvException::EkvException(const std::string& pattern, int intArgument,
                           const std::string& textArgument)
    : std::runtime_error(FormatMessage(pattern, intArgument, textArgument)), pattern_(pattern),
      intArgument_(intArgument), textArgument_(textArgument) {}

int EkvException::Number() const {
    const std::string text = what();
    int number = 0;
    std::size_t i = 0;
    // At most four leading characters are read, and the number counts only if all four are digits:
    // "0225 ..." gives 225, and the NoEllipsoid text gives 0.
    for (; i < text.size() && i < 4 && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + (text[i] - '0');
    return i == 4 ? number : 0;
}

std::string RealText(double value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // to_chars writes no terminating null, so the text ends at result.ptr; 64 bytes leave room for
    // 15 digits, sign, point and exponent.
    return std::string(buffer, result.ptr);
}

} // namespace kalvor::geo

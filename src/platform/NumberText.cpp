// SPDX-License-Identifier: MIT
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kalvor {
namespace {

// A trailing CR is dropped too, for text taken from CR LF lines.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<double> parseWith(std::string_view s, char separator) {
    std::string text(s);
    // std::from_chars reads only '.', so commas are rewritten; a text holding both marks, such as
    // "1.234,5", fails on both passes.
    if (separator == ',') {
        if (text.find('.') != std::string::npos) return std::nullopt;
        for (char& c : text)
            if (c == ',') c = '.';
    } else if (text.find(',') != std::string::npos) {
        return std::nullopt;
    }
    // from_chars rejects a leading '+', so it is dropped here; a '-' it accepts.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "1,5x" fails; "inf" and "nan" parse but are rejected as
    // not finite.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::string formatNumber(double value) {
    char buf[64];
    // Example: 0.1 + 0.2 prints as 0.3 at 15 significant digits and comes out as "0,3".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s(buf);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::optional<double> parseNumber(std::string_view text) {
    auto s = trim(text);
    if (s.empty()) return std::nullopt;
    // Example: "1,5" fails the '.' pass because of its comma and gives 1.5 on the ',' pass.
    if (auto v = parseWith(s, '.')) return v;
    return parseWith(s, ',');
}

std::optional<int> parseInteger(std::string_view text) {
    auto s = trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A lone "+" leaves s empty, and a value beyond the int range gives result_out_of_range; both
    // return nothing.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace kalvor

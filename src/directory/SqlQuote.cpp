// SPDX-License-Identifier: MIT
#include "directory/SqlQuote.h"

namespace kalvor::directory {

// Output length is the value's length plus two plus one for each single quote, so the reserve is
// only a lower bound: "O'Neil" becomes 'O''Neil', eight bytes for six.
std::string quoteSql(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        // Bytes after the first NUL are dropped: "ab\0cd" yields 'ab'.
        if (c == '\0') break;
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string formatSql(std::string_view templ, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(templ.size() + 64);
    auto next = args.begin();
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // A placeholder is replaced only while arguments remain, so with "x = %d AND y = %s" and
        // {"5"} the result is "x = 5 AND y = %s"; a lone trailing '%' and any other "%x" pass
        // through as text, and surplus arguments are ignored.
        if (templ[i] == '%' && i + 1 < templ.size() &&
            (templ[i + 1] == 's' || templ[i + 1] == 'd') && next != args.end()) {
            out += *next++;
            ++i;
            continue;
        }
        out += templ[i];
    }
    return out;
}

} // namespace kalvor::directory

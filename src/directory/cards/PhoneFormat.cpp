// SPDX-License-Identifier: MIT
#include "directory/cards/PhoneFormat.h"

#include <algorithm>

namespace kalvor::firmlist {

// Only non-empty strings made entirely of digits are grouped. For example, "123456" becomes
// "12-34-56" and "2345678" becomes "234-56-78". Other digit counts, such as an 11-digit number,
// and any text with another character are returned unchanged.
std::string formatPhone(std::string_view n) {
    bool digits =
        !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return std::string(n);
    std::string s(n);
    if (s.size() == 6) return s.substr(0, 2) + "-" + s.substr(2, 2) + "-" + s.substr(4, 2);
    if (s.size() == 7) return s.substr(0, 3) + "-" + s.substr(3, 2) + "-" + s.substr(5, 2);
    return s;
}

} // namespace kalvor::firmlist

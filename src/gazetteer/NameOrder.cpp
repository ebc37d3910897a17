// SPDX-License-Identifier: MIT
#include "gazetteer/NameOrder.h"

#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::gazetteer {
namespace {

// Weight of a CP1251 byte after upper-casing: twice the byte, so that Ё (0xA8) can take the
// odd slot right after Е (0xC5).
int weight(unsigned char byte) {
    unsigned char up = cp1251::toUpper(byte);
    return up == 0xA8 ? 0xC5 * 2 + 1 : up * 2;
}

} // namespace

int compareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = weight(static_cast<unsigned char>(a[i]));
        int y = weight(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int bytesOrder = a.compare(b);
    return bytesOrder < 0 ? -1 : (bytesOrder > 0 ? 1 : 0);
}

void sortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return compareNames(a, b) < 0; });
}

} // namespace kalvor::gazetteer

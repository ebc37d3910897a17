// SPDX-License-Identifier: MIT
#include "gazetteer/ListFilter.h"

#include "platform/Cp1251.h"

namespace kalvor::gazetteer {

// Both the text and each entry are upper-cased before the substring search, so case is ignored.
// `selected` is a position in `out.entries`, not in `full`. For example, with text "ле" and
// entries Полевая, Лесная, Ленина, all three are kept and selected is 1 (Лесная).
TFilteredList filterList(std::string_view text, const StringList& full) {
    if (text.empty()) return {full, -1};
    TFilteredList out;
    const std::string upper = cp1251::toUpper(text);
    for (const auto& entry : full) {
        const std::string e = cp1251::toUpper(entry);
        const auto at = e.find(upper);
        if (at == std::string::npos) continue;
        // Only the first prefix match sets `selected`. Later entries that also begin with the text
        // are kept but do not move it.
        if (at == 0 && out.selected < 0) out.selected = static_cast<int>(out.entries.size());
        out.entries.push_back(entry);
    }
    return out;
}

StringList streetsContaining(std::string_view text, const StringList& streets) {
    if (text.empty()) return streets;
    StringList out;
    // This uses lower-casing rather than upper-casing. Either way, case is ignored and street-list
    // order is kept.
    const std::string lower = cp1251::toLower(text);
    for (const auto& s : streets)
        if (cp1251::toLower(s).find(lower) != std::string::npos) out.push_back(s);
    return out;
}

} // namespace kalvor::gazetteer

// SPDX-License-Identifier: MIT
#include "unisearch/Hit.h"

namespace kalvor::unisearch {

std::string_view kindName(Kind kind) {
    // Entries follow the enum order, so a new Kind needs its name at the same position here.
    static constexpr std::array<std::string_view, kKindCount> names = {
        "organisations", "rubrics", "streets", "houses", "stops", "phones"};
    return names[static_cast<std::size_t>(kind)];
}

std::string_view fieldName(Field field) {
    // Indexed by Field value; the eight names match the eight enumerators in order.
    static constexpr std::array<std::string_view, 8> names = {
        "name", "rubric", "key word", "address", "phone", "owner", "e-mail", "site"};
    return names[static_cast<std::size_t>(field)];
}

std::string_view matchName(Match match) {
    // Indexed by Match value, in enum order.
    static constexpr std::array<std::string_view, 4> names = {"exact", "prefix", "layout", "typo"};
    return names[static_cast<std::size_t>(match)];
}

} // namespace kalvor::unisearch

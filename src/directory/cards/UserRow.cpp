// SPDX-License-Identifier: MIT
#include "directory/cards/UserRow.h"

namespace kalvor::firmlist {

// Column indices are looked up by name on each call. Without a ContactID column the result is
// nullopt. A missing UserFav or UserComment column leaves that field at its default. The scan is
// linear, and the first matching row wins.
std::optional<UserRow> findUserRow(const directory::TDataQuery& q, std::int64_t contactId) {
    int id = q.fieldIndex("ContactID"), fav = q.fieldIndex("UserFav"),
        comment = q.fieldIndex("UserComment");
    if (id < 0) return std::nullopt;
    for (const auto& row : q.rows()) {
        if (row[static_cast<std::size_t>(id)].asInt() != contactId) continue;
        UserRow r;
        // Only a stored 1 marks a favourite; any other number leaves it false.
        if (fav >= 0) r.favourite = row[static_cast<std::size_t>(fav)].asInt() == 1;
        if (comment >= 0) r.comment = row[static_cast<std::size_t>(comment)].asText();
        return r;
    }
    return std::nullopt;
}

} // namespace kalvor::firmlist

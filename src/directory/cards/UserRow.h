// SPDX-License-Identifier: MIT
#pragma once
// An organisation's row of the user table as the cards read it (favourite and comment).
#include "directory/DataQuery.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kalvor::firmlist {

struct UserRow {
    bool favourite = false;
    std::string comment; // CP1251
};

// The row of exactly this organisation in UQuery ("SELECT UContacts.* ..."), found by
// ContactID; nullopt when it has none. The query's cursor is not moved.
std::optional<UserRow> findUserRow(const directory::TDataQuery& uquery, std::int64_t contactId);

} // namespace kalvor::firmlist

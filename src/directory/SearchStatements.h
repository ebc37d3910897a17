// SPDX-License-Identifier: MIT
#pragma once
// The statement templates of the organisation searches and the match modes that fill them.
// Every function returns the complete statement text (CP1251 in, CP1251 out); values go in
// through quoteSql only.
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvor::directory {

// How a text criterion is compared.
enum class MatchMode : int {
    Exact = 0,      // "=" value
    Contains = 1,   // LIKE "%" value "%"
    StartsWith = 2, // LIKE value "%"
};

// Modes outside 0..2 are taken as Contains.
MatchMode matchModeFromInt(int mode);
std::string_view matchOperator(MatchMode mode);
// The value with the mode's wildcards, quoted.
std::string matchValue(MatchMode mode, std::string_view text);

// The eleven criteria of a combined search, in the order that fixes the nesting.
enum class Criterion : int {
    Name = 0,
    Rubric,
    Street,
    House,
    Address,
    Phone,
    EMail,
    Site,
    Icq,
    Comment,
    WithinList,
};

// FROM list of a criterion; empty for WithinList.
std::string_view criterionFrom(Criterion c);
// The condition of a criterion, filled with the operator and the (already quoted) values;
// Address takes two values (street, house), the others one.
std::string criterionWhere(Criterion c, std::string_view op, std::string_view value,
                           std::string_view value2 = {});
// Whether the criterion's value carries the mode's wildcards in a combined search.
bool criterionUsesWildcards(Criterion c);

namespace sql {
std::string rubricSearch(MatchMode mode, std::string_view rubric);
std::string nameSearch(MatchMode mode, std::string_view text);
std::string emailSearch(MatchMode mode, std::string_view text);
std::string phoneSearch(MatchMode mode, std::string_view text);
std::string icqSearch(MatchMode mode, std::string_view text);
std::string siteSearch(MatchMode mode, std::string_view text);
std::string commentSearch(MatchMode mode, std::string_view text);
// Address statements quote every value whole; only the operator comes from the mode.
std::string addressSearch(MatchMode mode, std::string_view street, std::string_view house);
std::string addressSearchTwo(MatchMode mode, std::string_view street1, std::string_view house1,
                             std::string_view street2, std::string_view house2);
std::string streetSearch(MatchMode mode, std::string_view street);
std::string houseSearch(MatchMode mode, std::string_view house);
std::string showOrganisation(std::int64_t contactId);
// The banner blob of one organisation (a list that left its blobs out reads it on demand).
std::string contactBanner(std::int64_t contactId);
std::string favourites();
std::string startList();
// Addresses of the organisations of a rubric (exact name), for the map's rubric markers.
std::string rubricMarkerAddresses(std::string_view rubric);
// "SELECT DISTINCT Contacts.* FROM Contacts WHERE Contacts.ContactID IN (" nested ") ORDER BY …"
std::string combinedSearch(std::string_view nested);
} // namespace sql

} // namespace kalvor::directory

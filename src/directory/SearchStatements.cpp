// SPDX-License-Identifier: MIT
#include "directory/SearchStatements.h"

#include "directory/SqlQuote.h"

namespace kalvor::directory {
namespace {
// Sorts by priority, highest first, then by name. withOrder appends it to every statement below
// that has no ORDER BY of its own.
constexpr std::string_view kOrder = " ORDER BY Contacts.ContactPriority DESC, Contacts.ContactName";

std::string withOrder(std::string text) {
    text += kOrder;
    return text;
}
} // namespace

// Only 0 and 2 are recognised. 1 and every other value, such as -1 or 7, become Contains.
MatchMode matchModeFromInt(int mode) {
    if (mode == 0) return MatchMode::Exact;
    if (mode == 2) return MatchMode::StartsWith;
    return MatchMode::Contains;
}

std::string_view matchOperator(MatchMode mode) {
    return mode == MatchMode::Exact ? "=" : "LIKE";
}

// The wildcards are added before quoting, so they end up inside the literal. For example, Contains
// with text bank becomes quoteSql("%bank%"), and Exact quotes the text unchanged.
std::string matchValue(MatchMode mode, std::string_view text) {
    switch (mode) {
    case MatchMode::Contains:
        return quoteSql("%" + std::string(text) + "%");
    case MatchMode::StartsWith:
        return quoteSql(std::string(text) + "%");
    default:
        return quoteSql(text);
    }
}

// Every list except the one for WithinList names Contacts, so the conditions from criterionWhere
// can join each table back to it. WithinList, and any value outside the enum, gives an empty view.
std::string_view criterionFrom(Criterion c) {
    switch (c) {
    case Criterion::Name:
    case Criterion::EMail:
    case Criterion::Site:
    case Criterion::Icq:
        return "Contacts";
    case Criterion::Rubric:
        return "Rubrics, Contacts, RubricTree";
    case Criterion::Street:
    case Criterion::Address:
        return "Contacts, Addresses, Streets";
    case Criterion::House:
        return "Contacts, Addresses";
    case Criterion::Phone:
        return "Contacts, Phones";
    case Criterion::Comment:
        return "Contacts, UContacts";
    case Criterion::WithinList:
        break;
    }
    return {};
}

// Each condition holds its own join terms to Contacts, so the conditions of several criteria can
// be joined with AND over their combined FROM lists. Name, EMail, Site and Icq need no join.
std::string criterionWhere(Criterion c, std::string_view op, std::string_view v,
                           std::string_view v2) {
    switch (c) {
    case Criterion::Name:
        return formatSql("(Contacts.ContactName %s %s)", {op, v});
    case Criterion::Rubric:
        return formatSql("(Contacts.ContactID = Rubrics.ContactID) AND (Rubrics.Rubric = "
                         "RubricTree.RubricID) AND (RubricTree.RubricName %s %s)",
                         {op, v});
    case Criterion::Street:
        return formatSql("(Contacts.ContactID = Addresses.ContactID) AND (Addresses.Street1 = "
                         "Streets.StreetID) AND (Streets.StreetName %s %s)",
                         {op, v});
    case Criterion::House:
        return formatSql("(Contacts.ContactID = Addresses.ContactID) AND (Addresses.House1 %s %s)",
                         {op, v});
    // The one criterion with two values: the same operator is applied first to the street name
    // with `v`, then to the house with `v2`.
    case Criterion::Address:
        return formatSql("(Contacts.ContactID = Addresses.ContactID) AND (Addresses.Street1 = "
                         "Streets.StreetID) AND (Streets.StreetName %s %s) AND (Addresses.House1 "
                         "%s %s)",
                         {op, v, op, v2});
    case Criterion::Phone:
        return formatSql("(Contacts.ContactID = Phones.ContactID) AND (Phones.Phone %s %s)",
                         {op, v});
    case Criterion::EMail:
        return formatSql("(Contacts.ContactEMail %s %s)", {op, v});
    case Criterion::Site:
        return formatSql("(Contacts.ContactWWW %s %s)", {op, v});
    case Criterion::Icq:
        return formatSql("(Contacts.ContactICQ %s %s)", {op, v});
    case Criterion::Comment:
        return formatSql("(UContacts.UserComment %s %s) AND (Contacts.ContactID = "
                         "UContacts.ContactID)",
                         {op, v});
    case Criterion::WithinList:
        break;
    }
    return {};
}

// For these criteria the operator still follows the mode, but no % is added to the value.
bool criterionUsesWildcards(Criterion c) {
    switch (c) {
    case Criterion::Rubric:
    case Criterion::Street:
    case Criterion::House:
    case Criterion::Address:
    case Criterion::WithinList:
        return false;
    default:
        return true;
    }
}

namespace sql {

// DISTINCT collapses the repeated Contacts rows that the joins can produce for one organisation.
// With Contains and bank, the condition reads RubricName LIKE '%bank%'.
std::string rubricSearch(MatchMode m, std::string_view rubric) {
    return withOrder(formatSql(
        "SELECT DISTINCT Contacts.* FROM Rubrics, Contacts, RubricTree WHERE (Contacts.ContactID = "
        "Rubrics.ContactID) AND (Rubrics.Rubric = RubricTree.RubricID) AND (RubricTree.RubricName "
        "%s %s)",
        {matchOperator(m), matchValue(m, rubric)}));
}

std::string nameSearch(MatchMode m, std::string_view text) {
    return withOrder(formatSql("SELECT Contacts.* FROM Contacts WHERE (Contacts.ContactName %s %s)",
                               {matchOperator(m), matchValue(m, text)}));
}

std::string emailSearch(MatchMode m, std::string_view text) {
    return withOrder(
        formatSql("SELECT Contacts.* FROM Contacts WHERE (Contacts.ContactEMail %s %s)",
                  {matchOperator(m), matchValue(m, text)}));
}

// An organisation with two matching phones would appear twice without DISTINCT.
std::string phoneSearch(MatchMode m, std::string_view text) {
    return withOrder(formatSql("SELECT DISTINCT Contacts.* FROM Contacts, Phones WHERE "
                               "(Contacts.ContactID = Phones.ContactID) AND (Phones.Phone %s %s)",
                               {matchOperator(m), matchValue(m, text)}));
}

// Only Contacts is in the FROM list, so * gives the same columns as Contacts.*.
std::string icqSearch(MatchMode m, std::string_view text) {
    return withOrder(formatSql("SELECT * FROM Contacts WHERE (Contacts.ContactICQ %s %s)",
                               {matchOperator(m), matchValue(m, text)}));
}

std::string siteSearch(MatchMode m, std::string_view text) {
    return withOrder(formatSql("SELECT * FROM Contacts WHERE (Contacts.ContactWWW %s %s)",
                               {matchOperator(m), matchValue(m, text)}));
}

// SELECT * over two tables returns the UContacts columns after those of Contacts. This statement
// orders by name only, without the priority.
std::string commentSearch(MatchMode m, std::string_view text) {
    return formatSql("SELECT * FROM Contacts, UContacts WHERE (UContacts.UserComment %s %s) AND "
                     "(Contacts.ContactID = UContacts.ContactID) ORDER BY Contacts.ContactName",
                     {matchOperator(m), matchValue(m, text)});
}

// The street and house are quoted as given. Under a LIKE mode they carry only the % that the
// caller put in them.
std::string addressSearch(MatchMode m, std::string_view street, std::string_view house) {
    auto op = matchOperator(m);
    return withOrder(formatSql(
        "SELECT DISTINCT Contacts.* FROM Contacts, Addresses, Streets WHERE (Contacts.ContactID = "
        "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND (Streets.StreetName "
        "%s %s) AND (Addresses.House1 %s %s)",
        {op, quoteSql(street), op, quoteSql(house)}));
}

// Each alternative keeps its street and house together. The outer parentheses make the OR apply
// only after both join terms, so the joins hold for both alternatives.
std::string addressSearchTwo(MatchMode m, std::string_view s1, std::string_view h1,
                             std::string_view s2, std::string_view h2) {
    auto op = matchOperator(m);
    return withOrder(formatSql(
        "SELECT DISTINCT Contacts.* FROM Contacts, Addresses, Streets WHERE (Contacts.ContactID = "
        "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND (((Streets.StreetName "
        "%s %s) AND (Addresses.House1 %s %s)) OR ((Streets.StreetName %s %s) AND (Addresses.House1 "
        "%s %s)))",
        {op, quoteSql(s1), op, quoteSql(h1), op, quoteSql(s2), op, quoteSql(h2)}));
}

std::string streetSearch(MatchMode m, std::string_view street) {
    return withOrder(formatSql(
        "SELECT DISTINCT Contacts.* FROM Contacts, Addresses, Streets WHERE (Contacts.ContactID = "
        "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND (Streets.StreetName "
        "%s %s)",
        {matchOperator(m), quoteSql(street)}));
}

std::string houseSearch(MatchMode m, std::string_view house) {
    return withOrder(formatSql("SELECT DISTINCT Contacts.* FROM Contacts, Addresses WHERE "
                               "(Contacts.ContactID = Addresses.ContactID) AND (Addresses.House1 "
                               "%s %s)",
                               {matchOperator(m), quoteSql(house)}));
}

// The id goes in as decimal digits, not quoted. The single match is still given an ORDER BY.
std::string showOrganisation(std::int64_t contactId) {
    return formatSql("SELECT * FROM Contacts WHERE (Contacts.ContactID = %d) ORDER BY "
                     "Contacts.ContactName",
                     {std::to_string(contactId)});
}

std::string contactBanner(std::int64_t contactId) {
    return formatSql("SELECT Contacts.ContactBanner FROM Contacts WHERE Contacts.ContactID = %d",
                     {std::to_string(contactId)});
}

// Only organisations whose UContacts row has UserFav = 1 are included, sorted by name.
std::string favourites() {
    return "SELECT Contacts.* FROM Contacts, UContacts WHERE (UContacts.UserFav = 1) AND "
           "(Contacts.ContactID = UContacts.ContactID) ORDER BY Contacts.ContactName";
}

// Only organisations with a positive BannerSize are kept, and they stay in the order of
// StartList.StartID rather than by priority.
std::string startList() {
    return "SELECT Contacts.* FROM Contacts INNER JOIN StartList ON Contacts.ContactID = "
           "StartList.ContactID WHERE Contacts.BannerSize > 0 ORDER BY StartList.StartID";
}

// The rubric name is always compared with "=" whatever the search mode, and there is no ORDER BY.
// Taking AddressID into the DISTINCT gives one row per address of each organisation in the rubric.
std::string rubricMarkerAddresses(std::string_view rubric) {
    return formatSql(
        "SELECT DISTINCT Addresses.AddressID, Contacts.ContactID, Streets.StreetName, "
        "Addresses.House1 FROM Addresses, Rubrics, RubricTree, Streets, Contacts WHERE "
        "(RubricTree.RubricName = %s) AND (Rubrics.Rubric = RubricTree.RubricID) AND "
        "(Contacts.ContactID = Rubrics.ContactID)AND (Addresses.ContactID = Contacts.ContactID) "
        "AND (Streets.StreetID = Addresses.Street1)",
        {quoteSql(rubric)});
}

// `nested` goes in as it stands, unquoted, and has to be a SELECT of a single column of ContactIDs
// for IN to accept it. DISTINCT and the usual ordering are added around it.
std::string combinedSearch(std::string_view nested) {
    std::string s = "SELECT DISTINCT Contacts.* FROM Contacts WHERE Contacts.ContactID IN (";
    s += nested;
    s += ")";
    return withOrder(std::move(s));
}

} // namespace sql
} // namespace kalvor::directory

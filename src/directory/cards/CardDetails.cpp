// SPDX-License-Identifier: MIT
#include "directory/cards/CardDetails.h"

#include "directory/SqlQuote.h"

namespace kalvor::firmlist {

namespace card_sql {
std::string addresses(std::int64_t contactId) {
    // The id goes in as decimal text, e.g. contact 42 gives "(Addresses.ContactID = 42)". The join
    // on Streets leaves out any address whose Street1 has no matching street row.
    return directory::formatSql(
        "SELECT DISTINCT Addresses.AddressID as AddressID, Streets.StreetName, "
        "Addresses.House1, Addresses.Office FROM Addresses, Streets WHERE (Addresses.ContactID "
        "= %d) AND (Streets.StreetID = Addresses.Street1) ORDER BY Addresses.AddressID",
        {std::to_string(contactId)});
}

std::string rubrics(std::int64_t addressId) {
    // Rubric names come in alphabetical order; DISTINCT removes a rubric listed twice for the same
    // address.
    return directory::formatSql(
        "SELECT DISTINCT RubricTree.RubricName FROM RubricTree, Rubrics WHERE "
        "(Rubrics.AddressID = %d) AND (RubricTree.RubricID = Rubrics.Rubric) ORDER BY "
        "RubricTree.RubricName",
        {std::to_string(addressId)});
}

std::string phones(std::int64_t addressId) {
    // Phones keep their PhonesID order; a phone whose Owner has no Owners row is left out.
    return directory::formatSql(
        "SELECT Phones.Phone, Phones.Fax, Owners.Owner FROM Phones, Owners WHERE "
        "(Phones.AddressID = %d) AND (Owners.OwnID = Phones.Owner) ORDER BY Phones.PhonesID",
        {std::to_string(addressId)});
}
} // namespace card_sql

Result<std::vector<CardAddress>> fetchCardAddresses(directory::TDataBase& db,
                                                    std::int64_t contactId) {
    std::vector<CardAddress> out;
    // SQuery's rows are iterated while RubricQuery and PhoneQuery are rerun inside the loop, so
    // the three must be distinct queries. Any failing statement returns its error and the
    // addresses gathered so far are dropped.
    if (auto s = db.runQuery(db.SQuery, card_sql::addresses(contactId)); !s) return s.error();
    for (const auto& row : db.SQuery.rows()) {
        CardAddress a;
        // Columns are read by position, in the order of the select list: id, street name, house,
        // office.
        a.id = row[0].asInt();
        a.street = row[1].asText();
        a.house = row[2].asText();
        a.office = row[3].asText();
        if (auto s = db.runQuery(db.RubricQuery, card_sql::rubrics(a.id)); !s) return s.error();
        for (const auto& r : db.RubricQuery.rows())
            a.rubrics.push_back(r[0].asText());
        if (auto s = db.runQuery(db.PhoneQuery, card_sql::phones(a.id)); !s) return s.error();
        for (const auto& p : db.PhoneQuery.rows())
            a.phones.push_back({p[0].asText(), p[1].asBool(), p[2].asText()});
        out.push_back(std::move(a));
    }
    return out;
}

} // namespace kalvor::firmlist

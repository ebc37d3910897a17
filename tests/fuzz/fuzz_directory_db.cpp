// SPDX-License-Identifier: MIT
// The directory database City.kmap: the bytes as a read-only database image under TDataBase,
// the counts of the about box, the searches kalvor-cli search offers, and the cards of the
// first organisations each search lists.
#include "FuzzSupport.h"
#include "directory/ContactRecord.h"
#include "directory/OrgSearch.h"
#include "directory/cards/CardMarkup.h"
#include "platform/Cp1251.h"

using namespace kalvor;
using namespace kalvor::directory;

namespace {

// The cards of the first organisations listed, built as the card list builds them.
void openCards(TDataBase& db, const TOrgSearch& search) {
    const auto& list = search.list();
    for (std::size_t k = 0; k < list.size() && k < 3; ++k) {
        FUZZ_CHECK(list[k].row >= 0 && list[k].row < db.RQuery.recordCount());
        db.RQuery.moveTo(list[k].row);
        firmlist::CardHeadInput head;
        head.number = static_cast<int>(k) + 1;
        head.contact = contactAt(db.RQuery);
        (void)firmlist::headMarkup(head);
        firmlist::CardBodyInput body;
        body.number = head.number;
        body.contact = head.contact;
        if (auto addresses = firmlist::fetchCardAddresses(db, list[k].contactId))
            body.addresses = std::move(*addresses);
        (void)firmlist::bodyMarkup(body);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (8u << 20)) return 0;
    TDataBase db;
    if (!db.openImage(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    (void)db.organisationCount();
    (void)db.phoneCount();
    (void)db.emailOrganisationCount();

    static const std::string text = cp1251::fromUtf8("ап"), street = cp1251::fromUtf8("Ленина"),
                             rubric = cp1251::fromUtf8("Аптеки");
    TOrgSearch search(db);
    const auto searched = [&](const Status& s) {
        if (s) openCards(db, search);
    };
    searched(search.showStartList());
    searched(search.searchByName(text, MatchMode::Contains));
    searched(search.searchByRubric(rubric, MatchMode::Exact));
    searched(search.searchByAddress(street, "1$2", MatchMode::StartsWith));
    searched(search.searchByPhone("12", MatchMode::Contains));
    searched(search.searchByEMail("@", MatchMode::Contains));
    searched(search.searchBySite("www", MatchMode::StartsWith));
    searched(search.searchByIcq("1", MatchMode::Contains));
    searched(search.searchByComment(text, MatchMode::Contains)); // no user database: refused
    searched(search.showFavourites());
    searched(search.showOrganisation(1));
    SearchCriteria criteria;
    criteria.name = text;
    criteria.street = street;
    criteria.phone = "1";
    searched(search.combinedSearch(criteria));
    return 0;
}

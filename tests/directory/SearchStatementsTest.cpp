// SPDX-License-Identifier: MIT
// The statement text of every search for a given input, exactly.
#include "directory/SearchStatements.h"
#include "directory/CombinedSearch.h"
#include "directory/DirectoryError.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace kalvor::directory;
using kalvor::cp1251::fromUtf8;
using kalvor::cp1251::toUtf8;

namespace {

// Suffix shared by most list searches: priority descending, then name. The comment search,
// showOrganisation and favourites order by name only, startList orders by StartID, and
// rubricMarkerAddresses has no ORDER BY.
const std::string kOrder = " ORDER BY Contacts.ContactPriority DESC, Contacts.ContactName";

// The statement is built from CP1251 text, but the expectation is written as UTF-8 source text, so
// a case is compared only after converting the actual statement back.
struct TemplateCase {
    std::string actualCp1251;
    std::string expectedUtf8;
};

// Every value is single-quoted, and an apostrophe inside it is doubled: "Д'Арк" becomes 'Д''Арк'.
// Exact uses "=", Contains wraps the value as '%…%', and StartsWith appends '%'. The address,
// street-within-address and house templates use LIKE without adding any wildcard, for example LIKE
// 'Ленина' and LIKE '5/1'.
TEST(SearchStatements, EveryTemplateFilledWithOperatorAndQuotedValue) {
    // Cyrillic inputs are converted to CP1251 before they reach the builders. The ASCII inputs
    // such as "mail" or "22" are passed unconverted because their bytes are the same in both
    // encodings.
    auto c = [](const char* s) { return fromUtf8(s); };
    const TemplateCase cases[] = {
        {sql::nameSearch(MatchMode::Exact, c("Луна")),
         "SELECT Contacts.* FROM Contacts WHERE (Contacts.ContactName = 'Луна')" + kOrder},
        {sql::nameSearch(MatchMode::Contains, c("Д'Арк")),
         "SELECT Contacts.* FROM Contacts WHERE (Contacts.ContactName LIKE '%Д''Арк%')" + kOrder},
        {sql::nameSearch(MatchMode::StartsWith, c("Лу")),
         "SELECT Contacts.* FROM Contacts WHERE (Contacts.ContactName LIKE 'Лу%')" + kOrder},
        {sql::rubricSearch(MatchMode::Contains, c("Аптеки")),
         "SELECT DISTINCT Contacts.* FROM Rubrics, Contacts, RubricTree WHERE (Contacts.ContactID "
         "= Rubrics.ContactID) AND (Rubrics.Rubric = RubricTree.RubricID) AND "
         "(RubricTree.RubricName LIKE '%Аптеки%')" +
             kOrder},
        {sql::emailSearch(MatchMode::Contains, "mail"),
         "SELECT Contacts.* FROM Contacts WHERE (Contacts.ContactEMail LIKE '%mail%')" + kOrder},
        {sql::phoneSearch(MatchMode::StartsWith, "22"),
         "SELECT DISTINCT Contacts.* FROM Contacts, Phones WHERE (Contacts.ContactID = "
         "Phones.ContactID) AND (Phones.Phone LIKE '22%')" +
             kOrder},
        {sql::icqSearch(MatchMode::Exact, "123456"),
         "SELECT * FROM Contacts WHERE (Contacts.ContactICQ = '123456')" + kOrder},
        {sql::siteSearch(MatchMode::Contains, "luna"),
         "SELECT * FROM Contacts WHERE (Contacts.ContactWWW LIKE '%luna%')" + kOrder},
        {sql::commentSearch(MatchMode::Contains, c("хорошо")),
         "SELECT * FROM Contacts, UContacts WHERE (UContacts.UserComment LIKE '%хорошо%') AND "
         "(Contacts.ContactID = UContacts.ContactID) ORDER BY Contacts.ContactName"},
        {sql::addressSearch(MatchMode::Contains, c("Ленина"), "10"),
         "SELECT DISTINCT Contacts.* FROM Contacts, Addresses, Streets WHERE (Contacts.ContactID = "
         "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND (Streets.StreetName "
         "LIKE 'Ленина') AND (Addresses.House1 LIKE '10')" +
             kOrder},
        {sql::addressSearchTwo(MatchMode::Exact, c("Ленина"), "10", c("Садовая"), c("7А")),
         "SELECT DISTINCT Contacts.* FROM Contacts, Addresses, Streets WHERE (Contacts.ContactID = "
         "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND "
         "(((Streets.StreetName = 'Ленина') AND (Addresses.House1 = '10')) OR ((Streets.StreetName "
         "= 'Садовая') AND (Addresses.House1 = '7А')))" +
             kOrder},
        {sql::streetSearch(MatchMode::Exact, c("Мира")),
         "SELECT DISTINCT Contacts.* FROM Contacts, Addresses, Streets WHERE (Contacts.ContactID = "
         "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND (Streets.StreetName "
         "= "
         "'Мира')" +
             kOrder},
        {sql::houseSearch(MatchMode::StartsWith, "5/1"),
         "SELECT DISTINCT Contacts.* FROM Contacts, Addresses WHERE (Contacts.ContactID = "
         "Addresses.ContactID) AND (Addresses.House1 LIKE '5/1')" +
             kOrder},
        {sql::showOrganisation(42),
         "SELECT * FROM Contacts WHERE (Contacts.ContactID = 42) ORDER BY Contacts.ContactName"},
        {sql::favourites(),
         "SELECT Contacts.* FROM Contacts, UContacts WHERE (UContacts.UserFav = 1) AND "
         "(Contacts.ContactID = UContacts.ContactID) ORDER BY Contacts.ContactName"},
        {sql::startList(),
         "SELECT Contacts.* FROM Contacts INNER JOIN StartList ON Contacts.ContactID = "
         "StartList.ContactID WHERE Contacts.BannerSize > 0 ORDER BY StartList.StartID"},
        {sql::rubricMarkerAddresses(c("Бюро д'Артаньяна")),
         "SELECT DISTINCT Addresses.AddressID, Contacts.ContactID, Streets.StreetName, "
         "Addresses.House1 FROM Addresses, Rubrics, RubricTree, Streets, Contacts WHERE "
         "(RubricTree.RubricName = 'Бюро д''Артаньяна') AND (Rubrics.Rubric = RubricTree.RubricID) "
         "AND (Contacts.ContactID = Rubrics.ContactID)AND (Addresses.ContactID = "
         "Contacts.ContactID) AND (Streets.StreetID = Addresses.Street1)"},
    };
    // Converting the actual statement back to UTF-8 lets each expectation stay readable in the
    // source.
    for (const auto& k : cases)
        EXPECT_EQ(toUtf8(k.actualCp1251), k.expectedUtf8);
}

// One row of the weight table: a label for failure output, the criteria, and the weight and match
// mode the plan must report.
struct WeightCase {
    const char* what;
    SearchCriteria criteria;
    int weight;
    MatchMode mode;
};

// In these rows a weight of 1 yields StartsWith and any larger weight yields Contains, unless mode
// 0 keeps Exact. For example, "К" weighs 1 and starts, while "Ка" weighs 2 and contains. The
// dashed phone weighs 8 although only its six digits are searched, and withinList raises a
// one-letter name to 10.
TEST(CombinedSearchPlan, WeightsDecideTheMode) {
    // Default-constructs the criteria and lets each row's lambda set only the fields that row is
    // about, so every other field keeps its default.
    auto k = [](auto fill) {
        SearchCriteria c;
        fill(c);
        return c;
    };
    const WeightCase cases[] = {
        {"one letter", k([](auto& c) { c.name = fromUtf8("К"); }), 1, MatchMode::StartsWith},
        {"two letters", k([](auto& c) { c.name = fromUtf8("Ка"); }), 2, MatchMode::Contains},
        {"dashed phone", k([](auto& c) { c.phone = "22-33-44"; }), 8, MatchMode::Contains},
        {"www alone", k([](auto& c) { c.site = "www"; }), 1, MatchMode::StartsWith},
        {"WWW.a", k([](auto& c) { c.site = "WWW.a"; }), 3, MatchMode::Contains},
        {"house", k([](auto& c) { c.house = "1"; }), 1, MatchMode::StartsWith},
        {"street+house", k([](auto& c) {
             c.street = "x";
             c.house = "1";
         }),
         4, MatchMode::Contains},
        {"within list", k([](auto& c) {
             c.name = "a";
             c.withinList = true;
         }),
         10, MatchMode::Contains},
        {"exact kept", k([](auto& c) {
             c.name = "abc";
             c.mode = 0;
         }),
         3, MatchMode::Exact},
    };
    // Each plan is computed independently from its row's criteria, and the label names the failing
    // row.
    for (const auto& w : cases) {
        auto plan = planCombinedSearch(w.criteria);
        EXPECT_EQ(plan.weight, w.weight) << w.what;
        EXPECT_EQ(plan.mode, w.mode) << w.what;
    }
}

// The dashes are stripped both from the value searched and from the text shown to the user.
TEST(CombinedSearchPlan, DashedPhoneIsSearchedAndDescribedAsDigits) {
    SearchCriteria k;
    k.phone = "22-33-44";
    auto plan = planCombinedSearch(k);
    EXPECT_EQ(plan.phone, "223344");
    // The raw description ends in a separator (see the next test). finishDescription turns it into
    // a closing sentence ending with a full stop.
    EXPECT_EQ(toUtf8(finishDescription(plan.description)),
              "Вы искали организации, у которых в номере телефона встречается \"223344\".");
}

// Street and house merge into a single Address entry in `given`, placed between Name and Site. The
// description still gets one phrase for the street and another for the house.
TEST(CombinedSearchPlan, StreetAndHouseBecomeOneAddressCriterion) {
    SearchCriteria k;
    k.name = "ab";
    k.street = fromUtf8("Мира");
    k.house = "12";
    k.site = "x.ru";
    auto plan = planCombinedSearch(k);
    EXPECT_EQ(plan.given,
              (std::vector<Criterion>{Criterion::Name, Criterion::Address, Criterion::Site}));
    // The unfinished description keeps the trailing ", " that finishDescription later replaces.
    EXPECT_EQ(toUtf8(plan.description),
              "Вы искали организации, где в названии встречается \"ab\", которые расположены на "
              "улице \"Мира\", у которых в номере дома встречается \"12\", веб-сайт которых "
              "содержит символы \"x.ru\", ");
}

// The rubric statement is the outer one, and the street statement sits inside it as a "ContactID
// IN" subquery. Each inner level selects DISTINCT ContactID, while only the outermost selects
// Contacts.* and adds kOrder. Both values use LIKE without any wildcard.
TEST(CombinedSearchPlan, RubricAndStreetNestStreetInsideRubricWithoutWildcards) {
    SearchCriteria k;
    k.rubric = fromUtf8("Аптеки");
    k.street = fromUtf8("Ленина");
    auto plan = planCombinedSearch(k);
    // The third argument is the current list statement; an empty one is accepted here because
    // withinList is not set.
    auto nested = nestedStatement(plan, k, "");
    ASSERT_TRUE(nested);
    EXPECT_EQ(
        toUtf8(sql::combinedSearch(*nested)),
        "SELECT DISTINCT Contacts.* FROM Contacts WHERE Contacts.ContactID IN (SELECT "
        "DISTINCT Contacts.ContactID FROM Rubrics, Contacts, RubricTree WHERE "
        "((Contacts.ContactID = Rubrics.ContactID) AND (Rubrics.Rubric = RubricTree.RubricID) "
        "AND (RubricTree.RubricName LIKE 'Аптеки') AND (Contacts.ContactID IN (SELECT DISTINCT "
        "Contacts.ContactID FROM Contacts, Addresses, Streets WHERE ((Contacts.ContactID = "
        "Addresses.ContactID) AND (Addresses.Street1 = Streets.StreetID) AND "
        "(Streets.StreetName LIKE 'Ленина'))))))" +
            kOrder);
}

// With withinList set, the current statement becomes the innermost subquery with its leading
// "SELECT *" turned into "SELECT ContactID". The '*' inside the quoted literal is left alone. The
// nested text is checked before combinedSearch would add kOrder.
TEST(CombinedSearchPlan, WithinListIsTheCurrentStatementInnermost) {
    SearchCriteria k;
    k.name = "ab";
    k.withinList = true;
    auto plan = planCombinedSearch(k);
    auto nested = nestedStatement(plan, k, "SELECT * FROM Contacts WHERE x = '*'");
    ASSERT_TRUE(nested);
    EXPECT_EQ(
        *nested,
        "SELECT DISTINCT Contacts.ContactID FROM Contacts WHERE ((Contacts.ContactName LIKE "
        "'%ab%') AND (Contacts.ContactID IN (SELECT ContactID FROM Contacts WHERE x = '*')))");
    // Without a current statement, a withinList plan cannot be nested, and the failure carries
    // kEmptyLastSql and this exact message.
    auto none = nestedStatement(plan, k, "");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code, kEmptyLastSql);
    EXPECT_EQ(none.error().message, "[Database.QueryIterator] Empty LastSQL");
}

} // namespace

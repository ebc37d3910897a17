// SPDX-License-Identifier: MIT
// The organisation searches on the five-organisation directory.
#include "directory/OrgSearch.h"
#include "directory/DirectoryError.h"
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>

using namespace kalvor::directory;
using kalvor::cp1251::toUtf8;
using kalvor::test::cp;

namespace {

using Ids = std::vector<std::int64_t>;

// Keeps what the searcher reports to the view, converting CP1251 text to UTF-8 so it can be
// compared with the literals.
class RecordingView : public SearchView {
public:
    void openCard(int row) override { openedCards.push_back(row); }
    void nothingFoundShown(const std::string& text, const std::string& query) override {
        panelText = toUtf8(text);
        panelQuery = toUtf8(query);
    }
    void listRefined(const std::vector<int>& rows) override { refinedRows = rows; }
    std::vector<int> openedCards;
    std::string panelText, panelQuery;
    std::vector<int> refinedRows;
};

class OrgSearchTest : public ::testing::Test {
protected:
    void SetUp() override { open(kalvor::test::fiveOrganisations()); }
    void open(const DirectoryData& data) {
        // The old searcher is dropped before the database is reopened, so none built on the
        // previous data is left alive.
        search.reset();
        auto city = kalvor::test::writeCityKmap(dir.path(), data);
        // The settings folder is created first because the database opens it as its user folder.
        std::filesystem::create_directories(dir / "settings");
        ASSERT_TRUE(db.open(city, dir / "settings"));
        search = std::make_unique<TOrgSearch>(db, &view, &map);
    }
    // Contact ids of the current list, in list order, which is the order the search sorted them.
    Ids ids() const {
        Ids out;
        for (const auto& e : search->list())
            out.push_back(e.contactId);
        return out;
    }
    std::string statement() const { return toUtf8(search->currentStatement()); }
    std::string title() const { return toUtf8(search->listTitle()); }

    kalvor::test::TempDir dir;
    TDataBase db;
    RecordingView view;
    TRecordingMarkerMap map;
    std::unique_ptr<TOrgSearch> search;
};

struct NameCase {
    const char* text;
    MatchMode mode;
    Ids expected;
};

constexpr auto kExact = MatchMode::Exact;
constexpr auto kContains = MatchMode::Contains;
constexpr auto kStartsWith = MatchMode::StartsWith;

// Cyrillic letter case must match exactly; "Л" gives 1 before 2 by priority, and "Аптека" gives 3
// before 1 because equal priority falls back to name order.
TEST_F(OrgSearchTest, NameSearchModesAndLetterCase) {
    const NameCase cases[] = {
        {"Луна", kContains, {1}},
        {"Лира", kContains, {2}},        // not every four Cyrillic letters
        {"луна", kContains, {}},         // Cyrillic in another case finds nothing
        {"Л", kContains, {1, 2}},        // priority first
        {"Аптека", kStartsWith, {3, 1}}, // equal priority: by name
        {"Кафе Лира", kExact, {2}},
        {"Кафе", kExact, {}},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(search->searchByName(cp(k.text), k.mode));
        EXPECT_EQ(ids(), k.expected) << k.text << " mode " << static_cast<int>(k.mode);
    }
    // The title follows the last query even though "Кафе" in exact mode found nothing.
    EXPECT_EQ(title(), "Название: Кафе");
}

// Latin letters match in either case, and the title keeps the text as typed.
TEST_F(OrgSearchTest, LatinTextIsFoundInAnotherCase) {
    ASSERT_TRUE(search->searchByEMail("LIRA@cafe", kContains));
    EXPECT_EQ(ids(), Ids{2});
    EXPECT_EQ(title(), "E-Mail: LIRA@cafe");
    ASSERT_TRUE(search->searchBySite("SKAZKA", kContains));
    EXPECT_EQ(ids(), Ids{4});
}

// A single result opens card row 0, and the caption counts the rows found: four contain the digit
// "2".
TEST_F(OrgSearchTest, ListRunFillsCaptionAndOpensTheOnlyCard) {
    ASSERT_TRUE(search->searchByPhone("2345678", kExact));
    EXPECT_EQ(ids(), Ids{1});
    EXPECT_EQ(toUtf8(search->countCaption()), "Найдено: 1");
    EXPECT_EQ(view.openedCards, std::vector<int>{0});
    ASSERT_TRUE(search->searchByPhone("2", kContains));
    EXPECT_EQ(toUtf8(search->countCaption()), "Найдено: 4");
}

// "$" splits streets and houses into pairs, matched by position, with the spaces around it
// trimmed: Ленина 10 or Садовая 7А gives 3, 1, 4, and the title shows the first pair.
TEST_F(OrgSearchTest, TwoAddressSearchFindsEitherAlternative) {
    ASSERT_TRUE(search->searchByAddress(cp("Ленина $ Садовая"), cp("10$ 7А"), kContains));
    EXPECT_EQ(ids(), (Ids{3, 1, 4}));
    EXPECT_EQ(title(), "Адрес: Ленина, 10");
    // A single house number: only the first street with that number.
    ASSERT_TRUE(search->searchByAddress(cp("Ленина$Садовая"), cp("7А"), kContains));
    EXPECT_EQ(ids(), Ids{});
    ASSERT_TRUE(search->searchByAddress(cp("Ленина$Садовая"), "10", kContains));
    EXPECT_EQ(ids(), (Ids{3, 1}));
}

// A street alone gives an "Улица" title and a house alone a "Дом" title. Searching with both empty
// keeps the previous title.
TEST_F(OrgSearchTest, AddressSearchTitles) {
    ASSERT_TRUE(search->searchByAddress(cp("Мира"), "", kExact));
    EXPECT_EQ(ids(), (Ids{2, 5}));
    EXPECT_EQ(title(), "Улица: Мира");
    ASSERT_TRUE(search->searchByAddress("", cp("7а"), kContains)); // Cyrillic letter case counts
    EXPECT_EQ(ids(), Ids{});
    EXPECT_EQ(title(), "Дом: 7а");
    ASSERT_TRUE(search->searchByAddress("", "", kContains));
    EXPECT_EQ(title(), "Дом: 7а");
}

TEST_F(OrgSearchTest, ExactRubricSearchPlacesMarkersOnTheMap) {
    ASSERT_TRUE(search->searchByRubric(cp("Аптеки"), kExact));
    EXPECT_EQ(ids(), (Ids{3, 1}));
    EXPECT_EQ(title(), "Рубрика: Аптеки");
    EXPECT_EQ(search->currentRubricId(), 1);
    // Only an exact rubric search touches the map: it clears it, adds one marker per entry,
    // finishes, turns highlighting on and banners off. Here that is three markers for a list of
    // two organisations.
    EXPECT_EQ(map.calls, (std::vector<std::string>{"clear", "add", "add", "add", "finish",
                                                   "highlight on", "banners off"}));
    ASSERT_EQ(map.markers.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(map.markers[n].name, "Marker" + std::to_string(n));
        EXPECT_EQ(map.markers[n].picture, "RMARKER");
        EXPECT_EQ(map.markers[n].style, "DEFAULT");
        EXPECT_EQ(map.markers[n].kind, 31);
        EXPECT_EQ(map.markers[n].objectIndex, -1);
    }
    EXPECT_EQ(search->markedContacts().size(), 3u);

    // Calls are cleared here, so the empty check below covers both the contains search and the
    // unknown rubric.
    map.calls.clear();
    ASSERT_TRUE(search->searchByRubric(cp("Апт"), kContains)); // not exact: no markers
    EXPECT_EQ(ids(), (Ids{3, 1}));
    // An unknown rubric: an empty list, no markers.
    ASSERT_TRUE(search->searchByRubric(cp("Нет такой"), kExact));
    EXPECT_EQ(ids(), Ids{});
    EXPECT_TRUE(map.calls.empty());
}

// The apostrophe must survive quoting for the rubric to be found; rubric 3 is linked to
// organisation 5.
TEST_F(OrgSearchTest, RubricNameWithAQuote) {
    auto data = kalvor::test::fiveOrganisations();
    data.rubrics.push_back({3, cp("Бюро д'Артаньяна"), "", ""});
    data.rubricLinks.push_back({3, 5, 51});
    open(data);
    ASSERT_TRUE(search->searchByRubric(cp("Бюро д'Артаньяна"), kExact));
    EXPECT_EQ(ids(), Ids{5});
    EXPECT_EQ(search->currentRubricId(), 3);
    EXPECT_EQ(map.markers.size(), 1u);
}

// Favourites are stored with the database and list 2 and 5. The start list holds only
// organisations with a banner, which leaves out 4.
TEST_F(OrgSearchTest, ShowOrganisationFavouritesAndStartList) {
    ASSERT_TRUE(search->showOrganisation(4));
    EXPECT_EQ(ids(), Ids{4});
    EXPECT_EQ(title(), "Маркер/баннер фирмы");
    ASSERT_TRUE(db.setFavourite(5, true));
    ASSERT_TRUE(db.setFavourite(2, true));
    ASSERT_TRUE(search->showFavourites());
    EXPECT_EQ(ids(), (Ids{2, 5}));
    EXPECT_EQ(title(), "Избранное");
    ASSERT_TRUE(search->showStartList());
    EXPECT_EQ(ids(), (Ids{2, 1})); // 4 has no banner
    EXPECT_TRUE(search->startListShown());
    EXPECT_EQ(title(), "Стартовый список");
}

// With a one-letter name, the combined search first tries starts-with 'К%'. It falls back to
// contains '%д%' only when the first try finds nothing.
TEST_F(OrgSearchTest, CombinedOneLetterStartsWithThenFallsBackToContains) {
    SearchCriteria k;
    k.name = cp("К");
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(ids(), (Ids{2, 5}));
    EXPECT_NE(statement().find("LIKE 'К%'"), std::string::npos);

    k.name = cp("д"); // no name starts with it; "Аптека Здоровье" contains it
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(ids(), Ids{3});
    EXPECT_NE(statement().find("LIKE '%д%'"), std::string::npos);
    EXPECT_FALSE(search->nothingFoundVisible());
    // The empty entry of the first try gave way to the second.
    EXPECT_EQ(db.SQLUndoRedo.count(), 2);
}

TEST_F(OrgSearchTest, CombinedSingleCriteriaRunTheirOwnSearches) {
    SearchCriteria k;
    k.phone = "22-33-44";
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(ids(), Ids{3});
    // Dashes are dropped from the phone shown in the title.
    EXPECT_EQ(title(), "Телефон: 223344");

    k = {};
    k.site = "www";
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(ids(), (Ids{1, 2, 4}));
    // On its own, a site criterion becomes a starts-with LIKE.
    EXPECT_NE(statement().find("ContactWWW LIKE 'www%'"), std::string::npos);

    k = {};
    k.rubric = cp("Аптеки"); // exact rubric search, markers included
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_NE(statement().find("RubricName = 'Аптеки'"), std::string::npos);
    EXPECT_EQ(map.markers.size(), 3u);

    k = {};
    // A house on its own is matched by the operator alone, with no wildcards added.
    k.house = cp("7А"); // address search with mode 1: operator only
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(ids(), (Ids{3, 4}));
    EXPECT_NE(statement().find("House1 LIKE '7А'"), std::string::npos);
}

// With two criteria, the title of the earlier name search stays. The statement must start with a
// nested select from Rubrics; `rfind` at position 0 is a starts-with test.
TEST_F(OrgSearchTest, CombinedTwoCriteriaKeepTheTitle) {
    ASSERT_TRUE(search->searchByName(cp("Луна"), kContains));
    SearchCriteria k;
    k.rubric = cp("Аптеки");
    k.street = cp("Ленина");
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(ids(), (Ids{3, 1}));
    EXPECT_EQ(title(), "Название: Луна");
    EXPECT_EQ(statement().rfind("SELECT DISTINCT Contacts.* FROM Contacts WHERE Contacts.ContactID "
                                "IN (SELECT DISTINCT Contacts.ContactID FROM Rubrics",
                                0),
              0u);
}

// An empty result shows the panel with a fixed message and a description of what was asked.
TEST_F(OrgSearchTest, NothingFoundShowsThePanelWithTheDescription) {
    SearchCriteria k;
    k.name = cp("Зоопарк");
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_TRUE(search->nothingFoundVisible());
    EXPECT_EQ(view.panelText, "По вашему запросу ничего не найдено, уточните критерии поиска.");
    EXPECT_EQ(view.panelQuery, "Вы искали организации, где в названии встречается \"Зоопарк\".");
    // A search without result records one empty history entry.
    EXPECT_EQ(db.SQLUndoRedo.count(), 1);
    EXPECT_EQ(db.SQLUndoRedo.statement(0), "");
    k.name = cp("Луна");
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_FALSE(search->nothingFoundVisible());
}

// Running the same statement again does nothing until `clearRerunGuard`. The rerun after it still
// adds no history entry, because it is a duplicate.
TEST_F(OrgSearchTest, SameStatementRunsOnceUntilTheGuardIsCleared) {
    SearchCriteria k;
    k.name = cp("Апт");
    ASSERT_TRUE(search->combinedSearch(k));
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(search->listRuns(), 1);
    EXPECT_EQ(db.SQLUndoRedo.count(), 1);
    search->clearRerunGuard();
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(search->listRuns(), 2);
    EXPECT_EQ(db.SQLUndoRedo.count(), 1);
}

// Ten organisations are listed, and three of them start with "Фирма".
TEST_F(OrgSearchTest, RefinementMarksAndRaisesTheMatchingOrganisations) {
    auto data = kalvor::test::fiveOrganisations();
    for (const char* name :
         {"Фирма Альфа", "Салон Дельта", "Фирма Бета", "Салон Омега", "Фирма Гамма"})
        kalvor::test::addOrganisation(data, name);
    open(data);
    ASSERT_TRUE(search->searchByName("", kContains)); // all ten
    ASSERT_EQ(search->list().size(), 10u);
    auto before = search->currentStatement();
    auto history = db.SQLUndoRedo.count();

    SearchCriteria k;
    k.name = cp("Фирма");
    k.withinList = true;
    // Refining within the list runs no new statement and adds no history. It flags the three
    // matches, moves them to the top and reports "10 (3)".
    ASSERT_TRUE(search->combinedSearch(k));
    EXPECT_EQ(toUtf8(search->countCaption()), "Найдено: 10 (3)");
    const auto& list = search->list();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // `row` indexes the query's result rows, and column 1 holds the name.
        bool firm = toUtf8(db.RQuery.rows()[list[i].row][1].asText()).rfind("Фирма", 0) == 0;
        EXPECT_EQ(list[i].filtered, i < 3) << i;
        EXPECT_EQ(firm, i < 3) << i;
    }
    EXPECT_EQ(view.refinedRows.size(), 3u);
    EXPECT_EQ(search->currentStatement(), before);
    EXPECT_EQ(db.SQLUndoRedo.count(), history);
    EXPECT_FALSE(search->nothingFoundVisible());
}

// Refining without a previous statement fails with the "Empty LastSQL" error and leaves the
// statement and history empty.
TEST_F(OrgSearchTest, WithinListWithoutAListFailsAndChangesNothing) {
    SearchCriteria k;
    k.name = "ab";
    k.withinList = true;
    auto s = search->combinedSearch(k);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "[Database.QueryIterator] Empty LastSQL");
    EXPECT_EQ(search->currentStatement(), "");
    EXPECT_EQ(db.SQLUndoRedo.count(), 0);
}

TEST_F(OrgSearchTest, FailedStatementLeavesTheListAsItWas) {
    TDataBase noUser;
    // A plain file given as the user folder leaves no user database, so searches that need it fail
    // with `kNoUserDatabase`.
    auto notAFolder = dir.write("plain-file", "x");
    ASSERT_TRUE(noUser.open(dir / "City.kmap", notAFolder));
    TOrgSearch s(noUser);
    ASSERT_TRUE(s.searchByName(cp("Луна"), kContains));
    auto kept = s.currentStatement();
    auto fav = s.showFavourites();
    ASSERT_FALSE(fav);
    EXPECT_EQ(fav.error().code, kNoUserDatabase);
    EXPECT_EQ(s.searchByComment("x", kContains).error().code, kNoUserDatabase);
    // The failed calls keep the statement, the single row and the single history entry from the
    // name search.
    EXPECT_EQ(s.currentStatement(), kept);
    EXPECT_EQ(noUser.RQuery.recordCount(), 1);
    EXPECT_EQ(noUser.SQLUndoRedo.count(), 1);
}

// Five searches, back and forward: stepping re-runs a statement without recording it.
TEST_F(OrgSearchTest, HistoryStepsBackAndForwardOverFiveSearches) {
    ASSERT_TRUE(search->searchByName(cp("Луна"), kContains));
    ASSERT_TRUE(search->searchByName(cp("Лира"), kContains));
    ASSERT_TRUE(search->searchByRubric(cp("Аптеки"), kContains));
    ASSERT_TRUE(search->showOrganisation(4));
    ASSERT_TRUE(search->searchByAddress(cp("Мира"), "", kExact));
    auto& h = db.SQLUndoRedo;
    ASSERT_EQ(h.count(), 5);
    // The undo title names the entry just before the current one, and each step re-runs its
    // statement.
    EXPECT_EQ(toUtf8(h.undoTitle()), "Маркер/баннер фирмы");
    h.undo();
    EXPECT_EQ(ids(), Ids{4});
    h.undo();
    EXPECT_EQ(ids(), (Ids{3, 1}));
    EXPECT_EQ(title(), "Рубрика: Аптеки");
    h.undo();
    h.undo();
    EXPECT_EQ(ids(), Ids{1});
    EXPECT_FALSE(h.canUndo());
    h.redo();
    EXPECT_EQ(ids(), Ids{2});
    // Stepping does not change the count. A new search from entry 1 drops the three entries ahead,
    // leaving entries 0 and 1 plus the new one.
    EXPECT_EQ(h.count(), 5);
    ASSERT_TRUE(search->searchByName(cp("Сказка"), kContains)); // drops the three ahead
    EXPECT_EQ(h.count(), 3);
    EXPECT_FALSE(h.canRedo());
}

} // namespace

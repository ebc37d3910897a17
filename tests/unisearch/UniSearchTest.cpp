// SPDX-License-Identifier: MIT
// The universal search on a small edition (UniSearchFixture.h), through the core.
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"
#include "support/unisearch/UniSearchFixture.h"
#include "unisearch/PrepareIndex.h"
#include "unisearch/SearchSession.h"

#include <gtest/gtest.h>

namespace {

using namespace kalvor::unisearch;
using kalvor::test::cp;

// Checks the universal search index end to end on a small edition that the fixture writes to a
// temporary directory once for the whole suite. Queries go in as UTF-8 and are turned into CP1251
// by cp. Results come back as groups by kind, whose hits carry text, field and match; the helpers
// pick one group and turn its hit texts back into UTF-8 for comparison. The tests cover matching,
// ordering, merging, the limit, the layout reading, a session's overtaken searches, and how
// building the documents can fail or be cancelled.
class UniSearch : public ::testing::Test {
protected:
    // The index is built once for every test. release moves it out of its owning pointer so that
    // TearDownTestSuite can delete it.
    static void SetUpTestSuite() {
        dir_ = new kalvor::test::TempDir;
        auto sources = kalvor::test::writeUniSearchEdition(dir_->path());
        auto prepared = prepareIndex(sources, {});
        ASSERT_TRUE(prepared) << prepared.error().message;
        index_ = prepared->index.release();
    }
    static void TearDownTestSuite() {
        delete index_;
        delete dir_;
    }
    // The limit caps the hits kept per group, not the group's total: "ленина" with a limit of 2
    // keeps 2 houses out of 4.
    static SearchResult find(const char* utf8, int limit = 10) {
        return index_->search(cp(utf8), limit);
    }
    // Returns the first group of that kind, or nullptr when the search found nothing of it; the
    // pointer lives only as long as r.
    static const HitGroup* group(const SearchResult& r, Kind kind) {
        for (const auto& g : r.groups)
            if (g.kind == kind) return &g;
        return nullptr;
    }
    // Keeps the group's order; an absent group and an empty one both give an empty vector.
    static std::vector<std::string> texts(const SearchResult& r, Kind kind) {
        std::vector<std::string> out;
        if (const auto* g = group(r, kind))
            for (const auto& h : g->hits)
                out.push_back(kalvor::cp1251::toUtf8(h.text));
        return out;
    }
    static inline kalvor::test::TempDir* dir_ = nullptr;
    static inline TUniSearchIndex* index_ = nullptr;
};

struct Row {
    const char* query;
    Kind kind;
    const char* text; // UTF-8
    Field field;
    Match match;
};

TEST_F(UniSearch, FindsEachKindThroughEachFieldAndTellsHow) {
    // The rows cover case folding, ё read as е and back, keys typed in the Latin layout,
    // one-letter typos and swapped letters, and house numbers with letters and slashes. They also
    // cover e-mail and site words, a phone's owner, and phone numbers written with separators,
    // spaces or a country and area code, all of which still match the stored number exactly.
    const Row rows[] = {
        {"кафе", Kind::Organisation, "Кафе Лира", Field::Name, Match::Exact},
        {"КАФЕ", Kind::Organisation, "Кафе Лира", Field::Name, Match::Exact},
        {"Кафе", Kind::Organisation, "Кафе Лира", Field::Name, Match::Exact},
        {"кафе", Kind::Rubric, "Кафе и рестораны", Field::Rubric, Match::Exact},
        {"ка", Kind::Organisation, "Кафе Лира", Field::Name, Match::Prefix},
        {"лекарства", Kind::Rubric, "Аптеки", Field::KeyWord, Match::Exact},
        {"елка", Kind::Organisation, "Магазин Ёлка", Field::Name, Match::Exact},
        {"ёлка", Kind::Organisation, "Кафе Елка", Field::Name, Match::Exact},
        {"ktybyf", Kind::Street, "Ленина ул.", Field::Name, Match::Layout},
        {"ыфьыгтп", Kind::Organisation, "Салон Samsung", Field::Name, Match::Layout},
        {"ленена", Kind::Street, "Ленина ул.", Field::Name, Match::Typo},
        {"лениан", Kind::Street, "Ленина ул.", Field::Name, Match::Typo},
        {"слон", Kind::Organisation, "Салон Samsung", Field::Name, Match::Typo},
        {"ленина 12а", Kind::House, "Ленина ул., 12а", Field::Address, Match::Exact},
        {"мира 5/1", Kind::House, "Мира пр-т, 5/1", Field::Address, Match::Exact},
        {"luna", Kind::Organisation, "Аптека Луна", Field::EMail, Match::Exact},
        {"skazka", Kind::Organisation, "Ресторан Сказка", Field::Site, Match::Exact},
        {"приемная", Kind::Phone, "2345678", Field::Owner, Match::Exact},
        {"вокзал", Kind::Stop, "Вокзал", Field::Name, Match::Exact},
        {"площадь ktyb", Kind::Stop, "Площадь Ленина", Field::Name, Match::Layout},
        {"22-33-44", Kind::Phone, "223344", Field::Phone, Match::Exact},
        {"223344", Kind::Phone, "223344", Field::Phone, Match::Exact},
        {"22 33 44", Kind::Phone, "223344", Field::Phone, Match::Exact},
        {"+7 8442 22-33-44", Kind::Phone, "223344", Field::Phone, Match::Exact},
        {"8 (8442) 765-43-21", Kind::Phone, "765-43-21", Field::Phone, Match::Exact},
        {"76543", Kind::Phone, "765-43-21", Field::Phone, Match::Prefix},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        const auto result = find(row.query);
        const auto* g = group(result, row.kind);
        ASSERT_NE(g, nullptr);
        bool found = false;
        // The loop does not stop at the first hit with the text, so every hit sharing it must
        // report the same field and match.
        for (const auto& h : g->hits)
            if (kalvor::cp1251::toUtf8(h.text) == row.text) {
                found = true;
                EXPECT_EQ(fieldName(h.field), fieldName(row.field));
                EXPECT_EQ(matchName(h.match), matchName(row.match));
            }
        EXPECT_TRUE(found) << row.text;
    }
}

// A phone hit's id and detail belong to the organisation that owns the number: 223344 gives
// organisation 3, named in detail.
TEST_F(UniSearch, PhoneHitsCarryTheirOrganisation) {
    const auto r = find("223344");
    const auto* phones = group(r, Kind::Phone);
    ASSERT_NE(phones, nullptr);
    ASSERT_EQ(phones->hits.size(), 1u);
    EXPECT_EQ(phones->hits[0].id, 3);
    EXPECT_EQ(kalvor::cp1251::toUtf8(phones->hits[0].detail), "Аптека Здоровье");
    EXPECT_EQ(group(r, Kind::Organisation), nullptr); // a number looks up phones only
}

TEST_F(UniSearch, FindsNothingForShortSlipsPunctuationOrAWordThatIsNowhere) {
    // "кафа" is one letter from "кафе" yet finds nothing, so a slip in a short word is not
    // corrected. A street with a house number it lacks finds neither the street nor a house, even
    // when typed in the other layout.
    for (const char* q : {"кафа", "!!! «» ,.", "", "   ", "ленина 99", "ktybyf 99"}) {
        SCOPED_TRACE(q);
        const auto r = find(q);
        EXPECT_TRUE(texts(r, Kind::Organisation).empty());
        EXPECT_TRUE(texts(r, Kind::Street).empty());
        EXPECT_TRUE(texts(r, Kind::House).empty());
    }
    // These two must also leave every other group empty, not only the three kinds checked above.
    EXPECT_TRUE(find("кафа").empty());
    EXPECT_TRUE(find("!!! «» ,.").empty());
}

// For "аптека" the two exact hits of priority 5 come before the prefix hit of priority 9. For
// "апт" all three are prefix hits, so priority 9 comes first, and the equal pharmacies fall back
// to name order, Здоровье before Луна.
TEST_F(UniSearch, OrdersExactThenPrefixThenCorrectedThenPriorityAndName) {
    // Both pharmacies (priority 5) match exactly, by name; "Аптекарский огород" (priority 9)
    // only by the word's beginning.
    EXPECT_EQ(texts(find("аптека"), Kind::Organisation),
              (std::vector<std::string>{"Аптека Здоровье", "Аптека Луна", "Аптекарский огород"}));
    EXPECT_EQ(texts(find("апт"), Kind::Organisation),
              (std::vector<std::string>{"Аптекарский огород", "Аптека Здоровье", "Аптека Луна"}));
    // The rubric "Аптеки" is one slip away from the word being typed.
    const auto found = find("аптека");
    const auto* rubrics = group(found, Kind::Rubric);
    ASSERT_NE(rubrics, nullptr);
    EXPECT_EQ(matchName(rubrics->hits[0].match), "typo");
}

TEST_F(UniSearch, AnOrganisationFoundThroughSeveralFieldsIsOneHit) {
    // "luna" is in both the e-mail and the site of "Аптека Луна".
    const auto found = find("luna");
    const auto* orgs = group(found, Kind::Organisation);
    ASSERT_NE(orgs, nullptr);
    // total counts organisations, not matched fields, so two fields of one organisation count
    // once.
    EXPECT_EQ(orgs->total, 1);
    EXPECT_EQ(kalvor::cp1251::toUtf8(orgs->hits[0].detail), "info@luna.ru");
}

TEST_F(UniSearch, EveryWordMustMatchAndTheLimitKeepsTheTotal) {
    // Word order does not matter, and every word must match the same organisation: "кафе луна"
    // names two different ones.
    EXPECT_EQ(texts(find("кафе лира"), Kind::Organisation), std::vector<std::string>{"Кафе Лира"});
    EXPECT_EQ(texts(find("лира кафе"), Kind::Organisation), std::vector<std::string>{"Кафе Лира"});
    EXPECT_TRUE(texts(find("кафе луна"), Kind::Organisation).empty());
    const auto r = find("ленина", 2);
    const auto* houses = group(r, Kind::House);
    ASSERT_NE(houses, nullptr);
    EXPECT_EQ(houses->total, 4);
    EXPECT_EQ(houses->hits.size(), 2u);
}

TEST_F(UniSearch, SaysHowTheQueryWasReadInTheOtherLayout) {
    // Only the words read through the layout change and digits stay; a word cut short reads as a
    // cut-short word, "ktyb" as "лени". A query needing no layout reading leaves it empty.
    EXPECT_EQ(kalvor::cp1251::toUtf8(find("ktybyf 12").layoutReading), "ленина 12");
    EXPECT_EQ(kalvor::cp1251::toUtf8(find("площадь ktyb").layoutReading), "площадь лени");
    EXPECT_EQ(find("ленина").layoutReading, "");
}

TEST_F(UniSearch, AnOvertakenSearchNeverShowsItsHits) {
    // begin hands out a token per search, and starting a second one overtakes the first. The first
    // search then returns no value at all, while the latest one returns its hits.
    TSearchSession session;
    const auto first = session.begin();
    const auto second = session.begin();
    EXPECT_FALSE(session.search(*index_, first, cp("кафе"), 10).has_value());
    const auto shown = session.search(*index_, second, cp("кафе лира"), 10);
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(shown->empty());
}

TEST(UniSearchBuild, AMissingDirectoryIsAnErrorAndMissingSideFilesOnlyLeaveTheirPartOut) {
    kalvor::test::TempDir dir;
    // Without City.kmap the build fails; once only City.kmap exists, the absent Houses.kdb and
    // Stations.kdb do not stop it.
    EXPECT_FALSE(buildDocuments({dir / "City.kmap", dir / "Houses.kdb", dir / "Stations.kdb"}));
    kalvor::test::writeCityKmap(dir.path(), kalvor::test::fiveOrganisations());
    auto built = buildDocuments({dir / "City.kmap", dir / "Houses.kdb", dir / "Stations.kdb"});
    ASSERT_TRUE(built) << built.error().message;
    TUniSearchIndex index(std::move(*built));
    EXPECT_FALSE(index.search(cp("аптека"), 10).empty());
    // The cancel flag is already set when building starts, so the build stops and reports
    // kBuildCancelled instead of a result.
    std::atomic<bool> cancel{true};
    auto stopped =
        buildDocuments({dir / "City.kmap", dir / "Houses.kdb", dir / "Stations.kdb"}, &cancel);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().code, kBuildCancelled);
}

} // namespace

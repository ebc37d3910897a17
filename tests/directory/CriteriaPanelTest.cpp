// SPDX-License-Identifier: MIT
// The criteria panel's logic: boxes in, searches out.
#include "directory/CriteriaPanel.h"
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>

using namespace kalvor::directory;
using Box = TCriteriaPanel::Box;
using kalvor::cp1251::toUtf8;
using kalvor::test::cp;

namespace {

class CriteriaPanelTest : public ::testing::Test {
protected:
    // The list boxes' items are given in CP1251 spelling. Later tests match typed text against
    // exactly these.
    void SetUp() override {
        auto city = kalvor::test::writeCityKmap(dir.path(), kalvor::test::fiveOrganisations());
        ASSERT_TRUE(db.open(city, dir.path()));
        panel.setRubricItems({cp("Аптеки"), cp("Кафе и рестораны")});
        panel.setStreetItems({cp("Ленина"), cp("Мира"), cp("Садовая")});
        panel.setHouseItems({"10", cp("7А")});
    }
    std::vector<std::int64_t> ids() const {
        std::vector<std::int64_t> out;
        for (const auto& e : search.list())
            out.push_back(e.contactId);
        return out;
    }
    kalvor::test::TempDir dir;
    TDataBase db;
    TOrgSearch search{db};
    // Declaration order builds db, then search on db, then panel on search.
    TCriteriaPanel panel{search};
};

TEST_F(CriteriaPanelTest, NameBoxDropsWildcardCharacters) {
    // Wildcard characters are stripped only from the name box; the phone box keeps "%". A true
    // result means a search was scheduled. With the panel locked the text is still set, but the
    // result is false.
    EXPECT_TRUE(panel.setText(Box::Name, cp("%Лу[н]а%")));
    EXPECT_EQ(panel.text(Box::Name), cp("Луна"));
    EXPECT_TRUE(panel.setText(Box::Phone, "1%2"));
    EXPECT_EQ(panel.text(Box::Phone), "1%2");
    panel.setLocked(true); // the program fills a box: no search timer
    EXPECT_FALSE(panel.setText(Box::Street, cp("Мира")));
    EXPECT_EQ(panel.text(Box::Street), cp("Мира"));
}

TEST_F(CriteriaPanelTest, ListBoxesCountOnlyAsItemsInTheirOwnSpelling) {
    // Text that matches an item apart from letter case is replaced by the item's own spelling. A
    // partial match such as "Аптек" counts as no criterion, so rubric comes back empty.
    panel.setText(Box::Rubric, cp("АПТЕКИ"));
    panel.setText(Box::Street, cp("садовая"));
    panel.setText(Box::House, cp("7а"));
    auto k = panel.readCriteria();
    EXPECT_EQ(k.rubric, cp("Аптеки"));
    EXPECT_EQ(k.street, cp("Садовая"));
    EXPECT_EQ(k.house, cp("7А"));
    EXPECT_EQ(k.mode, 1);
    panel.setText(Box::Rubric, cp("Аптек"));
    EXPECT_EQ(panel.readCriteria().rubric, "");
}

TEST_F(CriteriaPanelTest, TwoStreetBuildingIsSearchedAsAlternatives) {
    // After a building on two streets is located, typing one of its streets with a house yields
    // both addresses joined by "$". That is the same pair the CLI test searches, with the same 3,
    // 1, 4 result.
    panel.setLocatedBuilding(cp("Ленина"), "10", cp("Садовая"), cp("7А"));
    panel.setText(Box::Street, cp("садовая"));
    panel.setText(Box::House, "10");
    auto k = panel.readCriteria();
    EXPECT_EQ(k.street, cp("Ленина$Садовая"));
    EXPECT_EQ(k.house, cp("10$7А"));
    ASSERT_TRUE(panel.runCriteriaSearch());
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{3, 1, 4}));
}

TEST_F(CriteriaPanelTest, ChoosingAnItemRunsTheSearch) {
    ASSERT_TRUE(panel.chooseItem(Box::Street, cp("Мира")));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(toUtf8(search.listTitle()), "Улица: Мира");
}

// Entering search-within-list saves the boxes and empties them, with the caption showing the full
// count. A refinement adds "(1)" without a new list run. Leaving restores the boxes and reruns the
// original statement.
TEST_F(CriteriaPanelTest, SearchInFoundSavesEmptiesAndRestoresTheBoxes) {
    panel.setText(Box::Name, cp("Апт"));
    ASSERT_TRUE(panel.runCriteriaSearch());
    ASSERT_EQ(search.listRuns(), 1);

    ASSERT_TRUE(panel.setWithinList(true));
    EXPECT_EQ(panel.text(Box::Name), "");
    EXPECT_EQ(toUtf8(search.countCaption()), "Найдено: 2");

    panel.setText(Box::Name, cp("Луна"));
    ASSERT_TRUE(panel.runCriteriaSearch());
    EXPECT_EQ(toUtf8(search.countCaption()), "Найдено: 2 (1)");
    EXPECT_EQ(search.listRuns(), 1); // a refinement runs no list statement

    ASSERT_TRUE(panel.setWithinList(false));
    EXPECT_EQ(panel.text(Box::Name), cp("Апт"));
    EXPECT_EQ(search.listRuns(), 2); // the same statement again: the guard was cleared
}

TEST_F(CriteriaPanelTest, ClearButtonsEmptyTheBoxes) {
    panel.setText(Box::Name, cp("Зоопарк"));
    ASSERT_TRUE(panel.runCriteriaSearch());
    EXPECT_TRUE(search.nothingFoundVisible());
    // Clearing the criteria also hides the nothing-found notice.
    panel.clearCriteria();
    EXPECT_EQ(panel.text(Box::Name), "");
    EXPECT_FALSE(search.nothingFoundVisible());

    panel.setText(Box::Phone, "22");
    // clearAll shows the start list, and a later search with every box empty keeps showing it.
    ASSERT_TRUE(panel.clearAll());
    EXPECT_EQ(panel.text(Box::Phone), "");
    EXPECT_TRUE(search.startListShown());
    // No criterion while the start list is shown: the start list again.
    ASSERT_TRUE(panel.runCriteriaSearch());
    EXPECT_TRUE(search.startListShown());
}

} // namespace

// SPDX-License-Identifier: MIT
// OSM tags to rubrics.
#include "osm/RubricTable.h"

#include <gtest/gtest.h>

#include <set>

namespace kalvor::osm {
namespace {

// One table row: the tags of a single OSM object, and the rubric names that rubricsFor should
// return for them, in that order.
struct Case {
    std::vector<std::string_view> tags;
    std::vector<std::string_view> rubrics;
};

class RubricRules : public ::testing::TestWithParam<Case> {};

// The test maps each returned rule to its rubric name. In the rows below, a rubric reached by two
// tags appears only once, and rubrics from different tags follow the order of those tags.
TEST_P(RubricRules, ChooseTheRubricsOfTheTags) {
    std::vector<std::string_view> got;
    for (const RubricRule* r : rubricsFor(GetParam().tags))
        got.push_back(r->rubric);
    EXPECT_EQ(got, GetParam().rubrics);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RubricRules,
    ::testing::Values(Case{{"shop=supermarket"}, {"Супермаркеты"}},
                      Case{{"amenity=pharmacy", "healthcare=pharmacy"}, {"Аптеки"}}, // once
                      Case{{"amenity=cafe", "shop=bakery"}, {"Кафе", "Хлеб и выпечка"}},
                      Case{{"shop=outpost"}, {"Пункты выдачи заказов"}},
                      Case{{"shop=yes"}, {}}, // unknown: the caller's catch-all
                      Case{{}, {}}));

// The test walks the whole table. Each tag may occur only once, a rubric that appears again must
// carry the group of its first row, and no row may name the catch-all rubric.
TEST(RubricTable, GivesEveryRubricOneGroupAndHoldsEveryTagOnce) {
    std::map<std::string_view, std::string_view> groupOf;
    std::set<std::string_view> tags;
    for (const RubricRule& r : rubricTable()) {
        EXPECT_TRUE(tags.insert(r.tag).second) << r.tag;
        // emplace keeps the group from a rubric's first row. A later row with another group for
        // the same rubric then fails the check below.
        auto [it, fresh] = groupOf.emplace(r.rubric, r.group);
        EXPECT_EQ(it->second, r.group) << r.rubric;
        EXPECT_NE(r.rubric, kOtherRubric.rubric);
    }
}

} // namespace
} // namespace kalvor::osm

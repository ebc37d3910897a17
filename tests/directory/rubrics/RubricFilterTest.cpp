// SPDX-License-Identifier: MIT
#include "directory/rubrics/RubricFilter.h"
#include "Cp1251Text.h"

#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::rubrics;

using test::cp;

namespace {

// Two rubrics under "Медицина", two under "Питание", and one under the "Помощь: ПОМОЖЕМ детям"
// group, which the tree-form test shows is never displayed.
std::vector<RubricSource> sources() {
    return {{cp("Аптеки"), cp("аптека, лекарства"), cp("Медицина"), false},
            {cp("Больницы"), cp("больница, врач"), cp("Медицина"), false},
            {cp("Кафе"), cp("кофе"), cp("Питание"), false},
            {cp("Пиццерии"), cp("пицца"), cp("Питание"), false},
            {cp("Игрушки детям"), cp("игрушки"), cp("Помощь: ПОМОЖЕМ детям"), false}};
}

// Depth-first search over roots and their children, returning the first node whose CP1251 name
// equals the converted text, or nullptr if none does.
const TRubricNode* find(const std::vector<TRubricNode>& nodes, std::string_view utf8) {
    for (const auto& n : nodes) {
        if (n.name == cp(utf8)) return &n;
        if (auto* c = find(n.children, utf8)) return c;
    }
    return nullptr;
}

} // namespace

// "ЛЕКАРСТВ" matches the lower-case keyword "лекарства", so matching ignores case. In list form, a
// keyword match is shown with kKeywordMatchImage.
TEST(RubricFilter, ListFormMarksKeyWordMatchesWithImageEight) {
    auto list = buildListForm(sources());
    filterRubricTree(list, cp("ЛЕКАРСТВ"));
    EXPECT_TRUE(find(list.roots, "Аптеки")->visible);
    EXPECT_EQ(find(list.roots, "Аптеки")->shownImage(), kKeywordMatchImage);
    EXPECT_FALSE(find(list.roots, "Больницы")->visible);
    EXPECT_EQ(visibleRubricCount(list), 1);

    filterRubricTree(list, cp("пицц")); // by name (and key word): still image 8 in list form
    EXPECT_EQ(find(list.roots, "Пиццерии")->shownImage(), kKeywordMatchImage);
    // "кафе" matches the rubric name but none of its keywords, so the rubric keeps kRubricImage.
    filterRubricTree(list, cp("кафе")); // by name only: shown with its own picture
    EXPECT_TRUE(find(list.roots, "Кафе")->visible);
    EXPECT_EQ(find(list.roots, "Кафе")->shownImage(), kRubricImage);

    // An empty filter shows all five rubrics, including the promotion rubric, and resets each
    // filterImage to kNoImage.
    filterRubricTree(list, "");
    EXPECT_EQ(visibleRubricCount(list), 5);
    EXPECT_EQ(find(list.roots, "Кафе")->filterImage, kNoImage);
}

// A group whose name matches is shown with kNameMatchImage and all of its rubrics.
// visibleRubricCount counts rubrics only, so "медиц" gives 2, not 3.
TEST(RubricFilter, TreeFormShowsMatchingGroupsWholeAndMatchingRubricsWithTheirGroup) {
    auto tree = buildTreeForm(sources());
    filterRubricTree(tree, cp("медиц"));
    EXPECT_TRUE(find(tree.roots, "Медицина")->visible);
    EXPECT_EQ(find(tree.roots, "Медицина")->shownImage(), kNameMatchImage);
    EXPECT_TRUE(find(tree.roots, "Больницы")->visible);
    EXPECT_FALSE(find(tree.roots, "Питание")->visible);
    EXPECT_EQ(visibleRubricCount(tree), 2);

    // A keyword match shows only that rubric and its group; its sibling "Аптеки" stays hidden.
    filterRubricTree(tree, cp("ВРАЧ"));
    EXPECT_TRUE(find(tree.roots, "Больницы")->visible);
    EXPECT_EQ(find(tree.roots, "Больницы")->shownImage(), kKeywordMatchImage);
    EXPECT_TRUE(find(tree.roots, "Медицина")->visible);
    EXPECT_FALSE(find(tree.roots, "Аптеки")->visible);
    EXPECT_EQ(visibleRubricCount(tree), 1);

    // Unlike list form, tree form marks a rubric-name match with kNameMatchImage.
    filterRubricTree(tree, cp("кафе"));
    EXPECT_EQ(find(tree.roots, "Кафе")->shownImage(), kNameMatchImage);
    EXPECT_EQ(visibleRubricCount(tree), 1);
}

// The promotion group stays hidden even with no filter, leaving 4 of the 5 rubrics. Filtering by
// its rubric's keyword finds nothing.
TEST(RubricFilter, TreeFormNeverShowsThePromotionGroups) {
    auto tree = buildTreeForm(sources());
    filterRubricTree(tree, "");
    EXPECT_FALSE(find(tree.roots, "Помощь: ПОМОЖЕМ детям")->visible);
    EXPECT_EQ(visibleRubricCount(tree), 4);
    filterRubricTree(tree, cp("игрушки"));
    EXPECT_EQ(visibleRubricCount(tree), 0);
}

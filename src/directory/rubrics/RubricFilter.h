// SPDX-License-Identifier: MIT
#pragma once
// Filtering the rubricator by the text typed into the rubric box. Sets each node's `visible`
// and `filterImage`; comparisons ignore letter case (both sides upper-cased) and "contains"
// means the text occurs anywhere. The text is CP1251.
//
// List form: a rubric is shown when its name or key words contain the text; a key-word match
//   carries kKeywordMatchImage.
// Tree form: the two promotion groups are always hidden; a group whose name contains the text
//   is shown with all its rubrics (and kNameMatchImage), or hidden when it has none; the
//   rubrics of other groups show when their key words (kKeywordMatchImage) or names
//   (kNameMatchImage) contain the text, and their group is then shown too so that they can be
//   reached.
// An empty text shows every node (the promotion groups excepted in tree form) without filter
// images; the caller collapses the tree then.
#include "directory/rubrics/RubricTree.h"

#include <string_view>

namespace kalvor::rubrics {

// Group names (upper-case, UTF-8) that the tree form never shows.
inline constexpr std::string_view kHiddenGroups[] = {"ПОМОЖЕМ ДЕТЯМ", "СКИДКИ С КАЛВОРОМ"};

void filterRubricTree(TRubricTree& tree, std::string_view text);

// How many rubric nodes are visible (a visible rubric below a hidden group is not).
int visibleRubricCount(const TRubricTree& tree);

} // namespace kalvor::rubrics

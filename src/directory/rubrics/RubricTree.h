// SPDX-License-Identifier: MIT
#pragma once
// The rubricator's nodes: groups with rubrics below them (tree form) or rubrics alone (list
// form). Texts are CP1251. A tree owns its nodes by value; node addresses stay valid until
// the tree is changed.
#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::rubrics {

// Image indices of the rubricator's picture list. A node shows its own image; the expanded
// picture of a group is the next index, the picture under the mouse two further on.
inline constexpr int kGroupImage = 0;
inline constexpr int kRubricImage = 4;
inline constexpr int kNameMatchImage = 5;    // filtering: the name contains the typed text
inline constexpr int kKeywordMatchImage = 8; // filtering: the key words contain it
inline constexpr int kNoImage = -1;

struct TRubricNode {
    // Stored, in this order.
    std::string name;
    std::string keywords;
    bool isRubric = false;
    bool emphasised = false;
    int imageIndex = kNoImage;
    std::vector<TRubricNode> children;

    // State of the rubricator, not stored.
    bool visible = true;
    int filterImage = kNoImage; // replaces imageIndex while set (filtering)

    // The picture shown now: the filter's, else the stored one.
    int shownImage() const { return filterImage != kNoImage ? filterImage : imageIndex; }
};

enum class RubricForm : int { Tree = 0, List = 1 };

struct TRubricTree {
    RubricForm form = RubricForm::Tree;
    std::vector<TRubricNode> roots;

    int nodeCount() const;
};

// One rubric of the directory as the generator knows it.
struct RubricSource {
    std::string name;
    std::string keywords;
    std::string group;
    bool emphasised = false;
};

// Sorting order of the rubricator: by name, case-sensitive, as Unicode code points.
bool nodeNameLess(const std::string& a, const std::string& b);

// The two forms built from the directory's rubrics: groups (sorted) with their rubrics
// (sorted) below, or all rubrics in one sorted list.
TRubricTree buildTreeForm(const std::vector<RubricSource>& rubrics);
TRubricTree buildListForm(const std::vector<RubricSource>& rubrics);

} // namespace kalvor::rubrics

// SPDX-License-Identifier: MIT
#include "directory/rubrics/RubricFilter.h"

#include "platform/Cp1251.h"

#include <string>

namespace kalvor::rubrics {
namespace {

// Both sides must already be upper-cased. An empty needle always matches, because find of an empty
// string returns 0.
bool contains(const std::string& upperHaystack, const std::string& upperNeedle) {
    return upperHaystack.find(upperNeedle) != std::string::npos;
}

// The list is UTF-8, so each entry is converted to CP1251 on every call. Any name that merely
// contains a hidden group's name is hidden as well.
bool isHiddenGroup(const std::string& upperName) {
    for (auto group : kHiddenGroups)
        if (contains(upperName, cp1251::fromUtf8(group))) return true;
    return false;
}

// Resets every node's image first, so a previous filter leaves no marks. Only rubrics can match on
// key words and get the key-word image. A name match shows the node without an image. Children are
// filtered by the same text whatever their parent's result.
void filterList(std::vector<TRubricNode>& nodes, const std::string& text) {
    for (auto& node : nodes) {
        node.filterImage = kNoImage;
        if (text.empty()) {
            node.visible = true;
        } else {
            bool keywords = node.isRubric && contains(cp1251::toUpper(node.keywords), text);
            if (keywords) node.filterImage = kKeywordMatchImage;
            node.visible = keywords || contains(cp1251::toUpper(node.name), text);
        }
        filterList(node.children, text);
    }
}

// Sets visible on the whole subtree; filter images are left as they are.
void showAll(std::vector<TRubricNode>& nodes) {
    for (auto& node : nodes) {
        node.visible = true;
        showAll(node.children);
    }
}

// First pass over one level: groups by their names, rubrics follow their parent.
void filterTreeFirst(std::vector<TRubricNode>& nodes, const std::string& text, bool parentShown) {
    // Cases, checked in order: a hidden group is hidden, and its subtree is walked with
    // parentShown false. With no text, visibility follows the parent. A group whose name matches
    // and that has children is shown together with its whole subtree, and the recursion is
    // skipped. A matching group without children stays hidden but keeps the name-match image. A
    // group that does not match is hidden, and a rubric copies its parent.
    for (auto& node : nodes) {
        node.filterImage = kNoImage;
        std::string upper = cp1251::toUpper(node.name);
        if (isHiddenGroup(upper)) {
            node.visible = false;
        } else if (text.empty()) {
            node.visible = parentShown;
        } else if (!node.isRubric) {
            bool match = contains(upper, text);
            node.visible = match && !node.children.empty();
            if (match) node.filterImage = kNameMatchImage;
            if (node.visible) {
                showAll(node.children);
                continue;
            }
        } else {
            node.visible = parentShown; // a rubric follows its group
        }
        filterTreeFirst(node.children, text, node.visible);
    }
}

// Second pass: rubrics by key words and names; a group with a shown rubric is shown too.
bool filterTreeSecond(std::vector<TRubricNode>& nodes, const std::string& text) {
    // Never hides anything, so what the first pass showed stays shown. A name match is checked
    // after a key-word match, so a rubric matching both ends with kNameMatchImage. A group becomes
    // visible when any descendant is visible, whichever pass set it. Hidden groups and their
    // subtrees are skipped entirely.
    bool any = false;
    for (auto& node : nodes) {
        if (isHiddenGroup(cp1251::toUpper(node.name))) continue;
        if (node.isRubric) {
            if (contains(cp1251::toUpper(node.keywords), text)) {
                node.filterImage = kKeywordMatchImage;
                node.visible = true;
            }
            if (contains(cp1251::toUpper(node.name), text)) {
                node.filterImage = kNameMatchImage;
                node.visible = true;
            }
        }
        if (filterTreeSecond(node.children, text)) node.visible = true;
        any = any || node.visible;
    }
    return any;
}

// Descends only into visible nodes, so a rubric marked visible below a hidden group is not
// counted.
int countVisibleRubrics(const std::vector<TRubricNode>& nodes) {
    int n = 0;
    for (const auto& node : nodes) {
        if (!node.visible) continue;
        if (node.isRubric) ++n;
        n += countVisibleRubrics(node.children);
    }
    return n;
}

} // namespace

// The text is upper-cased once here, and the helpers compare against that copy. List form needs a
// single pass. Tree form needs the second pass only when some text was typed.
void filterRubricTree(TRubricTree& tree, std::string_view text) {
    std::string upper = cp1251::toUpper(text);
    if (tree.form == RubricForm::List) {
        filterList(tree.roots, upper);
        return;
    }
    // Rubrics outside any group show only by their own match unless nothing is typed.
    filterTreeFirst(tree.roots, upper, upper.empty());
    if (!upper.empty()) filterTreeSecond(tree.roots, upper);
}

int visibleRubricCount(const TRubricTree& tree) {
    return countVisibleRubrics(tree.roots);
}

} // namespace kalvor::rubrics

// SPDX-License-Identifier: MIT
#include "directory/rubrics/RubricTree.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <map>

namespace kalvor::rubrics {
namespace {

// Counts every node at every depth, including groups. TRubricTree::nodeCount uses this value, and
// the file header stores it.
int countNodes(const std::vector<TRubricNode>& nodes) {
    int n = 0;
    for (const auto& node : nodes)
        n += 1 + countNodes(node.children);
    return n;
}

// A rubric node is always a leaf, with the rubric image and default filter state.
TRubricNode rubricNode(const RubricSource& r) {
    TRubricNode n;
    n.name = r.name;
    n.keywords = r.keywords;
    n.isRubric = true;
    n.emphasised = r.emphasised;
    n.imageIndex = kRubricImage;
    return n;
}

// stable_sort keeps the source order of nodes whose names compare equal, such as duplicate names.
void sortByName(std::vector<TRubricNode>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const TRubricNode& a, const TRubricNode& b) {
        return nodeNameLess(a.name, b.name);
    });
}

} // namespace

int TRubricTree::nodeCount() const {
    return countNodes(roots);
}

// Compares character by character after mapping each CP1251 byte to its Unicode code point, rather
// than by raw byte value. A name that is a prefix of another sorts first, so "Авто" comes before
// "Автомобили".
bool nodeNameLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return cp1251::toUnicode(static_cast<unsigned char>(x)) <
               cp1251::toUnicode(static_cast<unsigned char>(y));
    });
}

// groupIndex maps a group's exact name to its position in roots. Sorting happens only after every
// rubric has been placed, so those positions stay valid while filling. Rubrics with an empty group
// name share one group whose name is empty.
TRubricTree buildTreeForm(const std::vector<RubricSource>& rubrics) {
    TRubricTree tree;
    tree.form = RubricForm::Tree;
    std::map<std::string, std::size_t> groupIndex;
    for (const auto& r : rubrics) {
        auto [it, added] = groupIndex.try_emplace(r.group, tree.roots.size());
        if (added) {
            TRubricNode group;
            group.name = r.group;
            group.imageIndex = kGroupImage;
            tree.roots.push_back(std::move(group));
        }
        tree.roots[it->second].children.push_back(rubricNode(r));
    }
    sortByName(tree.roots);
    for (auto& group : tree.roots)
        sortByName(group.children);
    return tree;
}

// The flat form ignores each rubric's group.
TRubricTree buildListForm(const std::vector<RubricSource>& rubrics) {
    TRubricTree tree;
    tree.form = RubricForm::List;
    for (const auto& r : rubrics)
        tree.roots.push_back(rubricNode(r));
    sortByName(tree.roots);
    return tree;
}

} // namespace kalvor::rubrics

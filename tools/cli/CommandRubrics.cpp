// SPDX-License-Identifier: MIT
// kalvor-cli rubrics: the rubricator's saved tree of an edition, optionally filtered as the
// rubric box filters it.
//   rubrics [--list] [--filter TEXT] [--edition DIR]
// Prints one node a line, indented by depth, with its picture index and marks; with a filter
// only the nodes left visible. Exit code 1 when the file cannot be read.
#include "CommandRegistry.h"
#include "directory/rubrics/RubricFilter.h"
#include "directory/rubrics/RubricTreeFile.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <iostream>

namespace kalvor::cli {
namespace {

void print(const std::vector<rubrics::TRubricNode>& nodes, int depth, bool onlyVisible) {
    for (const auto& n : nodes) {
        if (onlyVisible && !n.visible) continue;
        std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << cp1251::toUtf8(n.name)
                  << "  [image " << n.shownImage() << (n.isRubric ? "" : ", group")
                  << (n.emphasised ? ", emphasised" : "") << "]\n";
        print(n.children, depth + 1, onlyVisible);
    }
}

int runRubrics(const std::vector<std::string>& args) {
    const auto paths = editionPaths(args);
    const bool list = hasFlag(args, "--list");
    const std::string filter = optionValue(args, "--filter");
    auto tree =
        rubrics::readRubricTree(resolveNoCase(paths.database, list ? "RList.ktv" : "RTree.ktv"));
    if (!tree) {
        std::cerr << tree.error().message << "\n";
        return 1;
    }
    if (!filter.empty()) rubrics::filterRubricTree(*tree, cp1251::fromUtf8(filter));
    print(tree->roots, 0, !filter.empty());
    std::cout << tree->nodeCount() << " nodes, " << rubrics::visibleRubricCount(*tree)
              << " rubrics shown\n";
    return 0;
}

const bool registered =
    registerCommand({"rubrics", "rubrics [--list] [--filter TEXT] [--edition DIR]", &runRubrics});

} // namespace
} // namespace kalvor::cli

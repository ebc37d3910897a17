// SPDX-License-Identifier: MIT
#pragma once
// The help contents file Data/Help.ktv and the tree it describes (format: docs/help-contents.md).
// Plain C++: texts stay CP1251 as in the file.
//
// Nodes are kept in creation (file) order; `parent` and `children` are indices into that
// list. Node i carries page list position i: the page list holds field 3 of every line read.
#include "platform/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::online {

// Tree images of the contents: a chapter closed or open, a page.
enum HelpImage { kChapterClosed = 0, kChapterOpen = 1, kHelpPage = 2 };

struct HelpNode {
    std::string caption; // CP1251
    std::string page;    // path inside the help file, as written
    bool leaf = false;   // field 4 is "LEAF"
    int parent = -1;     // -1 for a top-level node
    int depth = 0;       // 0 at the top level
    std::vector<int> children;
};

class HelpContents {
public:
    // Reads the file. A missing or unreadable file gives an empty tree and `error`; a line
    // of fewer than four fields stops the reading with `error` naming it, keeping the nodes
    // before it.
    static HelpContents read(const std::filesystem::path& file);
    static HelpContents parse(std::string_view bytes);

    const std::vector<HelpNode>& nodes() const { return nodes_; }
    const std::vector<std::string>& pages() const { return pages_; }
    const std::optional<Error>& error() const { return error_; }
    // Node indices top to bottom as if every chapter were expanded.
    std::vector<int> depthFirst() const;
    std::vector<int> topLevel() const;

    // The node that shows `page` (a path inside the help file; letter case, "%XX" and a
    // leading "/" aside): the first node in top-to-bottom order carrying the first position
    // of that page in the page list. -1 when the list does not hold it.
    int nodeOfPage(std::string_view page) const;

private:
    std::vector<HelpNode> nodes_;
    std::vector<std::string> pages_;
    std::optional<Error> error_;
};

// The image a node shows (`expanded` counts for chapters only).
int helpImage(const HelpNode& node, bool expanded);

} // namespace kalvor::online

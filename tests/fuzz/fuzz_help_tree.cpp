// SPDX-License-Identifier: MIT
// The help contents file Data/Help.ktv: the lines read into the tree the help tab shows. Every
// node hangs below an earlier one, the top-to-bottom order holds each node once, and a node's
// page leads back to that node or an earlier one carrying the same page.
#include "FuzzSupport.h"
#include "online/HelpContents.h"

#include <algorithm>

using namespace kalvor::online;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Help files of a directory hold a few hundred lines.
    if (size > 64 * 1024) return 0;
    const HelpContents contents = HelpContents::parse({reinterpret_cast<const char*>(data), size});
    const auto& nodes = contents.nodes();
    FUZZ_CHECK(contents.pages().size() == nodes.size());
    if (contents.error()) FUZZ_CHECK(!contents.error()->message.empty());

    // Every child list names nodes hanging there, each once: the lists hold as many entries as
    // there are nodes with a parent.
    std::size_t listed = 0, withParent = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (int child : nodes[i].children) {
            FUZZ_CHECK(child > static_cast<int>(i) &&
                       static_cast<std::size_t>(child) < nodes.size());
            FUZZ_CHECK(nodes[static_cast<std::size_t>(child)].parent == static_cast<int>(i));
            ++listed;
        }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const HelpNode& node = nodes[i];
        FUZZ_CHECK(contents.pages()[i] == node.page);
        if (node.parent < 0) {
            FUZZ_CHECK(node.depth == 0);
        } else {
            FUZZ_CHECK(static_cast<std::size_t>(node.parent) < i);
            const HelpNode& parent = nodes[static_cast<std::size_t>(node.parent)];
            FUZZ_CHECK(node.depth == parent.depth + 1);
            ++withParent;
        }
        const int image = helpImage(node, false);
        FUZZ_CHECK(node.leaf ? image == kHelpPage : image == kChapterClosed);
    }

    FUZZ_CHECK(listed == withParent);

    std::vector<int> order = contents.depthFirst();
    FUZZ_CHECK(order.size() == nodes.size());
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        FUZZ_CHECK(order[i] == static_cast<int>(i));

    // Looking a page up compares it with every page of the list: the first nodes only.
    for (std::size_t i = 0; i < std::min<std::size_t>(nodes.size(), 32); ++i) {
        const int found = contents.nodeOfPage(nodes[i].page);
        FUZZ_CHECK(found >= 0 && static_cast<std::size_t>(found) <= i);
    }
    return 0;
}

// SPDX-License-Identifier: MIT
#include "online/HelpContents.h"

#include "online/ChmAddress.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace kalvor::online {
namespace {

// Blanks and control characters off both ends.
std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> fields(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto semi = line.find(';', start);
        out.push_back(trimmed(line.substr(start, semi - start)));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return out;
}

std::string pageKey(std::string_view page) {
    return cp1251::toLower(resolvePage("", page));
}

// Finds the parent of each new node: the first node so far, top to bottom, whose caption
// equals the line's first field. Nodes never move once added, so the first node of a caption
// changes only when a node of that caption is added above it. Which of two nodes lies higher
// is decided at the children of their nearest common ancestor, found through jump pointers
// (each node points to its parent or to an ancestor further up, so that any ancestor is
// reached in O(log depth) steps). A file of n lines costs O(n log n), however deep its tree
// and however many captions repeat.
class ParentFinder {
public:
    explicit ParentFinder(const std::vector<HelpNode>& nodes) : nodes_(nodes) {}

    int parentFor(const std::string& caption) const {
        const auto it = first_.find(caption);
        return it == first_.end() ? -1 : it->second;
    }

    // Node `i` was appended (its parent and depth set).
    void added(int i) {
        const int p = parent(i);
        const int jp = jump(p);
        jump_.push_back(p >= 0 && depth(p) - depth(jp) == depth(jp) - depth(jump(jp)) ? jump(jp)
                                                                                      : p);
        auto [it, fresh] = first_.try_emplace(nodes_[static_cast<std::size_t>(i)].caption, i);
        if (!fresh && above(i, it->second)) it->second = i;
    }

private:
    // -1 stands for the root above the top level, at depth -1.
    int parent(int i) const { return i < 0 ? -1 : nodes_[static_cast<std::size_t>(i)].parent; }
    int depth(int i) const { return i < 0 ? -1 : nodes_[static_cast<std::size_t>(i)].depth; }
    int jump(int i) const { return i < 0 ? -1 : jump_[static_cast<std::size_t>(i)]; }

    int ancestorAt(int i, int targetDepth) const {
        while (depth(i) > targetDepth)
            i = depth(jump(i)) >= targetDepth ? jump(i) : parent(i);
        return i;
    }

    // Whether node a comes before node b top to bottom (a ≠ b).
    bool above(int a, int b) const {
        const int da = depth(a), db = depth(b);
        if (da > db && ancestorAt(a, db) == b) return false; // b holds a
        if (db > da && ancestorAt(b, da) == a) return true;  // a holds b
        a = ancestorAt(a, std::min(da, db));
        b = ancestorAt(b, std::min(da, db));
        // At equal depths the jump pointers of a and b lead to equal depths as well.
        while (parent(a) != parent(b)) {
            if (jump(a) != jump(b)) {
                a = jump(a);
                b = jump(b);
            } else {
                a = parent(a);
                b = parent(b);
            }
        }
        return a < b; // siblings stand in file order
    }

    const std::vector<HelpNode>& nodes_;
    std::vector<int> jump_;
    std::unordered_map<std::string, int> first_; // caption → its first node top to bottom
};

} // namespace

HelpContents HelpContents::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        HelpContents c;
        c.error_ = Error{1, "cannot read " + file.string()};
        return c;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    HelpContents c = parse(bytes.str());
    if (c.error_) c.error_->message = file.string() + ": " + c.error_->message;
    return c;
}

HelpContents HelpContents::parse(std::string_view bytes) {
    HelpContents c;
    ParentFinder finder(c.nodes_);
    std::size_t start = 0;
    int number = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        ++number;
        auto f = fields(line);
        if (f.size() < 4) {
            c.error_ =
                Error{2, "line " + std::to_string(number) + " has " + std::to_string(f.size()) +
                             " of 4 fields: \"" + cp1251::toUtf8(line) + "\""};
            break;
        }
        HelpNode node;
        node.caption = f[1];
        node.page = f[2];
        node.leaf = f[3] == "LEAF";
        node.parent = finder.parentFor(f[0]);
        const int index = static_cast<int>(c.nodes_.size());
        if (node.parent >= 0) {
            HelpNode& parent = c.nodes_[static_cast<std::size_t>(node.parent)];
            node.depth = parent.depth + 1;
            parent.children.push_back(index);
        }
        c.pages_.push_back(node.page);
        c.nodes_.push_back(std::move(node));
        finder.added(index);
    }
    return c;
}

std::vector<int> HelpContents::topLevel() const {
    std::vector<int> top;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].parent < 0) top.push_back(static_cast<int>(i));
    return top;
}

std::vector<int> HelpContents::depthFirst() const {
    std::vector<int> order;
    std::vector<int> stack;
    auto top = topLevel();
    stack.assign(top.rbegin(), top.rend());
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        order.push_back(i);
        const auto& kids = nodes_[static_cast<std::size_t>(i)].children;
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return order;
}

int HelpContents::nodeOfPage(std::string_view page) const {
    const std::string key = pageKey(page);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pageKey(pages_[i]) == key) {
            // Node i carries position i; it is the only one that does.
            return static_cast<int>(i);
        }
    return -1;
}

int helpImage(const HelpNode& node, bool expanded) {
    if (node.leaf) return kHelpPage;
    return expanded ? kChapterOpen : kChapterClosed;
}

} // namespace kalvor::online

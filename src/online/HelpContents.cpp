// SPDX-License-Identifier: MIT
#include "online/HelpContents.h"

#include "online/ChmAddress.h"
#include "platform/Cp1251.h"

#include <fstream>
#include <sstream>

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
        c.add(f[0], std::move(node));
    }
    return c;
}

void HelpContents::add(std::string parentCaption, HelpNode node) {
    const int index = static_cast<int>(nodes_.size());
    for (int i : depthFirst()) {
        if (nodes_[static_cast<std::size_t>(i)].caption == parentCaption) {
            node.parent = i;
            node.depth = nodes_[static_cast<std::size_t>(i)].depth + 1;
            break;
        }
    }
    if (node.parent >= 0) nodes_[static_cast<std::size_t>(node.parent)].children.push_back(index);
    pages_.push_back(node.page);
    nodes_.push_back(std::move(node));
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

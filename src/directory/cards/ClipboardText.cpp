// SPDX-License-Identifier: MIT
#include "directory/cards/ClipboardText.h"

#include <string_view>

namespace kalvor::firmlist {
namespace {

// An opening paragraph tag: "p" or "P" alone or followed by attributes.
bool isParagraphStart(std::string_view tag) {
    // Accepts "p" or "P" alone or followed by a space. "p style=..." counts, while "/p", "pre" and
    // "param" do not.
    return !tag.empty() && (tag[0] == 'p' || tag[0] == 'P') && (tag.size() == 1 || tag[1] == ' ');
}

// A tag runs from "<" to the next ">". An unterminated "<" ends the output there, dropping the
// rest of the row. Only paragraph starts leave a line break. An "&" that starts none of the listed
// entities is copied as a plain character, and "&nbsp;" becomes an ordinary space.
std::string stripMarkup(std::string_view m) {
    std::string out;
    for (std::size_t i = 0; i < m.size();) {
        if (m[i] == '<') {
            auto end = m.find('>', i);
            if (end == std::string_view::npos) break;
            auto tag = m.substr(i + 1, end - i - 1);
            if (isParagraphStart(tag)) out.push_back('\n');
            i = end + 1;
            continue;
        }
        if (m[i] == '&') {
            static const std::pair<std::string_view, std::string_view> entities[] = {
                {"&nbsp;", " "}, {"&lt;", "<"},    {"&gt;", ">"},
                {"&amp;", "&"},  {"&quot;", "\""}, {"&#39;", "'"}};
            bool done = false;
            for (auto [name, text] : entities) {
                if (m.substr(i, name.size()) == name) {
                    out += text;
                    i += name.size();
                    done = true;
                    break;
                }
            }
            if (done) continue;
        }
        out.push_back(m[i++]);
    }
    return out;
}

// After an erase the search resumes at the same position, so copies that become adjacent are also
// removed; for example, removing "ab" from "aabb" leaves "".
void removeAll(std::string& s, std::string_view what) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Each line trimmed; lines left empty (a removed link's paragraph) dropped.
std::string tidyLines(std::string_view text) {
    // The condition "at <= size" lets the text after the last line break be handled too. Once end
    // reaches the size, at becomes size + 1 and the loop stops.
    std::string out;
    std::size_t at = 0;
    while (at <= text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        auto line = trim(text.substr(at, end - at));
        if (!line.empty()) {
            if (!out.empty()) out.push_back('\n');
            out += line;
        }
        at = end + 1;
    }
    return out;
}

} // namespace

// Markup is stripped first, so the link texts are matched in decoded text. They are removed before
// tidying, so a paragraph that held only a link becomes empty and is dropped. Rows that end up
// empty add no blank separator.
std::string clipboardText(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& row : rows) {
        std::string text = stripMarkup(row);
        removeAll(text, "Посмотреть статью");
        removeAll(text, "Ближайшая остановка");
        removeAll(text, "Нашли ошибку? Сообщите нам.");
        text = tidyLines(text);
        if (text.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += text;
    }
    return out;
}

} // namespace kalvor::firmlist

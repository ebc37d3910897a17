// SPDX-License-Identifier: MIT
#include "gazetteer/TextLines.h"

#include "gazetteer/GazetteerError.h"
#include "gazetteer/KeyedFile.h"

namespace kalvor::gazetteer {

// Converts between text and line lists. splitLines cuts at CR LF, lone CR or lone LF. joinLines
// ends each entry with CR LF, refusing entries that hold a line end. readNameFile and
// writeNameFile wrap them around whole-file reads and writes and pass file errors through.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // CR LF is one line end: for "a\r\nb" the index jumps from 1 to 3, so no empty entry
        // appears between a and b.
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Text ending in a line end leaves start at its size, so no trailing empty entry is added,
    // while "a\n\nb" still yields an empty middle entry.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

Result<std::string> joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            return Error{kBadLine, "строка списка содержит перевод строки"};
        out += line;
        out += "\r\n";
    }
    return out;
}

Result<std::vector<std::string>> readNameFile(const std::filesystem::path& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    return splitLines(*bytes);
}

Status writeNameFile(const std::filesystem::path& path, const std::vector<std::string>& names) {
    auto text = joinLines(names);
    if (!text) return text.error();
    return writeWholeFile(path, *text);
}

} // namespace kalvor::gazetteer

// SPDX-License-Identifier: MIT
#include "IniFile.h"

#include "Cp1251.h"

#include <fstream>
#include <sstream>

namespace kalvor {
namespace {

// Leading spaces and tabs go; at the end a CR goes as well.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The reader trims blanks at a value's ends and removes one pair of enclosing quotes; a value
// it would change that way is written in double quotes, so that it reads back as it was.
std::string storedValue(const std::string& value) {
    const bool blankEnds = !value.empty() && (blank(value.front()) || blank(value.back()));
    const bool enclosed = value.size() >= 2 && value.front() == value.back() &&
                          (value.front() == '"' || value.front() == '\'');
    return blankEnds || enclosed ? '"' + value + '"' : value;
}

} // namespace

IniFile::Line IniFile::parseLine(const std::string& text, const std::string& section) {
    Line line{text, section, false, {}, {}};
    std::string t = trim(text);
    // A header is any trimmed line starting with '[' and holding a ']'; the name is the trimmed
    // text up to the first ']', and anything after it is ignored.
    if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string::npos) {
        line.header = true;
        line.section = trim(t.substr(1, t.find(']') - 1));
        return line;
    }
    // Blank and ';' lines get no key; they stay in the document only as text.
    if (t.empty() || t.front() == ';') return line;
    auto eq = t.find('=');
    // A line with no '=', or with '=' first, is kept but never matched as a key.
    if (eq == std::string::npos || eq == 0) return line;
    line.key = trim(t.substr(0, eq));
    line.value = trim(t.substr(eq + 1));
    // Only one pair of matching outer quotes is removed; a value wrapped twice keeps its inner
    // pair.
    if (line.value.size() >= 2 && ((line.value.front() == '"' && line.value.back() == '"') ||
                                   (line.value.front() == '\'' && line.value.back() == '\'')))
        line.value = line.value.substr(1, line.value.size() - 2);
    return line;
}

Result<IniFile> IniFile::load(const std::filesystem::path& path) {
    std::error_code ec;
    // exists() failing with an error also counts as a missing file here.
    if (!std::filesystem::exists(path, ec)) return IniFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{1, "cannot read " + path.string()};
    std::ostringstream all;
    all << in.rdbuf();
    return fromBytes(all.str());
}

IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile ini;
    std::string section;
    // A trailing LF yields no extra empty line, and a last line without LF is still kept.
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string text(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Each line carries the section of the latest header; a header line carries its own name,
        // which then passes on to the lines below it.
        Line line = parseLine(text, section);
        section = line.section;
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

std::string IniFile::toBytes() const {
    std::string out;
    for (const auto& l : lines_) {
        // Every line, the last included, ends with CR LF, so input whose last line had no line end
        // gains one.
        out += l.text;
        out += "\r\n";
    }
    return out;
}

Status IniFile::save(const std::filesystem::path& path) const {
    auto tmp = path;
    tmp += ".tmp";
    {
        // The stream closes at the end of this block, so the file is complete before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << toBytes();
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return Error{1, "cannot write " + path.string()};
        }
    }
    std::error_code ec;
    // The rename replaces the old file in one step; on failure the temporary file is removed and
    // the old file stays as it was.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return Error{1, "cannot write " + path.string()};
    }
    return Ok{};
}

bool IniFile::hasSection(const std::string& section) const {
    for (const auto& l : lines_)
        if (l.header && cp1251::equalsNoCase(l.section, section)) return true;
    return false;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.header) out.push_back(l.section);
    return out;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (!l.header && !l.key.empty() && cp1251::equalsNoCase(l.section, section))
            out.push_back(l.key);
    return out;
}

std::optional<std::string> IniFile::value(const std::string& section,
                                          const std::string& key) const {
    for (const auto& l : lines_)
        if (!l.header && cp1251::equalsNoCase(l.section, section) &&
            cp1251::equalsNoCase(l.key, key))
            return l.value;
    return std::nullopt;
}

void IniFile::write(const std::string& section, const std::string& key, const std::string& value) {
    // Example: the value " a" is stored in double quotes; parseLine's trim leaves the quoted text
    // alone and then strips the quotes, giving " a" back.
    const std::string text = key + "=" + storedValue(value);
    // Index after which a new key goes: the last non-blank line of the section, or its header when
    // the section holds only blank lines.
    size_t lastOfSection = lines_.size();
    bool found = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto& l = lines_[i];
        if (!cp1251::equalsNoCase(l.section, section)) continue;
        // Only the first header of a matching name marks the section as found; lines under a
        // repeated header still count for replacement and for the insertion point.
        if (l.header && !found) {
            found = true;
            lastOfSection = i;
            continue;
        }
        if (!l.header && !l.key.empty() && cp1251::equalsNoCase(l.key, key)) {
            // The replaced line keeps the section spelling found in the file, not the caller's.
            l = parseLine(text, l.section);
            return;
        }
        // Comment lines count as non-blank, so a new key goes after them, while trailing blank
        // lines stay below it.
        if (!l.header && !trim(l.text).empty()) lastOfSection = i;
    }
    if (!found) {
        // No such section yet: the header and the key are appended at the end of the file.
        lines_.push_back(parseLine("[" + section + "]", section));
        lines_.push_back(parseLine(text, section));
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastOfSection) + 1,
                  parseLine(text, section));
}

} // namespace kalvor

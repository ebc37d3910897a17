// SPDX-License-Identifier: MIT
#pragma once
// An INI text file in CP1251 bytes, edited the way the desktop's profile functions edit one:
// section and key names match without regard to case, a read returns the first matching key,
// a write replaces the first matching line or appends the key at the end of its section
// (creating the section at the end of the file), and every other line is kept as it was.
#include "Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

class IniFile {
public:
    // A missing file gives an empty document; an unreadable one an error (code 1).
    static Result<IniFile> load(const std::filesystem::path& path);
    // Writes with CR LF line ends through a temporary file renamed over the old one, so a
    // failed write never leaves a half-written file. Error code 1 with the path in the message.
    Status save(const std::filesystem::path& path) const;
    // The document of a file's bytes (LF or CR LF line ends), and the bytes save() writes.
    static IniFile fromBytes(std::string_view bytes);
    std::string toBytes() const;

    bool hasSection(const std::string& section) const;
    std::vector<std::string> sections() const;
    // Key names of a section in file order (a name written twice is listed twice).
    std::vector<std::string> keys(const std::string& section) const;
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    void write(const std::string& section, const std::string& key, const std::string& value);

private:
    struct Line {
        std::string text;    // the line as read (without its line end)
        std::string section; // section it belongs to ("" before the first header)
        bool header = false;
        std::string key; // set for "key=value" lines
        std::string value;
    };
    static Line parseLine(const std::string& text, const std::string& section);
    std::vector<Line> lines_;
};

} // namespace kalvor

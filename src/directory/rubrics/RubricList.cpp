// SPDX-License-Identifier: MIT
#include "directory/rubrics/RubricList.h"

#include "directory/rubrics/RubricTreeFile.h"

#include <fstream>
#include <sstream>

namespace kalvor::rubrics {

// Splits on LF and strips one CR before it. Bytes are otherwise kept as stored, and empty lines
// are skipped. For example, "A\r\n\r\nB" gives {"A", "B"}.
std::vector<std::string> parseRubricList(std::string_view bytes) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        auto line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) names.emplace_back(line);
        at = end + 1;
    }
    return names;
}

// The file is read in binary mode, so the CRs reach the parser unchanged.
Result<std::vector<std::string>> readRubricList(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{kRubricFileIo, "cannot open " + file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parseRubricList(bytes.str());
}

// Every name is followed by CR LF, and an empty list gives an empty file. A file that cannot be
// opened leaves the stream failed, so the flush check reports it as the write error.
Status writeRubricList(const std::filesystem::path& file, const std::vector<std::string>& names) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& name : names)
        out << name << "\r\n";
    if (!out.flush()) return Error{kRubricFileIo, "cannot write " + file.string()};
    return Ok{};
}

} // namespace kalvor::rubrics

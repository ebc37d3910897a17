// SPDX-License-Identifier: MIT
#pragma once
// Text lists of the side files: CP1251 text, one entry per line. CR LF ends a line, and so
// does a lone CR or LF; a final line without a line end counts; a line end at the very end
// does not start another (empty) entry. Empty lines inside the text are entries: the plain
// name files number their lines, so none may be lost.
//
// Stations.kdb and Areas.kdb are whole files of this form; Houses.kdb and StationsSt.kdb
// hold one as each record's payload.
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

std::vector<std::string> splitLines(std::string_view text);

// Each entry followed by CR LF. Fails when an entry holds a CR or LF (it would read back as
// two entries).
Result<std::string> joinLines(const std::vector<std::string>& lines);

// Stations.kdb, Areas.kdb: the file's lines; an error only when it cannot be read.
Result<std::vector<std::string>> readNameFile(const std::filesystem::path& path);
Status writeNameFile(const std::filesystem::path& path, const std::vector<std::string>& names);

} // namespace kalvor::gazetteer

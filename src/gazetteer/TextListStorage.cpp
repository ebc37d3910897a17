// SPDX-License-Identifier: MIT
#include "gazetteer/TextListStorage.h"

#include "gazetteer/TextLines.h"

namespace kalvor::gazetteer {

Result<LoadReport> TextListStorage::load(const std::filesystem::path& path) {
    return loadFile(path, [](std::string_view payload, StringList& into) -> Status {
        into = splitLines(payload);
        return Ok{};
    });
}

bool TextListStorage::linesOf(std::string_view key, StringList& lines) const {
    lines.clear();
    const StringList* found = find(key);
    if (found) lines = *found;
    return found != nullptr;
}

} // namespace kalvor::gazetteer

// SPDX-License-Identifier: MIT
#include "gazetteer/TextListStorage.h"

#include "gazetteer/TextLines.h"

namespace kalvor::gazetteer {

namespace {
// Loads a keyed storage whose record payloads are split into line lists by parseLines, which never
// fails. linesOf lets subclasses copy one key's lines out.
Status parseLines(std::string_view payload, StringList& into) {
    into = splitLines(payload);
    return Ok{};
}
} // namespace

Result<LoadReport> TextListStorage::load(const std::filesystem::path& path) {
    return loadFile(path, parseLines);
}

LoadReport TextListStorage::loadBytes(std::string_view bytes, std::string_view name) {
    return KeyedStorage::loadBytes(bytes, name, parseLines);
}

bool TextListStorage::linesOf(std::string_view key, StringList& lines) const {
    lines.clear();
    const StringList* found = find(key);
    // Copies the stored list; an unknown key leaves `lines` empty.
    if (found) lines = *found;
    return found != nullptr;
}

} // namespace kalvor::gazetteer

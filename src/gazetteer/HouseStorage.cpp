// SPDX-License-Identifier: MIT
#include "gazetteer/HouseStorage.h"

#include "gazetteer/TextLines.h"

namespace kalvor::gazetteer {

Result<LoadReport> THouseStorage::load(const std::filesystem::path& path) {
    // The payload parser splits each record's payload into lines with splitLines and never reports
    // a failure. Any problems therefore come only from loadFile.
    return loadFile(path, [](std::string_view payload, StringList& into) -> Status {
        into = splitLines(payload);
        return Ok{};
    });
}

bool THouseStorage::housesOf(std::string_view street, StringList& houses) const {
    houses.clear();
    const StringList* found = find(street);
    // If the street is not found, `houses` stays empty, because it was cleared above.
    if (found) houses = *found;
    return found != nullptr;
}

} // namespace kalvor::gazetteer

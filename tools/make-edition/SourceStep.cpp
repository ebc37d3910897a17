// SPDX-License-Identifier: MIT
// Source.ini of the data set: where a city compiled from outside data came from. A city
// without a source (the demo town) leaves none behind, also not from an earlier run.
#include "EditionStep.h"

#include <system_error>

namespace kalvor::edition {
namespace {

Status writeSource(const City& city, const EditionFolders& folders) {
    if (city.source) return writeEditionSource(folders.dataSet, *city.source);
    std::error_code ec;
    std::filesystem::remove(folders.dataSet / std::string(kEditionSourceFile), ec);
    if (ec)
        return Error{1, "cannot remove an old " + std::string(kEditionSourceFile) + ": " +
                            ec.message()};
    return Ok{};
}

const bool registered = registerStep({20, "source", &writeSource});

} // namespace
} // namespace kalvor::edition

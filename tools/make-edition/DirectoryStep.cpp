// SPDX-License-Identifier: MIT
// The directory database City.kmap of the data set: the city's own directory when it has one
// (a real city), else the demo directory composed from the city model.
#include "EditionStep.h"
#include "directory/DemoDirectory.h"
#include "directory/DirectoryWriter.h"

namespace kalvor::edition {
namespace {

Status writeDirectoryStep(const City& city, const EditionFolders& folders) {
    const auto path = folders.dataSet / "City.kmap";
    if (city.directory) return directory::writeDirectory(path, *city.directory);
    return directory::writeDirectory(path, composeDemoDirectory(city));
}

const bool registered = registerStep({300, "directory", &writeDirectoryStep});

} // namespace
} // namespace kalvor::edition

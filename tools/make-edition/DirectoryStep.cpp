// SPDX-License-Identifier: MIT
// The directory database City.kmap of the data set, composed from the city model.
#include "EditionStep.h"
#include "directory/DemoDirectory.h"
#include "directory/DirectoryWriter.h"

namespace kalvor::edition {
namespace {

Status writeDirectoryStep(const City& city, const EditionFolders& folders) {
    return directory::writeDirectory(folders.dataSet / "City.kmap", composeDemoDirectory(city));
}

const bool registered = registerStep({300, "directory", &writeDirectoryStep});

} // namespace
} // namespace kalvor::edition

// SPDX-License-Identifier: MIT
// The last step: an empty stand-in for every required file that no earlier step wrote, so
// that a generated edition always passes the start-up check.
#include "EditionStep.h"
#include "app/RequiredFiles.h"

#include <fstream>

namespace kalvor::edition {
namespace {

Status writePlaceholders(const City&, const EditionFolders& folders) {
    for (const auto& file : kRequiredFiles) {
        auto base = file.folder == RequiredFolder::Program ? folders.program : folders.dataSet;
        auto path = base / std::string(file.relative);
        if (std::filesystem::exists(path)) continue;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return Error{1, "cannot write " + path.string()};
    }
    return Ok{};
}

const bool registered = registerStep({1000, "placeholders", &writePlaceholders});

} // namespace
} // namespace kalvor::edition

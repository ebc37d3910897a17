// SPDX-License-Identifier: MIT
#pragma once
// The generator composes one city and hands it to the writer steps of every format, in the
// order of their numbers. A step lives in its own file and registers itself:
//   static const bool registered = registerStep({200, "map", &writeMap});
#include "City.h"
#include "platform/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kalvor::edition {

// Where an edition's files go; all four folders exist before the first step runs.
struct EditionFolders {
    std::filesystem::path program;     // License.txt, Data/
    std::filesystem::path programData; // program/Data
    std::filesystem::path dataSet;     // program/<data-set folder name>
    std::filesystem::path database;    // dataSet/Database
};

struct EditionStep {
    int order = 0; // lower runs first; 1000 is the placeholder step that fills any gap
    std::string name;
    std::function<Status(const City& city, const EditionFolders& folders)> write;
};

bool registerStep(EditionStep step);
std::vector<EditionStep> steps(); // sorted by order

} // namespace kalvor::edition

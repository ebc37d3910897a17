// SPDX-License-Identifier: MIT
#pragma once
// Builds compiled help files for the demo edition and for tests with chmcmd (Debian fp-utils,
// Free Pascal's help compiler): the files are written into a temporary folder with a project
// (.hhp) and a contents file (.hhc), chmcmd runs there, and its result is moved into place.
// Not used by the program, which only reads such files (ChmFile).
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kalvor::online {

struct ChmContentsEntry {
    std::string name;  // shown in the contents (UTF-8)
    std::string local; // page inside the archive ("dir/page.htm")
    int depth = 0;     // nesting below the previous entries, from 0
};

struct ChmProject {
    std::string title;        // UTF-8
    std::string defaultTopic; // a page of `files`
    struct File {
        std::string path;  // inside the archive, "/" between parts, no leading "/"
        std::string bytes; // as stored
    };
    std::vector<File> files;
    std::vector<ChmContentsEntry> contents; // empty: no contents file
};

// Writes `out`. Error 1: the temporary folder or a file could not be written; 2: chmcmd could
// not be started (not installed) or failed, with its output in the message.
Status writeChm(const std::filesystem::path& out, const ChmProject& project);

} // namespace kalvor::online

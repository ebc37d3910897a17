// SPDX-License-Identifier: MIT
#pragma once
// The large edition's City.kmap for the directory benchmarks: KALVOR_LARGE_EDITION=<program
// folder>, or generated once into $TMPDIR/kalvor-bench-large by make-edition --preset large.
#include "app/EditionInfo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kalvor::bench {

// Returns the City.kmap path of the large edition, generating the edition first when no folder is
// given and none was generated before; any failure to generate ends the process with status 1.
inline std::filesystem::path largeCityKmap() {
    namespace fs = std::filesystem;

    fs::path program;
    // A set but empty KALVOR_LARGE_EDITION counts as unset; a non-empty one is used as it stands,
    // without checking that the file exists.
    if (const char* given = std::getenv("KALVOR_LARGE_EDITION"); given && *given) {
        program = given;
    } else {
        program = fs::temp_directory_path() / "kalvor-bench-large";
        auto city = program / "Zarechinsk" / "City.kmap";
        // Generation runs only while this file is missing, so later runs reuse the generated
        // folder.
        if (!fs::exists(city)) {
            std::string tool = std::string(KALVOR_BUILD_DIR) + "/bin/make-edition";
            std::string out = program.string();
            std::fprintf(stderr, "generating the large edition into %s ...\n", out.c_str());
            pid_t pid = fork();
            if (pid == 0) {
                execl(tool.c_str(), tool.c_str(), "--preset", "large", "--out", out.c_str(),
                      static_cast<char*>(nullptr));
                // Reached only when execl fails; _exit leaves the child without running the
                // parent's exit handlers, and 127 makes the check below fail.
                _exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            // A signal or any non-zero exit of make-edition stops the benchmark rather than
            // measuring a partial edition.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "make-edition failed\n");
                std::exit(1);
            }
        }
    }
    return program / std::string(kalvor::editionInfo().dataSetFolderName) / "City.kmap";
}

} // namespace kalvor::bench

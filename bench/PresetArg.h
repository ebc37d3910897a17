// SPDX-License-Identifier: MIT
#pragma once
// "--preset NAME" on a benchmark's command line: taken out of argv before the benchmark
// library sees the arguments (it refuses flags it does not know).
#include <cstddef>
#include <cstring>
#include <string>

namespace kalvor::bench {

// Returns NAME of the first "--preset NAME" and removes both words from argv (argc shrinks by
// two); without one, returns `fallback` and leaves argv as it was.
inline std::string takePreset(int& argc, char** argv, std::string fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--preset") == 0) {
            std::string preset = argv[i + 1];
            std::memmove(argv + i, argv + i + 2,
                         sizeof(char*) * static_cast<std::size_t>(argc - i - 1));
            argc -= 2;
            return preset;
        }
    return fallback;
}

} // namespace kalvor::bench

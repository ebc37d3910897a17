// SPDX-License-Identifier: MIT
#include "PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kalvor {

Result<std::filesystem::path> makePrivateTempFolder(std::string_view prefix) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
    const std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700 and never reuses an existing name.
    if (!::mkdtemp(name.data()))
        return Error{1, "cannot make a folder in " + base.string() + ": " + std::strerror(errno)};
    return std::filesystem::path(name.data());
}

} // namespace kalvor

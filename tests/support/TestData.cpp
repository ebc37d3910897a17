// SPDX-License-Identifier: MIT
#include "TestData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kalvor::test {

std::filesystem::path sharedTestData() {
    // The variable wins whenever it is set, even to an empty text.
    if (const char* env = std::getenv("KALVOR_TESTDATA")) return env;
    // KALVOR_SHARED_DIR is a macro the build has to define.
    return std::filesystem::path(KALVOR_SHARED_DIR) / "testdata";
}

bool hasSharedTestData() {
    return std::filesystem::is_directory(sharedTestData());
}

bool underCi() {
    const char* env = std::getenv("CI");
    // An unset variable counts as empty, and so as not under CI.
    std::string value = env ? env : "";
    // The value is lowered first, so "TRUE" and "True" count as well.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value == "true" || value == "1";
}

std::string missingSharedTestData(const std::filesystem::path& relative) {
    const auto folder = sharedTestData();
    // The error_code overloads make an unreadable path count as absent instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "the shared test data folder " + folder.string() +
               " is absent (set KALVOR_TESTDATA to where it is)";
    const auto path = folder / relative;
    // An empty `relative` checks the folder only.
    if (!relative.empty() && !std::filesystem::exists(path, ec))
        return path.string() + " is absent from the shared test data";
    // An empty text means "present", which is what KALVOR_NEED_TESTDATA tests for.
    return {};
}

} // namespace kalvor::test

// SPDX-License-Identifier: MIT
#include "TestData.h"

#include <cstdlib>

namespace kalvor::test {

std::filesystem::path sharedTestData() {
    if (const char* env = std::getenv("KALVOR_TESTDATA")) return env;
    return std::filesystem::path(KALVOR_SHARED_DIR) / "testdata";
}

bool hasSharedTestData() {
    return std::filesystem::is_directory(sharedTestData());
}

} // namespace kalvor::test

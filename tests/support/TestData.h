// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

namespace kalvor::test {

// The folder of outside test material (GPS logs, projection references, PNG and CHM samples).
// Tests that need it call GTEST_SKIP() when it is absent.
std::filesystem::path sharedTestData();
bool hasSharedTestData();

} // namespace kalvor::test

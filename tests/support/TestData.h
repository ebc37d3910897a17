// SPDX-License-Identifier: MIT
#pragma once
// The folder of outside test material (GPS logs, projection references, PNG and CHM samples):
// $KALVOR_TESTDATA when set, else testdata/ of the shared folder beside the checkout.
//
// A test that needs it starts with KALVOR_NEED_TESTDATA("topic/file"): without the material
// it is skipped, but under continuous integration (CI=true) it fails, naming the path looked
// at, so that a build machine without the material cannot pass by skipping.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kalvor::test {

std::filesystem::path sharedTestData();
// Whether the folder exists (tests use KALVOR_NEED_TESTDATA, which also fails under CI).
bool hasSharedTestData();
// CI is "true" or "1" (any letter case).
bool underCi();
// Why `relative` (a file or folder inside the material; empty: the folder itself) cannot be
// read, naming the path looked at; empty when it exists.
std::string missingSharedTestData(const std::filesystem::path& relative = {});

} // namespace kalvor::test

#define KALVOR_NEED_TESTDATA(relative)                                                             \
    do {                                                                                           \
        const std::string kalvorMissing = ::kalvor::test::missingSharedTestData(relative);         \
        if (!kalvorMissing.empty()) {                                                              \
            if (::kalvor::test::underCi()) FAIL() << kalvorMissing;                                \
            GTEST_SKIP() << kalvorMissing;                                                         \
        }                                                                                          \
    } while (false)

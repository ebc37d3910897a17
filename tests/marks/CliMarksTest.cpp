// SPDX-License-Identifier: MIT
// kalvor-cli marks against a reader and writer made from docs/marks-file.md alone
// (independent_marks.py), on a tiny generated edition.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(CliMarks, AgreesWithAnIndependentReaderAndWriterBothWays) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    kalvor::test::TempDir dir;
    const std::string edition = (dir / "edition").string();
    const std::string make =
        std::string(MAKE_EDITION) + " --preset tiny --out '" + edition + "' >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    std::filesystem::create_directories(dir / "work");
    const std::string check = std::string("python3 '") + KALVOR_SOURCE_DIR +
                              "/tests/marks/independent_marks.py' '" + KALVOR_CLI_PATH + "' '" +
                              edition + "' '" + (dir / "work").string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

} // namespace

// SPDX-License-Identifier: MIT
#include "app/CrashHandler.h"
#include "TempDir.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace kalvor;

TEST(CrashHandler, FatalSignalWritesReportWithInstallationId) {
    // Fast style forks and runs the block directly in the child, so the handler is installed there
    // and leaves the parent untouched.
    GTEST_FLAG_SET(death_test_style, "fast");
    test::TempDir dir;
    EXPECT_EXIT(
        {
            installCrashHandler(dir.path(), "{11111111-2222-3333-4444-555555555555}", "1.57.4.4");
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // The child died by SIGSEGV itself, so the report must be written before the signal goes on to
    // kill the process, and must match crashReportText exactly.
    EXPECT_EQ(test::readFile(dir / "crash-report.txt"),
              crashReportText(SIGSEGV, "{11111111-2222-3333-4444-555555555555}", "1.57.4.4"));
}

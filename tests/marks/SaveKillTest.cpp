// SPDX-License-Identifier: MIT
// A process saving marks in a loop is killed at seeded moments: the file always reads whole,
// as the set before or the set after.
#include "TempDir.h"
#include "marks/MarksFile.h"
#include "marks/MarksFixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

namespace kalvor::marks {
namespace {

// The child saves the 12-mark set and the 1-mark set in turn without end and is killed after 0 to
// 30000 microseconds. Whatever the moment, the file must parse without damage and equal one whole
// set.
TEST(MarksSave, AKillDuringASaveLeavesTheOldOrTheNewFileWhole) {
    test::TempDir dir;
    const auto file = dir / "marks.dat";
    const std::vector<TMarkRecord> small = {test::sampleMark("Старая")};
    std::vector<TMarkRecord> large;
    for (int i = 0; i < 12; ++i)
        large.push_back(test::sampleMark("Новая " + std::to_string(i), float(i)));
    ASSERT_TRUE(WriteMarksFile(file, small).ok());

    // A fixed seed repeats the same delays on every run.
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int sawSmall = 0, sawLarge = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool big = true;; big = !big)
                if (!WriteMarksFile(file, big ? large : small).ok()) _exit(3);
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const auto read = ReadMarksFile(file);
        ASSERT_TRUE(read.ok());
        ASSERT_FALSE(read->Content.Damage) << "round " << round << ": " << *read->Content.Damage;
        const auto& got = read->Content.Marks;
        ASSERT_TRUE(got == small || got == large) << "round " << round << ": a mixed set";
        (got == small ? sawSmall : sawLarge)++;
    }
    // Reports how many rounds found each set on disk.
    RecordProperty("old", sawSmall);
    RecordProperty("new", sawLarge);
}

} // namespace
} // namespace kalvor::marks

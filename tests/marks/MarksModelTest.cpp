// SPDX-License-Identifier: MIT
// The strip's model: order, selection after deleting, reading once per run.
#include "marks/MarksModel.h"
#include "TempDir.h"
#include "marks/MarksFile.h"
#include "marks/MarksFixture.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace kalvor::marks {
namespace {

using test::sampleMark;

// Lists titles in strip order (the strip holds positions into the model), converting each stored
// CP1251 title to UTF-8 for comparison.
std::vector<std::string> titles(const TMarksModel& m) {
    std::vector<std::string> out;
    for (int p : m.Strip())
        out.push_back(cp1251::toUtf8(m.At(p).Title));
    return out;
}

using Titles = std::vector<std::string>;

// Each mark is saved right after it is added. A fresh model loading the file shows the same
// newest-first order, with a new mark again on top.
TEST(MarksModel, NewestOnTopAlsoAfterARestart) {
    test::TempDir dir;
    const auto file = dir / "marks.dat";
    {
        TMarksModel run1;
        EXPECT_FALSE(run1.LoadOnce(file).Problem); // no file yet: no marks, no message
        for (const char* t : {"A", "B", "C"}) {
            run1.Add(sampleMark(t));
            ASSERT_TRUE(run1.Save(file).Saved.ok());
        }
        EXPECT_EQ(titles(run1), (Titles{"C", "B", "A"}));
    }
    TMarksModel run2;
    EXPECT_EQ(run2.LoadOnce(file).Added, 3);
    EXPECT_EQ(titles(run2), (Titles{"C", "B", "A"}));
    run2.Add(sampleMark("D"));
    EXPECT_EQ(titles(run2), (Titles{"D", "C", "B", "A"}));
}

TEST(MarksModel, DeletingSelectsTheSuccessorInCreationOrderOrThePredecessorOfTheLast) {
    TMarksModel m;
    const int a = m.Add(sampleMark("A"));
    m.Add(sampleMark("B"));
    const int c = m.Add(sampleMark("C"));
    int selections = 0;
    m.OnSelected = [&] { ++selections; };

    m.Select(c);
    ASSERT_TRUE(m.DeleteSelected());
    EXPECT_EQ(cp1251::toUtf8(m.At(m.Selected()).Title), "B");
    m.Select(a);
    ASSERT_TRUE(m.DeleteSelected());
    EXPECT_EQ(cp1251::toUtf8(m.At(m.Selected()).Title), "B"); // B took position 0
    ASSERT_TRUE(m.DeleteSelected());
    EXPECT_EQ(m.Selected(), -1);
    EXPECT_FALSE(m.DeleteSelected());
    // OnSelected fired five times: Select(c), B after deleting C, Select(a), B after deleting A,
    // and -1 after deleting the last mark. The refused delete fired nothing.
    EXPECT_EQ(selections, 5);
}

TEST(MarksModel, DeletingKeepsTheStripOrderOfTheOthers) {
    TMarksModel m;
    for (const char* t : {"A", "B", "C", "D"})
        m.Add(sampleMark(t));
    // Positions follow creation order (A 0, B 1, C 2, D 3). Deleting B selects C, its successor,
    // while the strip keeps the others as D, C, A.
    m.Select(1); // B
    m.DeleteSelected();
    EXPECT_EQ(titles(m), (Titles{"D", "C", "A"}));
    EXPECT_EQ(cp1251::toUtf8(m.At(m.Selected()).Title), "C");
}

TEST(MarksModel, TheFileIsReadOnceEvenWhenTheReadStoppedHalfWay) {
    test::TempDir dir;
    std::string bytes = SerializeMarks(std::vector{sampleMark("A"), sampleMark("B")});
    // Dropping the last 3 bytes cuts the second record, so the first load adds only A and reports
    // a problem. The second call reads nothing, so A is not added twice.
    bytes.resize(bytes.size() - 3);
    dir.write("marks.dat", bytes);
    TMarksModel m;
    const auto first = m.LoadOnce(dir / "marks.dat");
    EXPECT_TRUE(first.Read);
    EXPECT_TRUE(first.Problem);
    EXPECT_EQ(first.Added, 1);
    EXPECT_TRUE(m.Loaded());
    const auto second = m.LoadOnce(dir / "marks.dat");
    EXPECT_FALSE(second.Read);
    EXPECT_EQ(m.Count(), 1); // no duplicates
}

} // namespace
} // namespace kalvor::marks

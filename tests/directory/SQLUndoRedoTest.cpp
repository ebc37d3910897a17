// SPDX-License-Identifier: MIT
// The search history's rules, on its own.
#include "directory/SQLUndoRedo.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace kalvor::directory;

namespace {

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `ran` records each statement re-run by a step, `updates` counts control refreshes and
        // `saves` counts recorded entries.
        h.OnUndoRedo = [this](TSQLUndoRedo&, const std::string& s) { ran.push_back(s); };
        h.OnUpdateControls = [this](TSQLUndoRedo&) { ++updates; };
        h.OnSaveUndoPos = [this](TSQLUndoRedo&) { ++saves; };
        h.setUndoLevels(200);
    }
    std::string current() const { return h.statement(h.position()); }
    TSQLUndoRedo h;
    std::vector<std::string> ran;
    int updates = 0, saves = 0;
};

// Two undos re-run B and then A, and redo re-runs B. Adding D then drops C, leaving A, B, D.
TEST_F(HistoryTest, BackBackForwardThenANewSearchDropsWhatLayAhead) {
    h.add("A", "a");
    h.add("B", "b");
    h.add("C", "c");
    EXPECT_EQ(saves, 3);
    h.undo();
    h.undo();
    EXPECT_EQ(h.redoTitle(), "b");
    EXPECT_EQ(h.undoTitle(), "");
    h.redo();
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "A", "B"}));
    EXPECT_EQ(h.undoTitle(), "a");
    h.add("D", "d");
    EXPECT_EQ(h.count(), 3);
    EXPECT_EQ(current(), "D");
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.redoTitle(), "");
}

// A run of empty entries keeps one, saved once, and the next real search replaces it.
TEST_F(HistoryTest, OneEmptyEntryOnlyAndItGivesWayToTheNextSearch) {
    h.add("A", "a");
    h.add("", "");
    h.add("", "");
    EXPECT_EQ(h.count(), 2);
    EXPECT_EQ(saves, 2);
    h.add("B", "b");
    EXPECT_EQ(h.count(), 2);
    EXPECT_EQ(h.statement(0), "A");
    EXPECT_EQ(current(), "B");
}

// Stepping back from the empty entry re-runs A and removes the empty entry, so nothing is left to
// redo.
TEST_F(HistoryTest, SteppingBackFromTheEmptyEntryRemovesIt) {
    h.add("A", "a");
    h.add("", "");
    h.undo();
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    EXPECT_EQ(h.count(), 1);
    EXPECT_FALSE(h.canRedo());
}

// A repeated search refreshes the controls once but neither appends nor saves.
TEST_F(HistoryTest, TheSameSearchTwiceAddsOneEntry) {
    h.add("A", "a");
    int before = updates;
    h.add("A", "a");
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(updates, before + 1); // controls are updated, nothing appended
}

// A depth of 200 keeps 201 entries, the current one and 200 back; after 250 adds the oldest is
// S49, since 250 − 201 = 49.
TEST_F(HistoryTest, KeepsTheCurrentListAndTwoHundredStepsBack) {
    for (int i = 0; i < 250; ++i)
        h.add("S" + std::to_string(i), "t");
    EXPECT_EQ(h.count(), 201);
    EXPECT_EQ(h.statement(0), "S49");
    int back = 0;
    while (h.canUndo()) {
        h.undo();
        ++back;
    }
    EXPECT_EQ(back, 200);
    EXPECT_EQ(current(), "S49");
}

// The limit hint is CP1251 text. Stepping needs at least two entries, and the undo hint then gives
// the previous entry's title.
TEST_F(HistoryTest, EmptyOrOneEntryHistoryCannotStep) {
    const std::string limit = kalvor::cp1251::fromUtf8("Достигнут предел");
    EXPECT_EQ(h.undoHint(), limit);
    EXPECT_EQ(h.redoHint(), limit);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    h.undo();
    h.redo();
    EXPECT_TRUE(ran.empty());
    h.add("A", "a");
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undoHint(), limit);
    h.add("B", "b");
    EXPECT_EQ(h.undoHint(), "a");
}

struct DepthCase {
    int from, to;
    bool cleared;
    int after;
};

// A negative depth is ignored. Shrinking, or leaving unlimited (0), clears the history to count 0
// and position −1, while growing or going unlimited keeps it.
TEST(HistoryDepth, ChangesClearWhenTheyShrinkOrLeaveUnlimited) {
    const DepthCase cases[] = {
        {200, -1, false, 200},  // negative: nothing
        {200, 200, false, 200}, // same: nothing
        {200, 5, true, 5},      // smaller: cleared
        {5, 200, false, 200},   // larger: kept
        {0, 3, true, 3},        // from unlimited: cleared
        {5, 0, false, 0},       // to unlimited: kept
    };
    for (const auto& c : cases) {
        TSQLUndoRedo h;
        h.setUndoLevels(c.from);
        h.add("A", "a");
        h.add("B", "b");
        h.setUndoLevels(c.to);
        EXPECT_EQ(h.count(), c.cleared ? 0 : 2) << c.from << "->" << c.to;
        EXPECT_EQ(h.position(), c.cleared ? -1 : 1);
        EXPECT_EQ(h.undoLevels(), c.after);
    }
}

// Without `setUndoLevels`, all 500 entries are kept.
TEST(HistoryDepth, UnlimitedKeepsEverything) {
    TSQLUndoRedo h;
    for (int i = 0; i < 500; ++i)
        h.add(std::to_string(i), "");
    EXPECT_EQ(h.count(), 500);
}

} // namespace

// SPDX-License-Identifier: MIT
// The edit buffer and its operations: posting, deleting, reordering, grouping, the journal.
#include "mapengine/edit/MapEditor.h"

#include "map/MapFixture.h"
#include "mapengine/model/Quad.h"

#include <gtest/gtest.h>

#include <functional>

namespace kalvor::map {
namespace {

using test::MapFixture;

// A 10-by-10 polygon of class 5 with its first corner at (x, y). A non-zero class is needed
// because objects of class 0 are never picked.
TORXMapObjectMem square(float x, float y, float side = 10) {
    TORXMapObjectMem o;
    o.Class = 5;
    o.SetPoints(cPolygon, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    return o;
}

// Keeps every error text the editor passes to EditError, in order.
class RecordingMessages : public IEditMessages {
public:
    void EditError(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// A map of `n` squares side by side (object i at x = 20 i, ID i + 1) with an editor over it.
struct World {
    // The editor takes lookup, so lookup must be declared before editor: members are initialised
    // in declaration order, not in the order of this list.
    World()
        : lookup(fx.data(), view, options, index), editor(fx.data(), view, options, index, lookup) {
        // The index is attached to the object list and enabled only after the members are built.
        index.SetObjects(&fx.data().Objects);
        index.SetEnabled(true);
        editor.Messages = &messages;
        // Each list change the editor reports is kept, for the Renumber and Kind checks.
        editor.OnListChanged = [this](const TListChange& c) { changes.push_back(c); };
    }
    // Adds squares at x = 0, 20, 40 and so on. ObjectsReplaced is then called so the lookup
    // follows the grown list.
    void squares(int n) {
        for (int i = 0; i < n; ++i)
            fx.add(square(20.0f * i, 0));
        lookup.ObjectsReplaced();
    }
    TOrxMapList& objects() { return fx.data().Objects; }
    std::vector<std::uint32_t> ids() {
        std::vector<std::uint32_t> out;
        for (const auto& o : fx.data().Objects)
            out.push_back(o.ID);
        return out;
    }
    // Every object is found at its own place through the spatial index.
    void expectIndexInStep() {
        // An index built fresh from the current list is the reference. Entry counts must match,
        // and so must the sorted entries of every cell in columns and rows 60..68. Sorting makes
        // the order within a cell irrelevant.
        TOrxMapIndex fresh(&fx.data().Objects);
        fresh.SetEnabled(true);
        EXPECT_EQ(index.EntryCount(), fresh.EntryCount());
        for (int c = 60; c <= 68; ++c)
            for (int r = 60; r <= 68; ++r) {
                auto a = index.CellEntries(c, r), b = fresh.CellEntries(c, r);
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                EXPECT_EQ(a, b) << c << "," << r;
            }
    }

    MapFixture fx;
    TViewGeometry view;
    tOrxMapOptions options;
    TOrxMapIndex index;
    TMapLookup lookup;
    TMapEditor editor;
    RecordingMessages messages;
    std::vector<TListChange> changes;
};

// Each test gets a new World through the fixture.
class Editor : public ::testing::Test, public World {};

TEST_F(Editor, DeletingKeepsTheCurrentIndexWithinTheList) {
    squares(10);
    ASSERT_TRUE(editor.LoadObject(5));
    // Deleting index 3 while index 5 is loaded leaves the current index at 5, which now holds ID
    // 7, the former index 6. The buffer is no longer active.
    EXPECT_TRUE(editor.DeleteObject(3, false));
    EXPECT_EQ(editor.CurrentIndex(), 5); // now the former object 6
    EXPECT_EQ(objects()[5].ID, 7u);
    EXPECT_FALSE(editor.Active());
    ASSERT_TRUE(editor.LoadObject(8)); // the last one
    // Nine objects remain, so index 8 is the last one. Deleting it moves the current index down to
    // 7.
    EXPECT_TRUE(editor.DeleteObject(8, false));
    EXPECT_EQ(editor.CurrentIndex(), 7);
    // With eight objects left, index 8 is past the end.
    EXPECT_FALSE(editor.DeleteObject(8, false)); // past the end
    EXPECT_FALSE(editor.DeleteObject(-1, false));
    // A lock blocks deletion only when mpLocked is set. Here both are set, so the list stays at
    // eight objects.
    objects()[0].Locked = 1;
    options.mpLocked = true;
    EXPECT_FALSE(editor.DeleteObject(0, false));
    EXPECT_EQ(objects().size(), 8u);
    expectIndexInStep();
}

TEST_F(Editor, PostingANewObjectAppendsItWithTheNextId) {
    squares(2);
    // With NextID at 40, the posted object takes ID 40 and NextID becomes 41.
    fx.data().Header.NextID = 40;
    int posted = 0;
    editor.OnAfterPostObject = [&] { ++posted; };
    editor.NewObject();
    EXPECT_EQ(editor.CurrentIndex(), 2);
    // OnAfterPostObject fires even though this post stores nothing.
    EXPECT_FALSE(editor.PostObject()); // no points: nothing stored
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(objects().size(), 2u);
    EXPECT_EQ(editor.CurrentIndex(), 2);

    editor.Buffer().Class = 5; // class 0 is never picked
    // The points (100,100), (140,100) and (140,120) give a centre of (120, 110), the middle of
    // their bounding box. The mean of the points would be about (126.7, 106.7) instead.
    editor.SetPoint(0, 100, 100);
    editor.SetPoint(1, 140, 100);
    editor.SetPoint(2, 140, 120);
    ASSERT_TRUE(editor.PostObject());
    ASSERT_EQ(objects().size(), 3u);
    EXPECT_EQ(objects()[2].ID, 40u);
    EXPECT_EQ(fx.data().Header.NextID, 41);
    EXPECT_FLOAT_EQ(objects()[2].CentreX, 120);
    EXPECT_FLOAT_EQ(objects()[2].CentreY, 110);
    EXPECT_EQ(editor.CurrentIndex(), 2);
    EXPECT_TRUE(editor.Active());
    EXPECT_EQ(view.Extents().Right, 140); // the extents grew to the new object
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Kind, TListChange::Appended);
    // With the index in use, point (130, 105) inside the new triangle finds index 2.
    lookup.SetUseIndex(true);
    EXPECT_EQ(lookup.FindObjectAt(130, 105), 2);

    editor.NewObject();
    TORXMapZametka note;
    note.X = 7, note.Y = 9;
    editor.Buffer().ObjType = cZametka;
    editor.Buffer().SetZametka(note);
    ASSERT_TRUE(editor.PostObject());
    // The note has no points, so its centre comes from its anchor (7, 9).
    EXPECT_FLOAT_EQ(objects()[3].CentreX, 7); // a note's centre is its anchor
    EXPECT_FLOAT_EQ(objects()[3].CentreY, 9);
}

TEST_F(Editor, PostingWithoutAnObjectShowsTheMessageAndChangesNothing) {
    squares(1);
    EXPECT_FALSE(editor.PostObject());
    // With no object loaded, posting and cloning each show the same message once and change
    // nothing.
    EXPECT_FALSE(editor.CloneObject(5, 5));
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>(2, "Ошибка ! Нет объекта в буфере редактирования !")));
    EXPECT_EQ(objects().size(), 1u);
}

TEST_F(Editor, AnAddressWithOnlyTheSecondStreetIsStoredAsTheFirst) {
    squares(1);
    ASSERT_TRUE(editor.LoadObject(0));
    // Only the second street and house are set. On posting they move into the first slot: the
    // street trimmed and upper-cased, the house trimmed. The second slot is left empty and the
    // town at -1.
    editor.BufferStreet2 = test::cp("  Садовая ");
    editor.BufferHouse2 = "7a ";
    ASSERT_TRUE(editor.PostObject());
    const TORXMapAddress* a = objects()[0].address();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fx.data().StreetName(a->StreetCode), test::cp("САДОВАЯ"));
    EXPECT_EQ(a->House.str(), "7a");
    EXPECT_EQ(a->Street2Code, -1);
    EXPECT_TRUE(a->House2.empty());
    EXPECT_EQ(a->TownCode, -1);

    // Reloading fills BufferStreet from the stored street code. Clearing it and posting drops the
    // address entirely.
    ASSERT_TRUE(editor.LoadObject(0));
    EXPECT_EQ(editor.BufferStreet, test::cp("САДОВАЯ"));
    editor.BufferStreet.clear();
    ASSERT_TRUE(editor.PostObject());
    EXPECT_EQ(objects()[0].address(), nullptr); // no town, no street: no address
}

TEST_F(Editor, AnUnpostedChangeLeavesTheStoredRecordWhole) {
    fx.street("Ленина ул.", {{0, 0}, {50, 0}, {100, 0}});
    fx.text("Ленина", 10, 10);
    lookup.ObjectsReplaced();
    const TORXMapObjectMem line = objects()[0], label = objects()[1];

    // The point edits stay in the buffer. Loading another object discards them, and SetText alone
    // does not write the label, so both stored records equal the copies taken before.
    ASSERT_TRUE(editor.LoadObject(0));
    EXPECT_TRUE(editor.InsertPoint(1, 25, 5));
    EXPECT_TRUE(editor.DeletePoint(0));
    EXPECT_TRUE(editor.DeletePoint(0));
    ASSERT_TRUE(editor.LoadObject(1)); // the change to the line is dropped
    TORXMapText t = editor.BufferText;
    t.Text = "changed";
    EXPECT_TRUE(editor.SetText(t));
    EXPECT_EQ(objects()[0], line);
    EXPECT_EQ(objects()[1], label);

    // With its text emptied, posting returns false and the stored label stays as it was.
    t.Text.clear(); // an emptied text over a label stores nothing
    EXPECT_TRUE(editor.SetText(t));
    EXPECT_FALSE(editor.PostObject());
    EXPECT_EQ(objects()[1], label);
}

TEST_F(Editor, BringingToFrontAndSendingToBackMoveTheRecord) {
    squares(4);
    EXPECT_FALSE(editor.BringToFront(1)); // needs an active buffer
    ASSERT_TRUE(editor.LoadObject(2));
    // The IDs start as 1,2,3,4. BringToFront(1) moves ID 2 to the end, giving 1,3,4,2.
    // SendToBack(2) then moves ID 4 to the front, giving 4,1,3,2.
    ASSERT_TRUE(editor.BringToFront(1));
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{1, 3, 4, 2}));
    ASSERT_TRUE(editor.SendToBack(2));
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{4, 1, 3, 2}));
    EXPECT_EQ(editor.CurrentIndex(), 2); // unchanged by either
    ASSERT_EQ(changes.size(), 2u);
    // Renumber maps an old index to its new one. After the first move, old index 1 is at 3. After
    // the second, old index 2 is at 0.
    EXPECT_EQ(changes[0].Renumber(1), 3);
    EXPECT_EQ(changes[1].Renumber(2), 0);
    expectIndexInStep();
}

TEST_F(Editor, GroupingTakesTheUnlockedObjectsInListOrder) {
    struct Row {
        std::vector<int> indices;
        std::vector<std::uint32_t> children; // IDs
        // The indices passed in, the expected child IDs in list order, and the indices the journal
        // should record: sorted, without repeats, only those inside the list.
        std::vector<std::int32_t> recorded;
    } rows[] = {
        {{2, 7, 4}, {3, 5, 8}, {2, 4, 7}},
        {{2, 2, 7, 99}, {3, 8}, {2, 7}}, // repeats and indices past the list are dropped
    };
    for (const Row& row : rows) {
        // Each row builds its own World, so the rows do not share a list or a journal.
        World w;
        w.squares(10);
        w.options.UndoLevels = 5;
        ASSERT_TRUE(w.editor.GroupObjects(row.indices));
        const auto& group = w.objects().back();
        ASSERT_EQ(group.ObjType, cGroup);
        std::vector<std::uint32_t> children;
        for (const auto& c : *group.children())
            children.push_back(c.ID);
        EXPECT_EQ(children, row.children);
        // For {2, 7, 4}, the children are IDs 3, 5 and 8. The list shrinks to 11 - 3 = 8 objects,
        // with the group appended last.
        EXPECT_EQ(w.objects().size(), 11u - row.children.size());
        EXPECT_EQ(w.editor.CurrentIndex(), static_cast<int>(w.objects().size()) - 1);
        ASSERT_FALSE(w.editor.Journal().Empty());
        EXPECT_EQ(w.editor.Journal().Entries().back().Operation, uoGrouped);
        EXPECT_EQ(w.editor.Journal().Entries().back().Indices, row.recorded);
        w.expectIndexInStep();
    }
}

TEST_F(Editor, GroupingOneUnlockedObjectDoesNothingAndUngroupingRestoresTheChildren) {
    squares(4);
    options.UndoLevels = 5;
    objects()[1].Locked = 1;
    // With index 1 locked, index 0 is the only unlocked candidate. Grouping is refused and nothing
    // is journalled.
    EXPECT_FALSE(editor.GroupObjects(std::vector<int>{0, 1}));
    EXPECT_TRUE(editor.Journal().Empty());
    EXPECT_EQ(objects().size(), 4u);

    // Grouping indices 0, 2 and 3 (IDs 1, 3 and 4) leaves ID 2 followed by the group, whose ID is
    // 5.
    ASSERT_TRUE(editor.GroupObjects(std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{2, 5}));
    ASSERT_TRUE(editor.LoadObject(1));
    // The children return where the group stood, giving 2,1,3,4. The journal records indices 1..4
    // and keeps the group itself.
    ASSERT_TRUE(editor.UngroupObject());
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{2, 1, 3, 4}));
    const auto& entry = editor.Journal().Entries().back();
    EXPECT_EQ(entry.Operation, uoUngrouped);
    EXPECT_EQ(entry.Indices, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(entry.Objects[0].children()->size(), 3u); // the group as it was
    expectIndexInStep();
}

TEST_F(Editor, TheJournalKeepsAtMostUndoLevelsEntries) {
    squares(3);
    options.UndoLevels = 2;
    // Extra bytes on object 0 are later checked to be copied into the uoDeleted entry.
    objects()[0].SetExtra(std::vector<std::uint8_t>(kExtraSize, 7));
    // With UndoLevels 2, three recordings keep only the last two, for indices 1 and 2. Each
    // successful recording clears Armed.
    for (int i = 0; i < 3; ++i) {
        editor.Journal().Armed = true;
        EXPECT_TRUE(editor.RecordUndo(i, uoChanged));
        EXPECT_FALSE(editor.Journal().Armed);
    }
    ASSERT_EQ(editor.Journal().Entries().size(), 2u);
    EXPECT_EQ(editor.Journal().Entries()[0].Indices, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(editor.Journal().Entries()[1].Indices, (std::vector<std::int32_t>{2}));

    editor.Journal().Armed = true;
    // Indices -1 and 3 are outside the three-object list. They are refused, and Armed stays set.
    EXPECT_FALSE(editor.RecordUndo(-1, uoChanged)); // refused; the flag stays set
    EXPECT_FALSE(editor.RecordUndo(3, uoChanged));
    EXPECT_TRUE(editor.Journal().Armed);
    EXPECT_TRUE(editor.RecordUndo(0, uoDeleted));
    EXPECT_EQ(editor.Journal().Entries().back().Objects[0].Extra, objects()[0].Extra);

    // With UndoLevels 0, recording still returns true but keeps nothing, and OnUndoAction reports
    // false each time.
    options.UndoLevels = 0;
    std::vector<bool> reported;
    editor.Journal().OnUndoAction = [&](bool active) { reported.push_back(active); };
    for (int i = 0; i < 2; ++i) {
        editor.Journal().Armed = true;
        EXPECT_TRUE(editor.RecordUndo(i, uoChanged));
    }
    EXPECT_TRUE(editor.Journal().Empty());
    EXPECT_EQ(reported, (std::vector<bool>{false, false}));
}

TEST_F(Editor, CloningPostsAMovedCopyWithNewIds) {
    squares(1);
    view.RestoreView(200, 0, 0); // 2 pixels per world unit
    ASSERT_TRUE(editor.LoadObject(0));
    // At 2 pixels per world unit, a clone offset of (10, 20) pixels moves the first corner from
    // (0, 0) to (5, 10).
    ASSERT_TRUE(editor.CloneObject(10, 20));
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[1].Points[0], (TMapPoint{5, 10}));
    EXPECT_NE(objects()[1].ID, objects()[0].ID);
    EXPECT_EQ(editor.CurrentIndex(), 1);
}

TEST_F(Editor, TurningEveryObjectRebuildsTheIndexAndRecomputesTheExtents) {
    squares(3);
    // The extents start at x 0..50 and y 0..10. A 90 degree turn maps x 0..50 to y -50..0, so
    // Right falls to 10. That shows the extents were recomputed, not only grown.
    view.ComputeExtents(objects());
    editor.TurnAllObjects(90, 0, 0);
    EXPECT_NEAR(view.Extents().Top, -50, 1e-3); // x 0 … 50 turned to y -50 … 0
    EXPECT_NEAR(view.Extents().Bottom, 0, 1e-3);
    EXPECT_NEAR(view.Extents().Right, 10, 1e-3); // recomputed, not only grown
    expectIndexInStep();
}

// Every kind of recorded edit, one after another; undoing them one by one gives back each
// list the edits went through, the spatial index in step throughout.
TEST_F(Editor, UndoTakesBackEveryKindOfEditInTurn) {
    squares(5);
    options.UndoLevels = 20;
    // Each object's ID and the X of its first point, or -1 when it has no points.
    auto snapshot = [this] {
        std::vector<std::pair<std::uint32_t, float>> out;
        for (const auto& o : objects())
            out.emplace_back(o.ID, o.Points.empty() ? -1.0f : o.Points[0].X);
        return out;
    };
    // An ASSERT inside a lambda returns only from that lambda, hence the HasFatalFailure check
    // after each edit.
    auto armed = [this](int i, std::int32_t op) {
        editor.Journal().Armed = true;
        ASSERT_TRUE(editor.RecordUndo(i, op));
    };
    const std::vector<std::function<void()>> edits = {
        [&] { // changed
            ASSERT_TRUE(editor.LoadObject(1));
            armed(1, uoChanged);
            editor.Buffer().Points[0].X = 500;
            ASSERT_TRUE(editor.PostObject());
        },
        [&] { // deleted
            armed(2, uoDeleted);
            ASSERT_TRUE(editor.DeleteObject(2, false));
        },
        [&] { // created
            editor.NewObject();
            editor.Buffer() = square(300, 300);
            // Assigning a whole square to the buffer leaves its ID at the default, so the ID is
            // taken from NextID.
            editor.Buffer().ID = static_cast<std::uint32_t>(fx.data().Header.NextID);
            ASSERT_TRUE(editor.PostObject());
            armed(static_cast<int>(objects().size()) - 1, uoCreated);
        },
        [&] { // to front
            ASSERT_TRUE(editor.LoadObject(0));
            armed(0, uoToFront);
            ASSERT_TRUE(editor.BringToFront(0));
        },
        [&] { // to back
            ASSERT_TRUE(editor.LoadObject(3));
            armed(3, uoToBack);
            ASSERT_TRUE(editor.SendToBack(3));
        },
        [&] { // grouped (a locked member stays out of the group)
            // Grouping and ungrouping journal themselves, so no armed call is made for them.
            objects()[1].Locked = 1;
            ASSERT_TRUE(editor.GroupObjects(std::vector<int>{0, 1, 3}));
        },
        [&] { // ungrouped
            ASSERT_TRUE(editor.LoadObject(static_cast<int>(objects().size()) - 1));
            ASSERT_TRUE(editor.UngroupObject());
        },
    };
    std::vector<decltype(snapshot())> before;
    for (const auto& edit : edits) {
        before.push_back(snapshot());
        edit();
        ASSERT_FALSE(HasFatalFailure());
    }
    // One journal entry per edit. Undoing in reverse must bring back each snapshot taken before
    // that edit.
    ASSERT_EQ(editor.Journal().Entries().size(), edits.size());
    for (std::size_t k = edits.size(); k-- > 0;) {
        ASSERT_TRUE(editor.Undo()) << k;
        EXPECT_EQ(snapshot(), before[k]) << "after undoing edit " << k;
        expectIndexInStep();
    }
    // With the journal empty, Undo returns false.
    EXPECT_FALSE(editor.Undo());
}

TEST_F(Editor, UndoFindsItsObjectAfterAnUnrecordedChangeOfTheList) {
    squares(3);
    options.UndoLevels = 5;
    ASSERT_TRUE(editor.LoadObject(2));
    editor.Journal().Armed = true;
    ASSERT_TRUE(editor.RecordUndo(2, uoChanged));
    editor.Buffer().Points[0].X = 900;
    ASSERT_TRUE(editor.PostObject());
    // This unrecorded deletion moves ID 3 from index 2 to index 1. Undo still restores X = 40, the
    // square's original position, and reports an empty journal.
    ASSERT_TRUE(editor.DeleteObject(0, false)); // not recorded: object ID 3 is now at 1
    bool reported = true;
    editor.Journal().OnUndoAction = [&](bool active) { reported = active; };
    ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(reported);
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(objects()[1].Points[0].X, 40.0f);
    expectIndexInStep();
}

} // namespace
} // namespace kalvor::map

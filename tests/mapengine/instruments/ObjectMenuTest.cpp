// SPDX-License-Identifier: MIT
// The object menu: which items a locked object, a group and a multi-selection get; the
// commands over the edit buffer and their undo.
#include "mapengine/instruments/ObjectMenu.h"
#include "mapengine/model/Quad.h"

#include <gtest/gtest.h>

namespace kalvor::instruments {
namespace {

// A 10 × 10 polygon square whose left side is at x.
map::TORXMapObjectMem square(float x) {
    map::TORXMapObjectMem o;
    o.SetPoints(map::cPolygon, {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
    return o;
}

// The item names only, to compare menus as lists.
std::vector<std::string> names(const TMenuDescription& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu)
        out.push_back(item.Name);
    return out;
}

// An unlocked object with the system flag set gets the lock item first, then UnGroup for a lone
// selected group or Group when more than one is selected, then the common tail; a locked object
// gets the lock item alone; without the system flag the menu is empty.
TEST(ObjectMenu, ItemsFollowTheLockTheTypeAndTheSelection) {
    const std::vector<std::string> tail = {"CloneObject",  "DeleteObject", "orxMapMenuLine2",
                                           "ToFront",      "ToBack",       "orxMapMenuLine3",
                                           "ReinitCentre1"};
    auto with = [&](std::vector<std::string> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    map::TORXMapObjectMem polygon = square(0), group, locked = square(0);
    // A group made of two squares.
    group.SetChildren({square(0), square(20)});
    locked.Locked = 1;
    struct Row {
        const map::TORXMapObjectMem* object;
        int selected;
        bool system;
        std::vector<std::string> expected;
    } rows[] = {
        {&polygon, 1, true, with({"orxMapMenuLock", "orxMapMenuLine1"})},
        {&group, 1, true, with({"orxMapMenuLock", "orxMapMenuLine1", "UnGroup"})},
        {&group, 2, true, with({"orxMapMenuLock", "orxMapMenuLine1", "Group"})},
        {&polygon, 3, true, with({"orxMapMenuLock", "orxMapMenuLine1", "Group"})},
        {&locked, 3, true, {"orxMapMenuLock"}},
        {&polygon, 1, false, {}},
    };
    for (const Row& row : rows) {
        const TMenuDescription menu = ObjectMenu(*row.object, row.selected, row.system);
        // The row's index (&row - rows) labels a failing row.
        EXPECT_EQ(names(menu), row.expected) << &row - rows;
        // The lock item's check mark shows whether the object is locked.
        if (!menu.empty()) EXPECT_EQ(menu.front().Checked, row.object->Locked != 0);
    }
}

// Four squares at x = 0, 20, 40 and 60 with IDs 1 to 4; NextID 5 is the ID a clone receives. Quads
// are computed before MapReplaced so the view and lookup start from them.
struct CommandScene {
    CommandScene() {
        auto& objects = view.Map().Objects;
        for (int i = 0; i < 4; ++i) {
            objects.push_back(square(20.0f * i));
            objects.back().ID = static_cast<std::uint32_t>(i + 1);
            map::ComputeQuad(objects.back(), map::TApproxTextMeasurer());
        }
        view.Map().Header.NextID = 5;
        view.MapReplaced();
        view.Resize(200, 100);
        view.View().RestoreView(100, 0, 0);
        commands.RefreshProperty = [this] { ++refreshed; };
    }
    std::vector<std::uint32_t> ids() {
        std::vector<std::uint32_t> out;
        for (const auto& o : view.Map().Objects)
            out.push_back(o.ID);
        return out;
    }
    render::TMapView view;
    TObjectCommands commands{view};
    int refreshed = 0;
};

// Object index 1 (ID 2) goes to the back of the list, which ToFront expects, and the edit buffer
// follows it to index 3; the clone is appended as ID 5; deleting index 0 removes ID 1 and empties
// the buffer.
TEST(ObjectMenu, CommandsReorderCopyAndDeleteAndUndoTakesThemBack) {
    CommandScene s;
    ASSERT_TRUE(s.view.Editor().LoadObject(1));
    EXPECT_TRUE(s.commands.Command("ToFront"));
    EXPECT_EQ(s.ids(), (std::vector<std::uint32_t>{1, 3, 4, 2}));
    EXPECT_EQ(s.view.Editor().CurrentIndex(), 3);
    EXPECT_TRUE(s.commands.Command("CloneObject"));
    EXPECT_EQ(s.ids(), (std::vector<std::uint32_t>{1, 3, 4, 2, 5}));
    ASSERT_TRUE(s.view.Editor().LoadObject(0));
    EXPECT_TRUE(s.commands.Command("DeleteObject"));
    EXPECT_EQ(s.ids(), (std::vector<std::uint32_t>{3, 4, 2, 5}));
    EXPECT_FALSE(s.commands.Command("DeleteObject")); // the buffer is empty now
    EXPECT_FALSE(s.commands.Command("NoSuchItem"));
    // RefreshProperty fires once per command that succeeded: three.
    EXPECT_EQ(s.refreshed, 3);

    // Undo takes the commands back in reverse order, refreshing each time, and refuses once
    // nothing is left: 3 + 3 = 6 refreshes.
    EXPECT_TRUE(s.commands.Undo());
    EXPECT_EQ(s.ids(), (std::vector<std::uint32_t>{1, 3, 4, 2, 5}));
    EXPECT_TRUE(s.commands.Undo());
    EXPECT_EQ(s.ids(), (std::vector<std::uint32_t>{1, 3, 4, 2}));
    EXPECT_TRUE(s.commands.Undo());
    EXPECT_EQ(s.ids(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(s.commands.Undo());
    EXPECT_EQ(s.refreshed, 6);
}

// The outline from (-5, -5) to (65, 15) holds the squares at x 0, 20 and 40; the one at 60 reaches
// 70 and stays out.
TEST(ObjectMenu, LockingSeveralGivesThemAllTheOppositeOfTheCurrentObject) {
    CommandScene s;
    const map::TMapPoint outline[] = {{-5, -5}, {65, -5}, {65, 15}, {-5, 15}};
    s.view.Lookup().SelectRegion(outline); // objects 0, 1 and 2
    ASSERT_EQ(s.view.Lookup().MultiSelection().size(), 3u);
    ASSERT_TRUE(s.view.Editor().LoadObject(1));
    // The current object (index 1) is unlocked, so every selected object gets locked; index 3 is
    // outside the selection and stays unlocked.
    EXPECT_TRUE(s.commands.Command("orxMapMenuLock"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.view.Map().Objects[std::size_t(i)].Locked, i < 3 ? 1 : 0) << i;
    EXPECT_EQ(s.view.Editor().Buffer().Locked, 1);
    // A locked object answers only the lock item.
    EXPECT_FALSE(s.commands.Command("DeleteObject"));
    // Without a multi-selection the lock item toggles only the current object, unlocking index 1
    // while index 0 stays locked.
    s.view.Lookup().ClearMultiSelection();
    EXPECT_TRUE(s.commands.Command("orxMapMenuLock"));
    EXPECT_EQ(s.view.Map().Objects[1].Locked, 0);
    EXPECT_EQ(s.view.Map().Objects[0].Locked, 1);
}

} // namespace
} // namespace kalvor::instruments

// SPDX-License-Identifier: MIT
// The property frame's logic over the edit buffer: what it shows, one undo entry per pick,
// changes passed on through nested groups, the group address and the end-style flags.
#include "mapengine/instruments/DataMapProperty.h"
#include "mapengine/model/Quad.h"

#include "Cp1251Text.h"

#include <gtest/gtest.h>

namespace kalvor::instruments {
namespace {

// Builds a 10×10 polygon starting at x with the given pen width. The distinct widths make each
// group member recognisable.
map::TORXMapObjectMem square(float x, float width = 0) {
    map::TORXMapObjectMem o;
    o.SetPoints(map::cPolygon, {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
    o.Pen.Width = width;
    return o;
}

// A view whose object 0 is a polygon and object 1 a group holding a polygon and a nested
// group of two polygons.
struct PropertyScene {
    // Each ID is the object's index + 1, so the polygon is 1 and the group is 2. Quads are
    // computed for every top-level object before MapReplaced takes in the new list, and the view
    // is then sized to 200×100.
    PropertyScene() {
        auto& objects = view.Map().Objects;
        objects.push_back(square(0));
        map::TORXMapObjectMem inner;
        inner.SetChildren({square(40, 1), square(60, 2)});
        map::TORXMapObjectMem group;
        group.SetChildren({square(20, 3), inner});
        objects.push_back(group);
        for (auto& o : objects) {
            o.ID = static_cast<std::uint32_t>(&o - objects.data() + 1);
            map::ComputeQuad(o, map::TApproxTextMeasurer());
        }
        view.MapReplaced();
        view.Resize(200, 100);
        view.View().RestoreView(100, 0, 0);
    }
    // ASSERT_TRUE inside a void helper ends only this helper, so the test goes on after a failed
    // load. Picked then reads the loaded object into the frame's Values.
    void pick(int i) {
        ASSERT_TRUE(view.Editor().LoadObject(i));
        property.Picked();
    }
    // Reads the map itself rather than the edit buffer, so checks see only what was actually
    // stored.
    const map::TORXMapObjectMem& object(int i) { return view.Map().Objects[std::size_t(i)]; }
    render::TMapView view;
    // Declared after view, so it is constructed after the view whose reference it keeps.
    TDataMapProperty property{view};
};

// With nothing picked the frame has no object and cannot edit. A pick makes it editable, and
// turning mpEdit off removes that. Applying Locked stores 1, after which the frame is no longer
// editable.
TEST(DataMapProperty, OnlyLockedStaysUsableWithoutEditingOrForALockedObject) {
    PropertyScene s;
    s.property.Refresh();
    EXPECT_FALSE(s.property.HasObject());
    EXPECT_FALSE(s.property.Editable());
    s.pick(0);
    EXPECT_TRUE(s.property.Editable());
    s.view.Options().mpEdit = false;
    EXPECT_FALSE(s.property.Editable());
    s.view.Options().mpEdit = true;
    s.property.Values.Locked = true;
    s.property.Apply(TPropertyField::Locked);
    EXPECT_EQ(s.object(0).Locked, 1);
    EXPECT_FALSE(s.property.Editable());
}

// Three plane changes and one brush change after a single pick add only one journal entry, and the
// object keeps the last values (plane 5). A new pick starts a second entry.
TEST(DataMapProperty, OnePickRecordsOneUndoEntryHoweverManyControlsChange) {
    PropertyScene s;
    s.pick(0);
    for (int plane : {3, 4, 5}) {
        s.property.Values.Plane = plane;
        s.property.Apply(TPropertyField::Plane);
    }
    s.property.Values.BrushColor = 0x123456;
    s.property.Apply(TPropertyField::BrushColor);
    EXPECT_EQ(s.view.Editor().Journal().Entries().size(), 1u);
    EXPECT_EQ(s.object(0).Plane, 5);
    EXPECT_EQ(s.object(0).Brush.Color, 0x123456u);
    s.pick(0);
    s.property.Values.Plane = -64;
    s.property.Apply(TPropertyField::Plane);
    EXPECT_EQ(s.view.Editor().Journal().Entries().size(), 2u);
}

// A pen width set on the group reaches its direct member and both members of the nested group.
// Plane is applied to the group object only.
TEST(DataMapProperty, AWidthChangeOfAGroupReachesEveryMemberOfNestedGroups) {
    PropertyScene s;
    s.pick(1);
    s.property.Values.PenWidth = 7.5;
    s.property.Apply(TPropertyField::PenWidth);
    const auto& members = *s.object(1).children();
    EXPECT_EQ(members[0].Pen.Width, 7.5f);
    EXPECT_EQ((*members[1].children())[0].Pen.Width, 7.5f);
    EXPECT_EQ((*members[1].children())[1].Pen.Width, 7.5f);
    // A plane change stays with the group.
    s.property.Values.Plane = 9;
    s.property.Apply(TPropertyField::Plane);
    EXPECT_EQ(s.object(1).Plane, 9);
    EXPECT_EQ((*s.object(1).children())[0].Plane, 0); // the store replaced the members
}

// The loop runs once with the question refused and once with it accepted. Both times the question
// is asked once and OnAfterApply runs once. The group's own address is always set, with the street
// stored upper-cased and the 14-character house number cut to 12. The nested member gets an
// address only when the question is accepted.
TEST(DataMapProperty, TheGroupKeepsItsAddressWhenTheQuestionIsCancelled) {
    for (bool agree : {false, true}) {
        PropertyScene s;
        s.pick(1);
        int asked = 0, applied = 0;
        s.property.ConfirmGroupAddress = [&] {
            ++asked;
            return agree;
        };
        s.property.OnAfterApply = [&] { ++applied; };
        s.property.Values.Street = test::cp("Ленина ул.");
        s.property.Values.House = "12345678901234"; // 14 characters: 12 are kept
        s.property.ApplyAddress();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(applied, 1);
        const map::TORXMapAddress* a = s.object(1).address();
        ASSERT_TRUE(a) << agree;
        EXPECT_EQ(s.view.Map().StreetName(a->StreetCode), test::cp("ЛЕНИНА УЛ."));
        EXPECT_EQ(a->House.str(), "123456789012");
        const auto& nested = (*s.object(1).children())[1];
        EXPECT_EQ((*nested.children())[1].address() != nullptr, agree);
    }
}

// The rows are read back after each pick: 0 gives Standart with no border, 3 gives Square with a
// border, 2 gives Standart with a border, and all bits set give Custom with no border. Starting
// from 2, choosing Square stores 3, and choosing Custom afterwards leaves 3 unchanged.
TEST(DataMapProperty, EndStyleAndBorderFlags) {
    PropertyScene s;
    auto& flags = s.view.Map().Objects[0].Pen.Flags;
    const struct {
        std::uint32_t flags;
        TPenCaps caps;
        bool border;
    } rows[] = {
        {0, TPenCaps::Standart, false},
        {3, TPenCaps::Square, true},
        {2, TPenCaps::Standart, true},
        {0xFFFFFFFF, TPenCaps::Custom, false},
    };
    for (const auto& r : rows) {
        flags = r.flags;
        s.pick(0);
        EXPECT_EQ(s.property.Values.PenCaps, r.caps) << r.flags;
        EXPECT_EQ(s.property.Values.Border, r.border) << r.flags;
    }
    flags = 2;
    s.pick(0);
    s.property.Values.PenCaps = TPenCaps::Square;
    s.property.Apply(TPropertyField::PenCaps);
    EXPECT_EQ(s.object(0).Pen.Flags, 3u);
    s.property.Values.PenCaps = TPenCaps::Custom; // changes nothing
    s.property.Apply(TPropertyField::PenCaps);
    EXPECT_EQ(s.object(0).Pen.Flags, 3u);
}

// The picture object is appended as index 2, and MapReplaced runs before it can be picked. The
// bytes named jpeg give Kind 1 and replace the data. Unrecognised bytes are refused and leave that
// data in place, the 'B','M' bytes give Kind 0, and a polygon pick refuses any picture.
TEST(DataMapProperty, APicturesKindComesFromItsBytesAndOtherFilesAreRefused) {
    PropertyScene s;
    map::TORXMapObjectMem picture;
    map::TORXMapPicture p;
    p.Corners = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    p.Data = {'B', 'M', 1, 2};
    picture.SetPicture(p);
    map::ComputeQuad(picture, map::TApproxTextMeasurer());
    s.view.Map().Objects.push_back(picture);
    s.view.MapReplaced();
    s.pick(2);
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    ASSERT_TRUE(s.property.LoadPicture(jpeg)); // a ".jpeg" or ".jpe" file alike
    EXPECT_EQ(s.object(2).picture()->Kind, 1);
    EXPECT_EQ(s.object(2).picture()->Data, jpeg);
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    const auto refused = s.property.LoadPicture(text);
    ASSERT_FALSE(refused);
    EXPECT_EQ(s.object(2).picture()->Data, jpeg);
    ASSERT_TRUE(s.property.LoadPicture({'B', 'M', 9}));
    EXPECT_EQ(s.object(2).picture()->Kind, 0);
    s.pick(0);
    EXPECT_FALSE(s.property.LoadPicture(jpeg)); // not a picture object
}

// The pen list puts psClear at item 0 and psSolid at item 6. The brush list puts bsBDiagonal at
// item 2 and bsVertical at item 7. Items 0–6 round-trip through both pen functions.
TEST(DataMapProperty, StyleListsShowTheirItemsInOrder) {
    EXPECT_EQ(PenStyleItem(render::psSolid), 6);
    EXPECT_EQ(PenStyleOfItem(0), render::psClear);
    EXPECT_EQ(BrushStyleItem(render::bsBDiagonal), 2);
    EXPECT_EQ(BrushStyleOfItem(7), render::bsVertical);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PenStyleItem(PenStyleOfItem(i)), i);
}

} // namespace
} // namespace kalvor::instruments

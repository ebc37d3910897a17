// SPDX-License-Identifier: MIT
// The object record, its quad, copies and clones, the list operations, dictionaries and
// class codes.
#include "map/MapFixture.h"
#include "mapengine/model/ClassCodes.h"
#include "mapengine/model/ObjectList.h"
#include "mapengine/model/Quad.h"

#include <gtest/gtest.h>

namespace kalvor::map {
namespace {

using test::cp;

// Tests for the map object model, each built from plain records and checked against hand-worked
// numbers. pointObject, expectPoint and groupOfThree build the records; fake supplies the
// fixture's text measurer that ComputeQuad needs for text boxes. The quad tests call ComputeQuad
// before InitCentre, because the centre checks read the quad that ComputeQuad leaves behind. Later
// tests cover copies and clones of groups, list edits, the name dictionaries, address resolution
// and the class-code sets.
const ITextMeasurer& fake() {
    return test::MapFixture::measurer();
}

// SetPoints sets the shape type and points, and Pen.Width then sets the margin that ComputeQuad
// adds.
TORXMapObjectMem pointObject(std::uint8_t type, std::vector<TMapPoint> pts, float penWidth) {
    TORXMapObjectMem o;
    o.SetPoints(type, std::move(pts));
    o.Pen.Width = penWidth;
    return o;
}

// A 1e-3 tolerance absorbs float error from measuring and rotating.
void expectPoint(TMapPoint p, float x, float y) {
    EXPECT_NEAR(p.X, x, 1e-3);
    EXPECT_NEAR(p.Y, y, 1e-3);
}

// Pen 4 gives a half-width of 2, so (10,20) grows to (8,18)-(12,22). The corners run top-left,
// top-right, bottom-right, bottom-left. A pixel with pen 0 collapses all four corners onto its
// point.
TEST(ComputeQuad, OnePointLineIsWidenedOnlyByHalfItsPenWidth) {
    auto line = pointObject(cLine, {{10, 20}}, 4);
    ComputeQuad(line, fake());
    expectPoint(line.Quad[0], 8, 18);
    expectPoint(line.Quad[1], 12, 18);
    expectPoint(line.Quad[2], 12, 22);
    expectPoint(line.Quad[3], 8, 22);

    auto point = pointObject(cPixel, {{5, 6}}, 0);
    ComputeQuad(point, fake());
    for (const auto& c : point.Quad)
        expectPoint(c, 5, 6);
}

// The curve's box spans every point, including the controls: x 0..20 and y -30..30, widened by
// half of pen 2 to (-1,-31)-(21,31). The picture's corners span (10,5)-(35,30), and its pen of 8
// adds nothing.
TEST(ComputeQuad, BezierControlPointsCountAndPicturesHaveNoPenMargin) {
    auto curve = pointObject(cBezier, {{0, 0}, {5, -30}, {10, 30}, {20, 0}}, 2);
    ComputeQuad(curve, fake());
    expectPoint(curve.Quad[0], -1, -31);
    expectPoint(curve.Quad[2], 21, 31);

    TORXMapObjectMem pic;
    TORXMapPicture p;
    p.Corners = {TMapPoint{10, 10}, TMapPoint{30, 5}, TMapPoint{35, 25}, TMapPoint{15, 30}};
    pic.SetPicture(p);
    pic.Pen.Width = 8;
    ComputeQuad(pic, fake());
    expectPoint(pic.Quad[0], 10, 5);
    expectPoint(pic.Quad[2], 35, 30);
}

// Even with pen 10, every corner of a note sits on its anchor (7,9).
TEST(ComputeQuad, NoteDegeneratesToItsAnchor) {
    TORXMapObjectMem note;
    TORXMapZametka z;
    z.X = 7, z.Y = 9, z.Text = "x";
    note.SetZametka(z);
    note.Pen.Width = 10;
    ComputeQuad(note, fake());
    for (const auto& c : note.Quad)
        expectPoint(c, 7, 9);
}

TEST(ComputeQuad, TextBoxIsMeasuredAndTurnedAboutItsAnchor) {
    // Size 20: 20 px high, 10 px per character at 20 px: "abc" is 30 × 20.
    TORXMapObjectMem t;
    TORXMapText text;
    text.X = 100, text.Y = 50, text.Size = 20, text.Text = "abc";
    t.SetText(text);
    ComputeQuad(t, fake());
    expectPoint(t.Quad[0], 100, 50);
    expectPoint(t.Quad[1], 130, 50);
    expectPoint(t.Quad[2], 130, 70);
    expectPoint(t.Quad[3], 100, 70);

    // 90.0° counter-clockwise on screen: the text runs upward from the anchor.
    t.text()->Angle = 900;
    // Turning the 30×20 box about (100,50) maps an offset (x,y) to (y,-x), so (30,0) lands at
    // (100,20) and (30,20) at (120,20).
    ComputeQuad(t, fake());
    expectPoint(t.Quad[0], 100, 50);
    expectPoint(t.Quad[1], 100, 20);
    expectPoint(t.Quad[2], 120, 20);
    expectPoint(t.Quad[3], 120, 50);
}

TEST(ComputeQuad, SmallFontsAreMeasuredAtAHundredTimesTheirSize) {
    // Size 2: measured at 200 px (2000 px wide for "abc"... divided by 100 again).
    TORXMapObjectMem t;
    TORXMapText text;
    text.X = 0, text.Y = 0, text.Size = 2, text.Text = "abc";
    t.SetText(text);
    ComputeQuad(t, fake());
    expectPoint(t.Quad[2], 3, 2);

    // The font height rounds halves to even: 12.5 gives 12 pixels.
    t.text()->Size = 12.5f;
    t.text()->Text = "ab";
    ComputeQuad(t, fake());
    // At 12 px, "ab" measures 6 px per character, so it is 12 wide and 12 high.
    expectPoint(t.Quad[2], 12, 12);
}

// The inner line with pen 2 spans (-1,-1)-(11,1), and g2's line lies inside g1's widened quad. The
// expected corners are that quad pushed out by 2 more, half the outer pen.
TEST(ComputeQuad, GroupOfGroupsTakesTheLeavesWidenedByTheOuterPenOnly) {
    TOrxMapList inner1, inner2;
    inner1.push_back(pointObject(cLine, {{0, 0}, {10, 0}}, 2));
    inner2.push_back(pointObject(cLine, {{50, 40}, {60, 50}}, 0));
    TORXMapObjectMem g1, g2, outer;
    g1.SetChildren(std::move(inner1));
    g1.Pen.Width = 100; // its own margin counts only for its own quad
    g2.SetChildren(std::move(inner2));
    TOrxMapList both;
    both.push_back(std::move(g1));
    both.push_back(std::move(g2));
    outer.SetChildren(std::move(both));
    outer.Pen.Width = 4;
    ComputeQuad(outer, fake());
    // g1's quad: line (-1,-1)-(11,1) widened by 50: (-51,-51)-(61,51).
    expectPoint(outer.Quad[0], -53, -53);
    expectPoint(outer.Quad[2], 63, 53);
}

// Here the angle is in whole degrees, and an offset (x,y) turns to (y,-x). A point rotated about
// itself stays put.
TEST(RotatePoint, QuarterTurnsAreCounterClockwiseOnScreen) {
    expectPoint(RotatePoint({10, 0}, {0, 0}, 90), 0, -10);
    expectPoint(RotatePoint({-10, 0}, {0, 0}, 90), 0, 10);
    expectPoint(RotatePoint({0, 10}, {0, 0}, 90), 10, 0);
    expectPoint(RotatePoint({5, 5}, {5, 5}, 45), 5, 5);
}

// With pen 0 the polygon's quad is (0,0)-(10,20), so its centre is (5,10). A text's centre is its
// anchor (3,4), whatever its measured box.
TEST(InitCentre, TextUsesItsAnchorOthersTheMiddleOfTheQuad) {
    auto poly = pointObject(cPolygon, {{0, 0}, {10, 0}, {10, 20}}, 0);
    ComputeQuad(poly, fake());
    InitCentre(poly);
    EXPECT_FLOAT_EQ(poly.CentreX, 5);
    EXPECT_FLOAT_EQ(poly.CentreY, 10);

    TORXMapObjectMem t;
    TORXMapText text;
    text.X = 3, text.Y = 4, text.Text = "ab";
    t.SetText(text);
    ComputeQuad(t, fake());
    InitCentre(t);
    EXPECT_FLOAT_EQ(t.CentreX, 3);
    EXPECT_FLOAT_EQ(t.CentreY, 4);
}

// Point shapes take 8 per point, so 3 polygon points give 24. Text, note and group sizes equal
// Count, and a bitmap is 42 whatever its count. The unknown types 10 and 255 give 0.
TEST(ShapeSize, FollowsTheTypeTable) {
    struct Case {
        std::uint8_t type;
        std::int32_t count;
        std::int64_t size;
    } cases[] = {{cPolygon, 3, 24}, {cLine, 2, 16},         {cPixel, 1, 8},    {cText, 25, 25},
                 {cBitmap, 0, 42},  {cBezier, 7, 56},       {cEllipse, 4, 32}, {cZametka, 80, 80},
                 {cGroup, 3, 3},    {cBezierFill, 13, 104}, {10, 5, 0},        {255, 5, 0}};
    for (const auto& c : cases) {
        TORXMapObjectMem o;
        o.ObjType = c.type;
        o.Count = c.count;
        EXPECT_EQ(ShapeSize(o), c.size) << "type " << int(c.type);
    }
}

// After each setter, Count follows the new shape, and the accessor for the replaced shape returns
// nullptr.
TEST(ObjectRecord, SettersKeepCountInStepWithTheShape) {
    TORXMapObjectMem o;
    o.SetText({0, 0, 0, 0, 10, "hello"});
    EXPECT_EQ(o.Count, 27);
    TORXMapZametka z;
    z.Text = "note";
    o.SetZametka(z);
    EXPECT_EQ(o.Count, 79);
    EXPECT_EQ(o.text(), nullptr);
    o.SetPoints(cLine, {{0, 0}, {1, 1}});
    EXPECT_EQ(o.Count, 2);
    EXPECT_EQ(o.zametka(), nullptr);
}

// The setters set the flags to 1. The flag values 2 and 0 both make the accessors return nullptr.
TEST(ObjectRecord, AddressAndExtraAreFollowedOnlyWhenTheirFlagIsExactlyOne) {
    TORXMapObjectMem o;
    o.SetAddress({});
    o.SetExtra(std::vector<std::uint8_t>(51, 7));
    EXPECT_NE(o.address(), nullptr);
    EXPECT_NE(o.extra(), nullptr);
    o.HasAddress = 2;
    o.HasExtra = 0;
    EXPECT_EQ(o.address(), nullptr);
    EXPECT_EQ(o.extra(), nullptr);
}

// Three vertical lines at x = 0, 1 and 2, with IDs 100..102 and centres at their x. Each carries a
// 51-byte extension. The group has ID 99, centre (1,5), its own extension and an address.
TORXMapObjectMem groupOfThree() {
    TOrxMapList kids;
    for (int i = 0; i < 3; ++i) {
        auto child = pointObject(cLine, {{float(i), 0}, {float(i), 10}}, 0);
        child.ID = 100 + static_cast<std::uint32_t>(i);
        child.CentreX = float(i);
        child.SetExtra(std::vector<std::uint8_t>(51, 1));
        kids.push_back(std::move(child));
    }
    TORXMapObjectMem g;
    g.ID = 99;
    g.SetChildren(std::move(kids));
    g.CentreX = 1, g.CentreY = 5;
    g.SetExtra(std::vector<std::uint8_t>(51, 2));
    g.SetAddress({});
    return g;
}

// The copy drops the extension record on the group and on its children. It gets its own address
// object, and a write to a copied child's point leaves the original unchanged.
TEST(CopyObject, IsDeepAndCarriesNoExtensionRecord) {
    TORXMapObjectMem g = groupOfThree();
    TORXMapObjectMem copy = CopyObject(g);
    EXPECT_EQ(copy.HasExtra, 0);
    EXPECT_TRUE(copy.Extra.empty());
    ASSERT_NE(copy.children(), nullptr);
    ASSERT_EQ(copy.children()->size(), 3u);
    EXPECT_EQ((*copy.children())[0].HasExtra, 0);
    ASSERT_NE(copy.address(), nullptr);
    EXPECT_NE(copy.address(), g.address());
    (*copy.children())[0].Points[0].X = 42;
    EXPECT_EQ((*g.children())[0].Points[0].X, 0);
}

// The counter starts at 500, so the group gets 500 and the children get 501..503. The counter is
// left at 504. Child points and centres shift by (10,20).
TEST(CloneWithNewIds, GroupTakesTheFirstIdAndChildrenTheNextOnesAndEverythingMoves) {
    TORXMapObjectMem g = groupOfThree();
    std::uint32_t next = 500;
    TORXMapObjectMem clone = CloneWithNewIds(g, next, 10, 20);
    EXPECT_EQ(next, 504u);
    EXPECT_EQ(clone.ID, 500u);
    const auto& kids = *clone.children();
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i].ID, 501 + i);
        EXPECT_FLOAT_EQ(kids[i].Points[0].X, float(i) + 10);
        EXPECT_FLOAT_EQ(kids[i].Points[0].Y, 20);
        EXPECT_FLOAT_EQ(kids[i].CentreX, float(i) + 10);
    }
    EXPECT_FLOAT_EQ(clone.CentreX, 1); // a group's own centre is copied unmoved
    EXPECT_FLOAT_EQ(clone.CentreY, 5);

    TORXMapObjectMem text;
    text.SetText({1, 2, 0, 0, 10, "t"});
    text.CentreX = 1, text.CentreY = 2;
    // The counter continues from 504. The anchor (1,2) moved by (-1,-2) lands on (0,0), and the
    // centre moves with it.
    TORXMapObjectMem moved = CloneWithNewIds(text, next, -1, -2);
    EXPECT_FLOAT_EQ(moved.text()->X, 0);
    EXPECT_FLOAT_EQ(moved.text()->Y, 0);
    EXPECT_FLOAT_EQ(moved.CentreX, 0);
}

// Index 5 on a one-item list appends at 1, while index 0 replaces in place. After the group at
// index 2 is removed, two items remain, so index 2 is out of range and returns false.
TEST(ObjectList, AppendReplaceAndDelete) {
    TOrxMapList list;
    auto a = pointObject(cLine, {{0, 0}}, 0);
    a.ID = 1;
    EXPECT_EQ(AppendObject(list, a), 0u);
    a.ID = 2;
    EXPECT_EQ(ReplaceObjectAt(list, 5, a), 1u); // past the end: appended
    a.ID = 3;
    EXPECT_EQ(ReplaceObjectAt(list, 0, a), 0u);
    EXPECT_EQ(list[0].ID, 3u);
    list.push_back(groupOfThree());
    EXPECT_TRUE(DeleteObjectAt(list, 2)); // a group with all its children
    EXPECT_FALSE(DeleteObjectAt(list, 2));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].ID, 2u);
}

// Codes start at 0, and NextCode moves past each code handed out. A name that is empty or only
// spaces returns -1 and adds nothing, and a code with no entry, such as -1 or 7, has an empty
// name.
TEST(NameDictionary, AddsTrimmedUpperCasedNamesOnce) {
    TMapData map;
    std::int32_t code = map.GetOrAddStreetCode(cp("  ленина ул. "));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(map.GetOrAddStreetCode(cp("ЛЕНИНА УЛ.")), 0);
    EXPECT_EQ(map.Streets.Size(), 1u);
    EXPECT_EQ(map.Streets.NextCode, 1);
    EXPECT_EQ(map.StreetName(0), cp("ЛЕНИНА УЛ."));
    EXPECT_EQ(map.FindStreetCode(cp("Ленина Ул.")), 0);
    EXPECT_EQ(map.FindStreetCode(cp("Мира")), -1);
    EXPECT_EQ(map.Streets.Size(), 1u);
    EXPECT_EQ(map.GetOrAddStreetCode("   "), -1);
    EXPECT_EQ(map.GetOrAddStreetCode(""), -1);
    EXPECT_EQ(map.Streets.Size(), 1u);
    EXPECT_EQ(map.StreetName(-1), "");
    EXPECT_EQ(map.StreetName(7), "");
}

// Insert matches names without regard to case, so the second spelling is refused and code 4 keeps
// the first spelling. Code 9 is never stored. Names with ё match across case too.
TEST(NameDictionary, FileEntriesThatDifferOnlyInCaseKeepTheFirst) {
    TNameDictionary d;
    EXPECT_TRUE(d.Insert(cp("Садовая ул."), 4));
    EXPECT_FALSE(d.Insert(cp("САДОВАЯ УЛ."), 9));
    EXPECT_TRUE(d.Insert(cp("ёлочная ул."), 5));
    EXPECT_EQ(d.Size(), 2u);
    EXPECT_EQ(d.Find(cp("садовая ул.")), 4);
    EXPECT_EQ(d.NameOf(4), cp("Садовая ул."));
    EXPECT_EQ(d.NameOf(9), "");
    EXPECT_EQ(d.Find(cp("ЁЛОЧНАЯ УЛ.")), 5);
}

// 32767 is still handed out, but the next request returns -1 and the dictionary keeps one entry.
TEST(NameDictionary, StopsAddingWhenCodesRunOut) {
    TNameDictionary d;
    d.NextCode = 32767;
    EXPECT_EQ(d.GetOrAdd("A"), 32767);
    EXPECT_EQ(d.GetOrAdd("B"), -1);
    EXPECT_EQ(d.Size(), 1u);
}

// Both streets come back upper-cased from the dictionary, house numbers come back as given, and
// the town comes from the fixture. Clearing HasAddress yields a default TAdres.
TEST(ObjectAddress, ResolvesBothAddressesThroughTheDictionaries) {
    test::MapFixture m;
    auto& b = m.building("Ленина ул.", "12", {0, 0, 10, 10}, "Мира пр-т", "1");
    TAdres a = m.data().ObjectAddress(b);
    EXPECT_EQ(a.Town, cp("ЗАРЕЧИНСК"));
    EXPECT_EQ(a.Street, cp("ЛЕНИНА УЛ."));
    EXPECT_EQ(a.House, "12");
    EXPECT_EQ(a.Street2, cp("МИРА ПР-Т"));
    EXPECT_EQ(a.House2, "1");
    b.HasAddress = 0;
    EXPECT_EQ(m.data().ObjectAddress(b), TAdres{});
}

// Codes 106 and 108 share a name, and 22 has none. By default FilterSet holds 0, while PickableSet
// leaves out 0 and holds codes up to 512031 but not 512032. Exclude(31) removes only 31, keeping
// its neighbours 30 and 32.
TEST(ClassCodes, NamesAndSets) {
    EXPECT_EQ(ClassName(0), cp("Не определен"));
    EXPECT_EQ(ClassName(106), ClassName(108));
    EXPECT_EQ(ClassName(116), cp("Культура и спорт"));
    EXPECT_EQ(ClassName(22), "");
    EXPECT_EQ(NamedClassCodes().size(), 39u);

    TMapData map;
    EXPECT_TRUE(map.FilterSet.Contains(0));
    EXPECT_FALSE(map.PickableSet.Contains(0));
    EXPECT_TRUE(map.PickableSet.Contains(1));
    EXPECT_TRUE(map.PickableSet.Contains(512031));
    EXPECT_FALSE(map.PickableSet.Contains(512032));
    EXPECT_FALSE(map.FilterSet.Contains(-1));
    map.FilterSet.Exclude(31);
    EXPECT_FALSE(map.FilterSet.Contains(31));
    EXPECT_TRUE(map.FilterSet.Contains(30));
    EXPECT_TRUE(map.FilterSet.Contains(32));
}

} // namespace
} // namespace kalvor::map

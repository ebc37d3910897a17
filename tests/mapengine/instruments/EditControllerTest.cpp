// SPDX-License-Identifier: MIT
// Editing by handles with the pick instrument, without a window: handle modes, the drags with
// their thresholds and locks, the menus of a right press and the vertex commands.
#include "mapengine/instruments/EditController.h"
#include "RenderScene.h"
#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/instruments/MapCursors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kalvor::instruments {
namespace {

using map::TMapPoint;
using map::TORXMapObjectMem;

// A 600 × 400 view at scale 100 (one pixel per world unit, origin (0, 0)), no edge zones.
struct EditScene {
    EditScene() {
        scene.options().mpNoScroll = true;
        scene.options().mpEdit = true;
    }
    int add(TORXMapObjectMem o) {
        o.Class = 1; // pickable
        map::ComputeQuad(o, map::TApproxTextMeasurer());
        map::InitCentre(o);
        const int i = scene.add(std::move(o));
        scene.draw();
        scene.at(100, 0, 0);
        return i;
    }
    const TORXMapObjectMem& object(int i) {
        return scene.view.Map().Objects[static_cast<std::size_t>(i)];
    }
    void press(QPoint p, TMouseButton b = mbLeft, TShiftState s = 0) { tools.Press(p, b, s); }
    void move(QPoint p, TShiftState s = 0) { tools.Move(p, s); }
    void release(QPoint p) { tools.Release(p, mbLeft, 0); }
    void click(QPoint p) {
        press(p);
        release(p);
    }
    // Selects the object under `p` and brings it to `mode` by further clicks.
    void select(QPoint p, int mode) {
        click(p);
        for (int k = 0; k < 3 && edit.Mode() != mode; ++k)
            click(p);
        ASSERT_EQ(edit.Mode(), mode);
    }

    test::RenderScene scene{true, 600, 400};
    TMapInstruments tools{scene.view, scene.view.Lookup(), nullptr};
    TObjectCommands commands{scene.view};
    TEditController edit{tools, scene.view, commands};
};

TEST(HandleModes, AClickOnTheSelectedObjectChangesTheModeByType) {
    struct Row {
        std::uint8_t type;
        std::vector<int> modes; // after each click from mode 0
    } rows[] = {
        {map::cPolygon, {1, 2, 0, 1}}, {map::cLine, {1, 2, 0}},    {map::cBezier, {1, 2, 0}},
        {map::cBitmap, {2, 0, 2}},     {map::cEllipse, {2, 0, 2}}, {map::cGroup, {2, 0, 2}},
        {map::cText, {1, 2, 1, 2}},    {map::cZametka, {1, 1}},
    };
    for (const Row& row : rows) {
        int mode = hmScale;
        std::vector<int> seen;
        for (std::size_t k = 0; k < row.modes.size(); ++k)
            seen.push_back(mode = NextHandleMode(row.type, mode));
        EXPECT_EQ(seen, row.modes) << int(row.type);
    }

    // Through the pick instrument: a polygon goes scaling, vertices, rotation, scaling; picking
    // another object starts it in scaling mode again; empty ground resets it.
    EditScene s;
    s.add(test::RenderScene::rect(100, 100, 200, 150));
    s.add(test::RenderScene::rect(300, 100, 400, 150));
    std::vector<int> modes;
    for (int k = 0; k < 4; ++k) {
        s.click({130, 140}); // on no handle in any mode
        modes.push_back(s.edit.Mode());
    }
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 0}));
    s.click({150, 125});
    s.click({350, 125});
    EXPECT_EQ(s.edit.Mode(), hmScale);
    EXPECT_EQ(s.scene.view.Editor().CurrentIndex(), 1);
    s.click({150, 125});
    s.click({150, 125});
    s.click({500, 300});
    EXPECT_EQ(s.edit.Mode(), hmScale);
    EXPECT_FALSE(s.scene.view.Lookup().SelectedObject);
    EXPECT_FALSE(s.scene.view.Editor().Journal().Armed);
}

TEST(HandleDrags, AMoveStartsAfterThreePixelsAndThenFollowsEveryPixel) {
    EditScene s;
    s.add(test::RenderScene::rect(100, 100, 200, 150));
    std::vector<double> dlina;
    int ended = 0, refreshed = 0;
    s.edit.OnDragObject = [&](double d) { dlina.push_back(d); };
    s.edit.OnEndDragObject = [&] { ++ended; };
    s.edit.RefreshProperty = [&] { ++refreshed; };
    s.click({150, 125});
    s.press({150, 125});
    s.move({153, 122});
    EXPECT_EQ(s.object(0).Points[0].X, 100);
    EXPECT_TRUE(dlina.empty());
    s.move({154, 125});
    EXPECT_EQ(s.object(0).Points[0].X, 104);
    s.move({155, 125});
    EXPECT_EQ(s.object(0).Points[0].X, 105);
    EXPECT_EQ(s.object(0).CentreX, 155);
    EXPECT_EQ(dlina, (std::vector<double>{4, 5}));
    s.release({155, 125});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(refreshed, 1);
    // One journal entry for the whole drag; undo puts it back.
    EXPECT_EQ(s.scene.view.Editor().Journal().Entries().size(), 1u);
    ASSERT_TRUE(s.scene.view.Editor().Undo());
    EXPECT_EQ(s.object(0).Points[0].X, 100);

    // Without mpEdit the press only selects and nothing moves.
    s.scene.options().mpEdit = false;
    s.press({150, 125});
    s.move({180, 125});
    s.release({180, 125});
    EXPECT_EQ(s.object(0).Points[0].X, 100);
}

TEST(HandleDrags, ShiftLocksTheAxisTheDragStartsAlongUntilItIsLetGo) {
    EditScene s;
    s.add(test::RenderScene::rect(100, 100, 200, 150));
    s.click({150, 125});
    s.press({150, 125});
    s.move({160, 128}, ssShift);
    EXPECT_EQ(s.edit.AxisLock(), TAxisLock::Horizontal);
    s.move({170, 140}, ssShift);
    EXPECT_EQ(s.object(0).Points[0].X, 120);
    EXPECT_EQ(s.object(0).Points[0].Y, 100);
    s.move({170, 145});
    EXPECT_EQ(s.edit.AxisLock(), TAxisLock::None);
    EXPECT_EQ(s.object(0).Points[0].Y, 105);
    s.release({170, 145});

    // A vertex dragged with Shift mostly down keeps its x.
    s.click({170, 145});
    ASSERT_EQ(s.edit.Mode(), hmVertex);
    const TMapPoint v = s.object(0).Points[2];
    const QPoint at(int(v.X), int(v.Y));
    s.press(at);
    s.move(at + QPoint(2, 9), ssShift);
    EXPECT_EQ(s.object(0).Points[2].X, v.X);
    EXPECT_EQ(s.object(0).Points[2].Y, v.Y + 9);
    s.release(at + QPoint(2, 9));
}

TEST(HandleDrags, ScalingWithShiftKeepsTheSmallerFactorAndRotationTurnsAboutThePivot) {
    EditScene s;
    s.add(test::RenderScene::rect(100, 100, 200, 150));
    s.select({150, 125}, hmScale);
    s.press({200, 150}); // handle 4, the bottom right corner
    EXPECT_TRUE(s.edit.Scaling());
    EXPECT_EQ(s.edit.ScalingHandle(), 4);
    s.move({250, 160}, ssShift); // 150 % across, 120 % down
    s.release({250, 160});
    const map::TWorldRect b = map::QuadBounds(s.object(0));
    EXPECT_FLOAT_EQ(b.Right - b.Left, 120);
    EXPECT_FLOAT_EQ(b.Bottom - b.Top, 60);
    EXPECT_FLOAT_EQ(b.Left, 100);

    // A quarter turn by the top-right corner about the centre (160, 130).
    EditScene r;
    r.add(test::RenderScene::rect(100, 100, 200, 150));
    r.select({150, 125}, hmRotate);
    const TORXMapObjectMem before = r.object(0);
    r.press({200, 100});
    EXPECT_TRUE(r.edit.Rotating());
    const float cx = before.CentreX, cy = before.CentreY;
    // From the pivot to the corner, then a quarter turn further (counter-clockwise on screen).
    const float dx = 200 - cx, dy = 100 - cy;
    r.move({int(std::lround(cx + dy)), int(std::lround(cy - dx))});
    r.release({0, 0});
    const TMapPoint p = r.object(0).Points[1];
    EXPECT_NEAR(p.X, cx + dy, 1.5);
    EXPECT_NEAR(p.Y, cy - dx, 1.5);
}

TEST(HandleMenus, ARightPressBuildsTheMenuOfWhatItHits) {
    EditScene s;
    TORXMapObjectMem curve;
    curve.SetPoints(
        map::cBezier,
        {{100, 100}, {120, 80}, {140, 80}, {160, 100}, {180, 120}, {200, 120}, {220, 100}});
    s.add(std::move(curve));
    int clicked = 0;
    s.edit.SetHostMenu({{QStringLiteral("Свойства"), [&] { ++clicked; }}});
    std::vector<std::string> popped;
    s.edit.PopupMenu = [&](const TMenuDescription& m, QPoint) { popped.push_back(m.front().Name); };

    s.press({160, 100}, mbRight); // on the curve: the object menu with the host's items
    ASSERT_FALSE(s.edit.LastMenu().empty());
    EXPECT_EQ(s.edit.LastMenu().front().Name, "orxMapMenuLock");
    const auto& menu = s.edit.LastMenu();
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[menu.size() - 2].Name, "_OrxMapPopUp");
    EXPECT_EQ(menu.back().Name, "_OrxMapPopUp0");
    EXPECT_EQ(menu.back().Caption, QStringLiteral("Свойства"));
    s.release({160, 100});

    s.select({160, 100}, hmVertex);
    s.press({120, 80}, mbRight); // a control point: nothing
    EXPECT_TRUE(s.edit.LastMenu().empty());
    s.press({160, 100}, mbRight); // an anchor: the vertex menu
    ASSERT_EQ(s.edit.LastMenu().size(), 3u);
    EXPECT_EQ(s.edit.LastMenu()[1].Name, "DeletePixel");
    EXPECT_EQ(s.edit.VertexIndex(), 3);
    EXPECT_TRUE(s.edit.Command("DeletePixel"));
    EXPECT_EQ(s.object(0).Points.size(), 4u);
    EXPECT_EQ(s.edit.VertexIndex(), -1);

    s.select({160, 100}, hmRotate); // the pivot menu
    const TORXMapObjectMem& o = s.object(0);
    s.press({int(std::lround(o.CentreX)), int(std::lround(o.CentreY))}, mbRight);
    ASSERT_EQ(s.edit.LastMenu().size(), 1u);
    EXPECT_EQ(s.edit.LastMenu()[0].Name, "ReinitCentre");

    EXPECT_EQ(popped, (std::vector<std::string>{"orxMapMenuLock", "InsertPixel", "ReinitCentre"}));
    EXPECT_TRUE(s.edit.Command("_OrxMapPopUp0"));
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(s.scene.view.Lookup().SelectedObject);
    EXPECT_FALSE(s.edit.Command("_OrxMapPopUp1"));
    EXPECT_FALSE(s.edit.Command("NoSuchItem"));
}

TEST(HandleMenus, ToFrontThenGroupGroupsWhatWasChosen) {
    EditScene s;
    for (float x : {100.0f, 200.0f, 300.0f, 400.0f})
        s.add(test::RenderScene::rect(x, 100, x + 50, 150));
    std::vector<std::vector<int>> regions;
    s.edit.OnRegion = [&](const std::vector<int>& r) { regions.push_back(r); };
    s.click({125, 125});
    s.press({325, 125}, mbLeft, ssShift);
    s.release({325, 125});
    s.press({225, 125}, mbLeft, ssShift);
    s.release({225, 125});
    EXPECT_EQ(regions.back(), (std::vector<int>{0, 2, 1}));
    s.press({225, 125}, mbRight);
    EXPECT_TRUE(s.edit.Command("ToFront"));
    s.press({225, 125}, mbRight);
    const auto& menu = s.edit.LastMenu();
    ASSERT_TRUE(std::any_of(menu.begin(), menu.end(), [](auto& i) { return i.Name == "Group"; }));
    EXPECT_TRUE(s.edit.Command("Group"));
    const auto& objects = s.scene.view.Map().Objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Quad[0].X, 400); // the one not chosen
    ASSERT_EQ(objects[1].ObjType, map::cGroup);
    EXPECT_EQ(objects[1].children()->size(), 3u);
}

// Runs a vertex command on vertex `v` of a fresh object; returns the points left, or nothing
// when the object was deleted.
std::optional<std::vector<TMapPoint>> vertexCommand(std::uint8_t type, int points, int v,
                                                    const std::string& command) {
    EditScene s;
    TORXMapObjectMem o;
    std::vector<TMapPoint> pts;
    for (int k = 0; k < points; ++k)
        pts.push_back({100.0f + 30 * k, 100.0f + (k % 2) * 40});
    o.SetPoints(type, pts);
    s.add(std::move(o));
    const QPoint at(int(pts[std::size_t(v)].X), int(pts[std::size_t(v)].Y));
    // A point of the first segment that is no handle.
    s.select(type == map::cBezier ? QPoint(145, 120) : QPoint(115, 120), hmVertex);
    s.press(at, mbRight);
    EXPECT_EQ(s.edit.LastMenu().size(), 3u);
    EXPECT_TRUE(s.edit.Command(command));
    if (s.scene.view.Map().Objects.empty()) return std::nullopt;
    return s.object(0).Points;
}

TEST(HandleMenus, VertexCommandsDeleteAndInsertPoints) {
    struct Row {
        std::uint8_t type;
        int points, vertex;
        int left; // -1: the object is deleted
    } rows[] = {
        {map::cBezier, 7, 3, 4},  {map::cBezier, 7, 0, 4}, {map::cBezier, 7, 6, 4},
        {map::cBezier, 4, 0, -1}, {map::cLine, 3, 1, 2},   {map::cLine, 2, 0, -1},
    };
    for (const Row& row : rows) {
        const auto left = vertexCommand(row.type, row.points, row.vertex, "DeletePixel");
        EXPECT_EQ(left ? int(left->size()) : -1, row.left) << int(row.type) << " " << row.points;
    }
    const auto middle = vertexCommand(map::cBezier, 7, 3, "DeletePixel");
    ASSERT_TRUE(middle);
    EXPECT_EQ((*middle)[2].X, 100.0f + 30 * 5); // points 2, 3, 4 went: 0, 1, 5, 6 are left

    // At scale 100 a new vertex is 10 units right and below vertex 2, after it.
    const auto inserted = vertexCommand(map::cLine, 4, 2, "InsertPixel");
    ASSERT_TRUE(inserted);
    ASSERT_EQ(inserted->size(), 5u);
    EXPECT_EQ((*inserted)[2].X, 160);
    EXPECT_EQ((*inserted)[3].X, 170);
    EXPECT_EQ((*inserted)[3].Y, 110);
}

TEST(HandleCursors, TheCursorFollowsTheHandleUnderThePointer) {
    test::RenderScene scene{true, 600, 400};
    TORXMapObjectMem o = test::RenderScene::rect(100, 100, 200, 150);
    map::ComputeQuad(o, map::TApproxTextMeasurer());
    map::InitCentre(o);
    const map::TViewGeometry& v = scene.view.View();
    struct Row {
        int mode;
        QPointF at;
        int cursor;
    } rows[] = {
        {hmScale, {100, 100}, crSizeNWSE},   {hmScale, {203, 147}, crSizeNWSE},
        {hmScale, {200, 100}, crSizeNESW},   {hmScale, {150, 100}, crSizeNS},
        {hmScale, {100, 125}, crSizeWE},     {hmScale, {150, 125}, -1},
        {hmVertex, {200, 150}, crMovePixel}, {hmRotate, {100, 150}, crRotate},
        {hmRotate, {150, 125}, crSizeAll},   {hmRotate, {205, 100}, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HandleCursor(o, row.mode, v, row.at, 4), row.cursor)
            << row.mode << " " << row.at.x() << "," << row.at.y();
}

} // namespace
} // namespace kalvor::instruments

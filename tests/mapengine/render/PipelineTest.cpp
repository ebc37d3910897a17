// SPDX-License-Identifier: MIT
// The redraw pipeline through the recording adapter: plane order, culling, the two-pass
// border rule and the blink colours.
#include "RenderScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvor::test {
namespace {

using render::TDrawOp;

// Collects the brush colour of each recorded Polygon call in recording order. The tests give every
// object its own brush colour, so this list shows the order in which objects were filled.
std::vector<render::TColor> polygonBrushes(const RenderScene& s) {
    std::vector<render::TColor> out;
    for (const auto& c : s.calls(TDrawOp::Polygon))
        out.push_back(c.Brush.Color);
    return out;
}

// The planes go in as 64, -64, 0, 0. The expected sequence 2, 3, 4, 1 puts plane -64 first, then
// the two plane-0 rectangles in the order they were added, and plane 64 last.
TEST(Pipeline, DrawsPlanesFromBottomToTopAndListOrderWithinAPlane) {
    RenderScene s;
    s.add(RenderScene::rect(10, 10, 50, 50, 64, 1));
    s.add(RenderScene::rect(10, 10, 50, 50, -64, 2));
    s.add(RenderScene::rect(10, 10, 50, 50, 0, 3));
    s.add(RenderScene::rect(20, 20, 60, 60, 0, 4));
    s.draw();
    EXPECT_EQ(polygonBrushes(s), (std::vector<render::TColor>{2, 3, 4, 1}));
    const auto fills = s.calls(TDrawOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(s.rec().Calls.front().Op, TDrawOp::FillRect); // background before any object
}

// One culling case: the label printed on failure, the view scale, the object, and whether any
// Polygon, Polyline or StretchBitmap call is expected.
struct CullCase {
    const char* what;
    double scale;
    map::TORXMapObjectMem object;
    bool drawn;
};

// Cases come in pairs on either side of a threshold. A 4 x 4 polygon is dropped while 5 x 4 is
// drawn. A zero-width 4 x 4 line is dropped while width 1 is drawn. A width-1 line is dropped
// below scale 0.01. The note is dropped just below scale 1.0.
TEST(Pipeline, CullsTinyObjectsHairLinesAndIconsAtSmallScales) {
    const map::TORXMapObjectMem icon = RenderScene::note(50, 50, "Default", "none");
    const std::vector<CullCase> cases = {
        {"4 x 4 polygon at k = 1", 100, RenderScene::rect(10, 10, 14, 14), false},
        {"5 x 4 polygon at k = 1", 100, RenderScene::rect(10, 10, 15, 14), true},
        {"4 x 4 line of width 0", 100, RenderScene::line({{10, 10}, {14, 14}}, 0), false},
        {"4 x 4 line of width 1", 100, RenderScene::line({{10, 10}, {14, 14}}, 1), true},
        {"line of width 1 below scale 0.01", 0.0099, RenderScene::line({{10, 10}, {5e5f, 10}}, 1),
         false},
        {"line of width 1 at scale 0.01", 0.01, RenderScene::line({{10, 10}, {5e5f, 10}}, 1), true},
        {"icon just below MinScaleIcon", 0.99, icon, false},
        {"icon at MinScaleIcon", 1.0, icon, true},
    };
    for (const CullCase& c : cases) {
        // A fresh scene per case keeps recordings and view state from carrying over between cases.
        RenderScene s;
        // Every case uses the same ObjectView value, so only the scale and the object vary.
        s.options().ObjectView = 4;
        s.at(c.scale);
        s.add(c.object);
        s.draw();
        // Adds up every call kind that any case's object could produce, so "drawn" means any
        // visible output whatever the object type.
        const std::size_t drawn = s.calls(TDrawOp::Polygon).size() +
                                  s.calls(TDrawOp::Polyline).size() +
                                  s.calls(TDrawOp::StretchBitmap).size();
        EXPECT_EQ(drawn > 0, c.drawn) << c.what;
    }
}

TEST(Pipeline, TouchingBorderedAreasOfOnePlaneDrawOutlinesFirstThenFills) {
    // Runs with both bordered rectangles on plane 0, then with the second moved to plane 1.
    for (const bool samePlane : {true, false}) {
        RenderScene s;
        auto a = RenderScene::rect(10, 10, 50, 50, 0, 1);
        auto b = RenderScene::rect(50, 10, 90, 50, samePlane ? 0 : 1, 2);
        RenderScene::border(a);
        RenderScene::border(b);
        s.add(a);
        s.add(b);
        s.draw();
        // Two bordered areas give four polygon calls, an outline and a fill for each.
        const auto polys = s.calls(TDrawOp::Polygon);
        ASSERT_EQ(polys.size(), 4u);
        // Outline only (clear brush, pen 2 px wider) in pass 0; fill only (clear pen) in pass 1.
        const std::vector<render::TColor> order = samePlane
                                                      ? std::vector<render::TColor>{1, 2, 1, 2}
                                                      : std::vector<render::TColor>{1, 1, 2, 2};
        // On one plane both outlines come before both fills (1, 2, 1, 2). On separate planes each
        // object finishes outline and fill before the next (1, 1, 2, 2).
        const std::vector<bool> outline = samePlane ? std::vector<bool>{true, true, false, false}
                                                    : std::vector<bool>{true, false, true, false};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(polys[i].Brush.Color, order[i]) << i;
            EXPECT_EQ(polys[i].Brush.Style == render::bsClear, outline[i]) << i;
            EXPECT_EQ(polys[i].Pen.Style == render::psClear, !outline[i]) << i;
        }
        // The outline-pass pen is expected to be 3 px wide.
        EXPECT_EQ(polys[0].Pen.Width, 3);
    }
}

TEST(Pipeline, BorderedLinesDrawEveryCasingBeforeAnyLine) {
    RenderScene s;
    auto a = RenderScene::line({{10, 100}, {190, 100}}, 4, 0x0000FF);
    auto b = RenderScene::line({{100, 10}, {100, 190}}, 4, 0x00FF00);
    // The casing is drawn with the brush colour, so distinct brushes identify whose casing each
    // recorded call is.
    a.Brush.Color = 0x111111;
    b.Brush.Color = 0x222222;
    RenderScene::border(a);
    RenderScene::border(b);
    s.add(a);
    s.add(b);
    s.draw();
    const auto lines = s.calls(TDrawOp::Polyline);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Pen.Color, 0x111111u);
    EXPECT_EQ(lines[0].Pen.Width, 7); // 4 px line + 3 px casing
    EXPECT_EQ(lines[1].Pen.Color, 0x222222u);
    // The line pass uses the object's own pen colour at its own width of 4.
    EXPECT_EQ(lines[2].Pen.Color, 0x0000FFu);
    EXPECT_EQ(lines[2].Pen.Width, 4);
    EXPECT_EQ(lines[3].Pen.Color, 0x00FF00u);
}

// After a normal draw, object i is marked as found. Each BlinkTick then redraws only it,
// alternating between a highlight and its normal colours.
TEST(Pipeline, BlinkAlternatesInvertedPenAndBrushAndLetsTheHandlerRecolour) {
    RenderScene s;
    const int i = s.add(RenderScene::rect(10, 10, 50, 50, 0, render::clRed, render::clBlack));
    s.draw();
    s.renderer().SetFoundObjects({i});
    s.rec().Calls.clear();
    // First tick: the black pen is drawn white and the red brush cyan, the inverse of each.
    ASSERT_TRUE(s.renderer().BlinkTick());
    auto polys = s.calls(TDrawOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Pen.Color, render::clWhite);
    EXPECT_EQ(polys[0].Brush.Color, 0xFFFF00u); // cyan

    s.rec().Calls.clear();
    // Second tick draws the object's own red brush again.
    ASSERT_TRUE(s.renderer().BlinkTick());
    polys = s.calls(TDrawOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Brush.Color, render::clRed);

    // The handler gets the pen and brush by reference before the blink draw, so setting yellow
    // here overrides the tick's colour.
    s.renderer().Events.OnBlinkObject = [](const map::TORXMapObjectMem&, map::TORXMapPen&,
                                           map::TORXMapBrush& brush) {
        brush.Color = render::clYellow;
    };
    s.rec().Calls.clear();
    ASSERT_TRUE(s.renderer().BlinkTick());
    EXPECT_EQ(s.calls(TDrawOp::Polygon).at(0).Brush.Color, render::clYellow);
}

TEST(Pipeline, PaintObjectEventMayChangeAlphaPenAndBrush) {
    RenderScene s;
    // GDI+ mode is switched on before the opacity the handler sets is expected on the recorded
    // call.
    s.options().UseGDIPlus = true;
    s.add(RenderScene::rect(10, 10, 50, 50));
    s.renderer().Events.OnPaintObject = [](const map::TORXMapObjectMem&, std::uint8_t& alpha,
                                           render::TCanvasPen& pen, render::TCanvasBrush& brush) {
        alpha = 128;
        pen.Width = 5;
        brush.Color = 0x123456;
    };
    s.draw();
    const auto polys = s.calls(TDrawOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Opacity, 128);
    EXPECT_EQ(polys[0].Pen.Width, 5);
    EXPECT_EQ(polys[0].Brush.Color, 0x123456u);
    EXPECT_EQ(s.renderer().Adapter().Opacity(), 255); // restored after the object
}

// Class 5 is removed by the filter set, class 6 is refused by the handler, and only class 7 (brush
// 3) is left to be drawn.
TEST(Pipeline, FilterDropsClassesOutsideTheSetAndAsksTheHandler) {
    RenderScene s;
    auto a = RenderScene::rect(10, 10, 50, 50, 0, 1);
    auto b = RenderScene::rect(10, 10, 50, 50, 0, 2);
    auto c = RenderScene::rect(10, 10, 50, 50, 0, 3);
    a.Class = 5;
    b.Class = 6;
    c.Class = 7;
    s.add(a);
    s.add(b);
    s.add(c);
    s.view.Map().FilterSet.Exclude(5);
    s.renderer().Events.OnFilteredObject = [](const map::TORXMapObjectMem& o, bool& visible) {
        visible = o.Class != 6;
    };
    s.draw();
    // Clearing after a plain draw leaves only the calls made by SetFilter(true), which is expected
    // to redraw by itself.
    s.rec().Calls.clear();
    s.renderer().SetFilter(true);
    EXPECT_EQ(polygonBrushes(s), (std::vector<render::TColor>{3}));
}

// The handler runs during a draw and asks for another full redraw. FullRedraw must return false
// there, and exactly one polygon is recorded overall.
TEST(Pipeline, RedrawIsNotReenteredFromAnEventHandler) {
    RenderScene s;
    s.add(RenderScene::rect(10, 10, 50, 50));
    int inner = 0;
    s.renderer().Events.OnAfterRisovan = [&](render::TDrawObject&) {
        s.renderer().MarkDirty();
        inner += s.renderer().FullRedraw() ? 1 : 0;
    };
    s.draw();
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(s.calls(TDrawOp::Polygon).size(), 1u);
}

// While suspended, FullRedraw returns false, records nothing and leaves the buffer dirty.
// ResumeDrawing then performs the pending redraw without a further call.
TEST(Pipeline, NothingIsDrawnWhileSuspendedAndTheBufferStaysDirty) {
    RenderScene s;
    s.add(RenderScene::rect(10, 10, 50, 50));
    s.draw();
    s.renderer().SuspendDrawing();
    s.rec().Calls.clear();
    s.renderer().MarkDirty();
    EXPECT_FALSE(s.renderer().FullRedraw());
    EXPECT_TRUE(s.rec().Calls.empty());
    EXPECT_TRUE(s.renderer().Dirty());
    s.renderer().ResumeDrawing();
    EXPECT_EQ(s.calls(TDrawOp::Polygon).size(), 1u);
}

// Zero, negative and NaN scales are refused by both SetScale and RestoreView. The scale of 100 set
// by the scene constructor stays.
TEST(Pipeline, AnUnusableScaleNeverReachesTheDrawing) {
    RenderScene s;
    s.add(RenderScene::rect(10, 10, 50, 50));
    s.draw();
    for (const double bad : {0.0, -5.0, std::nan("")}) {
        EXPECT_FALSE(s.view.View().SetScale(bad)) << bad;
        EXPECT_FALSE(s.view.View().RestoreView(bad, 0, 0)) << bad;
    }
    EXPECT_DOUBLE_EQ(s.view.View().Scale(), 100);
    s.rec().Calls.clear();
    s.renderer().MarkDirty();
    // The following redraw still succeeds and draws the object, so the refused values left the
    // view usable.
    EXPECT_TRUE(s.renderer().FullRedraw());
    EXPECT_EQ(s.calls(TDrawOp::Polygon).size(), 1u);
}

// At k = 1 the object spans (10, 10)–(50, 40). The returned rectangle is that grown by 2 px on
// each side, (8, 8)–(52, 42). Only this object's polygon is recorded, although the second
// rectangle exists. An index with no object (99) gives a null rectangle.
TEST(Pipeline, RedrawObjectRedrawsOnlyItsRectangle) {
    RenderScene s;
    const int i = s.add(RenderScene::rect(10, 10, 50, 40));
    s.add(RenderScene::rect(120, 120, 180, 180));
    s.draw();
    s.rec().Calls.clear();
    const QRect r = s.renderer().RedrawObject(i);
    EXPECT_EQ(r, QRect(QPoint(8, 8), QPoint(52, 42)));
    EXPECT_EQ(s.calls(TDrawOp::Polygon).size(), 1u);
    EXPECT_TRUE(s.renderer().RedrawObject(99).isNull());
}

} // namespace
} // namespace kalvor::test

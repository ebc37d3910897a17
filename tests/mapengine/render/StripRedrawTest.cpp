// SPDX-License-Identifier: MIT
// Pictures drawn by the QPainter adapter: the strip redraw after a scroll equals a full
// redraw of the moved view pixel for pixel, in every direction; and a few golden pictures
// built independently, with their tolerance stated.
#include "RenderScene.h"

#include "mapengine/render/QtDrawObject.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <set>

namespace kalvor::test {
namespace {

// A small district: bordered blocks touching each other, a highlighted bordered block,
// streets with casings, a thin line, labels and house numbers.
void buildDistrict(RenderScene& s) {
    auto& o = s.options();
    o.mpNumberDom = true;
    o.MinScaleAddress = 50;
    o.mpNumberDomBorder = false;
    o.mpNumberDomFill = false;
    o.View3D = true;
    o.View3DAngle = 90;
    o.MinScale3D = 50;
    s.add(RenderScene::rect(-500, -500, 1500, 1500, -64, 0xE0F0F0));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j) {
            auto b =
                RenderScene::rect(20 + i * 70, 20 + j * 60, 80 + i * 70, 70 + j * 60, 0,
                                  render::MakeColor(180 + i * 10, 160, 140 + j * 20), 0x404040);
            RenderScene::border(b);
            RenderScene::address(b, std::to_string(i * 10 + j).c_str());
            if ((i + j) % 3 == 0) b.Height = 6;
            s.add(b);
        }
    for (int i = 0; i < 4; ++i) {
        auto street =
            RenderScene::line({{0, 15.0f + i * 90}, {450, 40.0f + i * 90}}, 6, 0xFFFFFF, 1);
        street.Brush.Color = 0x808080;
        RenderScene::border(street);
        s.add(street);
    }
    s.add(RenderScene::line({{10, 300}, {440, 10}}, 0, 0xFF0000, 2));
    auto label =
        RenderScene::text("\xCB\xE5\xED\xE8\xED\xE0 \xF3\xEB.", 60, 100, 14); // "Ленина ул."
    label.Pen.Color = 0x000000;
    label.Brush.Color = 0xFFFFFF;
    RenderScene::border(label);
    s.add(label);
}

QImage fullRedrawAt(bool aa, float x, float y) {
    RenderScene s(false, 240, 180);
    buildDistrict(s);
    render::ApplyAntiAliasing(s.options(), aa ? 2 : 0);
    s.at(200, x, y);
    s.draw();
    return s.renderer().BackBuffer().copy();
}

TEST(StripRedraw, EqualsAFullRedrawOfTheMovedViewInEveryDirection) {
    struct Move {
        map::TScrollDirection direction;
        int dx, dy;
        float wx, wy; // the view's move in world units (k = 2)
    };
    using enum map::TScrollDirection;
    const Move moves[] = {
        {Left, 10, 0, -5, 0},     {Up, 0, 14, 0, -7},        {Right, 12, 0, 6, 0},
        {Down, 0, 8, 0, 4},       {LeftUp, 6, 10, -3, -5},   {RightUp, 20, 4, 10, -2},
        {RightDown, 8, 16, 4, 8}, {LeftDown, 30, 2, -15, 1},
    };
    for (const bool aa : {false, true}) {
        for (const Move& m : moves) {
            RenderScene s(false, 240, 180);
            buildDistrict(s);
            render::ApplyAntiAliasing(s.options(), aa ? 2 : 0);
            s.at(200, 40, 30);
            s.draw();
            const std::vector<int> found = {1, 7, 12}; // bordered blocks across the edges
            s.renderer().SetFoundObjects(found);
            s.renderer().BlinkTick();
            ASSERT_TRUE(s.renderer().ScrollByPixels(m.direction, m.dx, m.dy));
            EXPECT_FALSE(s.renderer().Dirty());

            RenderScene f(false, 240, 180);
            buildDistrict(f);
            render::ApplyAntiAliasing(f.options(), aa ? 2 : 0);
            f.at(200, 40 + m.wx, 30 + m.wy);
            f.draw();
            f.renderer().SetFoundObjects(found);
            f.renderer().BlinkTick();
            const QImage& got = s.renderer().BackBuffer();
            const QImage& want = f.renderer().BackBuffer();
            int differing = 0;
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x)
                    differing += got.pixel(x, y) != want.pixel(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0)
                << "direction " << static_cast<int>(m.direction) << (aa ? " with smoothing" : "");
        }
    }
}

TEST(StripRedraw, AScrollOfAWholeViewOrMoreRedrawsInFull) {
    RenderScene s(false, 240, 180);
    buildDistrict(s);
    s.at(200, 40, 30);
    s.draw();
    int fills = 0;
    s.renderer().Events.OnBeforeRisovan = [&](render::TDrawObject&) { ++fills; };
    ASSERT_TRUE(s.renderer().ScrollByPixels(map::TScrollDirection::Right, 240, 0));
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(s.renderer().BackBuffer(), fullRedrawAt(false, 160, 30));
}

TEST(StripRedraw, LockedScrollRefusesToLeaveTheMapByMoreThanAThird) {
    RenderScene s(false, 240, 180);
    s.add(RenderScene::rect(0, 0, 400, 300));
    s.options().LockScrollOutMap = true;
    s.at(200, 0, 0); // view 120 × 90 world units; a third of its width is 40
    s.draw();
    s.view.View().ComputeExtents(s.view.Map().Objects);
    EXPECT_TRUE(s.renderer().ScrollByPixels(map::TScrollDirection::Left, 80,
                                            0)); // left edge to −40: allowed
    EXPECT_FALSE(s.renderer().ScrollByPixels(map::TScrollDirection::Left, 2, 0)); // −41: refused
    EXPECT_FLOAT_EQ(s.view.View().XWind(), -40);
}

// Golden pictures: the expectation is drawn independently, straight with QPainter fills.
TEST(Golden, AxisParallelBlocksWithoutSmoothingMatchExactly) {
    RenderScene s(false, 100, 80);
    s.renderer().SetBackgroundColor(0xFFFFFF);
    auto a = RenderScene::rect(10, 10, 40, 30, 0, render::MakeColor(200, 100, 40));
    a.Pen.Style = render::psClear;
    s.add(a);
    auto b = RenderScene::rect(50, 20, 90, 70, 1, render::MakeColor(20, 20, 160));
    b.Pen.Style = render::psClear;
    s.add(b);
    s.draw();
    QImage want(100, 80, QImage::Format_RGB32);
    want.fill(Qt::white);
    QPainter p(&want);
    p.fillRect(QRect(10, 10, 30, 20), QColor(200, 100, 40));
    p.fillRect(QRect(50, 20, 40, 50), QColor(20, 20, 160));
    p.end();
    // Tolerance: none inside the shapes; the right and bottom edge rows may differ by the
    // one-pixel edge rule of polygon filling.
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            if (s.renderer().BackBuffer().pixel(x, y) != want.pixel(x, y)) ++differing;
    EXPECT_LE(differing, 30 + 20 + 40 + 50 + 2);
    EXPECT_EQ(s.renderer().BackBuffer().pixelColor(25, 20), QColor(200, 100, 40));
    EXPECT_EQ(s.renderer().BackBuffer().pixelColor(70, 45), QColor(20, 20, 160));
}

std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

TEST(Golden, PlainModeNeverBlendsWhileFullSmoothingDoes) {
    for (const int aa : {0, 1, 2}) {
        RenderScene s(false, 160, 100);
        s.renderer().SetBackgroundColor(0xFFFFFF);
        s.add(RenderScene::line({{5, 90}, {150, 10}}, 3, 0x000000));
        auto t = RenderScene::text("\xC4\xEE\xEC 5", 20, 20, 24); // "Дом 5"
        t.Pen.Color = 0x000000;
        t.Brush.Style = render::bsClear;
        s.add(t);
        render::ApplyAntiAliasing(s.options(), aa);
        s.draw();
        const auto colours = coloursOf(s.renderer().BackBuffer());
        // Tolerance: mode 0 draws black and white only; the smoothed modes blend.
        if (aa == 0)
            EXPECT_EQ(colours.size(), 2u);
        else
            EXPECT_GT(colours.size(), 4u) << aa;
    }
}

TEST(Golden, OutlinesReachingFarOffTheCanvasLookAsIfDrawnWhole) {
    // Segments far outside are left out of the stroke; the reference draws the same outline
    // on a canvas large enough to hold all of it and crops the window. Tolerance: exact
    // without smoothing, each channel within 8 with it.
    const QPoint outline[] = {{-900, 20}, {60, 20}, {60, -800}, {75, -800},
                              {75, 70},   {30, 90}, {-900, 90}};
    for (const bool aa : {false, true}) {
        for (const std::uint8_t style : {render::psSolid, render::psDash}) {
            auto draw = [&](QImage& image, QPoint shift) {
                image.fill(Qt::white);
                render::TQtDrawObject dc;
                dc.SetMode(aa);
                dc.SetSmoothing(aa ? map::orxSmoothingModeHighQuality : map::orxSmoothingModeNone);
                dc.Bind(&image);
                dc.Pen = render::TCanvasPen{0x000000, 3, style};
                dc.Brush = render::TCanvasBrush{0x80C080, render::bsSolid, nullptr};
                std::vector<QPoint> pts;
                for (const QPoint& p : outline)
                    pts.push_back(p + shift);
                dc.Polygon(pts);
                dc.Unbind();
            };
            QImage window(100, 100, QImage::Format_ARGB32_Premultiplied);
            QImage whole(1200, 1000, QImage::Format_ARGB32_Premultiplied);
            draw(window, QPoint());
            draw(whole, QPoint(1000, 850));
            const QImage crop = whole.copy(1000, 850, 100, 100);
            int worst = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    const QColor a = window.pixelColor(x, y), b = crop.pixelColor(x, y);
                    worst =
                        std::max({worst, std::abs(a.red() - b.red()),
                                  std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                }
            EXPECT_LE(worst, aa ? 8 : 0) << (aa ? "smoothed" : "plain") << " style " << int(style);
        }
    }
}

TEST(Golden, WideLinesCutAtTheCanvasDrawAsTheWholeLine) {
    // Wide lines crossing the view from far away are cut where they leave the pen's reach;
    // the piece must draw as that stretch of the whole line. The reference draws the whole
    // line on a canvas that holds it. Tolerance: none for solid lines; dashed ones carry their
    // phase into the piece as a fractional offset, and may differ by two levels at a few
    // pixels.
    const std::vector<std::vector<QPoint>> lines = {
        {{-900, -510}, {930, 543}},          // steep diagonal through the view
        {{-850, 37}, {40, 41}, {970, -433}}, // a join inside, far ends outside
        {{57, -950}, {61, 960}},             // almost vertical
    };
    for (const std::uint8_t style : {render::psSolid, render::psDash}) {
        for (const auto& line : lines) {
            auto draw = [&](QImage& image, QPoint shift) {
                image.fill(Qt::white);
                render::TQtDrawObject dc;
                dc.SetMode(true);
                dc.SetSmoothing(map::orxSmoothingModeHighQuality);
                dc.Bind(&image);
                dc.Pen = render::TCanvasPen{0x203040, 7, style};
                std::vector<QPoint> pts;
                for (const QPoint& p : line)
                    pts.push_back(p + shift);
                dc.Polyline(pts);
                dc.Unbind();
            };
            QImage window(120, 100, QImage::Format_ARGB32_Premultiplied);
            QImage whole(2000, 2000, QImage::Format_ARGB32_Premultiplied);
            draw(window, QPoint());
            draw(whole, QPoint(1000, 1000));
            const QImage crop = whole.copy(1000, 1000, 120, 100);
            int differing = 0, worst = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 120; ++x) {
                    const QColor a = window.pixelColor(x, y), b = crop.pixelColor(x, y);
                    const int d =
                        std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
                    differing += d > 0 ? 1 : 0;
                    worst = std::max(worst, d);
                }
            const bool solid = style == render::psSolid;
            EXPECT_LE(differing, solid ? 0 : 20)
                << "worst " << worst << " line from " << line.front().x() << "," << line.front().y()
                << " style " << int(style);
        }
    }
}

TEST(Golden, FontsOfTheSameSizeButAnotherFaceAreNotConfused) {
    // The adapter caches fonts by their whole description: a second face at the same height
    // must not reuse the first one's font.
    auto drawWith = [](const char* face, render::TQtDrawObject& dc, QImage& image) {
        image.fill(Qt::white);
        dc.Bind(&image);
        dc.TextFace = face;
        dc.TextHeight = 30;
        dc.TextColor = render::clBlack;
        dc.Brush.Style = render::bsClear;
        dc.Text(2, 2, false, "Wakf", 0);
        dc.Unbind();
    };
    render::TQtDrawObject dc;
    QImage sans(120, 40, QImage::Format_RGB32), serif(120, 40, QImage::Format_RGB32),
        sansAgain(120, 40, QImage::Format_RGB32);
    drawWith("Arial Cyr", dc, sans);
    drawWith("Times New Roman Cyr", dc, serif);
    drawWith("Arial Cyr", dc, sansAgain);
    EXPECT_NE(sans, serif);
    EXPECT_EQ(sans, sansAgain);
}

} // namespace
} // namespace kalvor::test

namespace kalvor::test {
namespace {

// Axis-parallel blocks without outlines, drawn at a device pixel ratio.
QImage blocksAt(double ratio, int aa, float x = 0) {
    RenderScene s(false, 100, 80);
    s.renderer().SetDevicePixelRatio(ratio);
    s.renderer().SetBackgroundColor(0xFFFFFF);
    const struct {
        float x1, y1, x2, y2;
        render::TColor colour;
    } blocks[] = {{10, 10, 40, 30, render::MakeColor(200, 100, 40)},
                  {50, 20, 90, 70, render::MakeColor(20, 20, 160)},
                  {30, 25, 60, 50, render::MakeColor(40, 160, 40)}};
    for (const auto& b : blocks) {
        auto o = RenderScene::rect(b.x1, b.y1, b.x2, b.y2, 0, b.colour);
        o.Pen.Style = render::psClear;
        s.add(o);
    }
    render::ApplyAntiAliasing(s.options(), aa);
    s.at(100, x, 0);
    s.draw();
    if (x != 0) return s.renderer().BackBuffer().copy();
    // A scroll at this ratio keeps the kept pixels and draws the strip.
    EXPECT_TRUE(s.renderer().ScrollByPixels(map::TScrollDirection::Right, 7, 0));
    return s.renderer().BackBuffer().copy();
}

TEST(DevicePixelRatio, ATwiceFinerBufferIsTheUpscaledPictureForAxisParallelShapes) {
    // Tolerance: none. Blocks on whole logical pixels cover whole device pixels at either
    // ratio, smoothed or not.
    for (const int aa : {0, 2}) {
        const QImage one = blocksAt(1, aa), two = blocksAt(2, aa);
        ASSERT_EQ(two.size(), QSize(200, 160));
        EXPECT_EQ(two.devicePixelRatio(), 2.0);
        QImage upscaled = one.scaled(200, 160, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        upscaled.setDevicePixelRatio(2);
        EXPECT_EQ(two.convertToFormat(QImage::Format_RGB32),
                  upscaled.convertToFormat(QImage::Format_RGB32))
            << "smoothing " << aa;
        // The scrolled picture equals one drawn afresh at the moved view.
        EXPECT_EQ(two, blocksAt(2, aa, 7)) << "smoothing " << aa;
    }
}

} // namespace
} // namespace kalvor::test

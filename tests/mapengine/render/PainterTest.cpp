// SPDX-License-Identifier: MIT
// The per-object painter through the recording adapter: texts, house numbers, raised blocks,
// curves, line styles, notes, pictures and vertex markers.
#include "RenderScene.h"

#include "mapengine/render/ObjectPainter.h"
#include "mapengine/render/PictureDecoder.h"
#include "mapengine/render/PointConversion.h"
#include "mapengine/render/View3D.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvor::test {
namespace {

using render::TDrawOp;

TEST(DevicePoints, AnyFileCoordinateRoundsToADefinedPixel) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Halves round to even (2.5 → 2, 3.5 → 4, −0.5 → 0), NaN gives 0, and values beyond int clamp
    // to its limits, so 2147483646.6 rounds to 2147483647.
    const struct {
        double v;
        int px;
    } table[] = {{2.5, 2},      {3.5, 4},      {-0.5, 0},           {std::nan(""), 0},
                 {1e300, most}, {-inf, least}, {2147483646.6, most}};
    for (const auto& row : table)
        EXPECT_EQ(render::RoundPx(row.v), row.px) << row.v;
    const render::TViewParams view;
    // A NaN x maps to 0 and an infinite y to kDeviceLimit.
    EXPECT_EQ(render::ToDevice(view, std::nan(""), inf), QPoint(0, render::kDeviceLimit));
}

// Height 4 at scale 100 is 4 pixels and at 125 is 5 (4 × 1.25); texts under 5 pixels are not
// drawn.
TEST(Texts, AreDrawnFromFivePixelsAndPickTheirFace) {
    struct Case {
        double scale;
        std::uint8_t fontIndex;
        bool drawn;
        const char* face;
    } cases[] = {
        {100, 0, false, ""},                   // 4 px
        {125, 0, true, "Arial Cyr"},           // 5 px
        {125, 1, true, "Times New Roman Cyr"}, // only index 1 selects the second face
        {125, 2, true, "Arial Cyr"},
    };
    for (const Case& c : cases) {
        RenderScene s;
        s.at(c.scale);
        s.add(RenderScene::text("Abc", 10, 10, 4, c.fontIndex));
        s.draw();
        const auto texts = s.calls(TDrawOp::Text);
        ASSERT_EQ(texts.size(), c.drawn ? 1u : 0u) << c.scale;
        if (c.drawn) {
            EXPECT_EQ(texts[0].Face, c.face);
            EXPECT_EQ(texts[0].TextHeight, 5);
        }
    }
}

TEST(Texts, FarLargerThanTheViewAreSkipped) {
    RenderScene s;
    // At the default scale the 100-high text is 100 pixels and drawn, while the 100000-high one is
    // skipped.
    s.add(RenderScene::text("Abc", 10, 10, 100000));
    s.add(RenderScene::text("Abc", 10, 10, 100));
    s.draw();
    const auto texts = s.calls(TDrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].TextHeight, 100);
}

TEST(Texts, BorderedTextGetsAHaloInsteadOfABox) {
    RenderScene s;
    auto t = RenderScene::text("Abc", 10, 10, 12);
    t.Pen.Color = 0x0000FF;
    t.Brush.Color = 0xFFFFFF;
    RenderScene::border(t);
    s.add(t);
    s.draw();
    const auto texts = s.calls(TDrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    // With a border the text gets a halo, a bsCross brush and the pen's colour as text colour.
    EXPECT_TRUE(texts[0].Halo);
    EXPECT_EQ(texts[0].Brush.Style, render::bsCross);
    EXPECT_EQ(texts[0].TextColor, 0x0000FFu);
}

// House numbers on, with threshold 100 and no border.
struct NumberScene : RenderScene {
    NumberScene() {
        options().mpNumberDom = true;
        options().MinScaleAddress = 100;
        options().mpNumberDomBorder = false;
    }
};

TEST(HouseNumbers, ShowOnlyAboveTheThresholdAndJoinBothHouses) {
    // Numbers appear only above MinScaleAddress: 100 shows none, 100.5 shows one.
    for (const double scale : {100.0, 100.5}) {
        NumberScene s;
        s.at(scale);
        auto b = RenderScene::rect(10, 10, 60, 40, 0, render::MakeColor(200, 40, 40));
        RenderScene::address(b, "12", "3");
        s.add(b);
        s.draw();
        const auto texts = s.calls(TDrawOp::Text);
        ASSERT_EQ(texts.size(), scale > 100 ? 1u : 0u) << scale;
        if (!texts.empty()) {
            // The two house parts are joined with a slash.
            EXPECT_EQ(texts[0].Text, "12/3");
            EXPECT_EQ(texts[0].TextColor, render::clBlack);
        }
    }
    // The colour follows the building's fill: red and green fills give black numbers, the greyish
    // blue (120, 120, 149) gives white.
    EXPECT_EQ(render::HouseNumberColor(render::MakeColor(200, 40, 40)), render::clBlack);
    EXPECT_EQ(render::HouseNumberColor(render::MakeColor(120, 120, 149)), render::clWhite);
    EXPECT_EQ(render::HouseNumberColor(render::MakeColor(0, 150, 0)), render::clBlack);
    map::TORXMapAddress one;
    one.House = "12";
    // With only House set, the text is the house alone.
    EXPECT_EQ(render::HouseNumberText(one), "12");
}

TEST(HouseNumbers, SitOnAnInteriorPointOfAnLShapedBuilding) {
    NumberScene s;
    s.at(200);
    // An L: the box centre (35, 35) lies in the cut-out upper-right part.
    auto b = RenderScene::polygon({{0, 0}, {20, 0}, {20, 50}, {70, 50}, {70, 70}, {0, 70}});
    RenderScene::address(b, "7");
    s.add(b);
    s.draw();
    const auto texts = s.calls(TDrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    // Grid of 10-unit steps; the inside point nearest to the box centre (35, 35) is (20, 30)
    // (tied with (20, 40), which comes later in row order): device (40, 60) at k = 2.
    const QPoint at = texts[0].Points[0];
    const int h = texts[0].TextHeight;
    // The text's width is estimated as 0.6 × height per character and the text is centred on the
    // chosen point.
    const int w = static_cast<int>(std::lround(texts[0].Text.size() * h * 0.6));
    EXPECT_EQ(at.x(), render::RoundPx(40 - w / 2.0));
    EXPECT_EQ(at.y(), render::RoundPx(60 - h / 2.0));
}

TEST(HouseNumbers, RideOnTheRoofOfARaisedBlock) {
    NumberScene s;
    s.options().View3D = true;
    // At 90 degrees the roof sits straight above the footprint.
    s.options().View3DAngle = 90;
    s.options().MinScale3D = 50;
    s.at(100.5);
    auto flat = RenderScene::rect(20, 100, 60, 140);
    RenderScene::address(flat, "5");
    auto raised = flat;
    raised.Height = 10;
    s.add(flat);
    s.add(raised);
    s.draw();
    const auto texts = s.calls(TDrawOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The raised block's number rides on the roof: same x, 10 pixels higher for Height 10.
    EXPECT_EQ(texts[1].Points[0].y(), texts[0].Points[0].y() - 10);
    EXPECT_EQ(texts[1].Points[0].x(), texts[0].Points[0].x());
}

struct BlockScene : RenderScene {
    BlockScene() {
        options().View3D = true;
        options().View3DAngle = 90;
        options().MinScale3D = 50;
    }
};

TEST(Blocks, RaiseTheRoofAndDrawDarkerWallsFarToNear) {
    BlockScene s;
    auto b = RenderScene::rect(50, 50, 90, 90, 0, render::MakeColor(200, 100, 40));
    b.Height = 10;
    s.add(b);
    s.draw();
    const auto polys = s.calls(TDrawOp::Polygon);
    ASSERT_EQ(polys.size(), 5u); // four walls and the roof
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(polys[i].Brush.Color, render::MakeColor(150, 75, 30));
    const auto& roof = polys[4];
    EXPECT_EQ(roof.Brush.Color, render::MakeColor(200, 100, 40));
    // The roof is the footprint lifted by Height: y 50 becomes 40.
    EXPECT_EQ(roof.Points.front(), QPoint(50, 40));
    // The wall facing down the screen is the nearest: drawn last, over the others.
    const auto& front = polys[3].Points;
    // The front wall's last two points stay on the footprint's bottom edge, y 90.
    EXPECT_EQ(front[2].y(), 90);
    EXPECT_EQ(front[3].y(), 90);
}

TEST(Blocks, FartherUpTheScreenIsDrawnFirst) {
    BlockScene s;
    auto near = RenderScene::rect(10, 120, 40, 150, 0, 1);
    auto far = RenderScene::rect(10, 20, 40, 50, 0, 2);
    near.Height = far.Height = 5;
    s.add(near);
    s.add(far);
    s.draw();
    const auto polys = s.calls(TDrawOp::Polygon);
    // Each block is five polygons; the far block comes first, its roof at index 4, and the near
    // block's roof comes last at 9.
    ASSERT_EQ(polys.size(), 10u);
    EXPECT_EQ(polys[4].Brush.Color, 2u); // roof of the far block first
    EXPECT_EQ(polys[9].Brush.Color, 1u);
}

TEST(Blocks, StayFlatBelowTheMinimumScaleOrWithTooManyPoints) {
    {
        BlockScene s;
        // Scale 49 is below MinScale3D 50: one flat polygon and nothing in the raised list.
        s.at(49);
        auto b = RenderScene::rect(50, 50, 90, 90);
        b.Height = 10;
        s.add(b);
        s.draw();
        EXPECT_EQ(s.calls(TDrawOp::Polygon).size(), 1u);
        EXPECT_TRUE(s.renderer().RaisedList(0).empty());
    }
    {
        BlockScene s;
        std::vector<map::TMapPoint> ring;
        for (int i = 0; i < 501; ++i)
            ring.push_back({static_cast<float>(100 + 50 * std::cos(i * 2 * M_PI / 501)),
                            static_cast<float>(100 + 50 * std::sin(i * 2 * M_PI / 501))});
        auto b = RenderScene::polygon(ring);
        b.Height = 10;
        // Thinning keeps all 501 points at this scale, so only the point count keeps the block
        // flat.
        s.at(400); // thinning keeps every point at this size
        s.add(b);
        s.draw();
        EXPECT_EQ(s.calls(TDrawOp::Polygon).size(), 1u);
    }
}

TEST(Blocks, RoofsOfBlocksStandingBelowTheViewStillShow) {
    BlockScene s;
    // Footprint 5 units below the 200-pixel view, 50 high: its roof reaches into the view.
    auto b = RenderScene::rect(50, 205, 90, 230, 0, 7);
    b.Height = 50;
    s.add(b);
    s.draw();
    const auto polys = s.calls(TDrawOp::Polygon);
    ASSERT_FALSE(polys.empty());
    // The roof's first point is the footprint's (50, 205) lifted by 50.
    EXPECT_EQ(polys.back().Points.front(), QPoint(50, 155));
}

TEST(Blocks, DegenerateWallsTakeTheirMeanPoint) {
    std::vector<render::TWall> walls;
    const QPoint base[3] = {{0, 0}, {10, 0}, {10, 0}}; // a zero-length edge
    // Wall 1 runs from (10, 0) to (10, 0); its four corners (10, 0), (10, 0), (10, −10), (10, −10)
    // average to (10, −5).
    render::BuildWalls(base, QPoint(0, -10), walls);
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_DOUBLE_EQ(walls[1].CentreX, 10);
    EXPECT_DOUBLE_EQ(walls[1].CentreY, -5);
    EXPECT_DOUBLE_EQ(walls[0].CentreX, 5); // an ordinary wall: where its diagonals cross
    EXPECT_DOUBLE_EQ(walls[0].CentreY, -5);
}

TEST(Curves, EllipseIsOneClosedBezierOfThirteenPoints) {
    RenderScene s;
    map::TORXMapObjectMem e;
    e.SetPoints(map::cEllipse, {{20, 20}, {120, 20}, {120, 80}, {20, 80}});
    s.add(e);
    s.draw();
    const auto curves = s.calls(TDrawOp::ClosedBezier);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].Points.size(), 13u);
    // The box 20..120 × 20..80 gives 13 points, four cubic arcs of 3 points plus the closing
    // start, beginning and ending at the top middle (70, 20).
    EXPECT_EQ(curves[0].Points.front(), QPoint(70, 20));
    EXPECT_EQ(curves[0].Points.back(), QPoint(70, 20));
    EXPECT_EQ(curves[0].Points[1], QPoint(98, 20)); // 70 + 0.2761 × 100
}

TEST(Lines, RailwayStyleDrawsAWideSolidThenANarrowDashedLine) {
    RenderScene s;
    auto l = RenderScene::line({{10, 10}, {150, 10}}, 0, 0x000080);
    l.Brush.Color = 0xFFFFFF;
    s.add(l);
    // The handler swaps the style to railroad, whatever the object's own pen.
    s.renderer().Events.OnPaintPolyLineEvent = [](const map::TORXMapObjectMem&,
                                                  render::tOrxLine& style, std::vector<QPoint>&) {
        style = render::orxLineRailRoad;
    };
    s.draw();
    const auto lines = s.calls(TDrawOp::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // The wide pass uses the pen colour at width 5 and the narrow dashed one the brush colour at
    // width 3.
    EXPECT_EQ(lines[0].Pen, (render::TCanvasPen{0x000080, 5, render::psSolid}));
    EXPECT_EQ(lines[1].Pen, (render::TCanvasPen{0xFFFFFF, 3, render::psDash}));
}

TEST(Lines, CustomLinesGoPixelByPixelToTheHandlerOnly) {
    RenderScene s;
    auto l = RenderScene::line({{10, 10}, {20, 10}}, 1);
    l.Pen.Flags = 0xFFFFFFFFu;
    s.add(l);
    std::vector<QPoint> pixels;
    s.renderer().Events.OnPixelLineEvent = [&](const map::TORXMapObjectMem&, int x, int y, int n,
                                               double, render::TDrawObject&) {
        // n is the pixel's index within its pass, restarting at 0 for the second pass.
        EXPECT_EQ(n, static_cast<int>(pixels.size() % 10));
        pixels.emplace_back(x, y);
    };
    s.draw();
    EXPECT_TRUE(s.calls(TDrawOp::Polyline).empty());
    // Flags of all ones include the border bit: the line is walked in both passes.
    ASSERT_EQ(pixels.size(), 20u);
    EXPECT_EQ(pixels.front(), QPoint(10, 10));
    EXPECT_EQ(pixels[9], QPoint(19, 10));
}

TEST(Lines, LongOutlinesAreThinnedToPointsMoreThanOnePixelApart) {
    RenderScene s;
    // 41 points 0.5 units apart from x 10 to 30: points closer than the spacing to a kept one are
    // dropped.
    std::vector<map::TMapPoint> pts;
    for (int i = 0; i <= 40; ++i)
        pts.push_back({10.0f + i * 0.5f, 10});
    s.add(RenderScene::line(pts, 1));
    s.draw();
    const auto lines = s.calls(TDrawOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points.size(), 11u); // x = 10, 12, 14 … 30 (2 px apart)
}

TEST(Notes, AMissingIconIsTheErrorSquareCentredOnTheNote) {
    RenderScene s;
    s.add(RenderScene::note(100, 60, "Default", "nothing"));
    s.draw();
    const auto icons = s.calls(TDrawOp::StretchBitmap);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].ImageSize, QSize(32, 32));
    // The 32 × 32 error square sits 16 pixels up and left of the note at (100, 60).
    EXPECT_EQ(icons[0].Points[0], QPoint(84, 44));
    EXPECT_EQ(render::ErrorBitmap().Image.pixelColor(10, 20), QColor(255, 0, 0));
}

TEST(Pictures, WithoutDataDrawTheDashDotPlaceholder) {
    RenderScene s;
    map::TORXMapObjectMem o;
    map::TORXMapPicture p;
    p.Corners = {{{10, 10}, {60, 10}, {60, 40}, {10, 40}}};
    o.SetPicture(p);
    s.add(o);
    s.draw();
    const auto lines = s.calls(TDrawOp::Polyline);
    // The placeholder is the closed outline (5 points) plus the two diagonals, all white dash-dot.
    ASSERT_EQ(lines.size(), 3u); // outline and both diagonals
    EXPECT_EQ(lines[0].Pen, (render::TCanvasPen{render::clWhite, 1, render::psDashDot}));
    EXPECT_EQ(lines[0].Points.size(), 5u);
}

// A small JPEG whose frame header is made to announce width × height.
std::vector<std::uint8_t> jpegAnnouncing(int width, int height, bool progressive) {
    // Returns empty when the writer fails or no SOF0/SOF2 frame header (FF C0 or FF C2) is found.
    QImage source(64, 48, QImage::Format_RGB32);
    source.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(source)) return {};
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    // i + 9 < size keeps the height and width bytes at i + 5 to i + 8 in range.
    for (std::size_t i = 0; i + 9 < data.size(); ++i) {
        if (data[i] != 0xFF || (data[i + 1] != 0xC0 && data[i + 1] != 0xC2)) continue;
        // The frame header holds height then width, each big-endian, after the 2-byte length and
        // the precision byte.
        data[i + 5] = static_cast<std::uint8_t>(height >> 8), data[i + 6] = height & 0xFF;
        data[i + 7] = static_cast<std::uint8_t>(width >> 8), data[i + 8] = width & 0xFF;
        return data;
    }
    return {};
}

TEST(Pictures, JpegsAnnouncingMoreThanTheLimitsAreRefusedUnread) {
    // 30000 × 30000 decodes to more than 4096² pixels even at 1/8; 16000 × 16000 is within
    // the pixel limits but its progressive coefficients need more than libjpeg may take.
    const auto huge = jpegAnnouncing(30000, 30000, false);
    const auto progressive = jpegAnnouncing(16000, 16000, true);
    if (huge.empty() || progressive.empty()) GTEST_SKIP() << "no JPEG writer in this Qt";
    // JpegSize reads the announced size from the frame header without decoding.
    EXPECT_EQ(render::JpegSize(huge), QSize(30000, 30000));
    for (int denominator : {1, 2, 4, 8})
        EXPECT_TRUE(render::DecodeJpeg(huge, denominator).isNull()) << denominator;
    EXPECT_TRUE(render::DecodeJpeg(progressive, 8).isNull());
    // Within every limit the same pictures decode (their data runs short: grey padding).
    EXPECT_EQ(render::DecodeJpeg(jpegAnnouncing(4000, 3000, false), 1).size(), QSize(4000, 3000));
    // Denominator 2 halves each side: 2000 becomes 1000.
    EXPECT_EQ(render::DecodeJpeg(jpegAnnouncing(2000, 2000, true), 2).size(), QSize(1000, 1000));
}

TEST(Pictures, JpegIsDecodedAtTheScaleItIsShownAt) {
    struct {
        double s;
        int denominator;
    } table[] = {{1.0, 1},  {0.51, 1}, {0.5, 2},   {0.3, 2},
                 {0.25, 4}, {0.13, 4}, {0.125, 8}, {0.01, 8}};
    // The denominator is the largest of 1, 2, 4 and 8 whose reduction 1/d is still at least s:
    // 0.51 gives 1, 0.3 gives 2 (1/4 < 0.3), and 8 is the cap.
    for (const auto& row : table)
        EXPECT_EQ(render::JpegScaleDenominator(row.s), row.denominator) << row.s;

    QImage source(64, 48, QImage::Format_RGB32);
    source.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!source.save(&buffer, "JPG")) GTEST_SKIP() << "no JPEG writer in this Qt";
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_EQ(render::JpegSize(data), QSize(64, 48));
    const QImage half = render::DecodeJpeg(data, 2);
    EXPECT_EQ(half.size(), QSize(32, 24));
    EXPECT_NEAR(half.pixelColor(16, 12).green(), 200, 8);
    // 64 × 48 at 1/8 is 8 × 6.
    EXPECT_EQ(render::DecodeJpeg(data, 8).size(), QSize(8, 6));
    // Damaged data: no image, no crash.
    std::vector<std::uint8_t> cut(data.begin(), data.begin() + 40);
    (void)render::DecodeJpeg(cut, 1);
    // Three bytes that are no JPEG give a null image.
    EXPECT_TRUE(render::DecodeJpeg(std::vector<std::uint8_t>{1, 2, 3}, 1).isNull());

    // A picture 64 px wide shown 20 px wide (s ≈ 0.31) is decoded at half size.
    RenderScene s;
    map::TORXMapObjectMem o;
    map::TORXMapPicture p;
    p.Kind = 1;
    p.Corners = {{{10, 10}, {30, 10}, {30, 25}, {10, 25}}};
    p.Data = data;
    o.SetPicture(p);
    s.add(o);
    s.draw();
    // The picture is drawn as a parallelogram from the half-size decode.
    const auto pics = s.calls(TDrawOp::Parallelogram);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].ImageSize, QSize(32, 24));
}

TEST(VertexMarkers, EachVertexInsideTheControlGetsOneMarkerOnLinesAndPolygonsOnly) {
    RenderScene s;
    s.options().ShowPointsObject = true;
    // SizeRect 2 draws each marker from 2 pixels before to 3 after its vertex.
    s.options().SizeRect = 2;
    s.renderer().VertexMarkers = true;
    map::TORXMapObjectMem bordered = RenderScene::rect(10, 10, 50, 40);
    RenderScene::border(bordered); // drawn in two passes, marked in one (XOR twice is nothing)
    s.add(std::move(bordered));
    // The line's third vertex at x 300 lies outside the control, and the Bézier curve gets no
    // markers at all.
    s.add(RenderScene::line({{60, 60}, {90, 60}, {300, 60}}, 1)); // the last vertex lies outside
    map::TORXMapObjectMem curve;
    curve.SetPoints(map::cBezier, {{0, 100}, {10, 110}, {20, 110}, {30, 100}});
    s.add(std::move(curve));
    s.draw();
    std::vector<QPoint> centres;
    for (const render::TDrawCall& c : s.calls(TDrawOp::XorMarker)) {
        EXPECT_EQ(c.Points[1] - c.Points[0], QPoint(5, 5)); // half-size 2 around the vertex
        EXPECT_EQ(c.Brush.Color, render::clRed);
        EXPECT_EQ(c.Pen.Color, render::clWhite);
        // Points[0] is the vertex minus 2 on each axis, so adding (2, 2) gives the vertex back.
        centres.push_back(c.Points[0] + QPoint(2, 2));
    }
    // The line in the first pass, the bordered polygon in the second.
    EXPECT_EQ(centres,
              (std::vector<QPoint>{{60, 60}, {90, 60}, {10, 10}, {50, 10}, {50, 40}, {10, 40}}));

    // The same scene drawn with markers off records no XorMarker calls.
    s.renderer().VertexMarkers = false; // no line or polygon being drawn
    s.draw();
    EXPECT_TRUE(s.calls(TDrawOp::XorMarker).empty());
}

} // namespace
} // namespace kalvor::test

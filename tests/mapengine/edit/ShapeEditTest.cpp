// SPDX-License-Identifier: MIT
// Transforms, point operations and the natural size of pictures, on single records.
#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/edit/Transforms.h"
#include "mapengine/model/Quad.h"
#include "mapengine/model/TextMeasurer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kalvor::map {
namespace {

// Measures text for ComputeQuad, so text records get a quad.
const TApproxTextMeasurer measurer;

// A "label" text anchored at (x, y), with its angle in tenths of a degree (900 is 90). The quad
// and centre are computed so the transforms have them.
TORXMapObjectMem textAt(float x, float y, std::int32_t angle) {
    TORXMapObjectMem o;
    TORXMapText t;
    t.X = x, t.Y = y, t.Angle = angle, t.Text = "label";
    o.SetText(t);
    ComputeQuad(o, measurer);
    InitCentre(o);
    return o;
}

TEST(Transforms, ATextTurnsOnlyFromATenthOfADegree) {
    TORXMapObjectMem o = textAt(100, 100, 0);
    const TORXMapObjectMem before = o;
    // 0.05 degrees is below a tenth of a degree, so the record is left unchanged.
    RotateRecord(o, 0.05, 0, 0);
    EXPECT_EQ(o, before);
    RotateRecord(o, 90, 100, 100);
    EXPECT_EQ(o.text()->Angle, 900);
    // Directions are in degrees with y growing downward: (-1, 0) is 180 and (1, 1) is 315. Two
    // equal points give 270.
    EXPECT_EQ(Direction({0, 0}, {0, 0}), 270);
    EXPECT_EQ(Direction({0, 0}, {-1, 0}), 180);
    EXPECT_NEAR(Direction({0, 0}, {1, 1}), 315, 1e-9); // y grows downward
}

TEST(Transforms, ScalingByACornerShrinksToTheAnchorAndGrowsPastIt) {
    TORXMapObjectMem o;
    o.SetPoints(cPolygon, {{10, 10}, {30, 10}, {30, 20}, {10, 20}});
    ComputeQuad(o, measurer);
    const TORXMapObjectMem reference = o;
    // Handle 4 (corner 3) dragged onto corner 1: factors 0, everything at the anchor.
    ScaleRecord(reference, o, false, 4, {10, 10});
    for (const TMapPoint& p : o.Points)
        EXPECT_EQ(p, (TMapPoint{10, 10}));
    // Beyond corner 1 the object grows again to the right and below.
    o = reference;
    // The factors here are |0 - 10| / 20 = 0.5 and |0 - 10| / 10 = 1, so corner (30, 20) goes to
    // (20, 20).
    ScaleRecord(reference, o, false, 4, {0, 0});
    EXPECT_EQ(o.Points[2], (TMapPoint{20, 20}));
    EXPECT_EQ(o.Quad[2], (TMapPoint{20, 20}));
    EXPECT_EQ(o.Quad[0], (TMapPoint{10, 10})); // the anchor corner stays
    // Keeping the ratio takes the smaller factor.
    o = reference;
    // The factors are (50 - 10) / 20 = 2 and (40 - 10) / 10 = 3. The smaller one, 2, takes (30,
    // 20) to (50, 30).
    ScaleRecord(reference, o, true, 4, {50, 40}); // factors 2 and 3
    EXPECT_EQ(o.Points[2], (TMapPoint{50, 30}));
}

TEST(PointOperations, SetPastTheEndAppendsAndLocksRefuse) {
    TORXMapObjectMem line;
    line.SetPoints(cLine, {{0, 0}, {1, 0}, {2, 0}});
    // Index 10 is beyond the three points, so the new point is appended and Count becomes 4.
    EXPECT_TRUE(SetPoint(line, 10, 5, 5, false));
    EXPECT_EQ(line.Count, 4);
    EXPECT_EQ(line.Points.back(), (TMapPoint{5, 5}));
    EXPECT_TRUE(InsertPoint(line, 0, -1, 0, false));
    EXPECT_EQ(line.Points.front(), (TMapPoint{-1, 0}));
    // The insert above made Count 5, so index 6 is past it and refused.
    EXPECT_FALSE(InsertPoint(line, 6, 0, 0, false)); // past Count
    line.Locked = 1;
    EXPECT_FALSE(SetPoint(line, 0, 9, 9, true));
    EXPECT_TRUE(SetPoint(line, 0, 9, 9, false)); // the lock counts only under mpLocked
    line.Locked = 0;
    // The five deletions empty the line, and a sixth deletion fails.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(DeletePoint(line, 0, false));
    EXPECT_EQ(line.Count, 0);
    EXPECT_FALSE(DeletePoint(line, 0, false));

    TORXMapObjectMem text = textAt(3, 4, 0);
    float x = 0, y = 0;
    EXPECT_TRUE(GetPoint(text, 0, x, y));
    EXPECT_EQ(x, 3);
    // A text record has one point, its anchor, so GetPoint at 0 works and inserting or setting
    // index 1 is refused.
    EXPECT_FALSE(InsertPoint(text, 0, 1, 1, false)); // a text has only its anchor
    EXPECT_FALSE(SetPoint(text, 1, 1, 1, false));
}

// A BMP file's first 54 bytes: 14-byte file header and a 40-byte information header.
std::vector<std::uint8_t> bmpHeader(std::int32_t w, std::int32_t h, std::int32_t ppm) {
    std::vector<std::uint8_t> b(54, 0);
    auto put = [&](std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put(2, 54);
    put(10, 54);
    put(14, 40);
    put(18, w);
    put(22, h);
    put(38, ppm);
    put(42, ppm);
    return b;
}

// Answers 64 by 48 for any non-empty JPEG data and nothing for empty data.
class FixedJpeg : public IPictureSizes {
public:
    std::optional<TPixelSize> JpegSize(std::span<const std::uint8_t> d) const override {
        if (d.empty()) return std::nullopt;
        return TPixelSize{64, 48};
    }
};

TEST(PictureSize, FollowsTheStoredSizeAndResolution) {
    struct Row {
        const char* what;
        std::uint8_t kind;
        std::vector<std::uint8_t> data;
        bool changed;
        TMapPoint corner3;
    };
    // Broken headers: one cut to 40 bytes, one whose second magic byte is not 'M', and one with a
    // 12-byte information header.
    auto cut = bmpHeader(300, 200, 11811);
    cut.resize(40);
    auto notBm = bmpHeader(300, 200, 11811);
    notBm[1] = 'X';
    auto smallInfo = bmpHeader(300, 200, 11811);
    smallInfo[14] = 12; // an old core header
    // At 11811 pixels per metre, 300 px is about 25.4 and 200 px about 16.9, which matches the
    // offsets 25 and 17 from (100, 50). Without a resolution, one unit per pixel gives 300 and
    // 200. The negative height counts by its size, and the JPEG's 64 by 48 gives (164, 98).
    const Row rows[] = {
        {"11,811 ppm", 0, bmpHeader(300, 200, 11811), true, {125, 67}},
        {"no resolution", 0, bmpHeader(300, 200, 0), true, {400, 250}},
        {"top-down", 0, bmpHeader(300, -200, 0), true, {400, 250}},
        {"cut", 0, cut, false, {0, 0}},
        {"not BM", 0, notBm, false, {0, 0}},
        {"core header", 0, smallInfo, false, {0, 0}},
        {"no width", 0, bmpHeader(0, 200, 0), false, {0, 0}},
        {"JPEG", 1, {0xFF, 0xD8}, true, {164, 98}},
        {"unknown JPEG", 1, {}, false, {0, 0}},
        {"other kind", 2, bmpHeader(300, 200, 0), false, {0, 0}},
    };
    const FixedJpeg jpeg;
    for (const Row& row : rows) {
        TORXMapPicture p;
        // Corner 0 is fixed. On success, corners 1 and 3 must form an axis-aligned rectangle with
        // corner 2.
        p.Corners[0] = {100, 50};
        p.Kind = row.kind;
        p.Data = row.data;
        EXPECT_EQ(SetNaturalPictureSize(p, &jpeg), row.changed) << row.what;
        EXPECT_EQ(p.Corners[2], row.corner3) << row.what;
        if (row.changed) {
            EXPECT_EQ(p.Corners[1], (TMapPoint{row.corner3.X, 50})) << row.what;
            EXPECT_EQ(p.Corners[3], (TMapPoint{100, row.corner3.Y})) << row.what;
        }
    }
}

} // namespace
} // namespace kalvor::map

// SPDX-License-Identifier: MIT
// The mini-map's picture: the whole map fitted into it, the frame of the view, and the map's
// own drawing state never touched.
#include "mapengine/render/PreviewImage.h"
#include "RenderScene.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kalvor::test {
namespace {

// Blocks spanning the extent (0, 0)–(400, 200).
struct PreviewScene {
    // Two 100 x 100 blocks at opposite corners of the extent are drawn once into a 400 x 300
    // non-recording scene, so the view has a picture before any preview is made.
    PreviewScene() {
        scene.add(RenderScene::rect(0, 0, 100, 100, 0, 0x0000FF));
        scene.add(RenderScene::rect(300, 100, 400, 200, 0, 0xFF0000));
        scene.draw();
    }
    RenderScene scene{false, 400, 300};
    render::TPreviewImage preview;
};

// The smaller ratio, 150 / 200 = 0.75 versus 200 / 400 = 0.5, wins, giving scale 50. The 400 x 200
// extent then fills 200 x 100, centred vertically with a 25 px margin.
TEST(PreviewImage, FitsTheExtentAndPutsTheFrameWhereTheViewIs) {
    PreviewScene s;
    ASSERT_TRUE(s.preview.MakeBase(s.scene.view, QSize(200, 150)));
    EXPECT_DOUBLE_EQ(s.preview.Scale(), 50); // min(200 / 400, 150 / 200) × 100
    EXPECT_EQ(s.preview.Base().size(), QSize(200, 150));
    const map::TMapPoint middle = s.preview.ToWorld(QPointF(100, 75));
    EXPECT_FLOAT_EQ(middle.X, 200);
    EXPECT_FLOAT_EQ(middle.Y, 100);
    // With that 25 px margin, world (100, 50)–(300, 150) becomes 0.5 × coordinates plus (0, 25),
    // i.e. (50, 50)–(150, 100).
    const QRectF frame = s.preview.ToPreview({100, 50, 300, 150});
    EXPECT_DOUBLE_EQ(frame.left(), 50);
    EXPECT_DOUBLE_EQ(frame.top(), 50);
    EXPECT_DOUBLE_EQ(frame.right(), 150);
    EXPECT_DOUBLE_EQ(frame.bottom(), 100);
    // The blocks land where the extent puts them: red top-left, blue bottom-right.
    EXPECT_EQ(QColor(s.preview.Base().pixel(25, 50)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(s.preview.Base().pixel(175, 100)), QColor(0, 0, 255));
    // Compose draws the view frame onto a copy of the base. A pixel far from the frame, such as
    // (190, 140), stays equal to the base.
    const QImage framed = s.preview.Compose({100, 50, 300, 150});
    EXPECT_EQ(QColor(framed.pixel(50, 75)), QColor(Qt::white));  // the frame's middle line
    EXPECT_EQ(QColor(framed.pixel(100, 20)), QColor(Qt::black)); // beside the cross-hair
    EXPECT_EQ(framed.pixel(190, 140), s.preview.Base().pixel(190, 140));
}

// The preview's own filter refuses the 0x0000FF block, so its area in the base stops showing red
// while the other block still shows.
TEST(PreviewImage, LeavesOutWhatItsFilterRefuses) {
    PreviewScene s;
    s.preview.OnFilteredObject = [](const map::TORXMapObjectMem& o, bool& visible) {
        visible = o.Brush.Color != 0x0000FF;
    };
    ASSERT_TRUE(s.preview.MakeBase(s.scene.view, QSize(200, 150)));
    EXPECT_NE(QColor(s.preview.Base().pixel(25, 50)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(s.preview.Base().pixel(175, 100)), QColor(0, 0, 255));
}

// MakeBase must leave the scene's options, view rectangle and back buffer as they were, after
// success and when OnPaintObject throws mid-draw. The failed call keeps the previous base and
// still reports that a base is needed for the new size.
TEST(PreviewImage, TheMapsOptionsAndPictureStayAsTheyWereEvenWhenDrawingThrows) {
    PreviewScene s;
    map::tOrxMapOptions& o = s.scene.options();
    o.View3D = true;
    o.mpNumberDom = true;
    o.ShowPointsObject = true;
    o.ObjectView = 4;
    s.scene.draw();
    const map::TWorldRect view = s.scene.view.View().ViewRect();
    const QImage buffer = s.scene.view.BackBuffer().copy();
    s.preview.ObjectView = 1;
    ASSERT_TRUE(s.preview.MakeBase(s.scene.view, QSize(100, 100)));
    const QImage first = s.preview.Base();
    s.scene.renderer().Events.OnPaintObject = [](const map::TORXMapObjectMem&, std::uint8_t&,
                                                 render::TCanvasPen&, render::TCanvasBrush&) {
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(s.preview.MakeBase(s.scene.view, QSize(120, 100)), std::runtime_error);
    EXPECT_TRUE(o.View3D);
    EXPECT_TRUE(o.mpNumberDom);
    EXPECT_TRUE(o.ShowPointsObject);
    EXPECT_EQ(o.ObjectView, 4);
    EXPECT_EQ(o.MinScaleIcon, 1.0);
    EXPECT_EQ(s.scene.view.View().ViewRect(), view);
    EXPECT_EQ(s.scene.view.BackBuffer(), buffer);
    EXPECT_EQ(s.preview.Base(), first); // the previous picture stays
    EXPECT_TRUE(s.preview.NeedsBase(QSize(120, 100)));
}

// An empty map's extent has neither width nor height, so MakeBase refuses and the base stays a
// null image.
TEST(PreviewImage, AMapWithoutWidthOrHeightMakesNoPicture) {
    RenderScene scene(false, 100, 100); // an empty map: its extent is a point
    scene.draw();
    render::TPreviewImage preview;
    EXPECT_FALSE(preview.MakeBase(scene.view, QSize(50, 50)));
    EXPECT_TRUE(preview.Base().isNull());
}

} // namespace
} // namespace kalvor::test

// SPDX-License-Identifier: MIT
// The drawing instruments driven as a user drives them: what each builds, when it finishes,
// the picture files it takes and refuses, the vertex markers, and a save and reload.
#include "mapengine/instruments/DrawingTools.h"
#include "mapengine/instruments/PictureKind.h"
#include "InstrumentScene.h"
#include "TempDir.h"
#include "mapengine/model/ObjectShape.h"
#include "mapengine/model/Stream.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace kalvor::test {
namespace {

using namespace instruments;
using map::TMapPoint;

// Stands in for the editor's message sink and keeps every error text, so a test can check that a
// refused picture raised exactly one message or that nothing raised any.
struct Messages final : map::IEditMessages {
    void EditError(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// The instrument scene with the drawing tools over its map control. Free ground for drawing
// lies right of x = 260 above y = 140 (world units; one pixel each).
struct DrawingScene : InstrumentScene {
    // The base scene holds three objects, so each finished drawing takes the count from 3 to 4.
    // Every ID passed to OnAfterCreateObject is recorded, which lets tests count one creation
    // event per finished object.
    DrawingScene() {
        editor().Messages = &messages;
        drawing.OnAfterCreateObject = [this](map::TORXMapObjectMem& o) { created.push_back(o.ID); };
    }
    map::TMapEditor& editor() { return scene.view.Editor(); }
    const map::TOrxMapList& objects() { return scene.view.Map().Objects; }
    const map::TORXMapObjectMem& last() { return objects().back(); }
    // Goes through px, so world points map to pixels one to one, as the scene comment above
    // states.
    void pressAt(TMapPoint p, TMouseButton b = mbLeft) { press(px(p.X, p.Y), b); }
    void moveTo(TMapPoint p) { move(px(p.X, p.Y)); }
    // Presses at each point with a move there first, as a mouse does.
    void clicks(std::initializer_list<TMapPoint> points) {
        // Each point gets a move, a press and a release, so the instrument sees the pointer arrive
        // before the button goes down.
        for (TMapPoint p : points) {
            moveTo(p);
            pressAt(p);
            release(px(p.X, p.Y));
        }
    }

    // Declared after the base, so tools and scene.view already exist when the drawing tools bind
    // to them. messages is used only in the constructor body, which runs after every member is
    // built.
    TDrawingTools drawing{tools, scene.view.Editor(), scene.view.Lookup(), scene.view.Options()};
    Messages messages;
    // Holds the IDs in the order their creation events arrive.
    std::vector<std::uint32_t> created; // OnAfterCreateObject
};

// All three points lie in the free ground described above, so no press lands on or beside an
// existing object.
constexpr TMapPoint A{300, 20}, B{380, 30}, C{340, 90};

// Finishing is tried both ways: by a right press and by a double click, as set by CancelAction.
TEST(DrawingTools, OnePressAndTheFinishGiveATwoPointLineAndOneEvent) {
    for (const map::tOrxCancelAction cancel : {map::orxRightButton, map::orxDblClick}) {
        SCOPED_TRACE(cancel);
        DrawingScene s;
        s.scene.options().CancelAction = cancel;
        s.tools.SetInstrument(iPolygon);
        s.pressAt(A);
        s.release(s.px(A.X, A.Y));
        if (cancel == map::orxRightButton)
            s.pressAt(A, mbRight);
        else
            s.tools.DoubleClick(s.px(A.X, A.Y), mbLeft, 0);
        ASSERT_EQ(s.objects().size(), 4u);
        EXPECT_EQ(s.last().ObjType, map::cLine);
        // A single press followed by the finish gives the pressed point twice. The polygon tool
        // then yields a cLine rather than a cPolygon, as the type check above requires.
        EXPECT_EQ(s.last().Points, (std::vector<TMapPoint>{A, A}));
        EXPECT_EQ(s.created, std::vector<std::uint32_t>{s.last().ID});
        EXPECT_FALSE(s.drawing.Drawing());
        // Finishing leaves no selection behind.
        EXPECT_FALSE(s.scene.view.Lookup().SelectedObject);
    }
}

TEST(DrawingTools, LinesAndPolygonsKeepTheClickedPointsAndTakeTheNextId) {
    struct Case {
        TInstrument tool;
        std::uint8_t type;
        bool withMoves; // replayed input may press without moving there first
    };
    for (const Case c : {Case{iPolygon, map::cPolygon, true}, Case{iLine, map::cLine, true},
                         Case{iPolygon, map::cPolygon, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.tool) << " moves " << c.withMoves);
        DrawingScene s;
        // Read before drawing. The new object must take this ID and NextID must grow by one: if
        // NextID is 7, the object gets 7 and NextID becomes 8.
        const std::uint32_t next = static_cast<std::uint32_t>(s.scene.view.Map().Header.NextID);
        s.tools.SetInstrument(c.tool);
        // In both variants the result is A, B, C. The trailing point follows the pointer to C,
        // whether it got there by a move or only by the right press.
        if (c.withMoves) {
            s.clicks({A, B});
            s.moveTo(C);
        } else {
            s.pressAt(A);
            s.pressAt(B);
        }
        EXPECT_TRUE(s.drawing.Drawing());
        s.pressAt(C, mbRight); // the finish adds no point of its own
        ASSERT_EQ(s.objects().size(), 4u);
        EXPECT_EQ(s.last().ObjType, c.type);
        EXPECT_EQ(s.last().Points, (std::vector<TMapPoint>{A, B, C}));
        EXPECT_EQ(s.last().ID, next);
        EXPECT_EQ(s.scene.view.Map().Header.NextID, static_cast<std::int32_t>(next + 1));
        EXPECT_EQ(s.created.size(), 1u);
        // One journal entry for the whole drawing: undo takes the object away.
        ASSERT_EQ(s.editor().Journal().Entries().size(), 1u);
        EXPECT_EQ(s.editor().Journal().Entries()[0].Operation, map::uoCreated);
        // Undoing the single creation entry brings the list back to the scene's three objects.
        EXPECT_TRUE(s.editor().Undo());
        EXPECT_EQ(s.objects().size(), 3u);
    }
}

// The press sets one corner and the drag sets the other. The release does not finish; a further
// press does.
TEST(DrawingTools, RectanglesAndEllipsesFollowTheDragToTheNextPress) {
    for (const auto& [tool, type] :
         {std::pair{iRectangle, map::cPolygon}, {iEllipse, map::cEllipse}}) {
        SCOPED_TRACE(int(tool));
        DrawingScene s;
        s.tools.SetInstrument(tool);
        s.pressAt({300, 10});
        s.moveTo({320, 40});
        s.moveTo({350, 60});
        s.release(s.px(350, 60));
        EXPECT_TRUE(s.drawing.Drawing());
        s.pressAt({350, 60}, mbRight); // either button finishes
        ASSERT_EQ(s.objects().size(), 4u);
        EXPECT_EQ(s.last().ObjType, type);
        // Corners run from the press: (300,10), (350,10), (350,60), (300,60). The centre is their
        // midpoint, (325,35).
        EXPECT_EQ(s.last().Points,
                  (std::vector<TMapPoint>{{300, 10}, {350, 10}, {350, 60}, {300, 60}}));
        EXPECT_FLOAT_EQ(s.last().CentreX, 325);
        EXPECT_FLOAT_EQ(s.last().CentreY, 35);
        EXPECT_EQ(s.created.size(), 1u);
    }
}

TEST(DrawingTools, CurvesGetStraightSegmentsOfAnchorsAndControlPoints) {
    for (const auto& [tool, type] :
         {std::pair{iBezier, map::cBezier}, {iBezierFill, map::cBezierFill}}) {
        SCOPED_TRACE(int(tool));
        DrawingScene s;
        s.tools.SetInstrument(tool);
        // Three anchors with two segments between them give 3 anchors and 4 control points, 7 in
        // all. With no drag, each control point stays on its anchor.
        s.clicks({A, B});
        s.moveTo(C);
        s.pressAt(C, mbRight);
        ASSERT_EQ(s.objects().size(), 4u);
        EXPECT_EQ(s.last().ObjType, type);
        // Anchor A, its control point left at the press, then B's control point and anchor;
        // the second segment likewise from B to C.
        EXPECT_EQ(s.last().Points, (std::vector<TMapPoint>{A, A, B, B, B, C, C}));
        EXPECT_EQ(s.created.size(), 1u);
    }
}

TEST(DrawingTools, ChoosingAnotherInstrumentFinishesTheDrawingButATemporaryToolDoesNot) {
    DrawingScene s;
    s.tools.SetInstrument(iLine);
    s.clicks({A, B});
    // A temporary map drag and its end must leave the drawing open.
    s.tools.BeginTemporary(iDragMap);
    s.tools.EndTemporary();
    EXPECT_TRUE(s.drawing.Drawing());
    s.moveTo(C);
    // Choosing another instrument finishes the drawing, and the pointer's last position C becomes
    // its final point.
    s.tools.SetInstrument(iPick);
    EXPECT_FALSE(s.drawing.Drawing());
    EXPECT_EQ(s.last().Points, (std::vector<TMapPoint>{A, B, C}));
    EXPECT_EQ(s.created.size(), 1u);
    s.pressAt({350, 120}); // the pick tool: nothing more is drawn
    EXPECT_EQ(s.objects().size(), 4u);
}

TEST(DrawingTools, AnUndoWhileDrawingEndsTheDrawingAndDrawsNothingMore) {
    DrawingScene s;
    s.tools.SetInstrument(iPolygon);
    s.clicks({A, B});
    ASSERT_TRUE(s.editor().Undo()); // takes the object being drawn away
    s.moveTo(C);
    s.pressAt(C);
    // The undone object is gone, so the count is 4 again, made up of the three scene objects and
    // the new drawing started at C.
    EXPECT_EQ(s.objects().size(), 4u); // the press starts a new drawing
    EXPECT_EQ(s.last().Points, (std::vector<TMapPoint>{C, C}));
    s.pressAt(C, mbRight);
    EXPECT_EQ(s.created.size(), 1u);
}

TEST(DrawingTools, NothingIsDrawnWithEditingOff) {
    DrawingScene s;
    // With mpEdit off, none of the tools creates anything. This includes the picture tool, whose
    // nonexistent file is never read, so no error message appears either.
    s.scene.options().mpEdit = false;
    for (TInstrument tool : {iPolygon, iRectangle, iBezier, iBitmap}) {
        s.tools.SetInstrument(tool);
        s.drawing.ChoosePictureFile = [] { return std::filesystem::path("/nonexistent.bmp"); };
        s.clicks({A, B});
        s.pressAt(C, mbRight);
    }
    EXPECT_EQ(s.objects().size(), 3u);
    EXPECT_TRUE(s.messages.shown.empty());
}

TEST(DrawingTools, SnappingTakesTheVertexOfANeighbourWithinReach) {
    DrawingScene s;
    s.scene.options().ShowPointsObject = true;
    s.tools.SetInstrument(iLine);
    s.pressAt({252, 2}); // 2 pixels from the corner (250, 0) of the second block
    s.moveTo(A);
    s.pressAt(A, mbRight);
    // The first point is the block's corner, not the pressed (252,2).
    EXPECT_EQ(s.last().Points, (std::vector<TMapPoint>{{250, 0}, A}));
}

// --- Pictures ---

std::vector<std::uint8_t> imageBytes(const char* format, QSize size) {
    // Encodes a plain blue image in memory in the requested format.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty result means this Qt build cannot write the format. The JPEG test skips on that.
    if (!image.save(&buffer, format)) return {};
    return {bytes.begin(), bytes.end()};
}

// Writes the bytes under the given name in the temporary directory and returns the path.
std::filesystem::path writeFile(const TempDir& dir, const char* name,
                                const std::vector<std::uint8_t>& bytes) {
    return dir.write(name, std::string(bytes.begin(), bytes.end()));
}

TEST(DrawingTools, ACancelledPictureDialogCreatesNothing) {
    DrawingScene s;
    int asked = 0;
    // An empty path is the cancelled dialog. It must be asked for exactly once per press.
    s.drawing.ChoosePictureFile = [&] {
        ++asked;
        return std::filesystem::path();
    };
    s.tools.SetInstrument(iBitmap);
    s.pressAt(A);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.objects().size(), 3u);
    EXPECT_TRUE(s.created.empty());
    EXPECT_TRUE(s.editor().Journal().Empty());
    EXPECT_TRUE(s.messages.shown.empty());
}

TEST(DrawingTools, APicturesKindComesFromItsContentWhateverItsName) {
    const std::vector<std::uint8_t> jpeg = imageBytes("JPG", {40, 30});
    if (jpeg.empty()) GTEST_SKIP() << "no JPEG writer in this Qt";
    const std::string text = "a note, not a picture\n";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // 1 means JPEG content and 0 means BMP content. Since "picture.jpg" holding BMP bytes gets
        // 0, the file name's extension plays no part.
        int kind; // -1: refused
    };
    const Case cases[] = {
        {"photo.jpeg", jpeg, 1},
        {"photo.jpe", jpeg, 1},
        {"picture.jpg", imageBytes("BMP", {40, 30}), 0},
        {"notes.bmp", {text.begin(), text.end()}, -1},
        {"empty.jpg", {}, -1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingScene s;
        const std::filesystem::path file = writeFile(dir, c.name, c.bytes);
        s.drawing.ChoosePictureFile = [&] { return file; };
        s.tools.SetInstrument(iBitmap);
        s.pressAt(A);
        if (c.kind < 0) {
            EXPECT_EQ(s.objects().size(), 3u);
            EXPECT_TRUE(s.created.empty());
            EXPECT_TRUE(s.editor().Journal().Empty());
            // A refused file, whether text or empty, adds no object and no journal entry, and
            // raises exactly one kNotAPicture message.
            EXPECT_EQ(s.messages.shown, std::vector<std::string>{kNotAPicture});
            continue;
        }
        ASSERT_EQ(s.objects().size(), 4u);
        const map::TORXMapPicture* p = s.last().picture();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kind, c.kind);
        // The file's bytes are stored unchanged, with transparency off and white as the
        // transparent colour.
        EXPECT_EQ(p->Data, c.bytes);
        EXPECT_FALSE(p->Transparent);
        EXPECT_EQ(p->TransparentColor, 0xFFFFFFu);
        EXPECT_EQ(p->Corners[0], A); // top-left at the press, natural size
        // The exact size is checked only for JPEG: a 40 × 30 picture pressed at A = (300,20) has
        // its far corner at (340,50).
        if (c.kind == 1) EXPECT_EQ(p->Corners[2], (TMapPoint{A.X + 40, A.Y + 30}));
        // For every accepted kind, the picture must at least extend right of the press.
        EXPECT_GT(p->Corners[2].X, A.X);
        EXPECT_EQ(s.created, std::vector<std::uint32_t>{s.last().ID});
        ASSERT_EQ(s.editor().Journal().Entries().size(), 1u);
        EXPECT_TRUE(s.messages.shown.empty());
    }
}

TEST(DrawingTools, AnUnreadablePictureFileIsRefusedWithItsName) {
    DrawingScene s;
    s.drawing.ChoosePictureFile = [] { return std::filesystem::path("/nonexistent/a.bmp"); };
    s.tools.SetInstrument(iBitmap);
    s.pressAt(A);
    EXPECT_EQ(s.objects().size(), 3u);
    ASSERT_EQ(s.messages.shown.size(), 1u);
    // The error text must contain the path that could not be read.
    EXPECT_NE(s.messages.shown[0].find("/nonexistent/a.bmp"), std::string::npos);
}

// --- Vertex markers ---

TEST(DrawingTools, VertexMarkersShowOnlyWhileDrawingLinesOrPolygons) {
    struct Case {
        TInstrument tool;
        bool showPoints;
        bool marked;
    };
    for (const Case c :
         {Case{iLine, true, true}, Case{iPolygon, true, true}, Case{iRectangle, true, false},
          Case{iPick, true, false}, Case{iLine, false, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.tool) << " " << c.showPoints);
        DrawingScene s;
        // Pixels near a block corner are sampled before and after choosing the tool, so the
        // markers' effect is read straight off the back buffer.
        s.scene.options().SizeRect = 3;
        s.scene.options().ShowPointsObject = c.showPoints;
        const QPoint corner = s.px(250, 100); // a vertex of the second block
        const QImage& buffer = s.scene.view.BackBuffer();
        const QRgb inside = buffer.pixel(corner + QPoint(2, -2)); // ground beside the block
        const QRgb frame = buffer.pixel(corner + QPoint(3, 3));
        s.tools.SetInstrument(c.tool); // redraws in full while the markers are on
        const QRgb insideNow = buffer.pixel(corner + QPoint(2, -2));
        const QRgb frameNow = buffer.pixel(corner + QPoint(3, 3));
        if (c.marked) {
            // Markers draw by XOR, so only the RGB bits are compared with alpha masked. For
            // example, an inside pixel 0x336699 must become 0xCC6699.
            EXPECT_EQ(insideNow & 0xFFFFFF, (inside ^ 0xFF0000) & 0xFFFFFF); // red, by XOR
            EXPECT_EQ(frameNow & 0xFFFFFF, (frame ^ 0xFFFFFF) & 0xFFFFFF);   // white, by XOR
        } else {
            // Rectangle, pick, or markers off: both sampled pixels stay exactly as they were.
            EXPECT_EQ(insideNow, inside);
            EXPECT_EQ(frameNow, frame);
        }
    }
}

// --- Saving ---

TEST(DrawingTools, EveryDrawnTypeSurvivesASaveAndReloadFieldByField) {
    const std::vector<std::uint8_t> bmp = imageBytes("BMP", {20, 10});
    TempDir dir;
    const std::filesystem::path file = writeFile(dir, "p.bmp", bmp);
    DrawingScene s;
    s.drawing.ChoosePictureFile = [&] { return file; };
    // Each tool draws the same A, B, C sequence. With the picture placed after, that gives 3 + 6 +
    // 1 = 10 objects.
    for (TInstrument tool : {iPolygon, iLine, iRectangle, iEllipse, iBezier, iBezierFill}) {
        s.tools.SetInstrument(tool);
        s.clicks({A, B});
        s.moveTo(C);
        s.pressAt(C, mbRight);
    }
    s.tools.SetInstrument(iBitmap);
    s.pressAt({420, 40});
    ASSERT_EQ(s.objects().size(), 10u);

    map::TMemoryStream out;
    ASSERT_TRUE(s.scene.view.Map().SaveToStream(out));
    map::TMapData reloaded;
    map::TMemoryStream in(out.Bytes());
    // The reload must report a clean load, not only succeed.
    EXPECT_TRUE(reloaded.LoadFromStream(in, false, 0).Clean());
    ASSERT_EQ(reloaded.Objects.size(), s.objects().size());
    // Starts at 3, so only the drawn objects are compared, each by its full equality operator.
    for (std::size_t i = 3; i < reloaded.Objects.size(); ++i)
        EXPECT_TRUE(reloaded.Objects[i] == s.objects()[i])
            << "object " << i << " type " << int(s.objects()[i].ObjType);
    // NextID must survive the round trip so that later drawings keep taking fresh IDs.
    EXPECT_EQ(reloaded.Header.NextID, s.scene.view.Map().Header.NextID);
}

} // namespace
} // namespace kalvor::test

// SPDX-License-Identifier: MIT
#pragma once
// TDrawingTools: the instruments that draw new objects with the mouse while the options'
// mpEdit is on. It registers itself as the handler of iPolygon, iLine, iRectangle, iEllipse,
// iBezier, iBezierFill and iBitmap and builds the object in the map's list as the user goes:
// the object is posted after every press and move, so the picture and the undo journal see it
// from the first press (one "created" entry per object).
//
//  - Polygon and line: a left press starts with two points at the press (the second is the
//    moving point that follows the pointer); each further left press fixes the moving point
//    and adds a new one. The finish (a right press with CancelAction orxRightButton, a double
//    click with orxDblClick) adds no point. A polygon of two points is stored as a line.
//  - Rectangle and ellipse: a left press fixes one corner, the pointer the opposite one; the
//    next press of either button finishes. An ellipse is stored as its bounding rectangle.
//  - Bézier and filled Bézier: a left press starts with four points (anchor, two control
//    points, the moving anchor); each further left press adds a straight segment (its two
//    control points and a new moving anchor). Finished as a polygon.
//  - Picture: a press of either button asks for a file (ChoosePictureFile) and places the
//    picture at its natural size with its top-left corner at the press. Its kind comes from
//    its content (PictureKind.h); a file of another kind, or one that cannot be read or
//    measured, is refused with a message and nothing is created.
// Vertices of lines and polygons snap to other objects' vertices (TMapLookup::SnapToVertex,
// with the options' ShowPointsObject). Choosing another instrument finishes a drawing in
// progress.
//
// World units for points, device pixels for pointer positions and redraw rectangles. The
// references given to the constructor are not owned and must outlive this object; so must
// the map control behind `instruments` (TMapInstruments::MapView), through which the drawn
// parts of the picture are redrawn. Destroying it removes its handlers. Main thread only.
#include "mapengine/edit/MapEditor.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/instruments/InstrumentHandler.h"
#include "mapengine/instruments/MapInstruments.h"

#include <QRect>

#include <filesystem>
#include <functional>

namespace kalvor::instruments {

// The picture dialog's caption and filter (Qt form).
inline constexpr const char* kPictureDialogTitle = "Загрузить растр из файла";
inline constexpr const char* kPictureDialogFilter = "Bitmaps (*.bmp);;JPEG (*.jpg *.jpeg *.jpe)";

// The object type a drawing instrument makes (a rectangle is a cPolygon); cPolygon for any
// other instrument.
std::uint8_t TypeDrawnBy(TInstrument instrument);

class TDrawingTools final : public IInstrumentHandler {
public:
    TDrawingTools(TMapInstruments& instruments, map::TMapEditor& editor, map::TMapLookup& lookup,
                  const map::tOrxMapOptions& options);
    ~TDrawingTools() override;
    TDrawingTools(const TDrawingTools&) = delete;
    TDrawingTools& operator=(const TDrawingTools&) = delete;

    // The picture dialog: the chosen file, or an empty path when cancelled. Unset: the
    // picture instrument does nothing.
    std::function<std::filesystem::path()> ChoosePictureFile;
    // A drawing instrument finished an object: the stored record at the current index.
    std::function<void(map::TORXMapObjectMem& object)> OnAfterCreateObject;
    // The handle mode the editing controller shows for the current object: every drawing
    // instrument sets 1 (vertices).
    std::function<void(int mode)> SetHandleMode;

    bool Drawing() const { return drawing_; }
    // The index of the object being drawn (-1 when none).
    int DrawnIndex() const { return drawing_ ? drawn_ : -1; }
    // Ends a drawing in progress as its finishing press would (nothing when none).
    void Finish();

    // IInstrumentHandler
    void Press(const TPointerEvent& e) override;
    void Move(const TPointerEvent& e) override;
    void DoubleClick(const TPointerEvent& e) override;
    void Leave() override { Finish(); }

private:
    // The shapes drawn by clicks and drags.
    void start(const TPointerEvent& e, std::uint8_t type, int points);
    void clickPress(const TPointerEvent& e, std::uint8_t type);
    void rectanglePress(const TPointerEvent& e, std::uint8_t type);
    void followPointer(map::TMapPoint p);
    bool loadDrawn();
    void finish(bool snapMovingPoint);
    bool finishPress(const TPointerEvent& e) const;
    // DrawingPicture.cpp
    void picturePress(const TPointerEvent& e);
    bool pictureFrom(const std::filesystem::path& file, map::TMapPoint at);
    void refuse(const std::string& message) const;
    // Redraws: the object's device rectangle with room for its pen and vertex markers;
    // show = redraw its area; showChange = redraw its areas before and after.
    QRect deviceRect(const map::TORXMapObjectMem& o) const;
    void show();
    void showChange(const QRect& before);
    void fullRedraw();

    TMapInstruments& instruments_;
    map::TMapEditor& editor_;
    map::TMapLookup& lookup_;
    const map::tOrxMapOptions& options_;

    bool drawing_ = false;
    TInstrument tool_ = iNone;  // the instrument that started the drawing
    int drawn_ = -1;            // index of the object being drawn
    std::uint32_t drawnId_ = 0; // its ID (an undo may take it away while drawing)
};

} // namespace kalvor::instruments

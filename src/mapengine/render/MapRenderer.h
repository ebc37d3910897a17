// SPDX-License-Identifier: MIT
#pragma once
// TMapRenderer: the redraw pipeline of the map control. It draws the objects of a map into
// an off-screen image, the back buffer, which the window copies to the screen:
//  - a full redraw when something changed (the dirty flag) or the size differs;
//  - strip redraws of uncovered areas while scrolling by whole pixels and when growing;
//  - highlight copies of the found objects, alternating with inverted colours per blink tick.
// Objects are drawn plane by plane (−64 … +64); within a plane in object-list order, bordered
// objects in two passes, then the raised blocks of the plane ordered far to near.
//
// Nothing here knows about windows: the widget (or a command-line tool) owns one renderer,
// forwards size and view changes and shows BackBuffer(). The map, the view, the options and
// the spatial index are held by reference and must outlive the renderer; the index may be
// null (every object is then a candidate). All calls come from one thread. Re-entrant calls
// from event handlers return without drawing.
#include "mapengine/geometry/MapIndex.h"
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/ListChange.h"
#include "mapengine/model/MapData.h"
#include "mapengine/render/DrawEvents.h"
#include "mapengine/render/DrawObject.h"
#include "mapengine/render/IconProvider.h"
#include "mapengine/render/ObjectPainter.h"

#include <QImage>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace kalvor::render {

// Where the time of strip redraws went (milliseconds of wall-clock time, summed since the
// last reset): moving the kept pixels, querying the objects of the strips, drawing them.
struct TStripCounters {
    double MoveMs = 0, QueryMs = 0, DrawMs = 0;
    int Strips = 0;
};

class TMapRenderer {
public:
    // `adapter` null: a QPainter adapter (TQtDrawObject) is made.
    TMapRenderer(map::TMapData& map, map::TViewGeometry& view, map::tOrxMapOptions& options,
                 std::unique_ptr<TDrawObject> adapter = nullptr);
    ~TMapRenderer();
    TMapRenderer(const TMapRenderer&) = delete;
    TMapRenderer& operator=(const TMapRenderer&) = delete;

    TDrawEvents Events;
    // Vertex markers over every line and polygon while the options' ShowPointsObject is on
    // (the instruments set it while a line or polygon is being drawn).
    bool VertexMarkers = false;
    // When set, objects it refuses are neither listed nor drawn (besides the class filter).
    std::function<bool(const map::TORXMapObjectMem&)> ObjectFilter;
    void SetIndex(map::TOrxMapIndex* index) { index_ = index; }
    void SetIcons(IIconProvider* icons) { icons_ = icons; }
    TDrawObject& Adapter() { return *adapter_; }

    // --- Drawing state ---
    // The back buffer: the control's size times the device pixel ratio in pixels, carrying
    // that ratio (QImage::devicePixelRatio). Everything is drawn in logical (control)
    // coordinates; pens and fonts keep their logical sizes and come out crisp at the finer
    // resolution.
    const QImage& BackBuffer() const { return buffer_; }
    // Device pixels per logical pixel (1 or more; other values count as 1); a change marks
    // dirty. A scroll whose move is not a whole number of device pixels redraws in full.
    void SetDevicePixelRatio(double ratio);
    double DevicePixelRatio() const { return ratio_; }
    bool Dirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }
    TColor BackgroundColor() const { return background_; }
    void SetBackgroundColor(TColor c); // marks dirty and redraws
    void SetGrass(QImage grass) {
        grass_ = std::move(grass);
        dirty_ = true;
    }
    const QImage& Grass() const { return grass_; }
    bool Filter() const { return filter_; }
    void SetFilter(bool on); // marks dirty and redraws

    // Re-reads every option the drawing uses (adapter mode, opacity, smoothing, the 3D depth
    // reference, the largest house-number extent), marks dirty and redraws.
    void OptionsChanged();
    // The view moved or zoomed (hook of TViewGeometry::OnViewChanged): dirty and redraw.
    void ViewChanged();

    // Suspending stops all drawing (the dirty flag stays set); resuming redraws in full.
    void SuspendDrawing() { enabled_ = false; }
    void ResumeDrawing();
    bool DrawingEnabled() const { return enabled_; }

    // --- Redraws ---
    // Redraws the whole back buffer when dirty or of the wrong size; false when nothing was
    // drawn (clean, disabled, re-entered, or no usable scale).
    bool FullRedraw();
    // Redraws the device rectangles (strips) of the back buffer.
    void RedrawRects(std::span<const QRect> rects);
    // Moves the view by whole pixels and redraws only the uncovered strips ("left" moves the
    // view towards smaller x, so the picture moves right). A move of a whole view width or
    // height or more is a full redraw. False when refused (LockScrollOutMap) or nothing moved.
    bool ScrollByPixels(map::TScrollDirection direction, int dx, int dy);
    // Redraws the area of one object; returns its device rectangle (empty when not visible).
    QRect RedrawObject(int index);
    TStripCounters& StripCounters() { return stripCounters_; }

    // --- Highlights ---
    void SetFoundObjects(std::vector<int> indices);
    void ClearFoundObjects();
    const std::vector<int>& FoundObjects() const { return found_; }
    // Renumbers the found objects after a change of the object list; a removed one is
    // dropped.
    void ListChanged(const map::TListChange& change);
    bool BlinkPhase() const { return blinkPhase_; }
    // The blink timer's tick: with highlights, toggles the phase and redraws; true when the
    // picture changed. An empty map empties the list.
    bool BlinkTick();

    // The largest house-number extent (13 capital W in the number font), measured when the
    // options change.
    QSize MaxHouseNumberExtent() const { return maxNumberExtent_; }

    // --- For tests and diagnostics ---
    const std::vector<int>& PlaneList(int plane) const { return planes_[plane + 64]; }
    const std::vector<int>& RaisedList(int plane) const { return raised_[plane + 64]; }
    // Builds the plane lists for a world rectangle as a redraw does.
    void BuildPlaneLists(const TWorldRect& rect);
    TViewParams ViewParams() const;
    // The world rectangle a redraw must read for `rect` so that raised blocks standing
    // outside it still show their roofs.
    TWorldRect Grow3D(const TWorldRect& rect) const;

private:
    bool view3DActive() const;
    void fillBackground(const QRect& rect);
    void drawPlanes(bool strip);
    bool raisedBlockMeets(const map::TORXMapObjectMem& o, const TWorldRect& rect) const;
    void drawObject(int index, int pass);
    bool isFound(int index) const;
    void resizeBuffer(bool keepPixels);
    QSize deviceSize() const;
    bool bufferFits() const;
    QRect logicalRect() const {
        return {0, 0, std::max(0, view_.ControlWidth()), std::max(0, view_.ControlHeight())};
    }
    void prepare();
    double depthKey(const map::TORXMapObjectMem& o) const;

    map::TMapData& map_;
    map::TViewGeometry& view_;
    map::tOrxMapOptions& options_;
    std::unique_ptr<TDrawObject> adapter_;
    TObjectPainter painter_;
    map::TOrxMapIndex* index_ = nullptr;
    IIconProvider* icons_ = nullptr;

    QImage buffer_;
    double ratio_ = 1;
    QImage grass_;
    TColor background_ = clGreen;
    bool filter_ = false;
    bool dirty_ = true;
    bool enabled_ = true;
    bool redrawGuard_ = false;
    bool buildGuard_ = false;
    std::array<std::vector<int>, 129> planes_;
    std::array<std::vector<int>, 129> raised_;
    std::vector<std::int32_t> candidates_; // of the last index query
    TWorldRect stripReach_;                // the strip being drawn, with its margin
    std::vector<int> found_;
    std::vector<char> foundFlags_; // by object index
    bool blinkPhase_ = false;
    QSize maxNumberExtent_;
    TStripCounters stripCounters_;
};

} // namespace kalvor::render

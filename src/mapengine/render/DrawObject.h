// SPDX-License-Identifier: MIT
#pragma once
// TDrawObject: the drawing adapter. Every piece of object geometry is drawn through its nine
// drawing slots, so the object painter does not know which back end draws: the QPainter one
// (TQtDrawObject) or the recording one of the tests (TRecordingDrawObject).
//
// The adapter carries the canvas state the slots draw with: the pen, the brush, the line-end
// mode, the text face/height/colour/bold flag, the opacity and the smoothing mode. The mode
// selects how the back end draws: "GDI" (UseGDIPlus false) never antialiases, text included,
// and ignores the opacity; "GDI+" antialiases shapes according to the smoothing mode, always
// antialiases text and applies the opacity as alpha.
//
// Points are pixels of the canvas, logical ones when the target carries a device pixel ratio
// above 1 (the painter scales). The slots never fail; an empty or too short point list draws
// nothing.
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/render/RenderTypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kalvor::render {

class TDrawObject {
public:
    virtual ~TDrawObject() = default;

    // --- Canvas state (read by the slots) ---
    TCanvasPen Pen;
    TCanvasBrush Brush;
    bool LineEndSquare = false;         // square ends (and, in GDI+ mode, mitred joins); else round
    std::string TextFace = "Arial Cyr"; // CP1251 face name as the map names it
    int TextHeight = 12;                // cell height in pixels
    TColor TextColor = clBlack;
    bool TextBold = false;

    // --- Mode ---
    void SetMode(bool useGdiPlus) {
        gdiPlus_ = useGdiPlus;
        ModeChanged();
    }
    bool UseGDIPlus() const { return gdiPlus_; }
    void SetOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t Opacity() const { return opacity_; }
    void SetSmoothing(map::orxSmothing mode) {
        smoothing_ = mode;
        ModeChanged();
    }
    map::orxSmothing Smoothing() const { return smoothing_; }
    // True when shapes are drawn antialiased: GDI+ mode with a high-quality or antialias
    // smoothing mode.
    bool ShapesAntialiased() const {
        return gdiPlus_ && (smoothing_ == map::orxSmoothingModeHighQuality ||
                            smoothing_ == map::orxSmoothingModeAntiAlias);
    }

    // --- The nine drawing slots ---
    // 1: closed polygon, filled with the brush and outlined with the pen.
    virtual void Polygon(std::span<const QPoint> points) = 0;
    // 2: open polyline with the pen.
    virtual void Polyline(std::span<const QPoint> points) = 0;
    // 3: open cubic Bézier p0 c c p1 c c p2 … with the pen.
    virtual void PolyBezier(std::span<const QPoint> points) = 0;
    // 4: closed cubic Bézier, filled and outlined.
    virtual void ClosedBezier(std::span<const QPoint> points) = 0;
    // 5: ellipse inscribed in the rectangle (x1, y1) – (x2, y2), filled and outlined.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // 6: text (CP1251) with its cell's top-left at (x, y), turned counter-clockwise by
    // angle / 10 degrees about that point, in the text face, height, colour and bold flag.
    // With `halo` the text gets an outline in the brush colour and no box; without it a
    // solid brush paints an opaque box behind the text.
    virtual void Text(int x, int y, bool halo, std::string_view text, int angle) = 0;
    // 7: picture at (x, y) at its own size.
    virtual void DrawBitmap(int x, int y, const QImage& image) = 0;
    // 8: picture stretched into the rectangle, its transparent colour see-through.
    virtual void StretchBitmap(const QRect& rect, const TTransparentBitmap& bitmap) = 0;
    // 9: picture mapped onto the parallelogram whose top-left, top-right and bottom-left
    // corners are given.
    virtual void DrawParallelogram(QPoint topLeft, QPoint topRight, QPoint bottomLeft,
                                   const TTransparentBitmap& bitmap) = 0;

    // --- Binding ---
    // Starts drawing on `target` (owned by the caller, outliving the binding); a back end
    // that draws nowhere ignores it.
    virtual void Bind(QImage* target) { (void)target; }
    virtual void Unbind() {}

    // --- Canvas operations outside the slots ---
    // Fills a device rectangle with the brush (background), ignoring opacity.
    virtual void FillRect(const QRect& rect) = 0;
    // Limits drawing to the rectangle; an empty rectangle removes the limit.
    virtual void SetClipRect(const QRect& rect) = 0;
    // Extent in pixels of the text in the current text face, height and bold flag.
    virtual QSize TextExtent(std::string_view text) = 0;
    // Size of the canvas in logical pixels (a target with a device pixel ratio holds more).
    virtual QSize CanvasSize() const = 0;
    // A vertex marker: the square (borders included) framed 1 pixel wide in `frame` and
    // filled inside in `fill`, each pixel combined with the canvas by XOR, so that it shows
    // on any colour. Ignores pen, brush and opacity; a back end that draws nowhere ignores it.
    virtual void XorMarker(const QRect& square, TColor fill, TColor frame) {
        (void)square, (void)fill, (void)frame;
    }

protected:
    // Called when the mode or the smoothing changes (back ends refresh their hints).
    virtual void ModeChanged() {}

private:
    bool gdiPlus_ = false;
    std::uint8_t opacity_ = 255;
    map::orxSmothing smoothing_ = map::orxSmoothingModeDefault;
};

} // namespace kalvor::render

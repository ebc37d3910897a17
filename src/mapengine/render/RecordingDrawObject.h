// SPDX-License-Identifier: MIT
#pragma once
// TRecordingDrawObject: a drawing adapter that draws nothing and records every slot call
// with the canvas state it would have drawn with, for tests of the painter and the redraw.
// Text extents are a simple function of the text (0.6 × height per character, height high),
// so tests do not depend on fonts.
#include "mapengine/render/DrawObject.h"

#include <string>
#include <vector>

namespace kalvor::render {

enum class TDrawOp {
    Polygon,
    Polyline,
    PolyBezier,
    ClosedBezier,
    Ellipse,
    Text,
    DrawBitmap,
    StretchBitmap,
    Parallelogram,
    FillRect,
    XorMarker, // Points: the square's corners; Pen.Color the frame, Brush.Color the fill
};

struct TDrawCall {
    TDrawOp Op{};
    std::vector<QPoint> Points; // shapes: the points; Ellipse/rectangles: two corners; text: anchor
    TCanvasPen Pen;
    TCanvasBrush Brush;
    bool LineEndSquare = false;
    std::uint8_t Opacity = 255;
    bool GdiPlus = false;
    // Text calls
    std::string Text; // CP1251
    std::string Face;
    int TextHeight = 0;
    TColor TextColor = 0;
    bool Bold = false;
    bool Halo = false;
    int Angle = 0;
    QSize ImageSize; // picture calls
};

class TRecordingDrawObject final : public TDrawObject {
public:
    std::vector<TDrawCall> Calls;
    QSize Size{800, 600};
    QRect Clip; // the last clip set (empty: none)

    void Polygon(std::span<const QPoint> points) override;
    void Polyline(std::span<const QPoint> points) override;
    void PolyBezier(std::span<const QPoint> points) override;
    void ClosedBezier(std::span<const QPoint> points) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, bool halo, std::string_view text, int angle) override;
    void DrawBitmap(int x, int y, const QImage& image) override;
    void StretchBitmap(const QRect& rect, const TTransparentBitmap& bitmap) override;
    void DrawParallelogram(QPoint topLeft, QPoint topRight, QPoint bottomLeft,
                           const TTransparentBitmap& bitmap) override;
    void FillRect(const QRect& rect) override;
    void SetClipRect(const QRect& rect) override { Clip = rect; }
    QSize TextExtent(std::string_view text) override;
    QSize CanvasSize() const override { return Size; }
    void XorMarker(const QRect& square, TColor fill, TColor frame) override;

    // Calls of one kind, in order.
    std::vector<TDrawCall> Of(TDrawOp op) const;

private:
    TDrawCall& record(TDrawOp op, std::span<const QPoint> points);
};

} // namespace kalvor::render

// SPDX-License-Identifier: MIT
#include "mapengine/render/RecordingDrawObject.h"

#include <cmath>

namespace kalvor::render {

// Copies the points and takes a snapshot of the current pen, brush, line-end flag, opacity and
// GDI+ flag into a new entry at the end of Calls. The returned reference lets the caller fill in
// fields for that kind of call, and it is valid only until the next push_back, which may
// reallocate Calls.
TDrawCall& TRecordingDrawObject::record(TDrawOp op, std::span<const QPoint> points) {
    TDrawCall call;
    call.Op = op;
    call.Points.assign(points.begin(), points.end());
    call.Pen = Pen;
    call.Brush = Brush;
    call.LineEndSquare = LineEndSquare;
    call.Opacity = Opacity();
    call.GdiPlus = UseGDIPlus();
    Calls.push_back(std::move(call));
    return Calls.back();
}

void TRecordingDrawObject::Polygon(std::span<const QPoint> p) {
    record(TDrawOp::Polygon, p);
}
void TRecordingDrawObject::Polyline(std::span<const QPoint> p) {
    record(TDrawOp::Polyline, p);
}
void TRecordingDrawObject::PolyBezier(std::span<const QPoint> p) {
    record(TDrawOp::PolyBezier, p);
}
void TRecordingDrawObject::ClosedBezier(std::span<const QPoint> p) {
    record(TDrawOp::ClosedBezier, p);
}

// The two corners are stored exactly as passed, without being put in order.
void TRecordingDrawObject::Ellipse(int x1, int y1, int x2, int y2) {
    const QPoint corners[2] = {{x1, y1}, {x2, y2}};
    record(TDrawOp::Ellipse, corners);
}

// The anchor is the only point. The face, height, colour and boldness come from the current text
// state when the call is made.
void TRecordingDrawObject::Text(int x, int y, bool halo, std::string_view text, int angle) {
    const QPoint at[1] = {{x, y}};
    TDrawCall& call = record(TDrawOp::Text, at);
    call.Text = std::string(text);
    call.Face = TextFace;
    call.TextHeight = TextHeight;
    call.TextColor = TextColor;
    call.Bold = TextBold;
    call.Halo = halo;
    call.Angle = angle;
}

void TRecordingDrawObject::DrawBitmap(int x, int y, const QImage& image) {
    const QPoint at[1] = {{x, y}};
    record(TDrawOp::DrawBitmap, at).ImageSize = image.size();
}

void TRecordingDrawObject::StretchBitmap(const QRect& rect, const TTransparentBitmap& bitmap) {
    // QRect's bottomRight is inclusive, so adding (1,1) stores an exclusive corner. For example,
    // QRect(10,20,5,5) is recorded as (10,20) and (15,25).
    const QPoint corners[2] = {rect.topLeft(), rect.bottomRight() + QPoint(1, 1)};
    record(TDrawOp::StretchBitmap, corners).ImageSize = bitmap.Image.size();
}

void TRecordingDrawObject::DrawParallelogram(QPoint topLeft, QPoint topRight, QPoint bottomLeft,
                                             const TTransparentBitmap& bitmap) {
    const QPoint corners[3] = {topLeft, topRight, bottomLeft};
    record(TDrawOp::Parallelogram, corners).ImageSize = bitmap.Image.size();
}

void TRecordingDrawObject::FillRect(const QRect& rect) {
    const QPoint corners[2] = {rect.topLeft(), rect.bottomRight() + QPoint(1, 1)};
    record(TDrawOp::FillRect, corners);
}

void TRecordingDrawObject::XorMarker(const QRect& square, TColor fill, TColor frame) {
    const QPoint corners[2] = {square.topLeft(), square.bottomRight() + QPoint(1, 1)};
    // Only the colours are replaced, so the recorded pen width and style and the brush style stay
    // as the canvas had them.
    TDrawCall& c = record(TDrawOp::XorMarker, corners);
    c.Pen.Color = frame;
    c.Brush.Color = fill;
}

QSize TRecordingDrawObject::TextExtent(std::string_view text) {
    // Counts bytes, one per CP1251 character. For example, 5 characters at height 10 give
    // lround(5·10·0.6) = 30, so the result is {30, 10}.
    return {static_cast<int>(std::lround(text.size() * TextHeight * 0.6)), TextHeight};
}

// Returns copies, in the order they were recorded, so later recording does not change the result.
std::vector<TDrawCall> TRecordingDrawObject::Of(TDrawOp op) const {
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : Calls)
        if (c.Op == op) out.push_back(c);
    return out;
}

} // namespace kalvor::render

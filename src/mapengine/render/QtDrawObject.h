// SPDX-License-Identifier: MIT
#pragma once
// TQtDrawObject: the drawing adapter that paints with QPainter on a QImage (the back
// buffer). "GDI" mode draws everything aliased, text included, and ignores the opacity;
// "GDI+" mode antialiases shapes when the smoothing mode asks for it, always antialiases
// text, and gives every colour the opacity as alpha.
//
// Bind() starts painting on an image that the caller owns and that must outlive the binding;
// Unbind() (or binding another image, or destruction) ends it. Slots called while unbound
// draw nothing.
#include "mapengine/render/DrawObject.h"

#include <QFont>
#include <QPainter>
#include <QStaticText>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalvor::render {

// The Qt styles of the map's pen and brush styles (unknown values: solid line, no brush).
Qt::PenStyle QtPenStyle(std::uint8_t style);
Qt::BrushStyle QtBrushStyle(std::uint8_t style);

// The points of the segment a–b (whole pixels) that lie on the 1/64-pixel grid the
// rasterizer works in: a + m · (b − a) / Steps for m = 0 … Steps, computed exactly. A wide
// stroke of a piece of the segment cut at such points is rasterized exactly as the same
// stretch of the stroke of the whole segment.
struct TEdgeLattice {
    TEdgeLattice(QPoint a, QPoint b);
    QPointF At(long m) const;
    QPoint From;
    long Steps = 64;
    double StepX = 0, StepY = 0;
};

class TQtDrawObject final : public TDrawObject {
public:
    TQtDrawObject();
    ~TQtDrawObject() override;

    void Bind(QImage* target) override;
    void Unbind() override;
    bool IsBound() const { return painter_.isActive(); }
    QPainter& Painter() { return painter_; }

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
    void SetClipRect(const QRect& rect) override;
    QSize TextExtent(std::string_view text) override;
    void XorMarker(const QRect& square, TColor fill, TColor frame) override;
    QSize CanvasSize() const override;

protected:
    void ModeChanged() override;

private:
    struct FontKey {
        std::string Face;
        int Height = 0;
        bool Bold = false;
        bool Antialiased = false;
        friend bool operator==(const FontKey&, const FontKey&) = default;
    };
    // A text laid out once in a font: map text repeats (house numbers, street names), and
    // laying out is most of the cost of drawing it.
    struct TextRun {
        QStaticText Static;
        int Width = 0;
    };
    struct FontEntry {
        FontKey Key;
        QFont Font;
        int Ascent = 0;
        int Cell = 0;
        unsigned Uses = 0;
        std::unordered_map<std::string, TextRun> Runs;
    };

    QColor color(TColor c, bool withOpacity) const;
    void applyPen();
    void applyBrush();
    bool hasPen() const { return Pen.Style != psClear; }
    FontEntry& font();
    const TextRun& run(FontEntry& f, std::string_view text);
    void applyHints();
    QRect strokeLimits() const;
    bool reachesFarOut(std::span<const QPoint> points) const;
    void strokeVisible(std::span<const QPoint> points, bool closed);

    QImage* target_ = nullptr;
    QRect clip_; // the clip set by SetClipRect (empty: none)
    QPainter painter_;
    // What was last handed to the painter, compared in full before a change.
    TCanvasPen appliedPen_{};
    bool appliedSquare_ = false;
    TCanvasBrush appliedBrush_{};
    int appliedPenOpacity_ = -1;
    int appliedBrushOpacity_ = -1;
    bool penValid_ = false;
    bool brushValid_ = false;
    std::vector<QPointF> scratch_;
    std::vector<double> prefix_;
    std::vector<FontEntry> fonts_; // at most kFontCacheSize, least used replaced first
    std::size_t lastFont_ = 0;
};

} // namespace kalvor::render

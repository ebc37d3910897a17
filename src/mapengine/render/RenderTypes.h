// SPDX-License-Identifier: MIT
#pragma once
// Value types shared by the drawing adapter, the object painter and the redraw pipeline.
//
// Colours are TColor values 0x00BBGGRR (red in the low byte). Device coordinates are whole
// pixels of the back buffer, x to the right and y downward.
#include <QImage>
#include <QPoint>

#include <cstdint>

namespace kalvor::render {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clYellow = 0x00FFFF;

constexpr int RedOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr TColor MakeColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Each of red, green and blue becomes 255 minus itself; the high byte is zero.
constexpr TColor InvertColor(TColor c) {
    return (~c) & 0x00FFFFFF;
}

// Pen styles (ordinals as stored in map files).
enum TPenStyle : std::uint8_t {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
    psInsideFrame = 6,
};

// Brush styles (ordinals as stored in map files).
enum TBrushStyle : std::uint8_t {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7,
};

// The canvas pen: width in device pixels (at least 1 is drawn).
struct TCanvasPen {
    TColor Color = clBlack;
    int Width = 1;
    std::uint8_t Style = psSolid;
    friend bool operator==(const TCanvasPen&, const TCanvasPen&) = default;
};

// The canvas brush. `Pattern`, when set, is a texture that replaces the style (the grass
// background); it is not owned and must outlive its use.
struct TCanvasBrush {
    TColor Color = clWhite;
    std::uint8_t Style = bsSolid;
    const QImage* Pattern = nullptr;
    friend bool operator==(const TCanvasBrush&, const TCanvasBrush&) = default;
};

// A picture with an optional see-through colour, as pictures and icons are drawn.
struct TTransparentBitmap {
    QImage Image;
    TColor TransparentColor = clWhite;
    bool Transparent = false;
};

// Line styles a polyline can be drawn in (the OnPaintPolyLineEvent handler chooses).
enum tOrxLine : std::uint8_t {
    orxLineStandart = 0,
    orxLineRailRoad = 1,
};

} // namespace kalvor::render

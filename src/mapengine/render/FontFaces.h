// SPDX-License-Identifier: MIT
#pragma once
// Fonts of map text. The map names Windows faces ("Arial Cyr", "Times New Roman Cyr"); they
// are drawn with the metric-compatible Liberation faces so that text boxes match the ones
// the map was made with. Map text is sized in pixels at a fixed 96 dots per inch, so a text
// box is the same on every machine.
//
// Needs a QGuiApplication (the font database) before the first call.
#include <QFont>
#include <QString>

#include <string_view>

namespace kalvor::render {

inline constexpr int kMapDpi = 96;

// The family that draws a face the map names (CP1251): the Arial and Times New Roman faces
// (with or without "Cyr") become Liberation Sans and Liberation Serif, Tahoma DejaVu Sans;
// any other face is used as it is.
QString MapFontFamily(std::string_view face);

// A font whose cell (ascent + descent) is `cellHeight` pixels, weight 400 or bold.
// `antialiased` false asks for glyphs without antialiasing.
QFont CellFont(std::string_view face, int cellHeight, bool bold, bool antialiased);

// A font of `points` points at 96 dots per inch (em size), for text sized in points.
QFont PointFont(std::string_view face, double points, bool bold, bool antialiased);

// Points at 96 dots per inch as pixels: MulDiv(points, 96, 72).
constexpr int PointsToPixels(int points) {
    const long long v = static_cast<long long>(points) * kMapDpi;
    return static_cast<int>(v >= 0 ? (v + 36) / 72 : -((-v + 36) / 72));
}

} // namespace kalvor::render

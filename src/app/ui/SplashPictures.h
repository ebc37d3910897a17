// SPDX-License-Identifier: MIT
#pragma once
// The splash window's pictures, drawn in code. Both are hard-edged: every pixel is either
// fully transparent or fully opaque, and no opaque pixel has the window's key colour, so the
// colour-key shape follows their outline exactly with no fringe of blended pixels. Needs a
// QGuiApplication (fonts).
#include <QColor>
#include <QImage>
#include <QRect>

#include <array>
#include <vector>

namespace kalvor {

// The splash window's colour, cut out of the window as its key.
inline constexpr QRgb kSplashKey = qRgb(212, 208, 200);

// The window's size and the four banner rectangles (top left, top right, bottom left, bottom
// right), in window pixels.
inline constexpr int kSplashWidth = 572, kSplashHeight = 468;
inline constexpr std::array<QRect, 4> kSplashZones = {
    QRect(30, 30, 257, 187), QRect(293, 30, 257, 187), QRect(30, 251, 257, 187),
    QRect(293, 251, 257, 187)};

// The frame around the banners (572 × 468): a rounded panel, transparent outside its corners
// and in the four banner rectangles.
QImage DrawSplashFrame();

// The frames of the go button's animation (106 × 106 each): a round button whose outline is
// the same in every frame, with a light running round its ring.
std::vector<QImage> DrawGoButtonFrames();

} // namespace kalvor

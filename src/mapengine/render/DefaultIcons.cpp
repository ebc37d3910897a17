// SPDX-License-Identifier: MIT
#include "mapengine/render/DefaultIcons.h"

#include "mapengine/render/IconCanvas.h"

#include <cmath>
#include <string>

namespace kalvor::render {
namespace {

// Red goes in the low byte, green in the next and blue in the third, the order Bmp8 reads back
// when it splits a palette entry.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}

// Eleven fill colours and six shapes make the 62 icons.
constexpr std::uint32_t kFills[] = {rgb(220, 30, 30),  rgb(30, 120, 220), rgb(40, 160, 60),
                                    rgb(240, 180, 20), rgb(150, 60, 200), rgb(240, 120, 30),
                                    rgb(20, 150, 150), rgb(120, 80, 40),  rgb(230, 80, 160),
                                    rgb(90, 90, 90),   rgb(20, 40, 120)};
constexpr std::uint32_t kOutline = rgb(0, 0, 0);
constexpr std::uint32_t kWhite = rgb(255, 255, 255);

// Each shape is drawn twice: a larger black figure first, then a smaller one in the fill colour on
// top, which leaves a black border. Shape indexes 0 to 4 pick their case and any other index draws
// the star.
void drawShape(TIconCanvas& c, int shape, std::uint32_t fill) {
    using Poly = std::vector<std::pair<double, double>>;
    switch (shape) {
    case 0: // circle
        c.FillCircle(16, 16, 14, kOutline);
        c.FillCircle(16, 16, 12.5, fill);
        break;
    case 1: // square
        c.FillRect(3, 3, 28, 28, kOutline);
        c.FillRect(5, 5, 26, 26, fill);
        break;
    case 2: // diamond
        c.FillPolygon(Poly{{16, 1}, {31, 16}, {16, 31}, {1, 16}}, kOutline);
        c.FillPolygon(Poly{{16, 4}, {28, 16}, {16, 28}, {4, 16}}, fill);
        break;
    case 3: // triangle
        c.FillPolygon(Poly{{16, 1}, {31, 29}, {1, 29}}, kOutline);
        c.FillPolygon(Poly{{16, 5}, {28, 27}, {4, 27}}, fill);
        break;
    case 4: // pin: a round head over a point at the bottom centre
        // Both outline parts are drawn before both fill parts so that the fill also covers the
        // seam where the triangle meets the circle.
        c.FillPolygon(Poly{{8, 18}, {24, 18}, {16, 31}}, kOutline);
        c.FillCircle(16, 13, 12, kOutline);
        c.FillPolygon(Poly{{10, 18}, {22, 18}, {16, 28}}, fill);
        c.FillCircle(16, 13, 10.5, fill);
        break;
    default: { // five-pointed star
        Poly outer, inner;
        // Ten vertices at 36-degree steps start at the top (angle −π/2) and alternate between
        // radius 15.5 and 7. The inner polygon takes 2 off each radius.
        for (int k = 0; k < 10; ++k) {
            const double a = -3.14159265358979 / 2 + k * 3.14159265358979 / 5;
            const double r = k % 2 == 0 ? 15.5 : 7;
            outer.emplace_back(16 + r * std::cos(a), 17 + r * std::sin(a));
            inner.emplace_back(16 + (r - 2) * std::cos(a), 17 + (r - 2) * std::sin(a));
        }
        c.FillPolygon(outer, kOutline);
        c.FillPolygon(inner, fill);
        break;
    }
    }
}

} // namespace

TIconLibraryFile DefaultIconLibrary() {
    TIconLibraryFile lib;
    lib.Signature = "Kalvor icon library";
    lib.Flag = 1;
    lib.Name = "Default";
    for (int i = 0; i < kDefaultIconCount; ++i) {
        TIconCanvas c(32, 32, kIconAqua);
        // The shape cycles every icon and the colour every six icons. Icon 13 is shape 1 (square)
        // in fill 2; icon 61 reaches fill 10, so all eleven fills are used, and % 11 keeps the
        // index in range.
        drawShape(c, i % 6, kFills[(i / 6) % 11]);
        const std::string number = std::to_string(i);
        // The number is centred: "13" at scale 2 is 14 wide, so it starts at x 9. Pins put the
        // text higher, at y 8, inside the head centred at y 13.
        const int w = TIconCanvas::TextWidth(number, 2);
        c.Text(16 - w / 2, i % 6 == 4 ? 8 : 11, number, 2, kWhite);
        // The canvas background and the entry's transparent colour are both kIconAqua, so every
        // pixel left undrawn is see-through.
        lib.Entries.push_back({number, kIconAqua, true, c.Bmp8()});
    }
    return lib;
}

} // namespace kalvor::render

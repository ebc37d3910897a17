// SPDX-License-Identifier: MIT
#include "MarkerIcons.h"

#include "mapengine/render/IconCanvas.h"

#include <cmath>
#include <functional>

namespace kalvor::edition {
namespace {

using render::TIconCanvas;
using Poly = std::vector<std::pair<double, double>>;

// Red goes into the low byte and blue into the third byte, so rgb(215, 30, 30) gives 0x1E1ED7.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}
constexpr std::uint32_t kBlack = rgb(0, 0, 0), kWhite = rgb(255, 255, 255);

// A round badge: an outline, a fill and a white inner ring.
void badge(TIconCanvas& c, std::uint32_t fill, double ring) {
    // Later calls paint over earlier ones. The black disc of radius 13 under the fill of radius
    // 11.5 leaves a 1.5-pixel outline; the white ring and dot then go on top.
    c.FillCircle(16, 16, 13, kBlack);
    c.FillCircle(16, 16, 11.5, fill);
    c.Ring(16, 16, 8.5, ring, kWhite);
    c.FillCircle(16, 16, 3, kWhite);
}

// The ten vertices alternate between the outer and inner radius every 36 degrees, starting at
// angle -pi/2, around the point (16, 17). The inner polygon, with both radii 2 smaller, is painted
// over the orange one and leaves an orange border about 2 pixels wide.
void star(TIconCanvas& c, double outerR, double innerR, std::uint32_t fill) {
    Poly outer, inner;
    const double pi = 3.14159265358979;
    for (int k = 0; k < 10; ++k) {
        const double a = -pi / 2 + k * pi / 5;
        const double r = k % 2 == 0 ? outerR : innerR;
        outer.emplace_back(16 + r * std::cos(a), 17 + r * std::sin(a));
        inner.emplace_back(16 + (r - 2) * std::cos(a), 17 + (r - 2) * std::sin(a));
    }
    c.FillPolygon(outer, rgb(200, 90, 0));
    c.FillPolygon(inner, fill);
}

void rubricMarker(TIconCanvas& c) {
    badge(c, rgb(215, 30, 30), 2);
}
void rubricMarkerChosen(TIconCanvas& c) {
    // The yellow disc of radius 15.5 is drawn first, so it shows as a halo outside the badge's
    // black outline at radius 13. This badge also uses a wider inner ring (3 instead of 2).
    c.FillCircle(16, 16, 15.5, rgb(255, 230, 0));
    badge(c, rgb(240, 120, 0), 3);
}
void gpsMarker(TIconCanvas& c) {
    c.FillCircle(16, 16, 13, kBlack);
    c.FillCircle(16, 16, 11.5, rgb(30, 100, 230));
    // The lines run from 3 to 29, so the cross spans the whole badge, outline included, before the
    // ring is drawn over its centre.
    c.Line(16, 3, 16, 29, 2, kWhite);
    c.Line(3, 16, 29, 16, 2, kWhite);
    c.Ring(16, 16, 6, 2, kWhite);
}
void houseLight(TIconCanvas& c) {
    star(c, 15, 7, rgb(255, 220, 30));
}
void admin(TIconCanvas& c) { // a columned building with a flag
    c.FillPolygon(Poly{{3, 13}, {16, 5}, {29, 13}}, rgb(120, 120, 120));
    c.FillRect(4, 13, 27, 27, rgb(235, 225, 200));
    for (int x : {7, 12, 18, 23})
        c.FillRect(x, 15, x + 1, 25, rgb(150, 140, 120));
    c.FillRect(3, 27, 28, 29, rgb(90, 90, 90));
    c.Line(16, 5, 16, 0, 1, kBlack);
    c.FillRect(17, 0, 21, 2, rgb(220, 30, 30));
}
void stadium(TIconCanvas& c) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Scaling by 15 and 10 maps an ellipse 30 wide and 20 tall onto the unit circle, so d
            // <= 1 means inside. Where d > 0.55 the pixel belongs to the red track, otherwise to
            // the green field. For pixel (3, 16): dx = -0.833 and dy = 0.05, so d is about 0.70,
            // which makes it track.
            const double dx = (x + 0.5 - 16) / 15, dy = (y + 0.5 - 16) / 10;
            const double d = dx * dx + dy * dy;
            if (d <= 1) c.Pixel(x, y, d > 0.55 ? rgb(190, 60, 40) : rgb(40, 160, 60));
        }
    c.Line(16, 9, 16, 23, 1, kWhite);
    c.Ring(16, 16, 3.5, 1, kWhite);
}
void station(TIconCanvas& c) { // a train's front
    c.FillRect(6, 3, 25, 25, rgb(30, 60, 150));
    c.FillRect(9, 6, 22, 13, rgb(190, 220, 255));
    c.FillCircle(11, 19, 2, rgb(255, 230, 0));
    c.FillCircle(21, 19, 2, rgb(255, 230, 0));
    c.Line(9, 26, 5, 31, 2, kBlack);
    c.Line(22, 26, 26, 31, 2, kBlack);
}
void beach(TIconCanvas& c) { // an umbrella over the sand
    c.FillRect(0, 25, 31, 31, rgb(240, 210, 120));
    c.Line(16, 8, 16, 27, 2, rgb(90, 60, 30));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Only pixels with dy <= 0 are kept, giving the upper half of a disc of radius 13.5
            // around (16, 14). Inside it dx >= -13.5, so dx + 14 is positive and the modulo never
            // sees a negative value. Stripes 4.5 pixels wide alternate red and white; x = 3 gives
            // floor(1.5 / 4.5) = 0, which is red.
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 14;
            if (dy <= 0 && dx * dx + dy * dy <= 13.5 * 13.5)
                c.Pixel(x, y,
                        (static_cast<int>(std::floor((dx + 14) / 4.5)) % 2) ? kWhite
                                                                            : rgb(220, 40, 40));
        }
}
void boat(TIconCanvas& c) {
    c.FillRect(0, 26, 31, 31, rgb(60, 130, 220));
    c.FillPolygon(Poly{{3, 21}, {29, 21}, {24, 27}, {8, 27}}, rgb(140, 80, 30));
    c.Line(15, 3, 15, 21, 2, rgb(80, 50, 20));
    c.FillPolygon(Poly{{16, 4}, {27, 19}, {16, 19}}, kWhite);
}

} // namespace

// Each drawing is painted on its own 32 by 32 canvas, first filled with kIconAqua. Its 24-bit
// bitmap is stored under the listed name, with kIconAqua passed in the entry. Entries keep the
// order of the array.
render::TIconLibraryFile markerIcons() {
    const std::pair<const char*, std::function<void(TIconCanvas&)>> icons[] = {
        {"RMARKER", rubricMarker},
        {"RMARKER_SEL", rubricMarkerChosen},
        {"GPSMARKER", gpsMarker},
        {"DEFAULT", houseLight},
        {"ADMIN", admin},
        {"STADIUM", stadium},
        {"STATION", station},
        {"BEACH", beach},
        {"BOAT", boat},
    };
    render::TIconLibraryFile lib;
    lib.Signature = "Kalvor icon library";
    lib.Flag = 1;
    lib.Name = "Default";
    for (const auto& [name, draw] : icons) {
        TIconCanvas c(32, 32, render::kIconAqua);
        draw(c);
        lib.Entries.push_back({name, render::kIconAqua, true, c.Bmp24()});
    }
    return lib;
}

} // namespace kalvor::edition

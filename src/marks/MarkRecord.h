// SPDX-License-Identifier: MIT
#pragma once
// A mark: a remembered view of the city map with its name, two lines of information and a
// small picture of the map at that moment.
#include <string>

namespace kalvor::marks {

// The map's view when the mark was made. X and Y are the world coordinates of the view's
// top-left corner (the map's XWind and YWind, world units, Y downward); Scale is pixels per
// 100 world units; Rotation is the turn of the whole map in degrees.
struct TMarkView {
    float X = 0;
    float Y = 0;
    float Scale = 100;
    float Rotation = 0;
    bool operator==(const TMarkView&) const = default;
};

// Whether a view may be given to the map: a positive, finite scale and finite corner and
// rotation. Anything else (from a damaged or foreign file) would turn the map into NaN or an
// infinite view.
bool IsRestorable(const TMarkView& view);
// `degrees` reduced into 0 ≤ r < 360 (finite input).
float NormalisedRotation(float degrees);

struct TMarkRecord {
    TMarkView View;
    std::string Picture; // the thumbnail as a BMP file's bytes, kept as stored; may be empty
    std::string Title;   // code page 1251
    std::string Info1;   // code page 1251
    std::string Info2;   // code page 1251
    bool operator==(const TMarkRecord&) const = default;
};

} // namespace kalvor::marks

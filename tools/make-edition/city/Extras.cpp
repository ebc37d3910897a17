// SPDX-License-Identifier: MIT
// The river, the parks with their pond, the street-name labels, the landmarks (stadium,
// fountain, railway, monument), a few map notes and the two pictures.
#include "city/Builder.h"
#include "platform/Cp1251.h"

#include <cmath>

namespace kalvor::edition {
namespace {

constexpr float kPi = 3.14159265358979f;

// A closed cubic Bézier ring of four arcs around (cx, cy): p0 c c p1 c c p2 c c p3 c c p0.
std::vector<Point> bezierOval(float cx, float cy, float rx, float ry) {
    // This is the usual factor for a cubic Bézier that approximates a quarter ellipse: the control
    // points sit k·r from the arc's ends along the tangents.
    const float k = 0.5522847f;
    // Thirteen points: the start, then three for each arc (two controls and an end point). The
    // last point repeats the first, which closes the ring.
    return {{cx + rx, cy}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry},
            {cx, cy + ry}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry},
            {cx - rx, cy}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry},
            {cx, cy - ry}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry},
            {cx + rx, cy}};
}

} // namespace

// Needs layGrid first for xs, ys, riverRow and the block uses. Appends the river before any pond,
// so the river is always city.water[0].
void CityBuilder::layWaterAndParks() {
    // The river fills its block row between the embankments, winding gently, and runs on
    // past both ends of the city.
    Water river;
    river.name = cp1251::fromUtf8("р. Быстрая");
    // The banks sit 22 units inside the river row's grid lines, plus a further 18 for the mean
    // bank line below.
    const float top = ys[static_cast<std::size_t>(riverRow)] + 22,
                bottom = ys[static_cast<std::size_t>(riverRow) + 1] - 22;
    // The river extends 600 units past the first and last grid lines.
    const float x0 = xs.front() - 600, x1 = xs.back() + 600;
    const float phase = rng.real(0, 6.28f);
    std::vector<Point> upper, lower;
    // Samples every 40 units. The +1 lets x1 itself be reached despite float steps.
    for (float x = x0; x <= x1 + 1; x += 40) {
        // The wave has amplitude 18 and wavelength 2π·350 ≈ 2200 units. The lower bank follows 0.6
        // of it, so the width swings by ±0.4·18 ≈ ±7 around (bottom − top − 36).
        float wave = 18 * std::sin(phase + x / 350);
        upper.push_back({x, top + 18 + wave});
        lower.push_back({x, bottom - 18 + wave * 0.6f});
    }
    river.outline = upper;
    // The lower bank is appended in reverse, so the outline runs west to east along the top and
    // back east to west along the bottom, forming one polygon.
    river.outline.insert(river.outline.end(), lower.rbegin(), lower.rend());
    city.water.push_back(std::move(river));

    auto names = parkNames();
    for (int j = 0; j < size.rows; ++j)
        for (int i = 0; i < size.cols; ++i) {
            if (blockUse(i, j) != BlockUse::Park) continue;
            Park p;
            // Names are reused in a cycle. Once they run out, the park's 1-based count is added:
            // with three names, the fourth park becomes names[0] + " 4".
            p.name = names[city.parks.size() % names.size()];
            if (city.parks.size() >= names.size())
                p.name += " " + std::to_string(city.parks.size() + 1);
            float px0 = xs[static_cast<std::size_t>(i)] + 12,
                  px1 = xs[static_cast<std::size_t>(i) + 1] - 12;
            float py0 = ys[static_cast<std::size_t>(j)] + 12,
                  py1 = ys[static_cast<std::size_t>(j) + 1] - 12;
            p.outline = {{px0, py0}, {px1, py0}, {px1, py1}, {px0, py1}};
            // The pond goes into the second park. It goes into the first park instead when the
            // preset asks for one park and the river is still the only water.
            if (city.parks.size() == 1 || (size.parks == 1 && city.water.size() == 1)) {
                Water pond;
                pond.name = cp1251::fromUtf8("Пруд");
                pond.bezier = true;
                // The pond sits 20 units below the park's centre, with radii of a fifth of the
                // park's width and a seventh of its height. A 200×140 park gives radii of 40 and
                // 20.
                pond.outline = bezierOval((px0 + px1) / 2, (py0 + py1) / 2 + 20, (px1 - px0) / 5,
                                          (py1 - py0) / 7);
                city.water.push_back(std::move(pond));
            }
            city.parks.push_back(std::move(p));
        }
}

// Needs the streets with their segments, the buildings with their purposes (layBuildings) and the
// parks from layWaterAndParks.
void CityBuilder::layExtras() {
    // One label per street segment (every second on the large preset), centred on the
    // street and turned with it so that it never reads upside down.
    const float textSize = 9;
    for (int s = 0; s < static_cast<int>(city.streets.size()); ++s) {
        const Street& street = city.streets[static_cast<std::size_t>(s)];
        for (std::size_t k = 0; k < street.segments.size(); ++k) {
            if (!size.labelEverySegment && k % 2 == 1) continue;
            Point a = street.segments[k].line.front(), b = street.segments[k].line.back();
            float dx = b.x - a.x, dy = b.y - a.y;
            // Degrees, negated. If the angle is outside (−89.5, 90.5], the ends are swapped. For
            // example, a westward segment gives −180 and flips to 0. A vertical segment gives −90
            // and flips to +90, while its reverse already gives +90. So every vertical street
            // reads the same way.
            float angle = -std::atan2(dy, dx) * 180 / kPi;
            if (angle > 90.5f || angle < -89.5f) {
                std::swap(a, b);
                dx = -dx, dy = -dy;
                angle = -std::atan2(dy, dx) * 180 / kPi;
            }
            float len = std::hypot(dx, dy);
            float ux = dx / len, uy = dy / len;
            float downX = -uy, downY = ux; // the text's "down" on screen
            Label l;
            l.text = street.name;
            l.size = textSize;
            // The angle is stored in tenths of a degree: 90° becomes 900.
            l.angle = static_cast<std::int32_t>(std::lround(angle * 10));
            // The anchor is 20 units along the segment from its start. It is shifted half the text
            // size against the text's "down" so the letters straddle the street's centre line.
            l.anchor = {a.x + ux * 20 - downX * textSize / 2, a.y + uy * 20 - downY * textSize / 2};
            l.street = s;
            city.labels.push_back(std::move(l));
        }
    }

    // Landmarks.
    for (int j = 0; j < size.rows; ++j)
        for (int i = 0; i < size.cols; ++i) {
            if (blockUse(i, j) != BlockUse::Stadium) continue;
            float bx = (xs[static_cast<std::size_t>(i)] + xs[static_cast<std::size_t>(i) + 1]) / 2;
            float by = (ys[static_cast<std::size_t>(j)] + ys[static_cast<std::size_t>(j) + 1]) / 2;
            // The stadium's size is the block's shorter side minus 40.
            float extent =
                std::min(xs[static_cast<std::size_t>(i) + 1] - xs[static_cast<std::size_t>(i)],
                         ys[static_cast<std::size_t>(j) + 1] - ys[static_cast<std::size_t>(j)]) -
                40;
            city.landmarks.push_back({LandmarkKind::Stadium,
                                      cp1251::fromUtf8("Стадион «Труд»"),
                                      {bx, by},
                                      extent,
                                      kNoObject});
        }
    // The monument and fountain go in the first park: 30 units above and 25 below the centre of
    // its rectangle, which is taken from opposite corners 0 and 2.
    if (!city.parks.empty()) {
        const auto& square = city.parks.front().outline;
        Point c{(square[0].x + square[2].x) / 2, (square[0].y + square[2].y) / 2};
        city.landmarks.push_back({LandmarkKind::Monument,
                                  cp1251::fromUtf8("Памятник основателям города"),
                                  {c.x, c.y - 30},
                                  16,
                                  kNoObject});
        city.landmarks.push_back(
            {LandmarkKind::Fountain, cp1251::fromUtf8("Фонтан"), {c.x, c.y + 25}, 20, kNoObject});
    }
    // The railway lies 300 units below the last grid line. Its width spans the city plus 600 on
    // each side, the same overhang as the river.
    float railY = ys.back() + 300;
    float railW = xs.back() - xs.front() + 1200;
    city.landmarks.push_back({LandmarkKind::Railway,
                              cp1251::fromUtf8("Железная дорога"),
                              {(xs.front() + xs.back()) / 2, railY},
                              railW,
                              kNoObject});

    // Map notes beside well-known places.
    auto note = [&](Point p, const char* icon, const char* text) {
        // Every note uses the "DEFAULT" icon library with the icon name given. Its text is
        // converted to cp1251.
        city.notes.push_back({p, "DEFAULT", icon, cp1251::fromUtf8(text), kNoObject});
    };
    // Only the first building with purpose "А" gets the administration note, 10 units above its
    // outline.
    for (const auto& b : city.buildings)
        if (b.purpose == cp1251::fromUtf8("А")) {
            note({b.centre.x, b.outline[0].y - 10}, "ADMIN",
                 "Городская администрация. Приём граждан по вторникам.");
            break;
        }
    for (const auto& l : city.landmarks)
        if (l.kind == LandmarkKind::Stadium)
            note({l.centre.x, l.centre.y - l.size / 2 - 8}, "STADIUM",
                 "Стадион «Труд»: каток зимой");
    note({(xs.front() + xs.back()) / 2, railY - 20}, "STATION", "Железнодорожный вокзал");
    // The beach note sits at the west end of the river row near its top. The boat station note
    // sits at the east end near its bottom.
    note({xs.front() + 60, ys[static_cast<std::size_t>(riverRow)] + 40}, "BEACH", "Городской пляж");
    note({xs.back() - 60, ys[static_cast<std::size_t>(riverRow) + 1] - 40}, "BOAT",
         "Лодочная станция");

    // The town's emblem (BMP) and a photo of the embankment (JPEG), outside the ring road.
    city.pictures.push_back(
        {false, {xs.front() - 420, ys.front() - 300}, 120, 140, 48, 56, kNoObject});
    // The first field is the jpeg flag. The false entry is the emblem and the true entry is the
    // photo. Both sit 300 units above the first grid line, beyond the city's west and east edges.
    city.pictures.push_back(
        {true, {xs.back() + 260, ys.front() - 300}, 160, 110, 64, 44, kNoObject});
}

} // namespace kalvor::edition

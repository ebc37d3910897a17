// SPDX-License-Identifier: MIT
// Buildings of the housing blocks: rows of houses along the four sides of every block,
// corner houses with an address on each street, squeezed-in houses with a letter ("12а"),
// houses inside the block with a building part ("12 к2", "12/1"); then the house numbers
// of every street, odd on the left of its direction and even on the right.
#include "city/Builder.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kalvor::edition {
namespace {

struct Frontage {
    int building;
    int slot; // which address of the building
    int street;
    bool odd;    // side of the street
    float pos;   // position along the street's direction
    bool letter; // numbered with the previous number and a letter
};

struct Interior {
    int building;
    int front;  // the street-front building whose number it takes
    int part;   // 1, 2...
    bool slash; // "12/1" rather than "12 к2"
};

int leadingNumber(const std::string& house) {
    int n = 0;
    for (char c : house) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

void CityBuilder::layBuildings() {
    std::vector<Frontage> fronts;
    std::vector<Interior> interiors;
    auto addBuilding = [&](float x0, float y0, float x1, float y1, int area) {
        Building b;
        b.outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        b.centre = {(x0 + x1) / 2, (y0 + y1) / 2};
        b.area = area;
        city.buildings.push_back(std::move(b));
        return static_cast<int>(city.buildings.size()) - 1;
    };
    // Cuts [a, b] into frontages of 18–40 m with gaps of 3–10 m; the last one ends at b.
    auto partition = [&](float a, float b) {
        std::vector<std::pair<float, float>> out;
        float pos = a;
        while (b - pos >= 16) {
            float w = rng.real(18, 40);
            if (b - (pos + w) < 24) w = b - pos;
            out.push_back({pos, pos + w});
            pos += w + rng.real(3, 10);
        }
        return out;
    };
    for (int j = 0; j < size.rows; ++j)
        for (int i = 0; i < size.cols; ++i) {
            if (blockUse(i, j) != BlockUse::Houses) continue;
            const int area = areaOf(i, j);
            const float ix0 = xs[i] + 14, ix1 = xs[i + 1] - 14, iy0 = ys[j] + 14,
                        iy1 = ys[j + 1] - 14;
            const float d = rng.real(12, 18);
            const int north = hStreet[j][i], south = hStreet[j + 1][i];
            const int west = vStreet[i][j], east = vStreet[i + 1][j];
            int frontOfInterior = -1;
            // The north and south rows run the full width; a corner house fills each end
            // that has one, otherwise the corner stays open.
            for (int row = 0; row < 2; ++row) {
                bool cornerW = rng.chance(0.6), cornerE = rng.chance(0.6);
                float a = cornerW ? ix0 : ix0 + d + 5, b = cornerE ? ix1 : ix1 - d - 5;
                auto parts = partition(a, b);
                float y0 = row == 0 ? iy0 : iy1 - d, y1 = row == 0 ? iy0 + d : iy1;
                int street = row == 0 ? north : south;
                bool odd = row == 1; // houses north of a street going east are on its left
                for (std::size_t k = 0; k < parts.size(); ++k) {
                    auto [p0, p1] = parts[k];
                    int bi = addBuilding(p0, y0, p1, y1, area);
                    bool atW = cornerW && k == 0, atE = cornerE && k + 1 == parts.size();
                    bool letter = !atW && !atE && k > 0 && p1 - p0 < 24 && rng.chance(0.25);
                    fronts.push_back({bi, 0, street, odd, (p0 + p1) / 2, letter});
                    if (atW)
                        fronts.push_back({bi, 1, west, true, (y0 + y1) / 2, false});
                    else if (atE)
                        fronts.push_back({bi, 1, east, false, (y0 + y1) / 2, false});
                    if (row == 0 && k == parts.size() / 2 && !letter && !atW && !atE)
                        frontOfInterior = bi;
                }
            }
            // The west and east columns between the rows.
            for (int col = 0; col < 2; ++col) {
                auto parts = partition(iy0 + d + 6, iy1 - d - 6);
                float x0 = col == 0 ? ix0 : ix1 - d, x1 = col == 0 ? ix0 + d : ix1;
                int street = col == 0 ? west : east;
                bool odd = col == 0; // houses east of a street going south are on its left
                for (std::size_t k = 0; k < parts.size(); ++k) {
                    auto [p0, p1] = parts[k];
                    int bi = addBuilding(x0, p0, x1, p1, area);
                    bool letter = k > 0 && p1 - p0 < 24 && rng.chance(0.25);
                    fronts.push_back({bi, 0, street, odd, (p0 + p1) / 2, letter});
                }
            }
            // Up to two houses inside a roomy block take the number of a north-row house.
            float innerW = (ix1 - d) - (ix0 + d) - 20, innerH = (iy1 - d) - (iy0 + d) - 20;
            if (frontOfInterior >= 0 && innerW > 50 && innerH > 40 && rng.chance(0.55)) {
                int parts = rng.chance(0.35) ? 2 : 1;
                bool slash = rng.chance(0.4);
                float cy = (iy0 + iy1) / 2, w = std::min(innerW / parts - 10, 40.0f),
                      h = std::min(innerH - 10, 24.0f);
                for (int p = 0; p < parts; ++p) {
                    float cx = ix0 + d + 10 + innerW * (p + 0.5f) / parts;
                    int bi = addBuilding(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, area);
                    interiors.push_back({bi, frontOfInterior, p + 1, slash});
                }
            }
        }

    // House numbers, street by street and side by side, in the street's direction.
    std::stable_sort(fronts.begin(), fronts.end(), [](const Frontage& a, const Frontage& b) {
        if (a.street != b.street) return a.street < b.street;
        if (a.odd != b.odd) return a.odd;
        return a.pos < b.pos;
    });
    const std::string letters = cp1251::fromUtf8("абвг");
    for (std::size_t k = 0; k < fronts.size();) {
        std::size_t end = k;
        while (end < fronts.size() && fronts[end].street == fronts[k].street &&
               fronts[end].odd == fronts[k].odd)
            ++end;
        int number = fronts[k].odd ? -1 : 0;
        int letter = 0;
        for (std::size_t f = k; f < end; ++f) {
            std::string house;
            if (fronts[f].letter && f > k && letter < static_cast<int>(letters.size())) {
                house = std::to_string(number) + letters[static_cast<std::size_t>(letter++)];
            } else {
                number += 2;
                letter = 0;
                house = std::to_string(number);
            }
            Building& b = city.buildings[static_cast<std::size_t>(fronts[f].building)];
            (fronts[f].slot == 0 ? b.address : b.second) = Address{fronts[f].street, house};
        }
        k = end;
    }
    for (const auto& in : interiors) {
        const Address& front = city.buildings[static_cast<std::size_t>(in.front)].address;
        std::string house =
            front.house + (in.slash ? "/" + std::to_string(in.part)
                                    : cp1251::fromUtf8(" к") + std::to_string(in.part + 1));
        city.buildings[static_cast<std::size_t>(in.building)].address =
            Address{front.street, house};
    }

    // What each building is, how tall, and its record fields.
    const float cx = (xs.front() + xs.back()) / 2, cy = (ys.front() + ys.back()) / 2;
    const float radius = std::max(xs.back() - xs.front(), ys.back() - ys.front()) / 2;
    std::map<int, int> schoolOfArea;
    int schools = 0, kindergartens = 0, clinics = 0;
    bool cityHall = false;
    for (auto& b : city.buildings) {
        const Area& area = city.areas[static_cast<std::size_t>(b.area)];
        float dist = std::hypot(b.centre.x - cx, b.centre.y - cy) / radius; // 0 centre … ~1.4 edge
        int top = dist < 0.3f ? 16 : dist < 0.6f ? 10 : 5;
        b.floors = rng.between(std::max(1, top / 3), top);
        const char* purpose = "Ж";
        std::string description = "Жилой дом";
        bool big = (b.outline[2].x - b.outline[0].x) * (b.outline[2].y - b.outline[0].y) > 500;
        if (!cityHall && dist < 0.2f && big) {
            purpose = "А", description = "Городская администрация", b.floors = 5, cityHall = true;
        } else if (area.kind == 11 && rng.chance(0.6)) {
            purpose = "П", description = "Производственный корпус", b.floors = rng.between(1, 3);
        } else if ((!schoolOfArea.count(b.area) || rng.chance(0.006)) && big) {
            schoolOfArea[b.area] = ++schools;
            purpose = "Ш", description = "Школа № " + std::to_string(schools), b.floors = 3;
        } else if (rng.chance(0.012) && big) {
            purpose = "Д", description = "Детский сад № " + std::to_string(++kindergartens),
            b.floors = 2;
        } else if (rng.chance(0.004) && big) {
            purpose = "Н", description = "Поликлиника № " + std::to_string(++clinics), b.floors = 4;
        } else if (rng.chance(0.05)) {
            purpose = "Т", description = "Магазин", b.floors = std::min(b.floors, 2);
        } else if (rng.chance(0.004)) {
            purpose = "К", description = "Дом культуры", b.floors = 3;
        } else if (dist > 0.8f && rng.chance(0.05)) {
            purpose = "Г", description = "Гаражный кооператив", b.floors = 1;
        } else if (rng.chance(0.004)) {
            purpose = "Б", description = "Строящийся объект", b.floors = rng.between(2, 12);
        } else if (rng.chance(0.002)) {
            purpose = "0", description = "Рекламный щит", b.floors = 1;
        }
        b.purpose = cp1251::fromUtf8(purpose);
        b.description = cp1251::fromUtf8(description);
        // An advertising structure keeps its owner's code where a house keeps its postcode.
        b.postcode = b.purpose == "0" ? std::to_string(rng.between(0, 2)) : area.postcode;
    }

    // Every street's houses in ascending order of number, then of the full text.
    for (int bi = 0; bi < static_cast<int>(city.buildings.size()); ++bi) {
        const Building& b = city.buildings[static_cast<std::size_t>(bi)];
        city.streets[static_cast<std::size_t>(b.address.street)].houses.push_back({bi, 0});
        if (b.second.street >= 0)
            city.streets[static_cast<std::size_t>(b.second.street)].houses.push_back({bi, 1});
    }
    for (auto& s : city.streets)
        std::sort(s.houses.begin(), s.houses.end(), [&](const HouseRef& a, const HouseRef& b) {
            const auto& ha =
                a.slot == 0 ? city.buildings[static_cast<std::size_t>(a.building)].address.house
                            : city.buildings[static_cast<std::size_t>(a.building)].second.house;
            const auto& hb =
                b.slot == 0 ? city.buildings[static_cast<std::size_t>(b.building)].address.house
                            : city.buildings[static_cast<std::size_t>(b.building)].second.house;
            int na = leadingNumber(ha), nb = leadingNumber(hb);
            if (na != nb) return na < nb;
            return ha < hb;
        });
}

} // namespace kalvor::edition

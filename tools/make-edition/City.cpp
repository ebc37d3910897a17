// SPDX-License-Identifier: MIT
#include "City.h"

#include "city/Builder.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>

namespace kalvor::edition {

PresetSize presetSize(Preset preset) {
    PresetSize s;
    switch (preset) {
    case Preset::Tiny:
        s = {3, 3, 99, 99, 2, 1, 1, 2, true};
        break;
    case Preset::Demo:
        s = {33, 32, 3, 8, 3, 3, 12, 24, true};
        break;
    case Preset::Large:
        s = {104, 101, 3, 8, 4, 4, 60, 60, false};
        break;
    }
    return s;
}

// namer is given rng, so names are drawn from the same seeded sequence as the layout.
CityBuilder::CityBuilder(Preset preset, std::uint32_t seed)
    : size(presetSize(preset)), rng(seed), namer(rng) {
    city.preset = preset;
    city.seed = seed;
    city.townName = cp1251::fromUtf8("Заречинск");
    city.townDictName = cp1251::toUpper(city.townName);
    city.mashtab = 1000;
}

// xs and ys hold cols+1 and rows+1 grid lines starting at 2000. Each gap is 150 to 210 units from
// rng, except that the river row is a fixed 240 high.
void CityBuilder::layGrid() {
    const float origin = 2000;
    xs.push_back(origin);
    for (int i = 0; i < size.cols; ++i)
        xs.push_back(xs.back() + rng.real(150, 210));
    riverRow = size.rows / 2;
    ys.push_back(origin);
    for (int j = 0; j < size.rows; ++j)
        ys.push_back(ys.back() + (j == riverRow ? 240.0f : rng.real(150, 210)));
    use.assign(static_cast<std::size_t>(size.cols * size.rows), BlockUse::Houses);
    for (int i = 0; i < size.cols; ++i)
        blockUse(i, riverRow) = BlockUse::River;
    // Parks and the stadium take whole blocks, never in the river row, spread by the seed.
    auto pickFree = [&]() {
        for (int tries = 0; tries < 1000; ++tries) {
            int i = rng.between(0, size.cols - 1), j = rng.between(0, size.rows - 1);
            if (blockUse(i, j) == BlockUse::Houses) return std::pair{i, j};
        }
        return std::pair{-1, -1};
    };
    // The first park is the central square, next to the middle of the city.
    int ci = size.cols / 2, cj = riverRow > 0 ? riverRow - 1 : riverRow + 1;
    blockUse(ci, cj) = BlockUse::Park;
    for (int p = 1; p < size.parks; ++p) {
        auto [i, j] = pickFree();
        if (i >= 0) blockUse(i, j) = BlockUse::Park;
    }
    auto [si, sj] = pickFree();
    if (si >= 0) blockUse(si, sj) = BlockUse::Stadium;
}

// areas[0] is the whole city: the grid padded by 160 units on every side. blockArea starts at 1
// for every block.
void CityBuilder::layAreas() {
    auto names = districtNames();
    Area whole;
    whole.name = city.townName;
    whole.classCode = 22;
    const float m = 160;
    whole.outline = {{xs.front() - m, ys.front() - m},
                     {xs.back() + m, ys.front() - m},
                     {xs.back() + m, ys.back() + m},
                     {xs.front() - m, ys.back() + m}};
    whole.postcode = "659300";
    city.areas.push_back(whole);
    blockArea.assign(use.size(), 1);
    for (int dy = 0; dy < size.districtsY; ++dy)
        for (int dx = 0; dx < size.districtsX; ++dx) {
            // Integer division splits the grid evenly, so 33 columns over 3 districts give column
            // bounds 0, 11, 22, 33.
            int c0 = dx * size.cols / size.districtsX, c1 = (dx + 1) * size.cols / size.districtsX;
            int r0 = dy * size.rows / size.districtsY, r1 = (dy + 1) * size.rows / size.districtsY;
            Area a;
            int n = static_cast<int>(city.areas.size());
            // n counts the areas so far, including areas[0], so district n takes names[n-1]. Once
            // the list is used up a numeric suffix keeps names distinct.
            a.name = names[static_cast<std::size_t>(n - 1) % names.size()];
            if (n > static_cast<int>(names.size())) a.name += " " + std::to_string(n);
            a.classCode = 8;
            if (a.name == cp1251::fromUtf8("Лесопарковый")) a.kind = 10;
            if (a.name == cp1251::fromUtf8("Промышленный")) a.kind = 11;
            a.outline = {{xs[c0], ys[r0]}, {xs[c1], ys[r0]}, {xs[c1], ys[r1]}, {xs[c0], ys[r1]}};
            // The postcode is "6593" followed by n in two digits, so n 3 gives "659303".
            a.postcode = "6593" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            for (int j = r0; j < r1; ++j)
                for (int i = c0; i < c1; ++i)
                    areaOf(i, j) = n;
            city.areas.push_back(std::move(a));
        }
}

void CityBuilder::layStreets() {
    // A street's code equals its index in city.streets.
    auto newStreet = [&](std::string name) {
        Street s;
        s.name = std::move(name);
        s.dictName = cp1251::toUpper(s.name);
        s.code = static_cast<std::int16_t>(city.streets.size());
        city.streets.push_back(std::move(s));
        return static_cast<int>(city.streets.size()) - 1;
    };
    // Splits a grid line of `blocks` blocks into named runs; calls add(block, street).
    auto splitLine = [&](int blocks, bool embankment, auto add) {
        int b = 0;
        while (b < blocks) {
            int run = rng.between(size.runMin, size.runMax);
            if (blocks - (b + run) < size.runMin) run = blocks - b; // no stub at the end
            int street = newStreet(embankment ? namer.nextEmbankment() : namer.next());
            for (int k = b; k < b + run; ++k)
                add(k, street);
            b += run;
        }
    };
    // vStreet[i][j] is the street of vertical line i along block row j, and hStreet[j][i] is the
    // same for horizontal lines. Both hold -1 until splitLine fills them.
    vStreet.assign(static_cast<std::size_t>(size.cols + 1),
                   std::vector<int>(static_cast<std::size_t>(size.rows), -1));
    hStreet.assign(static_cast<std::size_t>(size.rows + 1),
                   std::vector<int>(static_cast<std::size_t>(size.cols), -1));
    for (int i = 0; i <= size.cols; ++i)
        splitLine(size.rows, false, [&](int j, int street) {
            vStreet[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = street;
            city.streets[static_cast<std::size_t>(street)].segments.push_back(
                {{{xs[i], ys[j]}, {xs[i], ys[j + 1]}}});
        });
    for (int j = 0; j <= size.rows; ++j)
        splitLine(size.cols, j == riverRow || j == riverRow + 1, [&](int i, int street) {
            hStreet[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = street;
            city.streets[static_cast<std::size_t>(street)].segments.push_back(
                {{{xs[i], ys[j]}, {xs[i + 1], ys[j]}}});
        });
    // The ring road: four sides and four cut corners, clockwise from the north-west.
    ringRoad = newStreet(namer.reserve("Окружное ш."));
    // The ring lies 90 units outside the outer grid lines with corners cut by 140. The modulo
    // closes the last side back to the first point.
    const float r = 90, c = 140;
    float l = xs.front() - r, t = ys.front() - r, rt = xs.back() + r, b = ys.back() + r;
    std::vector<Point> ring = {{l + c, t},  {rt - c, t}, {rt, t + c}, {rt, b - c},
                               {rt - c, b}, {l + c, b},  {l, b - c},  {l, t + c}};
    for (std::size_t k = 0; k < ring.size(); ++k)
        city.streets[static_cast<std::size_t>(ringRoad)].segments.push_back(
            {{ring[k], ring[(k + 1) % ring.size()]}});
}

void CityBuilder::assignObjects() {
    assignObjectIndices(city);
}

// Indices are positions in the vectors, so this must run after every feature exists. Adding or
// removing any feature shifts every later index.
void assignObjectIndices(City& city) {
    ObjectIndex next = 0;
    for (auto& a : city.areas)
        a.object = next++;
    for (auto& w : city.water)
        w.object = next++;
    for (auto& p : city.parks)
        p.object = next++;
    for (auto& s : city.streets)
        for (auto& seg : s.segments)
            seg.object = next++;
    for (auto& b : city.buildings)
        b.object = next++;
    for (auto& r : city.routes)
        for (auto& leg : r.legs)
            leg.object = next++;
    for (auto& s : city.stops)
        s.object = next++;
    for (auto& l : city.labels)
        l.object = next++;
    for (auto& l : city.landmarks)
        l.object = next++;
    for (auto& n : city.notes)
        n.object = next++;
    for (auto& p : city.pictures)
        p.object = next++;
    city.objectCount = next;

    // Parks, buildings, routes, stops, labels and notes do not widen the extents. With no points,
    // the corners stay at the ±1e30 starting values.
    Point lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto take = [&](Point p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    for (const auto& a : city.areas)
        for (auto p : a.outline)
            take(p);
    for (const auto& w : city.water)
        for (auto p : w.outline)
            take(p);
    for (const auto& s : city.streets)
        for (const auto& seg : s.segments)
            for (auto p : seg.line)
                take(p);
    for (const auto& l : city.landmarks) {
        take({l.centre.x - l.size / 2, l.centre.y - l.size / 2});
        take({l.centre.x + l.size / 2, l.centre.y + l.size / 2});
    }
    for (const auto& p : city.pictures) {
        take(p.topLeft);
        take({p.topLeft.x + p.width, p.topLeft.y + p.height});
    }
    city.minCorner = lo;
    city.maxCorner = hi;
}

// Every step draws from the one rng, so the fixed order keeps a seed's city the same. Reordering
// the steps changes the city, and assignObjects must come last.
City buildCity(Preset preset, std::uint32_t seed) {
    CityBuilder b(preset, seed);
    b.layGrid();
    b.layAreas();
    b.layStreets();
    b.layWaterAndParks();
    b.layBuildings();
    b.layTransport();
    b.layExtras();
    b.assignObjects();
    return std::move(b.city);
}

// Slot 0 reads the first address and any other slot reads the second. A slot with no street gives
// an empty text; otherwise the result is, for example, "Садовая ул., 12".
std::string addressText(const City& city, const Building& building, int slot) {
    const Address& a = slot == 0 ? building.address : building.second;
    if (a.street < 0) return {};
    return city.streets[static_cast<std::size_t>(a.street)].name + ", " + a.house;
}

} // namespace kalvor::edition

// SPDX-License-Identifier: MIT
// Buildings of a real city: every way or multipolygon with "building" whose outline
// resolves. A building with addr:street and addr:housenumber carries the coded address of
// HouseNumber.h (a second number gives its second address on the same street); floors come
// from building:levels, the postcode from addr:postcode, purpose and description from the
// kind of building (its name, when it has one, is the description).
#include "osm/HouseNumber.h"
#include "osm/OsmCityBuilder.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::osm {
namespace {

struct BuildingKind {
    std::string_view values; // building=* values, separated by blanks
    const char* purpose;     // purpose code (UTF-8, one letter) or ""
    const char* description;
};

// Purpose codes as the building balloon reads them: Ж housing, А administration, Ш/Д/В
// education, Г garage, Т/Н/С public, П industry, Б construction; "" shows no purpose line.
constexpr BuildingKind kKinds[] = {
    {"apartments residential house detached semidetached_house terrace bungalow", "Ж", "Жилой дом"},
    {"dormitory", "Ж", "Общежитие"},
    {"school", "Ш", "Школа"},
    {"kindergarten", "Д", "Детский сад"},
    {"university college institute", "В", "Учебный корпус"},
    {"hospital clinic", "Н", "Больница"},
    {"retail commercial supermarket kiosk pavilion", "Т", "Торговое здание"},
    {"hotel", "С", "Гостиница"},
    {"office public public_building government civic townhall", "А", "Административное здание"},
    {"industrial factory manufacture", "П", "Производственный корпус"},
    {"warehouse hangar storage_tank", "П", "Склад"},
    {"service transformer_tower tower", "П", "Техническое строение"},
    {"garage garages carport", "Г", "Гараж"},
    {"construction", "Б", "Строящийся объект"},
    {"church chapel cathedral mosque temple", "С", "Храм"},
    {"roof", "", "Навес"},
    {"shed", "", "Сарай"},
};

const BuildingKind* kindOf(std::string_view value) {
    for (const auto& k : kKinds) {
        std::string_view list = k.values;
        while (!list.empty()) {
            const auto blank = list.find(' ');
            if (list.substr(0, blank) == value) return &k;
            list = blank == std::string_view::npos ? std::string_view{} : list.substr(blank + 1);
        }
    }
    return nullptr;
}

int floorsOf(std::string_view levels) {
    int n = 0;
    for (char c : levels) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 300) return 0;
    }
    return n;
}

int leadingNumber(const std::string& house) {
    int n = 0;
    for (char c : house) {
        if (c < '0' || c > '9' || n > 100000) break;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool isBuilding(const Tags& t) {
    return t.has("building") && t.get("building") != "no";
}

} // namespace

void OsmCityBuilder::layBuildings() {
    // The district of a point: the smallest district polygon holding it.
    std::vector<std::pair<Bounds, double>> districts;
    for (const auto& a : city.areas)
        districts.push_back({boundsOf(a.outline), polygonArea(a.outline)});
    auto districtOf = [&](edition::Point p) {
        int best = 0;
        for (std::size_t i = 1; i < city.areas.size(); ++i)
            if (districts[i].first.contains(p) && insidePolygon(p, city.areas[i].outline) &&
                (best == 0 ||
                 districts[i].second < districts[static_cast<std::size_t>(best)].second))
                best = static_cast<int>(i);
        return best;
    };

    auto add = [&](const Tags& t, std::optional<std::vector<edition::Point>> outline) {
        const bool addressed = t.has("addr:housenumber");
        if (addressed) ++report.addressedBuildings;
        if (!outline)
            return drop(addressed ? drop::AddressedBuildingIncomplete : drop::BuildingIncomplete);
        edition::Building b;
        b.outline = std::move(*outline);
        b.centre = centroid(b.outline);
        b.area = districtOf(b.centre);
        b.floors = floorsOf(t.get("building:levels"));
        const BuildingKind* kind = kindOf(t.get("building"));
        b.purpose = kind ? cp1251::fromUtf8(kind->purpose) : std::string();
        b.description = t.has("name") ? cp1251Text(t.get("name"), 30)
                        : kind        ? cp1251::fromUtf8(kind->description)
                                      : std::string();
        b.postcode = cp1251Text(t.get("addr:postcode"), 11);
        if (addressed) {
            const int street = streetOf(t.get("addr:street"));
            const HouseNumbers numbers = codeHouseNumber(t.get("addr:housenumber"));
            if (street < 0) {
                drop(drop::HouseNumberWithoutStreet);
            } else if (numbers.houses.empty()) {
                drop(drop::HouseNumberUnusable);
            } else {
                b.address = {street, numbers.houses[0]};
                if (numbers.houses.size() > 1) b.second = {street, numbers.houses[1]};
                drop(drop::HouseNumberLeftOut, numbers.leftOut + numbers.tooLong);
                ++report.addressedBuildingsKept;
            }
        }
        city.buildings.push_back(std::move(b));
    };
    for (const auto& w : data.ways)
        if (isBuilding(w.tags)) add(w.tags, outlineOf(w));
    for (const auto& r : data.relations)
        if (r.tags.get("type") == "multipolygon" && isBuilding(r.tags)) add(r.tags, outlineOf(r));

    // Every street's houses in ascending order of number, then of the full text.
    for (int bi = 0; bi < static_cast<int>(city.buildings.size()); ++bi) {
        const auto& b = city.buildings[static_cast<std::size_t>(bi)];
        if (b.address.street >= 0)
            city.streets[static_cast<std::size_t>(b.address.street)].houses.push_back({bi, 0});
        if (b.second.street >= 0)
            city.streets[static_cast<std::size_t>(b.second.street)].houses.push_back({bi, 1});
    }
    auto houseOf = [&](const edition::HouseRef& h) -> const std::string& {
        const auto& b = city.buildings[static_cast<std::size_t>(h.building)];
        return h.slot == 0 ? b.address.house : b.second.house;
    };
    for (auto& s : city.streets)
        std::stable_sort(s.houses.begin(), s.houses.end(), [&](const auto& x, const auto& y) {
            const int nx = leadingNumber(houseOf(x)), ny = leadingNumber(houseOf(y));
            return nx != ny ? nx < ny : houseOf(x) < houseOf(y);
        });
}

} // namespace kalvor::osm

// SPDX-License-Identifier: MIT
#pragma once
// Small maps for the tests, built in code so that a test shows its whole world:
//
//   MapFixture m;
//   m.street("Ленина ул.", {{0, 0}, {200, 0}});
//   m.building("Ленина ул.", "12а", {10, 10, 40, 30});
//   auto bytes = m.fileBytes(); // a version-14 map file (not scrambled)
//
// Names and houses are given in UTF-8 and stored as CP1251. Every object gets the next ID
// and its quad and local centre.
#include "Cp1251Text.h"
#include "mapengine/model/MapData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::test {

// Character width 10 px and line height 20 px, whatever the font: boxes are easy to predict.
class FakeTextMeasurer final : public map::ITextMeasurer {
public:
    map::TTextExtent Measure(std::uint8_t, int heightPx, std::string_view text) const override {
        return {10.0 * static_cast<double>(text.size()) * heightPx / 20.0,
                static_cast<double>(heightPx)};
    }
};

struct Rect {
    float left, top, right, bottom;
};

class MapFixture {
public:
    MapFixture();

    // A class-3 street line; its name goes into the street dictionary.
    map::TORXMapObjectMem& street(std::string_view utf8Name, std::vector<map::TMapPoint> line);
    // A class-1 building with its coded address (and a second one when street2 is given).
    map::TORXMapObjectMem& building(std::string_view utf8Street, std::string_view utf8House, Rect r,
                                    std::string_view utf8Street2 = {},
                                    std::string_view utf8House2 = {});
    // A text label at (x, y).
    map::TORXMapObjectMem& text(std::string_view utf8Text, float x, float y, std::int32_t angle = 0,
                                float size = 10);
    // Any record, appended as it is (an ID is given when it has none).
    map::TORXMapObjectMem& add(map::TORXMapObjectMem object);

    map::TMapData& data() { return data_; }
    static const FakeTextMeasurer& measurer();
    // The map as a version-14 file.
    std::vector<std::uint8_t> fileBytes() const;

private:
    map::TMapData data_; // measures texts with measurer(), which outlives every fixture
};

// A map with one building ("Ленина ул.", "12") beside one street.
MapFixture oneBuildingOneStreet();

} // namespace kalvor::test

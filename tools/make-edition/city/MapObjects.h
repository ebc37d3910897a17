// SPDX-License-Identifier: MIT
#pragma once
// Turns the city into the map's data: header, street and town dictionaries and the object
// list in the order City.h documents (objects[i] is the object whose `object` field is i).
#include "City.h"
#include "mapengine/model/MapData.h"

#include <cstdint>
#include <vector>

namespace kalvor::edition {

void fillMapData(const City& city, map::TMapData& data);

// The two pictures of the map: a 24-bit BMP and a baseline JPEG, drawn from the seed.
std::vector<std::uint8_t> encodeEmblemBmp(int width, int height);
std::vector<std::uint8_t> encodeEmbankmentJpeg(int width, int height);

// The 51-byte extension record of a building: purpose code at 2–3, description at 4–34,
// area number at 35–36, postcode at 39–50.
std::vector<std::uint8_t> buildingExtra(const Building& building);

} // namespace kalvor::edition

// SPDX-License-Identifier: MIT
#pragma once
// The working state of buildCity, shared by its stages (streets, blocks, transport, extras).
// The city is a grid of blocks between straight streets; one row of blocks is the river,
// some blocks are parks or a stadium; a ring road runs around everything.
#include "City.h"
#include "city/Names.h"
#include "city/Rng.h"

#include <vector>

namespace kalvor::edition {

struct PresetSize {
    int cols = 3, rows = 3;       // blocks across and down
    int runMin = 99, runMax = 99; // blocks per named street along a grid line
    int districtsX = 2, districtsY = 1;
    int parks = 1;
    int routes = 2;
    bool labelEverySegment = true;
};

PresetSize presetSize(Preset preset);

enum class BlockUse { Houses, River, Park, Stadium };

struct CityBuilder {
    CityBuilder(Preset preset, std::uint32_t seed);

    City city;
    PresetSize size;
    Rng rng;
    StreetNamer namer;

    std::vector<float> xs, ys;  // grid line positions: xs[0..cols], ys[0..rows]
    int riverRow = 1;           // the block row taken by the river
    std::vector<BlockUse> use;  // cols × rows, row-major
    std::vector<int> blockArea; // cols × rows: area index of the block
    // The street along a grid line over one block: vertical line i over block row j,
    // horizontal line j over block column i.
    std::vector<std::vector<int>> vStreet; // [i][j], i in 0..cols, j in 0..rows-1
    std::vector<std::vector<int>> hStreet; // [j][i], j in 0..rows, i in 0..cols-1
    int ringRoad = -1;

    BlockUse& blockUse(int i, int j) { return use[static_cast<std::size_t>(j * size.cols + i)]; }
    int& areaOf(int i, int j) { return blockArea[static_cast<std::size_t>(j * size.cols + i)]; }

    void layGrid();      // xs, ys, river row, block uses
    void layAreas();     // the whole city and its districts
    void layStreets();   // streets, their segments, the ring road
    void layBuildings(); // buildings of every housing block, numbered per street
    void layTransport(); // stops and routes
    void layWaterAndParks();
    void layExtras();     // labels, landmarks, notes, pictures
    void assignObjects(); // object indices in the documented order, extents
};

} // namespace kalvor::edition

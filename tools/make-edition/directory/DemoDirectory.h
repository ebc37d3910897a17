// SPDX-License-Identifier: MIT
#pragma once
// The demo directory of a city: organisations with Russian names in about 250 rubrics,
// addresses on the city's buildings (street names and house texts exactly as the map and the
// gazetteer hold them), phones, e-mail, sites, notes, a start list and banners.
// Deterministic: the same city gives the same directory.
#include "City.h"
#include "directory/DirectoryWriter.h"

namespace kalvor::edition {

// Organisations with an article at most (the article files are built one by one).
inline constexpr int kMaxDemoArticles = 100;

// Number of organisations of a preset: tiny 60, demo 8,000, large 110,000.
int demoOrganisationCount(Preset preset);

directory::DirectoryData composeDemoDirectory(const City& city);

// Just the rubrics of the demo directory (RubricTree rows, identifiers from 1), without
// composing the organisations: the same for every city.
std::vector<directory::DirectoryData::Rubric> demoDirectoryRubrics();

} // namespace kalvor::edition

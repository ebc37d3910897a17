// SPDX-License-Identifier: MIT
#pragma once
// A small gazetteer for the tests: the six side files of a database folder, written with the
// library's own writers. Texts below are UTF-8 here and CP1251 in the files.
//
//  Houses.kdb    "Ленина ул." 1, 3, 5а | "Мира пр-т" 2, 4/1 | "Садовая ул." (no houses)
//  Segments.kdb  "Ленина ул." 3, 4     | "Мира пр-т" 5      | "Садовая ул." 6
//  Routes.kdb    "Автобус № 1" 7, 8, 9, 12, 13 | "Трамвай № 2" 10, 11, 12
//  StationsSt    "Вокзал" Автобус № 1, Трамвай № 2 | "Рынок" Автобус № 1 | "Школа" (none)
//  Stations.kdb  Вокзал, Рынок, Школа      (stop numbers 0, 1, 2)
//  Areas.kdb     Заречинск, Центральный, Северный   (map objects 0, 1, 2)
//
// A map of 14 objects fits it: 0 class 22, 1–2 class 8, 3–6 class 3, 7–11 class 24,
// 12–13 class 2.
#include "Cp1251Text.h"
#include "gazetteer/Gazetteer.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kalvor::test {

inline constexpr int kSmallGazetteerObjects = 14;

// UTF-8 texts as CP1251 bytes.
gazetteer::StringList cp1251List(std::initializer_list<std::string_view> utf8);

// Writes the six files into `folder` (created when missing) and returns their paths.
gazetteer::GazetteerPaths writeSmallGazetteer(const std::filesystem::path& folder);

} // namespace kalvor::test
